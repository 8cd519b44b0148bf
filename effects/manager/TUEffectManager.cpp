/*
 * Builds the full set of effect modules once, files them by chain model, mixer and single module,
 * and resolves a (group, slot, model) triple to one of them. Program values reach a chain module
 * through SetUpChainSlot, which writes the knobs first and then offers the instance as pending by
 * setting the slot's bit in m_uSwapPending. The GetCurrent and IsCurrent getters read a separate,
 * atomic set of current pointers, order and on bits, so a pending choice does not show there.
 * initialize has to create the instances before a lookup can find a module, and the destructor
 * reads settings back from the modules before it deletes them.
 */
#include "effects/manager/TUEffectManager.h"

#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "effects/TUEffectAttributes.h"
#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectFactory.h"
#include "effects/manager/TUEffectManagerSupport.h"
#include "effects/manager/TUSongPlayerControl.h"
#include "foundation/GRVResource.h"
#include "legacy/TUDataCompatibleChecker.h"
#include "library/TULibData.h"

namespace
{
using F = CTUEffectFactory;
using Tumbra::manager::DescriptorValue;
using Tumbra::manager::GetGuiValue;
using Tumbra::manager::kFieldDefault;
using Tumbra::manager::SetGuiValue;

// Model types in the order of the model arrays, and the chain slot of each.
constexpr int kModelTypes[CTUEffectManager::kNumModelSlots] = {
    F::kTypePedal1, F::kTypePedal2, F::kTypeAmp, F::kTypeCabinet, F::kTypeModulation, F::kTypeDelay, F::kTypeReverb
};
// Indexed by chain slot: slot 6 gives array 4, which kModelTypes makes the modulation models. A -1
// marks a slot without a model array, so FindInstance has to answer the gain and noise reduction
// slots before it indexes with this table.
constexpr int kModelArrayOfSlot[kTUNumChainSlots] = { -1, 0, 1, 2, 3, -1, 4, 5, 6 };

// Single modules in creation (and deletion) order.
enum Single : int
{
    // These values index m_apSingles as well as kSingleTypes, so the enumerators and that table
    // must keep the same order.
    kCountingStart,
    kTuner,
    kNoiseReduction,
    kHighPass,
    kPickup,
    kMetronome,
    kCanceler,
    kVocalEcho,
    kLoudness,
    kEmphasis,
    kDeEmphasis,
    kProgramLevel
};
// Entry n is the factory type created for the Single with value n. If the two orders differed, a
// lookup such as m_apSingles[kNoiseReduction] would return some other module.
constexpr int kSingleTypes[CTUEffectManager::kNumSingleInstances] = {
    F::kTypeCountingStart, F::kTypeTuner,    F::kTypeNoiseReduction, F::kTypeHighPass,
    F::kTypePickup,        F::kTypeMetronome, F::kTypeCanceler,      F::kTypeVocalEcho,
    F::kTypeLoudness,      F::kTypeEmphasis,  F::kTypeDeEmphasis,    F::kTypeProgramLevel
};
// Groups 1 to 12 → single module (groups 7 and 8 are the mixers: -1).
constexpr int kSingleOfGroup[CTUEffectManager::kNumGroups] = {
    -1, kHighPass, kPickup, kMetronome, kCanceler, kVocalEcho, kLoudness, -1, -1, kEmphasis, kDeEmphasis, kTuner,
    kCountingStart
};

// The count-in detector's note-on that reports a completed count-in.
constexpr unsigned char kCountInNoteOn[3] = { 0x90, 0x5A, 0x7F };

// Parameter indices of the count-in detector, shared by the load and save functions so that each
// preference returns to the knob it came from.
constexpr int kCountInThreshold = 0;
constexpr int kCountInVolume = 1;
constexpr int kCountInTiming = 2;

bool isChainSlot(int slot)
{
    return slot >= 0 && slot < kTUNumChainSlots;
}

// The slot must already have passed isChainSlot, because shifting by a negative count is
// undefined. Slot 3 gives 8.
std::uint32_t bitOf(int slot)
{
    return 1u << static_cast<unsigned>(slot);
}

// Null entries are passed on as they are, so the callable has to test for them.
template <typename Instances, typename Call>
void forEachPointer(const Instances& instances, Call&& call)
{
    for (auto* instance : instances)
        call(instance);
}
} // namespace

