#pragma once

#include <cstddef>
#include <cstdint>

// One row of a module's static parameter table, in parameter-index order (user
// parameters first, hidden voicing parameters after). The comments give the field
// numbers GetParameterDescription (opcode 2) uses. A label literal may hold at most
// 7 characters; a full 8-character label is written as a character list.
struct SParamDesc
{
    std::int32_t iKind;        // 0: display unit kind (kParamKind…)
    char szName[32];           // 1: name, zero-padded
    char szLabel[8];           // 2: unit text ("Hz", "dB", "ms"), zero-padded
    std::int32_t iSteps;       // 3: positions the normalised conversions use
    float fStep;               // 4: step between neighbouring values
    float fMin;                // 5
    float fMax;                // 6
    float fDefault;            // 7
    std::uint8_t cExpPedal;    // 8: 1 = the expression pedal may control it
    std::uint8_t cFootSwitch;  // 9: 1 = a foot switch target
    std::uint8_t cTapTempo;    // 10: 1 = a tapped tempo sets it
};

// Display unit kinds (field 0); descriptive only.
enum : std::int32_t
{
    kParamKindNumber = 0,
    kParamKindList = 1,
    kParamKindSwitch = 2,
    kParamKindMilliseconds = 4,
    kParamKindHertz = 8,
    kParamKindDecibels = 13
};

static_assert(offsetof(SParamDesc, szName) == 4 && offsetof(SParamDesc, szLabel) == 36
                  && offsetof(SParamDesc, iSteps) == 44 && offsetof(SParamDesc, fStep) == 48
                  && offsetof(SParamDesc, cExpPedal) == 64 && sizeof(SParamDesc) == 68,
              "descriptor record layout");
