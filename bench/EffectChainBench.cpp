#include "dsp/framework/ModuleCommands.h"
#include "bench/BenchSupport.h"
#include "bench/GuitarSignal.h"

#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"

#include <algorithm>
#include <string>
#include <vector>

// The guitar chain as the audio callback runs it, with the fixed path around
// it (the input mixer, high-pass and tuner, emphasis, pickup, then the chain,
// de-emphasis and the final 5-channel mixer, whose other pairs are silent
// here), one second of 44.1 kHz guitar-like audio in 1024-frame blocks per
// iteration: a typical program and the worst case with the costliest model in
// every slot. Each run labels itself with its program.
namespace
{
constexpr int kBlock = 1024;
constexpr int kBlocks = 43; // one second at 44.1 kHz

// The take, played on from where the last block stopped.
class CGuitarFeed
{
public:
    const float* next()
    {
        static const std::vector<float> take = tumbra::bench::GuitarTake(8.0);
        const std::size_t blocks = take.size() / kBlock;
        const float* block = take.data() + (m_block % blocks) * kBlock;
        ++m_block;
        return block;
    }

private:
    std::size_t m_block = 0;
};

// The work planes of one pass, named as the audio callback names them.
struct Planes
{
    enum { kInput, kGuitar, kMixerL, kMixerR, kChainL, kChainR, kSilence, kMixL, kMixR, kNumPlanes };
    std::vector<float> data[kNumPlanes];

