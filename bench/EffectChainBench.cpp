#include "dsp/framework/ModuleCommands.h"
#include "bench/BenchSupport.h"

#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"

#include <chrono>
#include <cmath>
#include <vector>

// The whole guitar chain as the audio callback runs it (stage 0), one second of
// 44.1 kHz audio in 1024-frame blocks per iteration: a typical program and the
// worst case with the costliest model in every slot. Slots whose modules are
// missing are skipped by the chain.
namespace
{
constexpr int kBlock = 1024;
constexpr int kBlocks = 43; // one second at 44.1 kHz

struct Planes
{
    std::vector<float> data[6];
    float* in[3] {};
    float* out[3] {};

    Planes()
    {
        for (auto& plane : data)
            plane.resize(kBlock);
        for (int c = 0; c < 3; ++c)
        {
            in[c] = data[c].data();
            out[c] = data[c + 3].data();
        }
    }

    void fill(int block)
    {
        for (int k = 0; k < kBlock; ++k)
        {
            const float t = static_cast<float>(block * kBlock + k) / 44100.0f;
            data[0][static_cast<std::size_t>(k)] = 0.3f * std::sin(2.0f * 3.14159265f * 196.0f * t);
        }
        data[1] = data[0];
        data[2] = data[0];
    }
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

void runBlock(CTUEffectManager& manager, Planes& planes, int block)
{
    planes.fill(block);
    manager.Process(0, planes.in, planes.out, kBlock);
}

// Models per slot (-1: off), each with its descriptor defaults, taken over
// by the chain before the measurement.
void setProgram(CTUEffectManager& manager, const std::vector<int>& models)
{
    {
        const juce::ScopedLock lock(manager.GetManagerLock());
        CTUGuitarProgram* program = manager.GetWorkingGuitarProgram();
        if (program == nullptr)
            return;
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
        }
        manager.DoSomethingInProcess(CTUEffectManager::kChangeProgram);
    }
    Planes planes;
    for (int block = 0; manager.GetNumPendingRequests() > 0; ++block)
        runBlock(manager, planes, block);
}

// The model of each slot that takes longest over a few blocks on its own.
std::vector<int> costliestModels(CTUEffectManager& manager)
{
    std::vector<int> models(CTUEffectManager::kNumChainSlots, 0);
    Planes planes;
    for (int slot = 0; slot < CTUEffectManager::kNumChainSlots; ++slot)
    {
        double longest = -1.0;
        for (int model = 0; model <= CTUEffectAttributes::GetHighestModel(slot); ++model)
        {
            AudioEffectX* instance = manager.GetVstInstance(0, slot, model);
            if (instance == nullptr)
                continue;
            const auto start = std::chrono::steady_clock::now();
            for (int block = 0; block < 8; ++block)
            {
                planes.fill(block);
                instance->processReplacing(planes.in, planes.in, kBlock);
            }
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() > longest)
            {
                longest = took.count();
                models[static_cast<std::size_t>(slot)] = model;
            }
        }
    }
    return models;
}

void measure(benchmark::State& state, CTUEffectManager& manager)
{
    Planes planes;
    for (auto _ : state)
    {
        for (int block = 0; block < kBlocks; ++block)
            runBlock(manager, planes, block);
        benchmark::ClobberMemory();
    }
    tumbra::bench::reportRealTimeFactor(state, kBlock * kBlocks);
    state.counters["cpu_s_per_audio_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock * kBlocks / tumbra::bench::kSampleRate,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

// Drive (TUBE OD), amp (KT24), cabinet (CAB NORB KT24), chorus (STEREO CHORUS),
// stereo delay, reverb (HALL 1); gain and noise reduction off.
static void BM_EffectChainTypicalProgram(benchmark::State& state)
{
    CTUEffectManager& manager = benchManager();
    setProgram(manager, { -1, 10, -1, 2, 6, -1, 2, 5, 10 });
    measure(state, manager);
}
BENCHMARK(BM_EffectChainTypicalProgram);

static void BM_EffectChainWorstCase(benchmark::State& state)
{
    CTUEffectManager& manager = benchManager();
    setProgram(manager, costliestModels(manager));
    measure(state, manager);
}
BENCHMARK(BM_EffectChainWorstCase);
