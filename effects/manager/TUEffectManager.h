#pragma once

#include "effects/TUCurrentProgram.h"
#include "effects/TUGuitarProgram.h"
#include "effects/manager/TUEffectListener.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVSingleton.h"
#include "legacy/TUEffectInstanceInfo.h"
#include "platform/vst/AudioEffectX.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CGRVResource;
class CTUFXData;
class CTUItemData;
class CTUQXRData;
class CTUListData;
class CTUSongPlayerControl;

// The pickup simulator's stored state: on while not bypassed.
struct CTUPickupSettings
{
    bool m_bBypass = true;
};

// The metronome's stored beat setting.
struct CTUMetronomeSettings
{
    int m_iBeat = 4;
    int m_iRhythm = 0;
};

namespace Tumbra
{
// Guitar isolation's stored state: on while not bypassed. The song player
// reads it on its own thread.
struct QXRSettings
{
    bool isBypass() const noexcept { return m_bBypass.load(); }
    void enableBypass(bool bypass) noexcept { m_bBypass.store(bypass); }

    std::atomic<bool> m_bBypass { true };
};
} // namespace Tumbra

// The hub of all effect processing. At start-up it creates every effect
// module the application can use (one instance per model and chain slot, the
// pedal models once for each pedal slot, and the fixed modules around the
// chain); nothing is created or destroyed afterwards. Changing a model
// switches which existing instance a slot runs.
//
// Instances are addressed by group (0 the nine-slot chain, 1 to 12 the
// single modules), chain slot (0 to 8, -1 the working program's selected
// slot) and model (-1 the model the slot runs or is about to run).
//
// Threads. The message thread edits the working guitar program, the pending
// instances and the swap marks under the manager lock and queues a request
// (DoSomethingInProcess). The audio thread runs the stages (Process) and, at
// the end of every chain pass, takes the on flags, order and marked instances
// over. It never waits for the lock: when the lock is busy it tries again at
// the end of a later pass. Everything both threads touch without the lock is
// an atomic. Parameter values reach running instances directly (the modules'
// own single-word writes). An instance's memory is never cleared from the
// message thread while it may run: the clear is requested and done on the
// audio thread right before that instance's next pass.
class CTUEffectManager : public CGRVSingleton<CTUEffectManager>,
                         public CGRVListenerOwner<CTUEffectListener>,
                         public juce::Thread,
                         public CTUCurrentProgram,
                         public CTUEffectInstanceInfo
{
public:
    static constexpr int kNumInstances = 119;
    static constexpr int kNumChainSlots = kTUNumChainSlots;
    static constexpr int kNumModelSlots = 7; // pedal 1, pedal 2, amp, cabinet, modulation, delay, reverb
    static constexpr int kNumSingleInstances = 12;
    static constexpr int kNumMetronomeSounds = 8;
    static constexpr int kNumStages = 12;

    // Groups: the first argument of GetVstInstance.
    enum Group : int
    {
        kGroupChain = 0,
        kGroupHighPass = 1,
        kGroupPickup = 2,
        kGroupMetronome = 3,
        kGroupCanceler = 4,
        kGroupVocalEcho = 5,
        kGroupLoudness = 6,
        kGroupInputMixer = 7,
        kGroupFinalMixer = 8,
        kGroupEmphasis = 9,
        kGroupDeEmphasis = 10,
        kGroupTuner = 11,
        kGroupCountingStart = 12,
        kNumGroups = 13
    };

    // The kinds of change a queued request names; every served request
    // applies all of them.
    enum Change : int
    {
        kChangeOnOff = 1,
        kChangeOrder = 2,
        kChangeModel = 3,
        kChangeProgram = 4
    };

    // The metronome's sounds, in sound order: bundle resources of type "pcm".
    static const char* const sm_asMetronomeResName[kNumMetronomeSounds];

    ~CTUEffectManager() override;

    // Builds every instance, the chain's start state, the metronome sounds and
    // the default guitar and QXR programs from the bundle templates, and gives
    // the count-in detector its stored settings. Call once, before audio
    // starts. False when a program template is missing or unreadable: the
    // application cannot run without them and must not go on.
    virtual bool initialize();
    // The singleton's static lock, which the listener list notifies under.
    juce::CriticalSection* ObtainCriticalSection() override;
    // The polling thread: serves one play trigger of the count-in detector.
    void run() override;

    // Instances ---------------------------------------------------------------

    void CreateAllVstInstances();
    // A new module's record (its object field leads to the module), or null
    // for a (type, kind) outside the factory table.
    static AEffect* CreateVstInstance(audioMasterCallback callback, int type, int kind);
    // Constant-time look-up without a lock (see the class comment for the
    // -1 forms; a model above the slot's last is the last, below -1 is -1).
    AudioEffectX* GetVstInstance(int group, int slot, int model) const;

    // The host callback every module gets. Answers 0 to all requests; an
    // event list whose first event is the count-in detector's note-on 0x90
    // 0x5A 0x7F sets the play trigger.
    static VstIntPtr VSTMasterCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                       void* ptr, float opt);
    bool IsPlayTriggered() const noexcept { return m_bPlayTrigger.load(); }
    // The trigger thread's looks that found no trigger, since construction.
    long long GetUntriggeredPolls() const noexcept { return m_llUntriggeredPolls.load(); }

    void SetMetronomeResource();
    // With load, the template becomes the working program (the QXR one only
    // while none is loaded). False when the template is missing or no item.
    bool LoadDefaultGuitarProgram(bool load);
    bool LoadDefaultQXRProgram(bool load);

    void SetSongPlayer(CTUSongPlayerControl* player) noexcept { m_pSongPlayer = player; }

    // Working programs (message thread) ---------------------------------------

    // The manager lock: guards the working programs, the pending instances,
    // the swap marks, the pickup settings and the queueing of requests.
    juce::CriticalSection& GetManagerLock() noexcept { return m_mLock; }
    const CTUGuitarProgram* GetCurrentGuitarProgram() const override;
    // The working guitar program for editing; null while none is loaded.
    // Hold the manager lock while editing and until the request is queued.
    CTUGuitarProgram* GetWorkingGuitarProgram();
    CTUFXData* GetWorkingGuitarItem() const noexcept { return m_pGuitarProgram; }
    CTUQXRData* GetWorkingQXRItem() const noexcept { return m_pQXRProgram; }

    // Slot set-up from the working program: the pending instance of the
    // stored model, its number of parameters stored in the program, the
    // stored values sent, its memory clear requested, the swap marked.
    void SetUpChainSlot(int slot);
    // The instance of (slot, model) becomes the slot's pending instance and
    // the swap is marked; the instance, or null.
    AudioEffectX* SetPendingInstance(int slot, int model);
    // Requests that the instance's delay lines and filter memories be emptied
    // right before its next pass on the audio thread. Any thread.
    void RequestClearDspRam(AudioEffectX* instance);

    void SetPickupBypass(bool bypass);
    const CTUPickupSettings& GetPickupSettings() const noexcept { return m_pickupSettings; }
    bool IsNotificationEnabled() const noexcept { return m_bNotificationEnabled; }
    void SetNotificationEnabled(bool enabled) noexcept { m_bNotificationEnabled = enabled; }

    // Programs, pedal and foot switches, QXR programs, settings ---------------

    // Guitar programs. A load upgrades the item's own element, makes a
    // private copy with the item's identifier the working program, sets up
    // every slot from it, queues one program request, re-applies the pedal
    // and foot switches and sends one program-changed notification. True
    // also for no item or an item that is no guitar program (nothing
    // changes); false, with nothing changed, for an incompatible item or a
    // copy that cannot be made.
    bool SetGuitarProgram(CTUItemData* item, bool copy);
    // A new item (one reference for the caller) from the working program,
    // typed "Effect_300"; with newID one fresh identifier as ID and
    // OriginalID, else the loaded item's. Null without a working program.
    CTUFXData* GetGuitarProgram(bool newID);
    // The list next and previous walk; with onlyIfSameList only a new object
    // for the same list (same OriginalID) is taken.
    void SetEffectSourceList(CTUListData* list, bool onlyIfSameList);
    CTUListData* GetPlayingEffectSourceList() const;
    // The next (previous) guitar program of the playing list that is not an
    // auto-change item, wrapping; not retained for the caller.
    CTUItemData* GetNextGuitarProgram() const;
    CTUItemData* GetPrevGuitarProgram() const;
    void NextGuitarProgram();
    void PrevGuitarProgram();
    bool IsGuitarProgramPreviewing() const;
    // Copies the song information onto the working program, then compares.
    void UpdateGuitarInfo(const juce::XmlElement* info);
    // Tracks whether edits made the program differ from what was loaded;
    // true while it does not. An edit during compare ends compare mode.
    bool CompareGuitarProgram();
    // Compare mode: on plays the program as loaded with the edits set aside;
    // off restores them unless keepCurrent.
    void SetCompareEnabled(bool enable, bool keepCurrent);
    // Sets every slot, the pedal and the switches again from the program.
    void RefreshGuitarFxParameters();

    // Expression pedal and foot switches. SetExpPedalValue and
    // ToggleFootSWState may be called from the device thread: there they are
    // handed to the message thread, so their notifications reach the views
    // there. Switches are 0 and 1.
    void SetExpPedalValue(int position);
    int GetExpPedalValue() const;
    void SetExpPedalTarget(int slot, int parameter, int model, bool force);
    void SetExpPedalMinValue(double value);
    void SetExpPedalMaxValue(double value);
    // The pedal's position (0..127) for a value of its range, and back; a
    // range whose minimum exceeds its maximum works reversed.
    static float ExpPedalPositionToValue(int position, float minimum, float maximum);
    static int ExpPedalValueToPosition(float value, float minimum, float maximum);
    // 0 program up/down, 1 effect control (also when not stored), other
    // values make the switches do nothing.
    int GetFootSWAssignment() const;
    void SetFootSWAssignment(int mode);
    void SetFootSWTarget(int footSwitch, int target);
    void SetFootSWFactor(int footSwitch, int factor);
    void SetFootSWState(int footSwitch, int state);
    void ToggleFootSWState(int footSwitch);
    void CancelTapTempoIfRunning(int footSwitch);
    bool IsFootSWTapRunning(int footSwitch) const;
    bool IsFootSWTargetActive(int target) const;
    bool IsFootSWFactorActive(int target) const;
    bool IsFootSWBypassTargetSelected(int footSwitch) const;
    bool IsFootSWParamTargetSelected(int footSwitch) const;

    // QXR programs, as the guitar programs; the QXR program goes to the
    // canceler and the Lo/Hi boost at once (they always run), and a song
    // standing still is heard with it from its next play on.
    bool SetQXRProgram(CTUItemData* item, bool copy);
    // A song marker's QXR program, as a copy: it takes over where the song's
    // decode reached the marker, so what the player canceled before it
    // keeps the program before.
    bool SetMarkerQXRProgram(CTUItemData* item);
    CTUQXRData* GetQXRProgram(bool newID);
    void SetQXRSourceList(CTUListData* list, bool onlyIfSameList);
    CTUListData* GetPlayingQXRSourceList() const;
    CTUItemData* GetNextQXRProgram() const;
    CTUItemData* GetPrevQXRProgram() const;
    void NextQXRProgram();
    void PrevQXRProgram();
    bool IsQXRProgramPreviewing() const;
    void UpdateQXRInfo(const juce::XmlElement* info);
    void setQXRInstrument(int index);
    void setQXRPosition(int index);
    int getQXRInstrument() const;
    int getQXRPosition() const;
    // Guitar isolation on (Disable) and off (Enable), with the Lo/Hi boost.
    void DisableQXRBypass(bool force);
    void EnableQXRBypass(bool force);
    const Tumbra::QXRSettings& GetQXRSettings() const noexcept { return m_qxrSettings; }
    bool IsLoHiBoostActive() const noexcept { return m_bLoHiBoostActive.load(); }
    bool IsTunerBypassed() const noexcept { return m_bTunerBypass.load(); }

    // Module settings kept in the preferences (message thread).
    void LoadTunerSettingsFromPrefs();
    void LoadPickupSettingsFromPrefs();
    void LoadMetronomeSettingsFromPrefs();
    void LoadQXRSettingsFromPrefs();
    void LoadVocalEchoSettingsFromPrefs();
    void LoadMixerSettingsFromPrefs();
    void SaveTunerSettingsToPrefs();
    void SavePickupSettingsToPrefs();
    void SaveMetronomeSettingsToPrefs();
    void SaveQXRSettingsToPrefs();
    void SaveVocalEchoSettingsToPrefs();
    void SaveMixerSettingsToPrefs();
    CTUMetronomeSettings& GetMetronomeSettings() noexcept { return m_metronomeSettings; }

    // What the program upgrade asks of the chain's instances.
    int GetVersion(int group, int slot, int model) override;
    int GetNumUserParams(int group, int slot, int model) override;

    // Audio thread ------------------------------------------------------------

    // One stage of the audio callback; a stage outside 0 to 11 does nothing.
    void Process(int stage, float** in, float** out, int frames);
    // Stage 6 for the song as the song player says it is heard: shares
    // holds, for each frame, how much of it is the canceled song (0 … 1),
    // and the Lo/Hi boost, which belongs to the canceled song, is mixed in
    // by as much. Null shares: the Lo/Hi-boost-active flag decides, as in
    // Process. in and out are separate planes.
    void ProcessSongLoudness(float** in, float** out, const float* shares, int frames);
    void ProcessGuitarFx(float** in, float** out, int frames);
    void PostProcessGuitarFx(float** in, float** out, int frames);

    // Hand-over and processing switch (message thread) ------------------------

    // Queues one hand-over request. Never from the audio thread.
    void DoSomethingInProcess(int change);
    // Sets the requested processing flag (the chain follows after the next
    // hand-over step) and always notifies started or stopped.
    void enableEffectProcess(bool on);
    bool isEffectProcessRunning() const noexcept { return m_bRequestedProcessing.load(); }
    void bypassTuner(bool on) noexcept { m_bTunerBypass.store(on); }
    void SetLoHiBoostActive(bool on) noexcept { m_bLoHiBoostActive.store(on); }
    void startCountingStart() {}
    void stopCountingStart() {}

    // What the audio thread runs now.
    AudioEffectX* GetCurrentVstInstance(int slot) const;
    bool IsCurrentSlotOn(int slot) const;
    int GetCurrentOrder(int position) const;
    bool IsSwapPending(int slot) const;
    int GetNumPendingRequests() const noexcept { return m_iPendingRequests.load(); }
    bool IsEffectProcessEffective() const noexcept { return m_bEffectiveProcessing.load(); }
    bool IsPickupActive() const noexcept { return m_bPickupActive.load(); }
    bool IsSlotStereo(int slot) const;

    // Fan-outs to every instance (the current ones first); the thread that
    // starts or stops the device, while no block runs.
    void SetBlockSize(int frames);
    void SetSampleRate(double rate);
    void Resume();
    void Suspend();

    // Parameter access by group and slot; chain editing ------------------------
    //
    // Instances are found as GetVstInstance finds them (slot -1 the selected
    // slot, model -1 the slot's pending instance while a swap waits, else its
    // running one). Values are doubles in the parameter's own units and reach
    // the instance as floats. The setters and the chain edits run on the
    // message thread; the getters and the value notifications take no lock.

    // Sends the value to the instance, keeps the working programs in step
    // (stored values 0 to 9 of a chain slot, the QXR values, the Lo/Hi boost),
    // applies the foot-switch links and tells the listeners. Manager lock.
    void SetParameter(int group, int param, double value, int slot, bool compare);
    // 0 when the instance gives nothing.
    double GetParameter(int group, int param, int slot) const;
    juce::String GetParameterString(int group, int param, int slot) const;
    juce::String GetParameterValueString(int group, int param, double value, int slot) const;

    // Descriptor fields. An index at or above the instance's count of all
    // parameters gives empty texts, 0 items, false, and 0, 10, 0, 0 for the
    // minimum, maximum, interval and initial value. The range getters check
    // the index against the current model and read the model given.
    juce::String GetParameterName(int group, int param, int slot) const;
    juce::String GetParameterLabel(int group, int param, int slot) const;
    int GetNumItems(int group, int param, int slot) const;
    double GetMinValue(int group, int param, int slot, int model) const;
    double GetMaxValue(int group, int param, int slot, int model) const;
    double GetIntervalValue(int group, int param, int slot, int model) const;
    double GetInitValue(int group, int param, int slot, int model) const;
    // Minimum, maximum and step.
    std::array<double, 3> getRange(int group, int param, int slot, int model) const;
    bool CanExpPedalAssign(int group, int param, int slot) const;
    int GetNumUserParams(int group, int slot, int model) const;
    int GetNumAllParams(int group, int slot, int model) const;
    // A live value of the instance (meters, tap state); 0 when it gives none.
    double GetDspValue(int group, int index, int slot) const;
    int GetVersion(int group, int slot, int model) const;

    // Tell every listener, whatever the notification switch says. Parameter
    // -1 is the slot's on/off switch: 1.0 while the slot is off.
    void notifyValue(int group, int slot, int model, int param);
    void notifyValueChangeGestureStart(int group, int slot, int model, int param);
    void notifyValueChangeGestureStop(int group, int slot, int model, int param);

    // Chooses the slot's model (clamped into its catalogue; with
    // byDisplayOrder the number is a catalogue position). The running model
    // again is a silent no-op. The amp keeps its parameter values; every
    // other slot starts from the new model's defaults. With adjustPedals the
    // expression pedal and foot switch 0 follow the model (see the .cpp).
    void SetSelectedModel(int model, int slot, bool tellAudio, bool compare, bool byDisplayOrder, bool notify,
                          bool adjustPedals);
    // The slot the editor shows; a slot outside 0 to 8 is ignored.
    void SetSelectedModule(int slot, bool compare);
    // Moves the slot to the position (0 to 8) of the processing order,
    // never between the amp and its cabinet. False, with the outputs
    // untouched, when the slot already stands there.
    bool ChangeChain(int slot, int position, int& oldPosition, int& newPosition, bool tellAudio, bool compare);
    // Takes a whole processing order over at once, as a stored program holds
    // it: any permutation of the slots (the amp-cabinet rule guards single
    // moves only). False, with nothing changed, for anything else; each slot
    // whose position changed is notified.
    bool SetChainOrder(const std::vector<int>& order, bool tellAudio, bool compare);
    // The slot's position in the program's order, or -1.
    int GetChainByModule(int slot) const;
    // Switch a slot on or off in the program; without force a no-op when it
    // already is. Memory is cleared on the audio thread before the slot's
    // next pass.
    void ConnectModule(int slot, bool force);
    void DisconnectModule(int slot, bool force);
    void DisableModuleBypass(int slot, bool force) { ConnectModule(slot, force); }
    void EnableModuleBypass(int slot, bool force) { DisconnectModule(slot, force); }
    void DisablePickupBypass(bool force);
    void EnablePickupBypass(bool force);