// The position in this table is the sound index handed to the metronome, so reordering the names
// changes which samples each index plays.
const char* const CTUEffectManager::sm_asMetronomeResName[kNumMetronomeSounds] = {
    "Click_acc", "Click_normal", "SideStick_acc", "SideStick_normal",
    "Cowbell_acc", "Cowbell_normal", "HiHat_acc", "HiHat_normal"
};

// The resource singleton is captured here, so it has to exist before the manager is constructed;
// with a null pointer the template loaders later return false.
CTUEffectManager::CTUEffectManager()
    : juce::Thread("CTUEffectManager")
    , m_pResources(CGRVResource::sm_pInstance)
{
    for (int slot = 0; slot < kNumChainSlots; ++slot)
        m_aiCurrentOrder[static_cast<std::size_t>(slot)].store(0);
    CTUDataCompatibleChecker::SetEffectInstanceInfo(this);
}

// The order matters: the thread stops first because run() uses members, then settings are saved
// while the modules they are read from still exist, and only then are the modules deleted.
CTUEffectManager::~CTUEffectManager()
{
    // A timeout of -1 waits without limit, so the thread is never killed in the middle of a Play
    // call.
    if (isThreadRunning())
        stopThread(-1);
    m_pAlive.reset();
    CTUDataCompatibleChecker::SetEffectInstanceInfo(nullptr);

    if (m_iNumInstances > 0)
        SaveAllSettingsToPrefs();
    SaveCountingStartSettings();

    // Per-model arrays, each from its last element to its first, then the
    // mixers, then the single modules in creation order.
    const auto deleteModule = [](SInstance* instance) {
        if (instance != nullptr)
        {
            // The SInstance itself belongs to m_aInstances; only the module is deleted. Clearing
            // the pointer makes later lookups return null instead of a deleted module.
            delete instance->m_pModule;
            instance->m_pModule = nullptr;
        }
    };
    for (auto& models : m_aModelInstances)
        for (auto it = models.rbegin(); it != models.rend(); ++it)
            deleteModule(*it);
    for (auto it = m_apMixers.rbegin(); it != m_apMixers.rend(); ++it)
        deleteModule(*it);
    forEachPointer(m_apSingles, deleteModule);

    // The sample buffers go after the modules, because the metronome refers to them without a copy
    // of its own.
    for (auto& sound : m_apMetronomeSounds)
        sound.reset();
    m_pGuitarTemplate.reset();
    m_pQXRTemplate.reset();

    for (CTULibData* node : { static_cast<CTULibData*>(m_pGuitarProgram), static_cast<CTULibData*>(m_pQXRProgram),
                              static_cast<CTULibData*>(m_pPlayingEffectSourceList),
                              static_cast<CTULibData*>(m_pPlayingQXRSourceList) })
        if (node != nullptr)
            node->Release();
}

juce::CriticalSection* CTUEffectManager::ObtainCriticalSection()
{
    // This is the static lock of the singleton holder, not m_mLock; holding one does not exclude
    // code that takes the other.
    return &CGRVSingleton<CTUEffectManager>::sm_mCritical;
}

// The result tells only whether both templates loaded. A missing metronome sound does not make it
// false, and if the guitar template fails the QXR one is not tried, yet the preferences are still
// read.
bool CTUEffectManager::initialize()
{
    CreateAllVstInstances();

    m_uStereo = 0;
    for (int slot = 0; slot < kNumChainSlots; ++slot)
    {
        const auto s = static_cast<std::size_t>(slot);
        // Model 0 is named explicitly because no program is loaded yet and a negative model would
        // just return the still unset current pointer.
        m_apCurrent[s].store(FindInstance(kGroupChain, slot, 0));
        m_apPending[s].store(nullptr);
        m_aiCurrentOrder[s].store(slot);
        if (CTUEffectAttributes::sm_amModuleAttrs[slot].m_bStereo)
            m_uStereo |= bitOf(slot);
    }
    m_uCurrentOn.store(0);
    m_uSwapPending.store(0);

    for (auto& sound : m_apMetronomeSounds)
        sound.reset();
    SetMetronomeResource();

    // The templates are program items: the library must make them as such.
    Tumbra::RegisterProgramItems();
    const bool templatesLoaded = LoadDefaultGuitarProgram(true) && LoadDefaultQXRProgram(true);

    LoadAllSettingsFromPrefs();
    LoadCountingStartSettings();
    return templatesLoaded;
}

