/*
 * Stands probes in for the effect modules the manager creates, so a test can see which commands
 * the manager sent and what it told its listeners. The manager subclass overrides the creation
 * hook, and the fixture installs that subclass as the singleton before initialising it. Commands
 * reach a probe through one opcode switch that stores values, answers queries through the caller's
 * pointer and appends to a text log. The listener keeps a log of the same form, so tests can check
 * order directly or count equal entries. Set-up and tear-down follow a strict order, because the
 * manager depends on the bundle folder and the resources.
 */
#pragma once

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A module that answers the module commands the manager speaks: values by
// index (unclamped, so a value arrives exactly as sent), a descriptor per
// index, parameter counts, and a log of taps, writes and clears.
class CommandProbe : public AudioEffectX
{
public:
    // An index below allCount with no entry in the descriptors map is answered with these
    // defaults, so a test fills in only the parameters it cares about.
    struct Descriptor
    {
        float minimum = 0.0f;
        float maximum = 10.0f;
        float fallback = 0.0f; // the default
        bool pedalAssignable = false;
        bool tapTempo = false;
    };

    CommandProbe() : AudioEffectX(nullptr, 0, 0) {}

    void processReplacing(float**, float**, VstInt32) override {}

    // The return value is always 0; answers travel through data, whose real type depends on the
    // opcode: float for 0 and 1, int for 5, and float or one byte for 2, by field.
    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float argument) override
    {
        const int i = static_cast<int>(index);
        switch (opcode)
        {
        case 0:
            values[i] = *static_cast<float*>(data);
            log.push_back("set " + std::to_string(i));
            break;
        case 1:
            // The lookup is guarded because operator[] would insert a zero. For an index never
            // set, the caller's float keeps what it held before the call.
            if (values.count(i) != 0)
                *static_cast<float*>(data) = values[i];
            break;
        case 2:
            // The field number arrives in the float argument, so 5.0f becomes field 5 and selects
            // the minimum.
            describe(i, static_cast<int>(argument), data);
            break;
        case 5:
            *static_cast<int*>(data) = i == 0 ? userCount : allCount;
            break;
        case 7:
            log.push_back("tap " + std::to_string(i));
            break;
        case 10:
            log.push_back("clear");
            break;
        default:
            break;
        }
        return 0;
    }
    VstInt32 getVendorVersion() override { return version; }

    // Matches whole entries: "set 1" does not count "set 10".
    int count(const std::string& entry) const
    {
        int n = 0;
        for (const auto& e : log)
            n += e == entry ? 1 : 0;
        return n;
    }

    // Holds just the indices that were written or seeded by a test; presence in the map is what
    // makes a read answer.
    std::map<int, float> values;
    std::map<int, Descriptor> descriptors;
    std::vector<std::string> log;
    // Reported for index 0 of the count query; any other index reports allCount, which also bounds
    // the descriptor answers.
    int userCount = 10;
    int allCount = 10;
    int version = 7;

private:
    void describe(int index, int field, void* data)
    {
        // With allCount at 10, index 10 gets no answer and the caller's buffer stays as it was.
        if (index >= allCount)
            return;
        // Checked before the lookup so that a query never adds an entry to the map.
        const Descriptor d = descriptors.count(index) != 0 ? descriptors[index] : Descriptor {};
        switch (field)
        {
        case 5: *static_cast<float*>(data) = d.minimum; break;
        case 6: *static_cast<float*>(data) = d.maximum; break;
        case 7: *static_cast<float*>(data) = d.fallback; break;
        // The two flags are written as a single byte, unlike the float fields, so the rest of the
        // caller's buffer is not touched.
        case 8: *static_cast<unsigned char*>(data) = d.pedalAssignable ? 1 : 0; break;
        case 10: *static_cast<unsigned char*>(data) = d.tapTempo ? 1 : 0; break;
        default: break;
        }
    }
};

