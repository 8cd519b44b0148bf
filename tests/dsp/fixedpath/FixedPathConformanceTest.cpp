#include "dsp/fixedpath/CountingStart.h"
#include "dsp/fixedpath/LoudnessVst.h"
#include "dsp/fixedpath/MetronomeVst.h"
#include "dsp/fixedpath/Pm50Vst.h"

#include "tests/dsp/conformance/ModuleConformance.h"

#include <memory>

namespace
{
// The loudness shelves may lift by up to 24 dB each and nothing clamps them; the click
// of the count-in detector may reach ten times full scale at the largest volume, and it
// plays its accent once after resume, so silence does not give silence there.
ModuleConformanceRow countingStartRow()
{
    ModuleConformanceRow row { "CountingStart", [](audioMasterCallback host) { return std::make_unique<CountingStart>(host); } };
    row.outputBound = 10.0f;
    row.silenceGivesSilence = false;
    return row;
}

ModuleConformanceRow loudnessRow()
{
    ModuleConformanceRow row { "Loudness", [](audioMasterCallback host) { return std::make_unique<CKSFXLoudnessVst>(host); } };
    row.outputBound = 64.0f;
    return row;
}

const ModuleConformanceRow kFixedPathRows[] = {
    { "Pm50", [](audioMasterCallback host) { return std::make_unique<CKSFXPm50Vst>(host); } },
    { "Metronome", [](audioMasterCallback host) { return std::make_unique<CKSFXMetronomeVst>(host); } },
    loudnessRow(),
    countingStartRow(),
};
} // namespace

INSTANTIATE_TEST_SUITE_P(FixedPath, ModuleConformance, ::testing::ValuesIn(kFixedPathRows), ModuleConformanceName);
