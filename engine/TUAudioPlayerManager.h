#pragma once

#include "effects/manager/TUSongPlayerControl.h"
#include "engine/AudioFilePlayer.h"
#include "engine/TUAudioProcessRecorder.h"
#include "engine/TUEffectChanger.h"
#include "engine/TUPlayerPull.h"
#include "engine/TUSeqPlayer.h"
#include "engine/TUSongFill.h"
#include "engine/TUSongPull.h"
#include "engine/TUWorkerWake.h"
#include "foundation/GRVListenerOwner.h"
#include "foundation/GRVRingBuffer.h"
#include "foundation/GRVSingleton.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

class AudioEffect;
class CAudioFilePlayerPcmOutput;
class CAudioPlayerInput;
class CElastiqueMCIf;
class CTimePitch;
class CTUAudioPlayerManager;
class CTUAudioRecorder;
class CTUDataProvider;
class CTUEffectManager;
class CTUItemData;
class CTUListData;
class CTUSongData;

// What the song player tells its views, the shell and the commands. The
// song-changed and sequencer-changed calls come from the player thread, the
// forwarded marker calls from whichever thread drove the sequencer, the rest
// from the caller of the operation; the player's class lock may be held, so a
// receiver that needs the message thread posts to it.
class CTUAudioPlayerManagerListener
{
public:
    virtual ~CTUAudioPlayerManagerListener() = default;
    virtual void OnTUAudioPlayerManagerSongChanged(CTUAudioPlayerManager*) {}
    virtual void aboutToSetSong() {}
    virtual void previewStatusChanged() {}
    virtual void currentSongAttributesUpdated() {}
    virtual void OnTUAudioPlayerPlayingStatusChanged(CTUAudioPlayerManager*, int /*status*/) {}
    virtual void songStopped(CTUAudioPlayerManager*) {}
    virtual void OnTUAudioPlayerRecordingStatusChanged(CTUAudioPlayerManager*, int /*status*/) {}
    virtual void OnTUAudioPlayerRepeatModeChanged(CTUAudioPlayerManager*, int /*mode*/) {}
    virtual void OnTUAudioPlayerABChanged(CTUAudioPlayerManager*, bool /*on*/) {}
    virtual void OnTUAudioPlayerShuffleModeChanged(CTUAudioPlayerManager*, bool /*on*/) {}
    virtual void OnTUAudioPlayerAutoChangeModeChanged(CTUAudioPlayerManager*, bool /*on*/) {}
    virtual void OnTUAudioPlayerSeqPlayerChanged(CTUAudioPlayerManager*) {}
    virtual void OnTUAudioPlayerSeqTimeJumped(CTUAudioPlayerManager*, double /*seconds*/) {}
    virtual void OnTUAudioPlayerSeqDataProcessed(CTUAudioPlayerManager*, const tagTUSeqData*) {}
    virtual void OnTUAudioPlayerSeqCurDataIndexChanged(CTUAudioPlayerManager*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSeqDataAdded(CTUAudioPlayerManager*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSeqDataRemoved(CTUAudioPlayerManager*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSeqDataChanged(CTUAudioPlayerManager*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerSelectedSeqDataChanged(CTUAudioPlayerManager*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUAudioPlayerManagerPlayingSourceListChanged(CTUAudioPlayerManager*, CTUListData*) {}
};

// The shell's services the player uses: the GUI manager, the task
// dispatcher, the command manager, the library and the alerts, which all sit
// above the engine. The application registers its implementation; without
// one the player plays and keeps its state, and nobody hears of it.
// Every call may come from the player thread; an implementation that needs
// the message thread posts to it.
class CTUAudioPlayerHost
{
public:
    virtual ~CTUAudioPlayerHost() = default;
    // The recording preview's controller comes up over the other views.
    virtual void ShowPreviewControlView() {}
    // An event for the task dispatcher's state machine ("PlayerReachEOF").
    virtual void NotifyStateUpdated(const juce::String& /*event*/) {}
    virtual void SetCommandActive(int /*id*/, bool /*active*/) {}
    virtual void SetCommandActive(const juce::String& /*name*/, bool /*active*/) {}
    // The framework asks every command's state again.
    virtual void UpdateCommands() {}
    virtual void MenuItemsChanged() {}
    virtual bool IsSongPositionSliderDragging() { return false; }
    // A marker's program the effect manager refused; message thread.
    virtual void AlertItemNotCompatible(CTUItemData* /*item*/) {}
    // The song's file stopped being readable while it played: the song has
    // ended where its audio did; message thread.
    virtual void AlertSongFileUnreadable() {}
    // A program a song brings along in its markers, for the library's master
    // list of its kind; message thread.
    virtual void AddProgramToLibrary(const juce::XmlElement& /*program*/, bool /*qxr*/) {}
    // An application command the recorder asks for (its length limit); from
    // the recorder's writer thread.
    virtual void InvokeCommand(int /*id*/) {}
    // Whether a take's conversion may run behind the modal progress window
    // (a display and the message thread); otherwise it runs without one.
    virtual bool CanShowProgressWindow() { return false; }
    // A take could not be written whole as the file (a full disk, a folder
    // that refused it), for the reason; the capture or the converted file
    // was kept where it was. From any thread; the alert must not be waited for.
    virtual void AlertRecordingNotSaved(const juce::String& /*fileName*/, const juce::String& /*reason*/) {}
};

// The song player: plays the current song of the library behind the guitar.
// Its thread decodes the song, runs every block through the guitar canceler
// and keeps the dry and the canceled audio in two sample-aligned rings, and
// stretches one of them to the song's tempo and pitch a little ahead of the
// audio callback, which copies the stretched audio out (Process). It owns the
// song's marker sequencer, the A-B loop and the repeat, shuffle and
// auto-change switches.
//
// Locks. The class lock (the singleton's) guards the song, the pending song,
// the pending seek, the sequencer, the A-B points and the transport fields;
// the fill lock keeps the file player, the canceler and the stretcher on one
// thread at a time; the player lock guards the rings and what the callback
// reads, and is the only lock the callback takes. Order: class, fill, player.
//
// Message thread for the operations, except that the player thread itself
// calls Play, Stop and the A-B operations (song switch, end of song).
// Created once by the shell (after the effect manager); the shell calls
// ShutDown before releasing it.
class CTUAudioPlayerManager : public CGRVSingleton<CTUAudioPlayerManager>,
                              public CGRVListenerOwner<CTUAudioPlayerManagerListener>,
                              public juce::Thread,
                              public juce::MessageListener,
                              public CTUSeqPlayerListener,
                              public CTUAudioProcessRecorder,
                              public CTUPlayerPull,
                              public CTUSongPlayerControl,
                              private CTUSeqPlayerHost
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kDefaultLatency = 8192; // without an effect manager
    static constexpr int kLookAheadFrames = 18432;
    static constexpr int kWaitMs = 5000;
    static constexpr double kEnableABMargin = 0.3;
    // The canceler's latencies of song it is given before the position when
    // the rings are made again where the song stands: its weights, smoothed
    // from frame to frame, have settled by then.
    static constexpr int kRunInLatencies = 4;
    // The messages the player posts to itself.
    static constexpr int kMessagePreviewControl = 111333;
    static constexpr int kMessageEndWhileRecording = 123456;
    static constexpr int kMessageEnd = 234567;
    static constexpr int kMessageReadFailed = 345678;
    // Menu commands by their fixed identifiers.
    static constexpr int kCommandSongLoaded = 304;
    static constexpr int kCommandSongSpecific1 = 205;
    static constexpr int kCommandSongSpecific2 = 204;

    ~CTUAudioPlayerManager() override;

    // The lock the listener base serves; the player's own operations never
    // take it.
    juce::CriticalSection* ObtainCriticalSection() override { return &m_mListenerSection; }

    // Stops the thread. The shell calls it before the last DestroyInstance,
    // which holds the class lock the thread may be waiting for.
    void ShutDown();

    void SetHost(CTUAudioPlayerHost* host) noexcept { m_pHost.store(host); }
    // The library's provider; the shell sets it after construction.
    CTUDataProvider* m_pDataProvider = nullptr;

    // --- the audio callback
    void Process(float** planes, int frames) override;
    const float* GetIsolationShares(int frames) override;
    void masterOutputRecording(const float* const* planes, int channels, int frames) override;

    // --- the thread
    void run() override;
    void handleMessage(const juce::Message& message) override;

    // --- transport
    int GetPlayingStatus() override;
    void Play() override;
    // Not playing, the song ahead of what is heard is decoded and canceled
    // again where it stands, on the thread, once for any number of calls
    // before the thread gets to it (a queued seek refills anyway). Any
    // thread but the callback's; takes only the player lock.
    void CancelerSettingsChanged() override;
    void Pause();
    void Stop();
    int GetRepeatMode();
    bool IsABEnabled();
    double GetTotalTimeAsSecond();

    // --- the song
    bool SetSong(CTUItemData* item, bool autoPlay);
    void ClearSong();
    juce::Uuid GetSongID();
    juce::Uuid GetSongOriginalID();
    CTUSongData* getSong();
    bool isSongEmpty(bool countPending);
    void SetSourceList(CTUListData* list, bool onlySameList);
    CTUListData* GetSourceList();
    void UpdateMenuCommands();

    // --- positions, seconds
    double GetCurPositionAsSecond();
    void SetCurPositionBySecond(double seconds);
    double GetCurPositionAsPercent();
    double GetABStartPositionAsSecond();
    double GetABEndPositionAsSecond();
    double SetABStartPositionBySecond(double seconds);
    double SetABEndPositionBySecond(double seconds, bool reseek);
    double SetABStartPositionByPercent(double percent);
    double SetABEndPositionByPercent(double percent);

    // --- modes
    void EnableAB(bool on);
    void ToggleAB() { EnableAB(!IsABEnabled()); }
    void SetRepeatMode(int mode);
    void EnableShuffle(bool on);
    bool IsShuffleEnabled();
    void EnableAutoChange(bool on);
    bool IsAutoChangeEnabled();

    // --- tempo and pitch
    void SetPitchRatio(double ratio);
    double GetPitchRatio();
    void SetTempoRatio(double ratio);
    double GetTempoRatio();
    double GetStretchFactor();
    void setPitchChangeEnabled(bool enabled);
    void setTempoChangeEnabled(bool enabled);
    bool isPitchChangeEnabled();
    bool isTempoChangeEnabled();

    // --- markers
    CTUSeqPlayer* GetSeqPlayer();
    int GetNumSeqData(bool withoutLoopMarkers);
    const tagTUSeqData* GetSeqDataByID(const juce::Uuid& id);
    const tagTUSeqData* GetSeqDataByIndex(int index);
    int GetSeqDataIndex(const juce::Uuid& id);
    int AddSeqData(double time, const juce::Uuid& programId, const juce::Uuid& qxrId, int qxrSwitch, int flags,
                   bool selected, bool switchAutoChangeOn);
    bool RemoveSeqData(int index);
    void ChangeSeqDataTime(int index, double time);
    void SetSeqEffectID(int index, const juce::Uuid& id);
    void SetSeqGRemID(int index, const juce::Uuid& id);
    void SelectSeqData(int index, bool exclusive);

    // --- saving into the library
    void SaveSeqData(const juce::Uuid& songId, CTUSeqPlayer* seq);
    void savePitchRatio(const juce::Uuid& songId);
    void saveTempoRatio(const juce::Uuid& songId);

    // --- song information
    // The current song takes over the source item's information attributes.
    void updateSongAttributes(CTUItemData* source);
    // Writes the loop, markers, pitch and tempo into the current song and
    // gives a copy of it with a new identifier (the caller's); null without
    // a song or a sequencer.
    CTUItemData* saveInformation();

    // --- settings
    void LoadPlayerSettingsFromPrefs();
    void SavePlayerSettingsToPrefs();
    void LoadRecordingSettingsFromPrefs();
    void SaveRecordingSettingsToPrefs() {}
    int GetRecordingFormat() const noexcept { return m_iRecordingFormat; }

    // --- recording (0 off, 1 standing by, 2 recording)
    static constexpr int kCaptureMaxMinutes = 360;
    int GetRecordingStatus() const noexcept { return m_iRecordingStatus.load(); }
    // Makes a capture of the final mix stand by (status 1) and, while
    // stopped, primes the rings at the current position so that the take
    // and the song start together. The argument does not change what it
    // does.
    void StandByRecording(bool songEmpty);
    // The standing-by capture starts taking the mix (status 2).
    void StartRecording();
    // Ends the take: the capture is closed, converted into the chosen
    // format, imported into "My Recordings" and previewed. Returns when the
    // conversion is over (message thread, behind the progress window when
    // the host allows one).
    void StopRecording();
    // Standing by: stop; off: stand by, and start at once while playing;
    // recording: nothing.
    void ToggleRecording();
    // A new capture file, and where a conversion into the format would go.
    juce::File getFilePathForNewRecording() const;
    juce::File GetFilePathForNewConverting(const juce::String& formatWord);
    // The outcome of the last take: whether its conversion gave a file, and
    // that file; and where in the song the take began.
    bool IsLastConversionSucceeded();
    juce::File GetRecordedFile();
    // The takes an earlier run left cut short, saved into the recordings
    // folder when this player was made; handed over once (message thread),
    // for the library and the user to hear of.
    juce::Array<juce::File> TakeRecoveredTakes();
    // The names of the takes an earlier run left that could not be
    // recovered (they stay for the next start), each with its reason at the
    // same place of reasons; handed over once, for the user to hear of.
    juce::StringArray TakeUnrecoveredTakes(juce::StringArray& reasons);
    double GetRecordingStartPosition();
    // Frames of the mix the capture's ring had no room for, this take.
    long long GetRecordingDroppedFrames() const noexcept { return m_llRecordingDropped.load(); }

    // --- the preview of a take in place of the song
    // The recording plays instead of the song, the QXR switched off;
    // nothing while a preview is active.
    void enterPreview(CTUItemData* recording);
    // The song and the QXR state of before the preview come back.
    void exitPreview();
    bool IsInPreview();
    // Whether markers of the current song carry programs; never for the
    // demonstration song.
    bool isAutoChangeAssigned();
    // The status as such, with its notification (the tests' shortcut).
    void SetRecordingStatus(int status);

    // --- for the soak and the tests
    int GetLatency() const noexcept { return m_iLatency; }
    int GetRingCapacity() const noexcept { return m_iRingFrames; }
    // The dry and the canceled ring's fill, read under the player lock.
    int GetDryRingFill();
    int GetProcessedRingFill();
    // The stretched frames ready for the callback, under the player lock.
    int GetStretchedRingFill();
    bool IsBusy();
    // A seek, or a refill after a canceler change, the thread has yet to do.
    bool IsSeekPending();
    bool IsDecodingFinished() const noexcept { return m_bDecodingFinished.load(); }
    bool IsRingSwitchPending();
    // The thread's looks for the song's end, counted as each is over.
    long long GetEndChecks() const noexcept { return m_llEndChecks.load(); }
    // The thread has been round its loop after every wake so far (the
    // callback's among them): it has done what they asked for.
    bool AreWakesServed() const noexcept { return m_wake.allServed(); }
    // Playing callbacks the rings were too short for, after the song had
    // sounded and before its last second.
    long long GetShortCallbacks();
    bool IsSongBeingSet();

    // --- the sequencer's notifications
    void OnTUSeqPlayerCurDataIndexChanged(CTUSeqPlayer*, int index, juce::Uuid id) override;
    void OnTUSeqPlayerDataAdded(CTUSeqPlayer*, int index, juce::Uuid id) override;
    void OnTUSeqPlayerDataRemoved(CTUSeqPlayer*, int index, juce::Uuid id) override;
    void OnTUSeqPlayerDataChanged(CTUSeqPlayer*, int index, juce::Uuid id) override;
    void OnTUSeqPlayerSelectedDataChanged(CTUSeqPlayer*, int index, juce::Uuid id) override;

private:
    friend class CGRVSingleton<CTUAudioPlayerManager>;
    CTUAudioPlayerManager();

    // The song as the thread will take it over.
    struct PendingSong
    {
        CAudioPlayerInput* input = nullptr;
        CTUSongData* song = nullptr; // retained
        juce::Uuid id = juce::Uuid::null();
        juce::Uuid originalId = juce::Uuid::null();
        bool autoPlay = false;
        double length = 0.0;
    };

    // The file player as the fill sees it. It hears from the file player's
    // reader thread when the song's file can no longer be read.
    class FilePlayerSource : public CTUSongSource, public CAudioFileTransportListener
    {
    public:
        FilePlayerSource(CAudioFilePlayerPcmOutput& player, CTUAudioPlayerManager& owner);
        ~FilePlayerSource() override;
        int Decode(float** planes, int frames) override;
        double GetCurTimeSecond() override;
        void SetCurTimeSecond(double seconds) override;
        bool HasEnded() override;
        bool HasFailed() override;
        void OnAudioFileTransportReadFailed(CAudioFileTransport*) override;

    private:
        CAudioFilePlayerPcmOutput& m_player;
        CTUAudioPlayerManager& m_owner;
    };

    // The class lock taken from the player thread, given up when the thread
    // is told to end (the last release holds the class lock while it waits
    // for the thread). The thread keeps stretching while it waits.
    class ThreadClassLock
    {
    public:
        explicit ThreadClassLock(CTUAudioPlayerManager& player);
        ~ThreadClassLock();
        bool IsLocked() const noexcept { return m_bLocked; }

    private:
        bool m_bLocked = false;
    };

    // --- the thread's steps
    void CheckSongChange();
    void CheckTimeChange();
    // The rings' fill, then the stretch ahead of the callback.
    void FillPlayerBuffer(int attempts);
    void FillRings(int attempts);
    // Stretches the song ahead of the callback, under the fill lock.
    void RenderAhead();
    bool IsQXRBypassed() const noexcept;
    double ClearPlayerBuffer();
    void ClearNextPlayerInput(bool deleteInput);
    void SwitchToPendingSong();
    void SetBusy(bool busy);

    // The seek rule: clamped, A instead of a position at or after B while
    // A-B repeats, queued for the thread. Class lock.
    void QueueSeek(double seconds);
    double CurrentPosition(); // the pending seek when queued, else the time
    void PostToSelf(int code);
    // The rings rebuilt at p while the player stands still. Class lock.
    void PrimeAt(double p);
    // The capture's conversion, import and preview. Class lock.
    void CreateFileConverter(const juce::File& capture);
    // The recorder taken away from the callback; the caller owns it.
    CTUAudioRecorder* DetachRecorder();
    static void InvokeRecorderCommand(int id);

    template <typename Call>
    void Notify(Call&& call);

    // --- the sequencer's host
    bool IsAutoChange() override { return IsAutoChangeEnabled(); }
    bool IsSongPositionSliderDragging() override;
    juce::Uuid GetCurrentGuitarProgramID() override;
    juce::Uuid GetCurrentQXRProgramID() override;
    void StartProgramChanger(CTUItemData* item, bool qxr) override;
    void MarkersAreFull() override;

    // The song in the library, its original, for saving.
    template <typename Work>
    void WithLibrarySong(const juce::Uuid& songId, Work&& work);

    static constexpr double kRate = 44100.0;

    juce::CriticalSection m_mListenerSection;
    juce::CriticalSection m_mFillLock;
    CTUPlayerLock m_mPlayerLock;
    // How the callback and the other threads wake the worker: never the
    // thread's own event, whose signal takes a lock.
    CTUWorkerWake m_wake;

    std::atomic<CTUAudioPlayerHost*> m_pHost { nullptr };
    CTUEffectManager* m_pEffectManager = nullptr;
    AudioEffect* m_pCanceler = nullptr;
    CTUEffectManagerSwitcher m_switcher;

    int m_iLatency = kDefaultLatency;
    int m_iLookAhead = 0;
    int m_iRingFrames = 0;

    std::unique_ptr<CAudioFilePlayerPcmOutput> m_pFilePlayer;
    std::unique_ptr<FilePlayerSource> m_pSource;
    std::unique_ptr<CGRVRingBuffer<float>> m_pDryRing;
    std::unique_ptr<CGRVRingBuffer<float>> m_pProcessedRing;
    std::unique_ptr<CTimePitch> m_pTimePitch;
    CElastiqueMCIf* m_pStretcher = nullptr;
    std::unique_ptr<CTUSongFill> m_pFill;
    std::unique_ptr<CTUSongPull> m_pPull;

    // What the callback reads and advances; player lock.
    TUSongTransport m_transport;
    long long m_llShortCallbacks = 0;
    bool m_bSounded = false; // the song has moved since the last repositioning
    bool m_bRefillAhead = false; // the canceler changed while the song stood still
    double m_dSeekingTo = -1.0;  // a seek the thread has taken and not yet applied

    // Class lock.
    PendingSong m_pending;
    CAudioPlayerInput* m_pInput = nullptr;
    std::unique_ptr<CTUSeqPlayer> m_pSeqPlayer;
    CTUItemData* m_pSongNode = nullptr; // retained while current
    CTUListData* m_pSourceList = nullptr; // retained
    juce::Uuid m_songId = juce::Uuid::null();
    juce::Uuid m_songOriginalId = juce::Uuid::null();
    bool m_bShuffle = false;
    bool m_bAutoChange = true;
    double m_dPitchRatio = 1.0;
    double m_dTempoRatio = 1.0;
    double m_dStretchFactor = 1.0;
    std::atomic<bool> m_bSongBeingSet { false };
    std::atomic<bool> m_bDecodingFinished { false };
    std::atomic<bool> m_bEndWhileRecording { false };
    std::atomic<long long> m_llEndChecks { 0 };
    // The song's file could no longer be read. What was read before still
    // plays from the rings: the user is told when the song stops, not before.
    std::atomic<bool> m_bReadFailed { false };
    // The stretched ring's fill at the thread's last end check: unchanged
    // with nothing left to stretch, nothing more will be heard.
    int m_iStretchedFillAtLastCheck = -1;
    std::atomic<int> m_iRecordingStatus { 0 };
    int m_iRecordingFormat = 0;

    // The capture: owned; the callback reads the pointer and marks the pass
    // in which it pushes, so that the recorder is never deleted under it.
    std::atomic<CTUAudioRecorder*> m_pRecorder { nullptr };
    std::atomic<bool> m_bPushing { false };
    std::atomic<long long> m_llRecordingDropped { 0 };
    // Class lock.
    bool m_bLastConversionSucceeded = false;
    juce::File m_recordedFile;
    juce::Array<juce::File> m_aRecoveredTakes;
    juce::StringArray m_aUnrecoveredTakes;
    juce::StringArray m_aUnrecoveredReasons;
    double m_dRecordingStartPosition = 0.0;
    bool m_bPreview = false;
    juce::Uuid m_previewSongId = juce::Uuid::null();
    juce::Uuid m_previewOriginalId = juce::Uuid::null();
    bool m_bPreviewQXROn = false;
};
