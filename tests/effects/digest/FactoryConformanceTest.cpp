#include "effects/manager/TUEffectFactory.h"
#include "tests/dsp/conformance/ModuleConformance.h"

#include <cctype>
#include <string>
#include <vector>

namespace
{
using F = CTUEffectFactory;

// Where a module's own behaviour differs from the generic promise, and why.
struct Exception
{
    int type;
    int kind; // −1: every kind of the type
    float outputBound;
    bool silenceGivesSilence;
};

const Exception kExceptions[] = {
    // ClearDspRam leaves the power stage's memories, so silence after it only decays;
    // exact silence on new models and after InitializeDspRam is the amplifier tests' job.
    { F::kTypeAmp, -1, 1.0f, false },
    // Likewise the cone response's delay line, and the acoustic pedal's resonator,
    // whose pending tap rings out once more after a clear.
    { F::kTypeCabinet, -1, 1.0f, false },
    { F::kTypePedal1, 1, 1.0f, false },
    // The octave and the ring modulator do not limit their output: at most twice the
    // dry gain plus twice a filter of a product no larger than the input.
    { F::kTypePedal1, 7, 6.0f, true },
    { F::kTypePedal1, 8, 6.0f, true },
    // The multi-tap chorus and the pitch shifter add their taps to the dry signal
    // unlimited; the rotary's taps add up to 1.5 times the line to half the dry signal.
    { F::kTypeModulation, 1, 2.5f, true },
    { F::kTypeModulation, 7, 2.0f, true },
    { F::kTypeModulation, 8, 2.5f, true },
    // The DC blocker has no limit (full scale can reach twice full scale); it and the
    // shelves have no clear, so their memories run on after noise.
    { F::kTypeHighPass, -1, 2.0f, false },
    { F::kTypeEmphasis, -1, 1.0f, false },
    { F::kTypeDeEmphasis, -1, 1.0f, false },
    // The largest program level is a gain of 5.65.
    { F::kTypeProgramLevel, -1, 5.66f, true },
    // Reshaping a spectrum can raise peaks of full-scale noise a little; a cleared
    // canceler still holds the last 8,192 samples it was given.
    { F::kTypeCanceler, -1, 2.0f, false },
    // The loudness shelves may lift by up to 24 dB each and nothing clamps them.
    { F::kTypeLoudness, -1, 64.0f, true },
    // The count-in click may reach ten times full scale at the largest volume, and it
    // plays its accent once after resume.
    { F::kTypeCountingStart, -1, 10.0f, false },
};


const char* const kTypeNames[F::kNumTypes] = {
    "HighPass", "Pickup", "Tuner",    "Pedal",  "Pedal2",   "Amp",      "Cabinet", "NoiseReduction", "Modulation",
    "Delay",    "Reverb", "Metronome", "Canceler", "VocalEcho", "Loudness", "Mixer", "Emphasis",       "DeEmphasis",
    "ProgramLevel", "CountingStart",
};

std::vector<ModuleConformanceRow> factoryRows()
{
    std::vector<ModuleConformanceRow> rows;
    const F::Row* table = F::GetRows();
    for (int i = 0; i < F::GetNumRows(); ++i)
    {
        const F::Row& entry = table[i];
        ModuleConformanceRow row;
        row.name = std::string(kTypeNames[entry.m_iType]) + "_" + std::to_string(entry.m_iKind);
        const F::Creator create = entry.m_pCreate;
        row.factory = [create](audioMasterCallback host) { return std::unique_ptr<AudioEffectX>(create(host)); };
        for (const Exception& exception : kExceptions)
            if (exception.type == entry.m_iType && (exception.kind < 0 || exception.kind == entry.m_iKind))
            {
                row.outputBound = exception.outputBound;
                row.silenceGivesSilence = exception.silenceGivesSilence;
            }
        rows.push_back(row);
    }
    return rows;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Factory, ModuleConformance, ::testing::ValuesIn(factoryRows()), ModuleConformanceName);
