#pragma once

#include "platform/vst/AudioEffectX.h"

#include <cstdint>
#include <string>

// Bit-exact fingerprints of one effect module class, taken through the command
// protocol and processReplacing only, so that any change of layout, base class or
// section inside a module leaves them alone while any change of a stored value,
// a text or an output bit moves them.
struct SModuleDigest
{
    // What the module says about itself: identity, channel counts, parameter counts
    // and every field of every descriptor row.
    std::uint64_t descriptors = 0;
    // The state a fresh instance starts in: every GUI value, normalised value and
    // text, before any block runs.
    std::uint64_t init = 0;
    // The output bits for one second of the fixed noise at 44.1 kHz and at 48 kHz,
    // with every parameter at its default, its descriptor minimum, its maximum, and
    // the step nearest below the middle of its range.
    static constexpr int kNumRates = 2;
    static constexpr int kNumSettings = 4;
    std::uint64_t output[kNumRates][kNumSettings] = {};
};

struct SModuleDigestRow
{
    int type;
    int kind;
    SModuleDigest digest;
};

// The sample rates and parameter settings the output digests are taken at.
extern const float kModuleDigestRates[SModuleDigest::kNumRates];
enum EModuleDigestSetting
{
    kDigestAtDefaults = 0,
    kDigestAtMinimum = 1,
    kDigestAtMaximum = 2,
    kDigestAtMiddle = 3
};

// Takes every digest of one fresh instance per rate and setting.
SModuleDigest TakeModuleDigest(AudioEffectX* (*create)(audioMasterCallback));

// The committed table: one row per factory row, in factory order.
extern const SModuleDigestRow kExpectedModuleDigests[];
extern const int kNumExpectedModuleDigests;

// One table row as C++ source, for adding a module's row.
std::string FormatModuleDigestRow(int type, int kind, const SModuleDigest& digest);