    Planes()
    {
        for (auto& plane : data)
            plane.assign(kBlock, 0.0f);
    }
    float* operator[](int plane) { return data[plane].data(); }
};
// The manager over the build tree's application bundle, made once.
CTUEffectManager& benchManager()
{
    static CTUEffectManager* manager = [] {
        const juce::File bench = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
        platform::Bundle::setMainBundleFolder(bench.getParentDirectory().getParentDirectory().getChildFile("Tumbra.app"));
        CGRVResource::CreateInstance();
        CTUEffectManager* created = CGRVSingleton<CTUEffectManager>::CreateInstance();
        created->initialize();
        created->SetSampleRate(44100.0);
        created->SetBlockSize(kBlock);
        created->Resume();
        return created;
    }();
    return *manager;
}

// Stage numbers of CTUEffectManager::Process.
enum Stage : int
{
    kGuitarChain = 0,
    kHighPassAndTuner = 1,
    kPickup = 2,
    kInputMixer = 7,
    kFinalMixer = 8,
    kEmphasis = 9,
    kDeEmphasis = 10
};

void runBlock(CTUEffectManager& manager, Planes& planes, CGuitarFeed& feed)
{
    const float* take = feed.next();
    float* input = planes[Planes::kInput];
    std::copy(take, take + kBlock, input);
    float* silence = planes[Planes::kSilence];
    // The input mixer takes the guitar on both channels and the (silent) audition riff.
    float* mixerIn[] = { input, input, silence, silence, nullptr, nullptr };
    float* mixerOut[] = { planes[Planes::kMixerL], planes[Planes::kMixerR], nullptr, nullptr };
    manager.Process(kInputMixer, mixerIn, mixerOut, kBlock);
    float* mixerLeft[] = { planes[Planes::kMixerL] };
    float* guitar[] = { planes[Planes::kGuitar] };
    manager.Process(kHighPassAndTuner, mixerLeft, guitar, kBlock);
    manager.Process(kEmphasis, guitar, mixerLeft, kBlock);
    manager.Process(kPickup, mixerLeft, guitar, kBlock);
    float* chainIn[] = { planes[Planes::kGuitar], planes[Planes::kGuitar], planes[Planes::kMixerL] };
    float* chainOut[] = { planes[Planes::kChainL], planes[Planes::kChainR], planes[Planes::kMixerR] };
    manager.Process(kGuitarChain, chainIn, chainOut, kBlock);
    float* chain[] = { planes[Planes::kChainL], planes[Planes::kChainR] };
    float* guitarOut[] = { planes[Planes::kMixerL], planes[Planes::kMixerR] };
    manager.Process(kDeEmphasis, chain, guitarOut, kBlock);
    // Pairs: guitar, vocal echo, song, metronome, drum (all but the guitar silent).
    float* finalIn[] = { planes[Planes::kMixerL], planes[Planes::kMixerR], silence, silence, silence,
                         silence, silence, silence, silence, silence };
    float* finalOut[] = { planes[Planes::kMixL], planes[Planes::kMixR], planes[Planes::kChainL], planes[Planes::kChainR] };
    manager.Process(kFinalMixer, finalIn, finalOut, kBlock);
}

// Models per slot (-1: off), each with its descriptor defaults, taken over
// by the chain before the measurement. Gives the program as "slot:model name"
// words for the label.
std::string setProgram(CTUEffectManager& manager, const std::vector<int>& models)
{
    std::string label;
    {
        const juce::ScopedLock lock(manager.GetManagerLock());
        CTUGuitarProgram* program = manager.GetWorkingGuitarProgram();
        if (program == nullptr)
            return "no program";
        for (int slot = 0; slot < CTUEffectManager::kNumChainSlots; ++slot)
        {
            auto& module = program->m_aModules[static_cast<std::size_t>(slot)];
            const int model = models[static_cast<std::size_t>(slot)];
            module.m_bOn = model >= 0;
            module.m_iModel = model >= 0 ? model : 0;
            AudioEffectX* instance = manager.GetVstInstance(0, slot, module.m_iModel);
            for (int i = 0; i < CTUModuleProgram::kNumStoredValues && instance != nullptr; ++i)
            {
                float value = 0.0f;
                instance->vendorSpecific(ModuleCommands::kOpGetParameterDescription, i, &value, 7.0f); // the parameter's default
                module.m_adValues[static_cast<std::size_t>(i)] = value;
            }
            manager.SetUpChainSlot(slot);
            if (model >= 0 && instance != nullptr)
            {
                char name[64] = {};
                instance->getEffectName(name);
                label += (label.empty() ? "" : " | ") + std::to_string(slot) + ":" + name;
            }
        }
        manager.DoSomethingInProcess(CTUEffectManager::kChangeProgram);
    }
    Planes planes;
    CGuitarFeed feed;
    while (manager.GetNumPendingRequests() > 0)
        runBlock(manager, planes, feed);
    return label;
}

void measure(benchmark::State& state, CTUEffectManager& manager, const std::vector<int>& models)
{
    state.SetLabel(setProgram(manager, models));
    Planes planes;
    CGuitarFeed feed;
    for (auto _ : state)
    {
        for (int block = 0; block < kBlocks; ++block)
            runBlock(manager, planes, feed);
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kBlock * kBlocks);
    state.counters["cpu_s_per_audio_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock * kBlocks / tumbra::bench::kSampleRate,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Drive (TUBE OD), amp (KT24), cabinet (CAB NORB KT24), chorus (STEREO CHORUS),
// stereo delay, reverb (HALL 1); gain and noise reduction off.
const std::vector<int> kTypicalProgram = { -1, 10, -1, 2, 6, -1, 2, 5, 10 };

// The costliest model of each slot, taken from the per-model table
// (BM_EffectChainSlotModel: the fixed path, with both mixers, and that one slot
// on; the median over four runs of each model's median of 3, pinned to one
// core) and written down, so that every run measures the same program. The
// table's top of each slot, ms of CPU per second of audio:
//   0 PROGRAM LEVEL 2.3 (its only model)      5 NOISE REDUCTION 2.5 (its only model)
//   1 U-VIBE 7.3, BLK ORG PHASE 7.1           6 DUO PHASE 6.1, TALK MOD 5.5
//   2 BLK ORG PHASE 6.9, U-VIBE 6.6           7 SWEEP DELAY 5.2, MOD DELAY 5.0, ANALOG DELAY 4.8
//   3 the twelve amps with power-stage feedback, 20.5 to 18.0, then the others at 9 to 11
//   4 the twelve cabinets, 3.1 to 2.9
//   8 HD-CHAMBER 6.8, HD-HALL 6.8, HD-ROOM 6.6
// The machine's load drifted during the runs, so models within a few per cent
// of each other trade places from run to run. The amps with feedback share one
// power stage and the cabinets one engine: within each group the spread is
// the load's, so the models picked there stay (UK 80S, CAB TWEED 1X12). Take
// the table again when a model's cost changes much.
const std::vector<int> kWorstCaseProgram = { 0, 5, 6, 6, 1, 0, 5, 4, 13 };
// The program the worst case was before the table was taken (PROGRAM LEVEL,
// METAL DIST twice, UK 80S, CAB UK H30 4X12, NOISE REDUCTION, DUO PHASE, SWEEP
// DELAY, SLAP), kept to show what the table changed.
const std::vector<int> kFormerWorstCaseProgram = { 0, 15, 15, 6, 9, 0, 5, 4, 0 };
} // namespace

static void BM_EffectChainTypicalProgram(benchmark::State& state)
{
    measure(state, benchManager(), kTypicalProgram);
}
BENCHMARK(BM_EffectChainTypicalProgram)->Unit(benchmark::kMillisecond);

static void BM_EffectChainWorstCase(benchmark::State& state)
{
    measure(state, benchManager(), kWorstCaseProgram);
}
BENCHMARK(BM_EffectChainWorstCase)->Unit(benchmark::kMillisecond);

static void BM_EffectChainFormerWorstCase(benchmark::State& state)
{
    measure(state, benchManager(), kFormerWorstCaseProgram);
}
BENCHMARK(BM_EffectChainFormerWorstCase)->Unit(benchmark::kMillisecond);

// The per-model table the worst case is taken from: the fixed path with one
// slot on, at one of its models (the others off), model after model. A slot
// has fewer models than the range: the rest are skipped.
static void BM_EffectChainSlotModel(benchmark::State& state)
{
    const int slot = static_cast<int>(state.range(0));
    const int model = static_cast<int>(state.range(1));
    auto& manager = benchManager();
    if (model > CTUEffectAttributes::GetHighestModel(slot) || manager.GetVstInstance(0, slot, model) == nullptr)
    {
        state.SkipWithError("no such model");
        return;
    }
    std::vector<int> models(CTUEffectManager::kNumChainSlots, -1);
    models[static_cast<std::size_t>(slot)] = model;
    measure(state, manager, models);
}
BENCHMARK(BM_EffectChainSlotModel)
    ->ArgsProduct({ benchmark::CreateDenseRange(0, CTUEffectManager::kNumChainSlots - 1, 1),
                    benchmark::CreateDenseRange(0, 31, 1) })
    ->ArgNames({ "slot", "model" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