// Instances -------------------------------------------------------------------

AEffect* CTUEffectManager::CreateVstInstance(audioMasterCallback callback, int type, int kind)
{
    // A null from the factory is passed on, and CreateModule does the same, so an SInstance can
    // exist without a module and users have to check m_pModule.
    AudioEffectX* module = CTUEffectFactory::Create(callback, type, kind);
    return module != nullptr ? module->getAeffect() : nullptr;
}

// Entries are handed out in creation order, and the model arrays, mixers and singles keep pointers
// to them. Adding a kind to the factory therefore needs room in kNumInstances; the assertion
// checks this in debug builds only.
CTUEffectManager::SInstance* CTUEffectManager::AddInstance(int type, int kind)
{
    jassert(m_iNumInstances < kNumInstances);
    SInstance& instance = m_aInstances[static_cast<std::size_t>(m_iNumInstances++)];
    instance.m_pModule = CreateModule(type, kind);
    return &instance;
}

AudioEffectX* CTUEffectManager::CreateModule(int type, int kind)
{
    AEffect* effect = CreateVstInstance(&CTUEffectManager::VSTMasterCallback, type, kind);
    return effect != nullptr ? static_cast<AudioEffectX*>(effect->object) : nullptr;
}

void CTUEffectManager::CreateAllVstInstances()
{
    if (m_iNumInstances > 0)
        return; // the instance set is made once

    auto& pedal1 = m_aModelInstances[0];
    auto& pedal2 = m_aModelInstances[1];
    // Both pedal arrays are filled from the kind count of pedal slot 1, which keeps them equally
    // long. The fan-out depends on that, as it indexes the second array by the size of the first.
    for (int kind = 0; kind < CTUEffectFactory::GetNumKinds(F::kTypePedal1); ++kind)
    {
        pedal1.push_back(AddInstance(F::kTypePedal1, kind));
        pedal2.push_back(AddInstance(F::kTypePedal2, kind));
    }
    for (int array = 2; array < kNumModelSlots; ++array)
    {
        const int type = kModelTypes[array];
        for (int kind = 0; kind < CTUEffectFactory::GetNumKinds(type); ++kind)
            m_aModelInstances[static_cast<std::size_t>(array)].push_back(AddInstance(type, kind));
    }
    m_apMixers[0] = AddInstance(F::kTypeMixer, 0);
    m_apMixers[1] = AddInstance(F::kTypeMixer, 1);
    for (int single = 0; single < kNumSingleInstances; ++single)
        m_apSingles[static_cast<std::size_t>(single)] = AddInstance(kSingleTypes[single], 0);
}

CTUEffectManager::SInstance* CTUEffectManager::ModelInstance(const std::vector<SInstance*>& models, int model)
{
    return model >= 0 && model < static_cast<int>(models.size()) ? models[static_cast<std::size_t>(model)]
                                                                  : nullptr;
}

// Clamps to -1 up to the slot's highest model, where -1 means that no model was named. With a
// highest model of 4, a request for 7 becomes 4 and -5 becomes -1.
int CTUEffectManager::ResolveModel(int slot, int model) const
{
    const int highest = CTUEffectAttributes::GetHighestModel(slot);
    return juce::jlimit(-1, highest, model);
}