private:
    // Under the lock: the item the getter names (the next or previous in the playing
    // list), loaded by the setter as a copy; nothing without one.
    void StepProgram(CTUItemData* (CTUEffectManager::*getter)() const,
                     bool (CTUEffectManager::*setter)(CTUItemData*, bool));
    // The assignments a wah or hold-delay choice replaced, given back by the
    // next model choice that adjusts pedals.
    struct SSavedPedalAssignment
    {
        bool m_bSaved = false;
        int m_iSlot = -1;
        int m_iParam = -1;
        double m_dMin = 0.0;
        double m_dMax = 0.0;
    };
    struct SSavedFootSWTarget
    {
        bool m_bSaved = false;
        int m_iTarget = 0;
    };

    int ResolveSlot(int slot) const;
    void ApplyFootSWLinks(int slot, int param, double value);
    void SetQXRParameter(int param, double value);
    bool LoadQXRProgram(CTUItemData* item, bool copy, bool atMarker);
    // The song player hears that the canceler's settings changed.
    void TellSongPlayerCancelerChanged();
    void AdjustPedalAssignments(int slot, int oldModel, int newModel);
    bool AdjustPedalForSameLastParameter(int slot, int oldModel, int newModel);
    void SetModuleOn(int slot, bool on, bool force);

    SSavedPedalAssignment m_savedPedal;
    SSavedFootSWTarget m_savedFootSW;

