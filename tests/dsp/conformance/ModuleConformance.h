#pragma once

// One generic test for every effect module: each parameter driven through the
// command protocol to its descriptor minimum and maximum and 1000 beyond them (as
// a damaged program file could carry), then to NaN, ±inf, 1e30 and denormals, and
// through setParameter with normalised values outside 0 to 1 and the same damage;
// full-scale noise and silence through processReplacing in several block sizes,
// separate and in place. Every output must be finite and
// within the row's bound, and exactly 0 where the row promises silence; no block
// may allocate.
//
// Every module the factory makes runs it from its factory row
// (tests/effects/digest/FactoryConformanceTest.cpp, where a module whose own laws
// differ names its bound or its silence rule); a module outside the factory adds a
// row of its own and links tumbra_module_conformance:
//   static const ModuleConformanceRow kRows[] = {
//       { "Gain", [](audioMasterCallback host) { return std::make_unique<CKSFXTestGainVst>(host); } },
//   };
//   INSTANTIATE_TEST_SUITE_P(Framework, ModuleConformance, ::testing::ValuesIn(kRows), ModuleConformanceName);

#include "platform/vst/AudioEffectX.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

using ModuleFactory = std::function<std::unique_ptr<AudioEffectX>(audioMasterCallback host)>;

struct ModuleConformanceRow
{
    std::string name;      // test name: letters, digits and underscores
    ModuleFactory factory; // a fresh instance with the given host callback
    // |output| ≤ outputBound; kFiniteOnly checks finiteness alone.
    float outputBound = 1.0f;
    // A fresh instance turns silence into exact silence, and so does every
    // instance again after its defaults are restored and ClearDspRam (opcode 10).
    bool silenceGivesSilence = true;
    // Channel counts; −1 takes them from the instance's record.
    int numInputs = -1;
    int numOutputs = -1;

    static constexpr float kFiniteOnly = std::numeric_limits<float>::infinity();
};

// Prints the row's name in test output.
void PrintTo(const ModuleConformanceRow& row, std::ostream* os);

// The name generator for INSTANTIATE_TEST_SUITE_P.
std::string ModuleConformanceName(const ::testing::TestParamInfo<ModuleConformanceRow>& info);

class ModuleConformance : public ::testing::TestWithParam<ModuleConformanceRow>
{
};
