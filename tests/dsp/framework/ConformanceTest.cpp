/*
 * Runs the shared ModuleConformance suite on CKSFXTestGainVst, which the row's lambda creates for
 * the host it is given.
 */
#include "tests/dsp/conformance/ModuleConformance.h"
#include "tests/dsp/framework/TestGainModule.h"

namespace
{
const ModuleConformanceRow kFrameworkRows[] = {
    { "TestGain", [](audioMasterCallback host) { return std::make_unique<CKSFXTestGainVst>(host); } },
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Framework, ModuleConformance, ::testing::ValuesIn(kFrameworkRows), ModuleConformanceName);
