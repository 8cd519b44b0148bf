#pragma once

#include <array>
#include <vector>

// Chain slots of the guitar program, in the order the guitar enters them by
// default. The slot number indexes every per-slot table of the effect side.
enum TUChainSlot : int
{
    kTUSlotGain = 0,
    kTUSlotPedal1 = 1,
    kTUSlotPedal2 = 2,
    kTUSlotAmp = 3,
    kTUSlotCabinet = 4,
    kTUSlotNoiseReduction = 5,
    kTUSlotModulation = 6,
    kTUSlotDelay = 7,
    kTUSlotReverb = 8,
    kTUNumChainSlots = 9
};

// One chain slot of a guitar program.
struct CTUModuleProgram
{
    // Every initialised record holds this many stored values; at most this
    // many of them are the module's parameters.
    static constexpr int kNumStoredValues = 10;

    int m_iSlot = 0;            // always the record's index in the program
    int m_iModel = 0;           // model number within the slot
    bool m_bOn = true;          // connected (not bypassed)
    int m_iNumParams = 0;       // how many stored values are parameters, from the first
    std::vector<double> m_adValues; // the parameters in the module's own units

    bool operator==(const CTUModuleProgram& other) const;
    bool operator!=(const CTUModuleProgram& other) const { return !(*this == other); }
};

// A foot switch's set-up: what it drives, the tap factor it uses, and its
// on/off state (0 or 1).
struct CTUFootSwitch
{
    int m_iTarget = 5;
    int m_iFactor = 6;
    int m_iState = 1;

    bool operator==(const CTUFootSwitch& other) const;
};

// A stored automation assignment; kept with the program and nothing else.
struct CTUAutomationSet
{
    int m_iSlot = -1;
    int m_iModel = -1;
    int m_iParam = -1;

    bool operator==(const CTUAutomationSet& other) const;
};

// The in-memory guitar program: a plain value, copied whole wherever it is
// needed, never shared. It has no lock; its owner guards it.
//
// Invariants kept by every operation: the processing order holds each slot
// 0 to 8 once; there are nine slot records and record i has slot i; every
// record holds kNumStoredValues values.
class CTUGuitarProgram
{
public:
    static constexpr int kNumFootSwitches = 2;
    static constexpr int kNumAutomationSets = 16;

    // The model each slot runs in the default program. The second pedal is
    // the volume pedal the expression pedal rocks.
    static constexpr std::array<int, kTUNumChainSlots> kDefaultModels { 0, 10, 2, 2, 6, 0, 5, 0, 2 };

    CTUGuitarProgram();

    // Resets every field to the default program. The slots' numbers of
    // parameters are left as they are.
    void initialize();

    // Sets foot switch n's target and derives its state from the program:
    // the on flag of the slot the target switches, the hold or speed value
    // of the rotary and hold-delay models, 0 for targets without an on/off
    // meaning. The tap factor is not touched. n outside 0..1 does nothing.
    void setFootSWTarget(int n, int target);

    bool operator==(const CTUGuitarProgram& other) const;
    bool operator!=(const CTUGuitarProgram& other) const { return !(*this == other); }

    int m_iSelectedSlot = 1;        // the slot the editor shows; slot -1 means this one
    int m_iPedalTargetSlot = 1;     // -1 with parameter -1: no pedal target
    int m_iPedalTargetParam = 1;
    double m_dPedalMin = 0.0;       // parameter value at the pedal's lowest position
    double m_dPedalMax = 10.0;      // and at its highest
    std::array<CTUFootSwitch, kNumFootSwitches> m_aFootSW {};
    std::array<CTUAutomationSet, kNumAutomationSets> m_aAutomation {};
    std::vector<int> m_aiOrder;                 // entry k: the slot that runs k-th
    std::vector<CTUModuleProgram> m_aModules;   // entry i: slot i

private:
    int DeriveFootSWState(int target) const;
    bool IsSlotOn(int slot) const;
};