// A chain slot with a negative model means the instance the slot uses now or is about to use. Slot
// -1 means the slot selected in the working program, and a negative model then means the model
// stored there. A model of 0 or more is looked up directly after clamping. Other groups ignore
// slot and model.
CTUEffectManager::SInstance* CTUEffectManager::FindInstance(int group, int slot, int model) const
{
    if (group == kGroupChain)
    {
        if (slot != -1)
        {
            if (!isChainSlot(slot))
                return nullptr;
            if (model < 0)
            {
                const auto s = static_cast<std::size_t>(slot);
                // The bit is tested before the pending pointer is read, while the writers store
                // the pointer before they set the bit. A set bit therefore guarantees that the
                // pointer has been stored.
                return (m_uSwapPending.load() & bitOf(slot)) != 0 ? m_apPending[s].load() : m_apCurrent[s].load();
            }
        }
        else
        {
            const CTUGuitarProgram* program = GetCurrentGuitarProgram();
            slot = program != nullptr ? program->m_iSelectedSlot : -1;
            if (!isChainSlot(slot))
                return nullptr;
        }

        model = ResolveModel(slot, model);
        if (model < 0)
        {
            const CTUGuitarProgram* program = GetCurrentGuitarProgram();
            if (program == nullptr)
                return nullptr;
            model = ResolveModel(slot, program->m_aModules[static_cast<std::size_t>(slot)].m_iModel);
        }
        // These two slots have one module whatever the model, and must return here, before the
        // model array table is used.
        if (slot == kTUSlotGain)
            return m_apSingles[kProgramLevel];
        if (slot == kTUSlotNoiseReduction)
            return m_apSingles[kNoiseReduction];
        return ModelInstance(m_aModelInstances[static_cast<std::size_t>(kModelArrayOfSlot[slot])], model);
    }

    // The two mixer group numbers must stay adjacent with the input mixer first, since the
    // difference is the index: 0 or 1.
    if (group == kGroupInputMixer || group == kGroupFinalMixer)
        return m_apMixers[static_cast<std::size_t>(group - kGroupInputMixer)];
    // Has to follow the mixer test, because kSingleOfGroup holds -1 for the mixer groups.
    if (group > 0 && group < kNumGroups)
        return m_apSingles[static_cast<std::size_t>(kSingleOfGroup[group])];
    return nullptr;
}

CTUEffectManager::SInstance* CTUEffectManager::FindInstance(const AudioEffectX* module) const
{
    // Without this test a null argument would match the first instance whose module could not be
    // created.
    if (module == nullptr)
        return nullptr;
    for (int i = 0; i < m_iNumInstances; ++i)
        if (m_aInstances[static_cast<std::size_t>(i)].m_pModule == module)
            return const_cast<SInstance*>(&m_aInstances[static_cast<std::size_t>(i)]);
    return nullptr;
}

AudioEffectX* CTUEffectManager::GetVstInstance(int group, int slot, int model) const
{
    const SInstance* instance = FindInstance(group, slot, model);
    return instance != nullptr ? instance->m_pModule : nullptr;
}

// Being static, it reaches the manager through the singleton. It looks only at the first event of
// a block and answers 0 to every opcode, including the one it handles.
VstIntPtr CTUEffectManager::VSTMasterCallback(AEffect* /*effect*/, VstInt32 opcode, VstInt32 /*index*/,
                                              VstIntPtr /*value*/, void* ptr, float /*opt*/)
{
    if (opcode != kVstHostProcessEvents || ptr == nullptr)
        return 0;
    const auto* events = static_cast<const VstEvents*>(ptr);
    const VstEvent* first = events->events[0];
    if (first == nullptr || first->type != kVstMidiType)
        return 0;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(first);
    // The cast to unsigned char is needed where char is signed: there the status byte 0x90 reads
    // as -112 and would never equal 144.
    for (int i = 0; i < 3; ++i)
        if (static_cast<unsigned char>(midi->midiData[i]) != kCountInNoteOn[i])
            return 0;
    // Only a flag is set here; run() does the actual Play call on the manager's own thread.
    if (CTUEffectManager* manager = CGRVSingleton<CTUEffectManager>::sm_pInstance)
        manager->m_bPlayTrigger.store(true);
    return 0;
}

// Polls the flag about once a millisecond until it is set or the thread is asked to exit. After a
// trigger the function returns, so the thread must be started again before the next count-in can
// start playback.
void CTUEffectManager::run()
{
    while (!threadShouldExit())
    {
        // The exchange reads and clears the flag in one step, so one trigger cannot be acted on
        // twice.
        if (m_bPlayTrigger.exchange(false))
        {
            if (m_pSongPlayer != nullptr && m_pSongPlayer->GetPlayingStatus() != CTUSongPlayerControl::kPlaying)
                m_pSongPlayer->Play();
            return; // one trigger per start of the thread
        }
        m_llUntriggeredPolls.fetch_add(1);
        wait(1);
    }
}

