#pragma once

// What the program upgrade asks of the chain's effect instances: the version
// a model's instance reports and how many user parameters it has. The effect
// manager owns the instances and answers (it registers itself with
// CTUDataCompatibleChecker::SetEffectInstanceInfo). The upgrade only asks; it
// never changes the instances.
//
// group 0 is the guitar chain; slot and model are never -1 here, and the
// model is always one the slot has.
class CTUEffectInstanceInfo
{
public:
    virtual ~CTUEffectInstanceInfo() = default;

    virtual int GetVersion(int group, int slot, int model) = 0;
    virtual int GetNumUserParams(int group, int slot, int model) = 0;
};
