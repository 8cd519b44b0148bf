#pragma once

class CTUGuitarProgram;

// Where the attribute look-ups find the working guitar program when they are
// given slot -1 (the selected slot) or model -1 (the slot's current model).
// The effect manager is the one implementation.
class CTUCurrentProgram
{
public:
    virtual ~CTUCurrentProgram() = default;

    // The working guitar program; null while none is loaded. Read without a
    // lock: callers are on the message thread or hold the manager's lock.
    virtual const CTUGuitarProgram* GetCurrentGuitarProgram() const = 0;
};