void CTUEffectManager::SetMetronomeResource()
{
    AudioEffectX* metronome = GetVstInstance(kGroupMetronome, -1, -1);
    if (m_pResources == nullptr)
        return;
    for (int i = 0; i < kNumMetronomeSounds; ++i)
    {
        int size = -1;
        // The first call passes no buffer and only asks for the size in bytes. The size stays -1
        // if the call does not set it, which counts as missing.
        m_pResources->Load(sm_asMetronomeResName[i], "pcm", nullptr, 0, &size);
        if (size <= 0)
            continue; // a missing sound stays empty: its clicks are silent
        auto& buffer = m_apMetronomeSounds[static_cast<std::size_t>(i)];
        const int count = size / 2;
        // The extra element makes room for an odd byte count: 5 bytes give a count of 2, and the 3
        // elements hold 6 bytes, enough for the whole read.
        buffer = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(count) + 1);
        const int read = m_pResources->Load(sm_asMetronomeResName[i], "pcm", buffer.get(), size);
        // After a short read the sound is not installed, so the metronome never gets partly filled
        // samples.
        if (read != size)
            continue;
        // The byte order is corrected before the metronome receives the pointer, as it then plays
        // straight from this buffer.
        CTUUtilities::Swap16ArrayIfNeeded(buffer.get(), count);
        CTUEffectFactory::SetMetronomeSound(metronome, i, buffer.get(), count);
    }
}

// Passing false skips the work and counts as success. Otherwise the template goes through
// SetGuitarProgram like any other item, and an item that is no effect program makes the load fail.
bool CTUEffectManager::LoadDefaultGuitarProgram(bool load)
{
    if (!load)
        return true;
    if (m_pResources == nullptr)
        return false;
    m_pGuitarTemplate.reset(m_pResources->LoadXml("GuitarProgram_Template", "xml"));
    if (m_pGuitarTemplate == nullptr)
        return false;
    CTULibData* node = CTULibData::CreateDataWithXml(*m_pGuitarTemplate);
    auto* item = dynamic_cast<CTUItemData*>(node);
    const bool loaded = item != nullptr && item->IsEffect() && SetGuitarProgram(item, true);
    // Tests node rather than item, so that a node of the wrong type, for which the cast gives
    // null, is released too.
    if (node != nullptr)
        node->Release();
    return loaded;
}

bool CTUEffectManager::LoadDefaultQXRProgram(bool load)
{
    // Unlike the guitar version, this keeps a QXR program that is already present.
    if (!load || m_pQXRProgram != nullptr)
        return true;
    if (m_pResources == nullptr)
        return false;
    m_pQXRTemplate.reset(m_pResources->LoadXml("QXRProgram_Template", "xml"));
    if (m_pQXRTemplate == nullptr)
        return false;
    CTULibData* node = CTULibData::CreateDataWithXml(*m_pQXRTemplate);
    auto* item = dynamic_cast<CTUItemData*>(node);
    if (item != nullptr && item->IsQXR())
    {
        const juce::ScopedLock lock(m_mLock);
        // The manager keeps its own copy under the item's ID, so the node parsed from the template
        // can be released below. If the copy turns out to be of another type, it is released at
        // once and the program stays null.
        CTULibData* copy = CTULibData::CreateCopy(item, item->GetID());
        m_pQXRProgram = dynamic_cast<CTUQXRData*>(copy);
        if (m_pQXRProgram != nullptr)
            m_pQXRProgram->Extract();
        else if (copy != nullptr)
            copy->Release();
    }
    if (node != nullptr)
        node->Release();
    return m_pQXRProgram != nullptr;
}

void CTUEffectManager::LoadCountingStartSettings()
{
    Preferences* preferences = Preferences::sm_pInstance;
    AudioEffectX* detector = GetVstInstance(kGroupCountingStart, -1, -1);
    if (preferences == nullptr || detector == nullptr)
        return;
    SetGuiValue(detector, kCountInThreshold, static_cast<float>(preferences->getCountingStartThreshold()));
    SetGuiValue(detector, kCountInVolume, static_cast<float>(preferences->getCountingStartCountVolume()));
    SetGuiValue(detector, kCountInTiming, static_cast<float>(preferences->getCountingStartRecTiming()));
}