// The manager singleton over the build tree's bundle, every instance a probe.
class CommandProbeManager : public CTUEffectManager
{
public:
    // The cast is unchecked and holds because CreateModule makes nothing but probes. A null from
    // GetVstInstance stays null.
    CommandProbe* probe(int group, int slot = -1, int model = -1)
    {
        return static_cast<CommandProbe*>(GetVstInstance(group, slot, model));
    }

protected:
    // Type and kind are ignored, so probes at different addresses differ only in what they have
    // been sent.
    AudioEffectX* CreateModule(int, int) override { return new CommandProbe(); }
};

// Records the notifications the tests look at, in order.
struct RecordingListener : CTUEffectListener
{
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { log.push_back("program"); }
    void OnTUEffectQXRProgramChanged(CTUEffectManager*) override { log.push_back("qxr program"); }
    void OnTUEffectManagerPlayingEffectSourceListChanged(CTUEffectManager*, CTUListData*) override { log.push_back("list"); }
    void OnTUEffectManagerPlayingQXRSourceListChanged(CTUEffectManager*, CTUListData*) override { log.push_back("qxr list"); }
    void OnTUEffectCompareStarted(CTUEffectManager*) override { log.push_back("compare started"); }
    void OnTUEffectCompareStopped(CTUEffectManager*) override { log.push_back("compare stopped"); }
    void OnTUEffectParamEditStarted(CTUEffectManager*) override { log.push_back("edit started"); }
    void OnTUEffectParamEditStopped(CTUEffectManager*) override { log.push_back("edit stopped"); }
    void OnTUEffectExpPedalStateChanged(CTUEffectManager*) override { log.push_back("pedal state"); }
    void OnTUEffectExpPedalValueChanged(CTUEffectManager*) override { log.push_back("pedal value"); }
    void OnTUEffectFootSWStateChanged(CTUEffectManager*) override { log.push_back("switch state"); }
    // Numbered events carry their argument in the entry, for example "switch program 2", so a
    // count can single out one switch.
    void OnTUEffectFootSWProgramChanged(CTUEffectManager*, int n) override { log.push_back("switch program " + std::to_string(n)); }
    void OnTUEffectFootSWTapStarted(CTUEffectManager*, int n) override { log.push_back("tap started " + std::to_string(n)); }
    void OnTUEffectFootSWTapStopped(CTUEffectManager*, int n) override { log.push_back("tap stopped " + std::to_string(n)); }
    void OnTUEffectFootSWTapCanceled(CTUEffectManager*, int n) override { log.push_back("tap canceled " + std::to_string(n)); }
    void OnTUEffectGRemPassed(CTUEffectManager*) override { log.push_back("isolation on"); }
    void OnTUEffectGRemBypassed(CTUEffectManager*) override { log.push_back("isolation off"); }
    void OnTUEffectProgramInfoUpdated(CTUEffectManager*) override { log.push_back("info"); }
    void OnTUEffect5chMixerProgramChanged(CTUEffectManager*) override { log.push_back("mixer"); }

    int count(const std::string& entry) const
    {
        int n = 0;
        for (const auto& e : log)
            n += e == entry ? 1 : 0;
        return n;
    }

    std::vector<std::string> log;
};

class CommandProbeFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because initialize reads its templates from this folder.
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        CGRVSingleton<CTUEffectManager>::sm_pInstance = nullptr;
        manager = new CommandProbeManager();
        // Installed by hand so that code reaching the manager through the singleton gets the probe
        // subclass, and before initialize so that this holds during start-up too.
        CGRVSingleton<CTUEffectManager>::sm_pInstance = manager;
        ASSERT_TRUE(manager->initialize());
        // Added after initialize, so the log starts without the notifications of the start-up
        // load.
        manager->AddListener(&listener);
    }

    void TearDown() override
    {
        manager->RemoveListener(&listener);
        // Cleared before the delete, so the singleton never points at a destroyed manager.
        CGRVSingleton<CTUEffectManager>::sm_pInstance = nullptr;
        delete manager;
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // Dereferences without a check, so it needs the working program that a successful initialize
    // loads.
    CTUGuitarProgram& program() { return *manager->GetWorkingGuitarProgram(); }

    CommandProbeManager* manager = nullptr;
    RecordingListener listener;
};
