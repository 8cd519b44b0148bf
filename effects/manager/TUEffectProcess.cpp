// The audio thread's side of the effect manager: the stages of the audio
// callback, the chain pass and the hand-over of queued changes.
#include "effects/manager/TUEffectManager.h"

#include "dsp/framework/ModuleCommands.h"

#include <algorithm>
#include <cstring>

namespace
{
// Skips the copy when both planes are the same memory, which memcpy does not allow, and when
// frames is zero or negative, which the cast would turn into a huge size.
void copyPlane(const float* from, float* to, int frames)
{
    if (frames > 0 && from != to)
        std::memcpy(to, from, static_cast<std::size_t>(frames) * sizeof(float));
}

void copyPlanes(float** in, float** out, int planes, int frames)
{
    for (int c = 0; c < planes; ++c)
        copyPlane(in[c], out[c], frames);
}

std::uint32_t bitOf(int slot)
{
    return 1u << static_cast<unsigned>(slot);
}

// True when order holds every slot 0 to 8 once.
bool isPermutation(const std::vector<int>& order)
{
    // The right count, each entry in range and none repeated together leave no slot out. The range
    // test comes first because bitOf needs a valid shift.
    if (order.size() != static_cast<std::size_t>(kTUNumChainSlots))
        return false;
    std::uint32_t seen = 0;
    for (const int slot : order)
    {
        if (slot < 0 || slot >= kTUNumChainSlots || (seen & bitOf(slot)) != 0)
            return false;
        seen |= bitOf(slot);
    }
    return true;
}
} // namespace

void CTUEffectManager::RunInstance(SInstance& instance, float** in, float** out, int frames)
{
    // The plain load spares the usual block an atomic write; the exchange then takes the request
    // once. The clear comes before the block, and a request raised after the exchange waits for
    // the next run.
    if (instance.m_bClearRequested.load(std::memory_order_relaxed) && instance.m_bClearRequested.exchange(false))
        ModuleCommands::Clear(instance.m_pModule);
    instance.m_pModule->processReplacing(in, out, frames);
}

void CTUEffectManager::Process(int stage, float** in, float** out, int frames)
{
    // The stage's instance and how many planes pass through unchanged while
    // that module is missing.
    const auto runOrCopy = [&](int group, int planes) {
        SInstance* instance = FindInstance(group, -1, -1);
        if (instance != nullptr && instance->m_pModule != nullptr)
            RunInstance(*instance, in, out, frames);
        else
            copyPlanes(in, out, planes, frames);
    };

    switch (stage)
    {
    case 0:
        ProcessGuitarFx(in, out, frames);
        break;
    case 1:
        runOrCopy(kGroupHighPass, 1);
        // The tuner works in place on out, so it gets what the first step left there; while it is
        // bypassed, out keeps that result.
        if (!m_bTunerBypass.load(std::memory_order_relaxed))
        {
            SInstance* tuner = FindInstance(kGroupTuner, -1, -1);
            if (tuner != nullptr && tuner->m_pModule != nullptr)
                RunInstance(*tuner, out, out, frames);
        }
        break;
    case 2:
        if (m_bPickupActive.load(std::memory_order_relaxed))
            runOrCopy(kGroupPickup, 1);
        else
            copyPlane(in[0], out[0], frames);
        break;
    case 3:
    {
        SInstance* metronome = FindInstance(kGroupMetronome, -1, -1);
        if (metronome != nullptr && metronome->m_pModule != nullptr)
            RunInstance(*metronome, in, out, frames);
        else if (frames > 0)
            std::memset(out[0], 0, static_cast<std::size_t>(frames) * sizeof(float));
        break;
    }
    case 4:
        copyPlanes(in, out, 2, frames);
        break;
    case 5:
        runOrCopy(kGroupVocalEcho, 2);
        break;
    case 6:
        ProcessSongLoudness(in, out, nullptr, frames);
        break;
    case 7:
        runOrCopy(kGroupInputMixer, 4);
        break;
    case 8:
        runOrCopy(kGroupFinalMixer, 4);
        break;
    case 9:
        runOrCopy(kGroupEmphasis, 1);
        break;
    case 10:
        runOrCopy(kGroupDeEmphasis, 2);
        break;
    case 11:
        runOrCopy(kGroupTuner, 1);
        break;
    default:
        break; // stage 12 (the count-in detector's group) and anything else: nothing
    }
}

void CTUEffectManager::ProcessSongLoudness(float** in, float** out, const float* shares, int frames)
{
    // least and most bound the boost over the block and sort it into none, full or a blend per
    // frame. Without shares the flag sets both.
    float least = 0.0f, most = 0.0f;
    if (shares == nullptr)
        least = most = m_bLoHiBoostActive.load(std::memory_order_relaxed) ? 1.0f : 0.0f;
    else if (frames > 0)
    {
        least = most = shares[0];
        for (int k = 1; k < frames; ++k)
        {
            least = std::min(least, shares[k]);
            most = std::max(most, shares[k]);
        }
    }
    SInstance* instance = FindInstance(kGroupLoudness, -1, -1);
    if (most == 0.0f || instance == nullptr || instance->m_pModule == nullptr)
    {
        copyPlanes(in, out, 2, frames);
        return;
    }
    RunInstance(*instance, in, out, frames);
    // With null shares both bounds are 1 here, so the blend never reads the null pointer. It
    // rereads in after the module has run, so in and out must then be separate planes. Dry 0.4,
    // boosted 0.8 and a share of 0.25 give 0.5.
    if (least == 1.0f)
        return;
    // Between the dry and the canceled song: the boost as far as the canceled one is heard.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < frames; ++k)
            out[c][k] = in[c][k] + shares[k] * (out[c][k] - in[c][k]);
}

