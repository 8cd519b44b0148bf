#pragma once

#include "engine/TUSeqPlayer.h"
#include "tests/gui/player/StandInSongPlayer.h"

#include <functional>
#include <memory>

namespace playertest
{
// The stand-in song player with a real marker sequencer over the library:
// records sorted by time, at most 100 added, colours in their cycle, the
// two loop markers at A and B. Notifications go to the listeners on the
// thread that made the change, as the player's do.
class StandInMarkerPlayer : public StandInSongPlayer, private CTUSeqPlayerHost, private CTUSeqPlayerListener
{
public:

    // A song with its loop markers and the stored markers of seq, if any.
    void loadSongWithMarkers(const juce::String& songPath, double seconds, const juce::Uuid& id,
                             juce::XmlElement* seq = nullptr)
    {
        songId = id;
        seqPlayer = std::make_unique<CTUSeqPlayer>(seq, provider, static_cast<CTUSeqPlayerHost*>(this));
        if (seq == nullptr)
        {
            seqPlayer->AddData(0.0, juce::Uuid::null(), juce::Uuid::null(), 0, CTUSeqPlayer::kLoopStart, false);
            seqPlayer->AddData(seconds, juce::Uuid::null(), juce::Uuid::null(), 0, CTUSeqPlayer::kLoopEnd, false);
        }
        seqPlayer->SetListener(this);
        loadSong(songPath, seconds);
    }

    int GetPlayingStatus() override { return status; }
    juce::Uuid GetSongID() override { return loaded ? songId : juce::Uuid::null(); }
    bool IsAutoChangeEnabled() override { return autoChange; }
    int GetNumSeqData(bool withoutLoopMarkers) override
    {
        if (!stored.empty())
            return static_cast<int>(stored.size());
        return seqPlayer != nullptr ? seqPlayer->GetNumData(withoutLoopMarkers) : 0;
    }
    bool GetSeqDataByIndex(int index, tagTUSeqData& record) override
    {
        if (!stored.empty())
            return copy(index >= 0 && index < static_cast<int>(stored.size()) ? &stored[static_cast<size_t>(index)]
                                                                             : nullptr,
                        record);
        return copy(seqPlayer != nullptr ? seqPlayer->GetDataByIndex(index) : nullptr, record);
    }
    bool GetSeqDataByID(const juce::Uuid& id, tagTUSeqData& record) override
    {
        for (const auto& r : stored)
            if (r.id == id)
                return copy(&r, record);
        return copy(seqPlayer != nullptr ? seqPlayer->GetDataByID(id) : nullptr, record);
    }
    int GetSeqDataIndex(const juce::Uuid& id) override
    {
        return seqPlayer != nullptr ? seqPlayer->GetDataIndex(id) : -1;
    }
    int AddSeqData(double t, const juce::Uuid& guitar, const juce::Uuid& qxr, int qxrSwitch, int flags, bool selected,
                   bool switchAutoChangeOn) override
    {
        if (seqPlayer == nullptr)
            return -1;
        if (switchAutoChangeOn)
            autoChange = true;
        return seqPlayer->AddData(std::clamp(t, 0.0, length), guitar, qxr, qxrSwitch, flags, selected);
    }
    void RemoveSeqData(int index) override
    {
        if (seqPlayer != nullptr)
            seqPlayer->RemoveData(index, true);
    }
    void ChangeSeqDataTime(int index, double t) override
    {
        if (seqPlayer != nullptr)
            seqPlayer->ChangeDataTime(index, std::clamp(t, 0.0, length));
    }
    void SetSeqEffectID(int index, const juce::Uuid& id) override
    {
        if (seqPlayer != nullptr)
            seqPlayer->SetEffectID(index, id);
    }
    void SetSeqGRemID(int index, const juce::Uuid& id) override
    {
        if (seqPlayer != nullptr)
            seqPlayer->SetGRemID(index, id);
    }
    void SelectSeqData(int index, bool exclusive) override
    {
        if (seqPlayer != nullptr)
            seqPlayer->SelectData(index, exclusive);
    }

    // Read-only records served in place of the sequencer's, as a stored
    // file may hold more than the sequencer adds.
    std::vector<tagTUSeqData> stored;
    // Applied to every record the views read: a stored file's odd values.
    std::function<void(tagTUSeqData&)> tamper;
    CTUDataProvider* provider = nullptr; // the library, set before a song loads
    std::unique_ptr<CTUSeqPlayer> seqPlayer;
    juce::Uuid songId = juce::Uuid::null();
    bool autoChange = true;
    int fullAlerts = 0;

private:
    bool copy(const tagTUSeqData* data, tagTUSeqData& record)
    {
        if (data == nullptr)
            return false;
        record = *data;
        if (tamper)
            tamper(record);
        return true;
    }
    template <typename Call>
    void tell(Call&& call)
    {
        for (auto* l : std::vector<Tumbra::PlayerAreaPlayerListener*>(listeners))
            call(*l);
    }

    // --- the sequencer's host
    bool IsAutoChange() override { return autoChange; }
    bool IsSongPositionSliderDragging() override { return false; }
    juce::Uuid GetCurrentGuitarProgramID() override { return juce::Uuid::null(); }
    juce::Uuid GetCurrentQXRProgramID() override { return juce::Uuid::null(); }
    void StartProgramChanger(CTUItemData*, bool) override {}
    void MarkersAreFull() override { ++fullAlerts; }

    // --- the sequencer's notifications
    void OnTUSeqPlayerCurDataIndexChanged(CTUSeqPlayer*, int i, juce::Uuid id) override
    {
        tell([&](auto& l) { l.OnTUAudioPlayerSeqCurDataIndexChanged(i, id); });
    }
    void OnTUSeqPlayerDataAdded(CTUSeqPlayer*, int i, juce::Uuid id) override
    {
        tell([&](auto& l) { l.OnTUAudioPlayerSeqDataAdded(i, id); });
    }
    void OnTUSeqPlayerDataRemoved(CTUSeqPlayer*, int i, juce::Uuid id) override
    {
        tell([&](auto& l) { l.OnTUAudioPlayerSeqDataRemoved(i, id); });
    }
    void OnTUSeqPlayerDataChanged(CTUSeqPlayer*, int i, juce::Uuid id) override
    {
        tell([&](auto& l) { l.OnTUAudioPlayerSeqDataChanged(i, id); });
    }
    void OnTUSeqPlayerSelectedDataChanged(CTUSeqPlayer*, int i, juce::Uuid id) override
    {
        tell([&](auto& l) { l.OnTUAudioPlayerSelectedSeqDataChanged(i, id); });
    }

};
} // namespace playertest
