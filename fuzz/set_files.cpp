// A set file (".suloset") opened from a user's disk: its programs and song
// go into the library, the song's markers are read by the sequencer the way
// the player reads them, and what came in is taken out again so that every
// run starts from the same library.

#include "engine/TUSeqPlayer.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LibrarySupport.h"
#include "library/TULibData.h"
#include "library/import/SuloSetFile.h"

namespace
{
class Host : public CTUSeqPlayerHost
{
public:
    int GetPlayingStatus() override { return 0; }
    bool IsAutoChange() override { return false; }
    bool IsSongPositionSliderDragging() override { return false; }
    juce::Uuid GetCurrentGuitarProgramID() override { return juce::Uuid::null(); }
    juce::Uuid GetCurrentQXRProgramID() override { return juce::Uuid::null(); }
    void StartProgramChanger(CTUItemData*, bool) override {}
    void MarkersAreFull() override {}
};

CTULibraryManager* library = nullptr;
Host host;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    library = tumbra::fuzz::startLibrary(TUMBRA_APP_BUNDLE_DIR, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = tumbra::fuzz::privateHome().getChildFile("Song.suloset");
    file.replaceWithData(data, size);
    if (auto* song = Tumbra::SuloSetFile::open(file))
    {
        if (song->GetType() != "Music")
            tumbra::fuzz::fail("a set opened into something other than a song");
        if (auto* seq = song->GetXml()->getChildByName("Seq"))
        {
            CTUSeqPlayer player(nullptr, library, &host);
            player.ParseAndSet(seq, true);
            for (int i = 0; i < player.GetNumData(false); ++i)
                if (const auto* marker = player.GetDataByIndex(i); marker == nullptr || marker->time < 0.0)
                    tumbra::fuzz::fail("the sequencer kept a marker it cannot play");
        }
    }
    for (const auto& list : { CTULibraryManager::kAllMusicID, CTULibraryManager::kAllEffectsID,
                              CTULibraryManager::kAllQXRsID })
        library->RemoveAllItems(library->GetSourceListByID(list));
    return 0;
}