void CTUEffectManager::ProcessGuitarFx(float** in, float** out, int frames)
{
    // The chain works in place on out, so the input goes there first; with processing off or no
    // slot on, this copy is the result.
    copyPlane(in[0], out[0], frames);
    copyPlane(in[1], out[1], frames);

    if (m_bEffectiveProcessing.load(std::memory_order_relaxed))
    {
        const std::uint32_t on = m_uCurrentOn.load(std::memory_order_relaxed);
        int order[kNumChainSlots];
        for (int i = 0; i < kNumChainSlots; ++i)
            order[i] = m_aiCurrentOrder[static_cast<std::size_t>(i)].load(std::memory_order_relaxed);

        bool mono = false;
        for (int i = 0; i < kNumChainSlots; ++i)
        {
            const int slot = order[i];
            SInstance* instance = m_apCurrent[static_cast<std::size_t>(slot)].load(std::memory_order_relaxed);
            if (instance == nullptr || instance->m_pModule == nullptr || (on & bitOf(slot)) == 0)
                continue;

            // The clean guitar goes on the plane after the module's own ones.
            const bool stereo = (m_uStereo & bitOf(slot)) != 0;
            // Renewed before each module, since the plane may have been overwritten. A mono module
            // loses nothing by it: its signal is on out[0].
            copyPlane(in[2], stereo ? out[2] : out[1], frames);
            mono = !stereo;

            RunInstance(*instance, out, out, frames);

            // The planes are matched to the next slot that is on. After the last one next stays
            // -1, and the copy below the loop settles the layout.
            int next = -1;
            for (int j = i + 1; j < kNumChainSlots && next < 0; ++j)
                if ((on & bitOf(order[j])) != 0)
                    next = order[j];
            if (next < 0)
                continue;
            const bool nextStereo = (m_uStereo & bitOf(next)) != 0;
            // After a mono module out[1] is still the clean guitar's plane, so the signal must
            // replace it before a stereo module reads both.
            if (!stereo && nextStereo)
            {
                copyPlane(out[0], out[1], frames);
                mono = false;
            }
            else if (stereo && !nextStereo)
            {
                // The mean keeps equal sides at their level: 0.6 and 0.2 become 0.4 on both
                // planes.
                float* left = out[0];
                float* right = out[1];
                for (int k = 0; k < frames; ++k)
                    left[k] = right[k] = (left[k] + right[k]) * 0.5f;
                mono = true;
            }
        }
        // Without this the right output would carry the clean guitar after a final mono module. If
        // no module ran, mono is still false and the right input stays.
        if (mono)
            copyPlane(out[0], out[1], frames);
    }

    // Also runs while processing is off; otherwise queued changes, and the switch back on, would
    // not be taken over.
    PostProcessGuitarFx(in, out, frames);
}

void CTUEffectManager::PostProcessGuitarFx(float** /*in*/, float** /*out*/, int /*frames*/)
{
    if (m_iPendingRequests.load() > 0)
    {
        // Never wait for the message thread: when the lock is busy the request
        // stays queued for a later pass.
        const juce::ScopedTryLock lock(m_mLock);
        if (lock.isLocked())
        {
            // One request is served per pass, so three queued ones need at least three.
            m_iPendingRequests.fetch_sub(1);
            ServeRequest();
        }
    }
    // Taken over after the chain pass, so a switch applies from the next block and not inside one.
    m_bEffectiveProcessing.store(m_bRequestedProcessing.load());
}

// Under the manager lock, on the audio thread.
void CTUEffectManager::ServeRequest()
{
    m_bPickupActive.store(!m_pickupSettings.m_bBypass);

    if (const CTUGuitarProgram* program = GetCurrentGuitarProgram())
    {
        // Built aside and stored in one step, so no half-built mask is published. Slots 0 and 3 on
        // give 1 + 8 = 9. Without a program the mask and order stay as they were.
        std::uint32_t on = 0;
        for (int slot = 0; slot < kNumChainSlots; ++slot)
            if (program->m_aModules[static_cast<std::size_t>(slot)].m_bOn)
                on |= bitOf(slot);
        m_uCurrentOn.store(on);

        // An order that is not a permutation never reaches the chain pass.
        if (isPermutation(program->m_aiOrder))
            for (int i = 0; i < kNumChainSlots; ++i)
                m_aiCurrentOrder[static_cast<std::size_t>(i)].store(program->m_aiOrder[static_cast<std::size_t>(i)]);
    }

    // Takes and clears the marks in one step, so a slot marked later stays marked for another
    // request. Unmarked slots keep their module.
    const std::uint32_t marks = m_uSwapPending.exchange(0);
    for (int slot = 0; slot < kNumChainSlots; ++slot)
        if ((marks & bitOf(slot)) != 0)
            m_apCurrent[static_cast<std::size_t>(slot)].store(m_apPending[static_cast<std::size_t>(slot)].load());
}