protected:
    CTUEffectManager();

    // Makes the module of (type, kind) for CreateAllVstInstances: the factory's
    // module with VSTMasterCallback, or null.
    virtual AudioEffectX* CreateModule(int type, int kind);

    template <typename Call>
    void Notify(Call&& call)
    {
        for (int i = 0; i < GetNumListeners(); ++i)
            if (auto* listener = GetListener(i))
                call(*listener);
    }

private:
    friend class CGRVSingleton<CTUEffectManager>;

    // One created module and its pending clear.
    struct SInstance
    {
        AudioEffectX* m_pModule = nullptr;
        std::atomic<bool> m_bClearRequested { false };
    };

    SInstance* AddInstance(int type, int kind);
    SInstance* FindInstance(int group, int slot, int model) const;
    SInstance* FindInstance(const AudioEffectX* module) const;
    static SInstance* ModelInstance(const std::vector<SInstance*>& models, int model);
    int ResolveModel(int slot, int model) const;
    void ServeRequest();
    template <typename Call>
    void ForEachInstanceInFanOutOrder(Call&& call);
    static void RunInstance(SInstance& instance, float** in, float** out, int frames);
    void LoadCountingStartSettings();
    void SaveCountingStartSettings();

    // Programs, pedal and foot switches, QXR programs, settings.
    void SetUpPedalsFromProgram();
    void LoadAllSettingsFromPrefs();
    void SaveAllSettingsToPrefs();
    // Hands an operation called off the message thread to the message
    // thread; false when the caller is to run it itself.
    template <typename Operation>
    bool PostToMessageThread(Operation&& operation);
    std::array<std::atomic<bool>, CTUGuitarProgram::kNumFootSwitches> m_abTapRunning {};
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true); // for operations handed over

    CGRVResource* m_pResources = nullptr;
    juce::CriticalSection m_mLock;
    CTUFXData* m_pGuitarProgram = nullptr; // the working copy, one reference
    CTUQXRData* m_pQXRProgram = nullptr;   // the working copy, one reference
    std::unique_ptr<juce::XmlElement> m_pGuitarTemplate;
    std::unique_ptr<juce::XmlElement> m_pQXRTemplate;
    CTUPickupSettings m_pickupSettings;
    CTUMetronomeSettings m_metronomeSettings;
    Tumbra::QXRSettings m_qxrSettings;
    CTUListData* m_pPlayingEffectSourceList = nullptr;
    CTUListData* m_pPlayingQXRSourceList = nullptr;
    CTUSongPlayerControl* m_pSongPlayer = nullptr;

    // Every instance in creation order; the arrays below point into it.
    std::array<SInstance, kNumInstances> m_aInstances;
    int m_iNumInstances = 0;
    std::array<std::vector<SInstance*>, kNumModelSlots> m_aModelInstances;
    std::array<SInstance*, 2> m_apMixers {};
    std::array<SInstance*, kNumSingleInstances> m_apSingles {};

    std::array<std::atomic<SInstance*>, kNumChainSlots> m_apCurrent {};
    std::array<std::atomic<SInstance*>, kNumChainSlots> m_apPending {};
    std::atomic<bool> m_bPickupActive { true };
    std::atomic<bool> m_bLoHiBoostActive { false };
    std::atomic<std::uint32_t> m_uCurrentOn { 0 };
    std::uint32_t m_uStereo = 0; // set at initialisation, read-only afterwards
    std::array<std::atomic<int>, kNumChainSlots> m_aiCurrentOrder {};
    std::atomic<int> m_iPendingRequests { 0 };
    std::atomic<std::uint32_t> m_uSwapPending { 0 };
    std::array<std::unique_ptr<std::int16_t[]>, kNumMetronomeSounds> m_apMetronomeSounds;
    bool m_bNotificationEnabled = true;
    std::atomic<bool> m_bPlayTrigger { false };
    std::atomic<long long> m_llUntriggeredPolls { 0 };
    std::atomic<bool> m_bEffectiveProcessing { true };
    std::atomic<bool> m_bRequestedProcessing { true };
    std::atomic<bool> m_bTunerBypass { false };
};