void CTUEffectManager::SaveCountingStartSettings()
{
    Preferences* preferences = Preferences::sm_pInstance;
    AudioEffectX* detector = GetVstInstance(kGroupCountingStart, -1, -1);
    if (preferences == nullptr || detector == nullptr)
        return;
    // Read from the live detector, so this must run before the modules are deleted. Volume and
    // timing are cut to whole numbers, so 79.9 is saved as 79.
    preferences->setCountingStartThreshold(GetGuiValue(detector, kCountInThreshold));
    preferences->setCountingStartCountVolume(static_cast<int>(GetGuiValue(detector, kCountInVolume)));
    preferences->setCountingStartRecTiming(static_cast<int>(GetGuiValue(detector, kCountInTiming)));
}

// Working programs --------------------------------------------------------------

const CTUGuitarProgram* CTUEffectManager::GetCurrentGuitarProgram() const
{
    // The pointer leads into the item held in m_pGuitarProgram and must not be kept beyond it. It
    // is null until a guitar program has been set.
    return m_pGuitarProgram != nullptr ? &m_pGuitarProgram->getProgram() : nullptr;
}

CTUGuitarProgram* CTUEffectManager::GetWorkingGuitarProgram()
{
    return m_pGuitarProgram != nullptr ? &m_pGuitarProgram->getProgram() : nullptr;
}

// Offers a model for the slot without writing knob values or asking for its memory to be cleared;
// SetUpChainSlot does both.
AudioEffectX* CTUEffectManager::SetPendingInstance(int slot, int model)
{
    if (!isChainSlot(slot))
        return nullptr;
    const juce::ScopedLock lock(m_mLock);
    // A negative model is raised to 0, because FindInstance would otherwise return whatever the
    // slot already uses.
    SInstance* instance = FindInstance(kGroupChain, slot, juce::jmax(0, ResolveModel(slot, model)));
    m_apPending[static_cast<std::size_t>(slot)].store(instance);
    m_uSwapPending.fetch_or(bitOf(slot));
    return instance != nullptr ? instance->m_pModule : nullptr;
}

// Brings a slot in line with the working program. The steps run from choosing the instance through
// filling and writing its knobs to setting the swap bit. The program itself is changed too: its
// value count becomes that of the model.
void CTUEffectManager::SetUpChainSlot(int slot)
{
    const juce::ScopedLock lock(m_mLock);
    CTUGuitarProgram* program = GetWorkingGuitarProgram();
    if (program == nullptr || !isChainSlot(slot))
        return;
    CTUModuleProgram& module = program->m_aModules[static_cast<std::size_t>(slot)];
    const int model = juce::jmax(0, ResolveModel(slot, module.m_iModel));

    SInstance* instance = FindInstance(kGroupChain, slot, model);
    m_apPending[static_cast<std::size_t>(slot)].store(instance);

    const CTUEffectAttributes attributes(*this);
    // Limited to the size of the stored value array, so a model with more parameters than that
    // gets only the first ones set from the program.
    const int numParams = juce::jlimit(0, CTUModuleProgram::kNumStoredValues, attributes.GetNumVstParams(slot, model));
    AudioEffectX* pending = instance != nullptr ? instance->m_pModule : nullptr;
    // A program that stores fewer values than the model has knobs (an older
    // or hand-made file) gets the model's initial values for the rest: zeros
    // there would silence every amp (OUTPUT 0) and most pedals.
    const int numStored = juce::jlimit(0, numParams, module.m_iNumParams);
    // With 3 stored values and a model of 5 parameters, values 3 and 4 are filled in here. With 8
    // stored values the loop does nothing and the count below drops to 5.
    for (int i = numStored; i < numParams; ++i)
        module.m_adValues[static_cast<std::size_t>(i)] = DescriptorValue(pending, i, kFieldDefault, 0.0f);
    module.m_iNumParams = numParams;
    for (int i = 0; i < numParams; ++i)
        SetGuiValue(pending, i, static_cast<float>(module.m_adValues[static_cast<std::size_t>(i)]));
    // Requested before the swap bit is set, so whoever sees the bit also finds the clear request.
    if (instance != nullptr)
        instance->m_bClearRequested.store(true);
    // Set last, as it announces an instance whose knobs are already written.
    m_uSwapPending.fetch_or(bitOf(slot));
}

