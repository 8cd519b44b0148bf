#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class CTUDataProvider;
class CTUItemData;
class CTUSeqPlayer;

// One marker of a song. A program marker holds a reference on each program
// item it resolved; the sequencer retains and releases them.
struct tagTUSeqData
{
    juce::Uuid id = juce::Uuid::null();
    double time = 0.0;
    juce::Uuid effectID = juce::Uuid::null();
    CTUItemData* effectItem = nullptr;
    juce::Uuid qxrID = juce::Uuid::null();
    CTUItemData* qxrItem = nullptr;
    int qxrSwitch = 0;
    int flags = 0; // bit 0: loop start (A), bit 1: loop end (B)
    int selected = 0;
    int colour = 0;
};

class CTUSeqPlayerListener
{
public:
    virtual ~CTUSeqPlayerListener() = default;
    virtual void OnTUSeqPlayerCurDataIndexChanged(CTUSeqPlayer*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUSeqPlayerDataAdded(CTUSeqPlayer*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUSeqPlayerDataRemoved(CTUSeqPlayer*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUSeqPlayerDataChanged(CTUSeqPlayer*, int /*index*/, juce::Uuid /*id*/) {}
    virtual void OnTUSeqPlayerSelectedDataChanged(CTUSeqPlayer*, int /*index*/, juce::Uuid /*id*/) {}
};

// What the sequencer needs of the song player and of program switching. The
// song player implements it; tests give their own.
class CTUSeqPlayerHost
{
public:
    virtual ~CTUSeqPlayerHost() = default;
    virtual int GetPlayingStatus() = 0; // 2 while playing
    virtual bool IsAutoChange() = 0;
    virtual bool IsSongPositionSliderDragging() = 0;
    virtual juce::Uuid GetCurrentGuitarProgramID() = 0; // null when none
    virtual juce::Uuid GetCurrentQXRProgramID() = 0;
    // Switches to the program on a thread of its own, never the caller's.
    virtual void StartProgramChanger(CTUItemData* item, bool qxr) = 0;
    // A marker was refused because the sequence is full. The host alerts the
    // user only when called on the message thread, and silently otherwise:
    // the player thread must never wait for a modal alert.
    virtual void MarkersAreFull() = 0;
};

// The markers of one song, sorted by time, and the program switches when
// playback passes them. The sequencer has no lock: every call is made under
// the song player's class lock.
class CTUSeqPlayer
{
public:
    static constexpr int kMaxData = 100;
    static constexpr int kLoopStart = 1;
    static constexpr int kLoopEnd = 2;

    CTUSeqPlayer(juce::XmlElement* seq, CTUDataProvider* provider, CTUSeqPlayerHost* host);
    ~CTUSeqPlayer();

    CTUSeqPlayer(const CTUSeqPlayer&) = delete;
    CTUSeqPlayer& operator=(const CTUSeqPlayer&) = delete;

    void SetListener(CTUSeqPlayerListener* listener) noexcept { m_pListener = listener; }

    // Replaces the records with the element's "Data" children; false unless
    // it is a "Seq" element. Programs are only looked up here: the ones a
    // song brings along are added to the library beforehand, on the message
    // thread (GetEmbeddedPrograms). With removeInvalid, "Data" elements with
    // a negative time are also removed from the document.
    bool ParseAndSet(juce::XmlElement* seq, bool removeInvalid);
    // A new "Seq" element; the caller owns it.
    [[nodiscard]] juce::XmlElement* createXml() const;

    // The embedded program elements of a "Seq" whose ids the provider does
    // not know, each with whether it is a QXR program: what the caller adds
    // to the library's master lists before the sequencer reads the song.
    struct EmbeddedProgram
    {
        const juce::XmlElement* element;
        bool qxr;
    };
    static std::vector<EmbeddedProgram> GetEmbeddedPrograms(const juce::XmlElement& seq, CTUDataProvider& provider);

    // The warning that the sequence is full, for a host's MarkersAreFull,
    // through the installed engine alerts: modal, so shown only on the
    // message thread; elsewhere, or with no alerts installed, it does nothing
    // and gives false.
    static bool ShowMarkersFullAlert();

    int GetNumData(bool withoutLoopMarkers) const;
    const tagTUSeqData* GetDataByIndex(int index) const;
    const tagTUSeqData* GetDataByID(const juce::Uuid& id) const;
    int GetDataIndex(const juce::Uuid& id) const;
    juce::Uuid GetDataID(int index) const;
    int GetLoopStartIndex() const;
    int GetLoopEndIndex() const;
    int GetCurIndex() const noexcept { return m_iCurIndex; }
    double GetCurTime() const noexcept { return m_dCurTime; }
    double GetCurTimeForQXR() const noexcept { return m_dCurTimeForQXR; }

    int AddData(double time, const juce::Uuid& programId, const juce::Uuid& qxrId, int qxrSwitch, int flags,
                bool selected);
    // Inserts a copy (which retains its items) after every record at the
    // same or an earlier time; -1 when the sequence is full.
    int AddData(const tagTUSeqData& data, bool notify);
    bool RemoveData(int index, bool notify);
    void ChangeDataTime(int index, double time);
    void SetEffectID(int index, const juce::Uuid& id);
    void SetGRemID(int index, const juce::Uuid& id);
    void SelectData(int index, bool exclusive);

    // The playing position (guitar programs) and the decode position (QXR
    // programs). Jump after a seek, a song switch or a move backwards.
    void SetCurTime(double seconds, bool jump);
    void SetCurTimeForQXR(double seconds);

    void ProcessDataExceptQXR(const tagTUSeqData* data);
    void ProcessDataQXR(const tagTUSeqData* data);

private:
    static constexpr double kMarkerWindow = 1.0;     // a marker switches only this long after its time
    static constexpr double kStartWindow = 0.1;      // markers at 0 switch while playback is this near the start
    static constexpr double kLoopMinimumGap = 0.01;  // between the loop markers

    CTUItemData* LookUp(const juce::Uuid& id);
    void Release(CTUItemData* item);
    static void Retain(const tagTUSeqData& data);
    void ReleaseItems(const tagTUSeqData& data);
    int Insert(const tagTUSeqData& data);
    void ClearData();
    void SetProgramID(int index, const juce::Uuid& id, bool qxr);
    bool IsPlaying() const;

    CTUDataProvider* m_pProvider;
    CTUSeqPlayerHost* m_pHost;
    CTUSeqPlayerListener* m_pListener = nullptr;
    double m_dCurTime = 0.0;
    double m_dCurTimeForQXR = 0.0;
    int m_iCurIndex = -1;
    std::vector<tagTUSeqData> m_aData;
    tagTUSeqData m_curEffectData;
    tagTUSeqData m_curQXRData;
    int m_iColour = 0;
};