void CTUEffectManager::RequestClearDspRam(AudioEffectX* module)
{
    // A module that is not one of the manager's instances is ignored.
    if (SInstance* instance = FindInstance(module))
        instance->m_bClearRequested.store(true);
}

void CTUEffectManager::SetPickupBypass(bool bypass)
{
    const juce::ScopedLock lock(m_mLock);
    m_pickupSettings.m_bBypass = bypass;
}

// What the audio thread runs ---------------------------------------------------

AudioEffectX* CTUEffectManager::GetCurrentVstInstance(int slot) const
{
    if (!isChainSlot(slot))
        return nullptr;
    // Reads the current pointer even while a swap is pending, and takes no lock. The result is
    // null for a slot without an instance or module.
    const SInstance* instance = m_apCurrent[static_cast<std::size_t>(slot)].load();
    return instance != nullptr ? instance->m_pModule : nullptr;
}

bool CTUEffectManager::IsCurrentSlotOn(int slot) const
{
    return isChainSlot(slot) && (m_uCurrentOn.load() & bitOf(slot)) != 0;
}

int CTUEffectManager::GetCurrentOrder(int position) const
{
    // Maps a position in the chain to the slot that runs there. After initialize each position
    // holds its own number; a position outside the chain gives -1.
    return isChainSlot(position) ? m_aiCurrentOrder[static_cast<std::size_t>(position)].load() : -1;
}

bool CTUEffectManager::IsSwapPending(int slot) const
{
    return isChainSlot(slot) && (m_uSwapPending.load() & bitOf(slot)) != 0;
}

bool CTUEffectManager::IsSlotStereo(int slot) const
{
    return isChainSlot(slot) && (m_uStereo & bitOf(slot)) != 0;
}

// Hand-over and processing switch --------------------------------------------------

void CTUEffectManager::DoSomethingInProcess(int /*change*/)
{
    // The argument is not used; each call just adds one to the count of pending requests.
    const juce::ScopedLock lock(m_mLock);
    m_iPendingRequests.fetch_add(1);
}

void CTUEffectManager::enableEffectProcess(bool on)
{
    // Stored before the listeners are told, so one that asks for the state during the call sees
    // the new value. Listeners are told on every call, even when the state stays the same.
    m_bRequestedProcessing.store(on);
    if (on)
        Notify([this](CTUEffectListener& l) { l.effectProcessStarted(this); });
    else
        Notify([this](CTUEffectListener& l) { l.effectProcessStopped(this); });
}

// Fan-outs --------------------------------------------------------------------------

template <typename Call>
void CTUEffectManager::ForEachInstanceInFanOutOrder(Call&& call)
{
    // The current chain instances come first and are visited again with their arrays or singles,
    // so a call made through here has to give the same result when repeated on a module.
    const auto visit = [&call](SInstance* instance) {
        if (instance != nullptr && instance->m_pModule != nullptr)
            call(*instance->m_pModule);
    };
    for (auto& current : m_apCurrent)
        visit(current.load());
    // The two pedal slots alternate by kind, in the order in which the instances were created.
    for (std::size_t kind = 0; kind < m_aModelInstances[0].size(); ++kind)
    {
        visit(m_aModelInstances[0][kind]);
        visit(m_aModelInstances[1][kind]);
    }
    for (int array = 2; array < kNumModelSlots; ++array)
        forEachPointer(m_aModelInstances[static_cast<std::size_t>(array)], visit);
    forEachPointer(m_apMixers, visit);
    forEachPointer(m_apSingles, visit);
}

void CTUEffectManager::SetBlockSize(int frames)
{
    ForEachInstanceInFanOutOrder([frames](AudioEffectX& module) { module.setBlockSize(frames); });
}

void CTUEffectManager::SetSampleRate(double rate)
{
    // The rate goes to all instances and not just the current chain, so a model swapped in later
    // already has it.
    const auto value = static_cast<float>(rate);
    ForEachInstanceInFanOutOrder([value](AudioEffectX& module) { module.setSampleRate(value); });
}

void CTUEffectManager::Resume()
{
    ForEachInstanceInFanOutOrder([](AudioEffectX& module) { module.resume(); });
}

void CTUEffectManager::Suspend()
{
    ForEachInstanceInFanOutOrder([](AudioEffectX& module) { module.suspend(); });
}
