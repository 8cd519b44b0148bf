/*
 * Lets tests run the CD importer pane with disc images in place of a drive, and with recorded
 * answers in place of dialogs. DiscImages writes a cue sheet and its bin, and the fixture hands
 * the cue's path to the pane through an environment variable. The pane's alerts and recorders come
 * back through static hooks that fill the fixture's lists, which tests then compare. Those hooks
 * and the singletons belong to the whole process, so each fixture sets them up and takes them down
 * again.
 */
#pragma once

#include "app/core/Preferences.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/FontManager.h"
#include "library/TULibraryManager.h"
#include "library/import/TUCDImporterPane.h"
#include "platform/Bundle.h"
#include "tests/library/import/ImportTestSupport.h"
#include "tests/library/import/RecorderStandIn.h"
#include "tests/media/CdImages.h"
#include "tests/support/ScopedEnvironment.h"

namespace tumbra::test
{
// Disc images as cue sheets over sparse bins: each track's length in sectors.
class DiscImages
{
public:
    explicit DiscImages(const juce::File& folder) : m_folder(folder) { m_folder.createDirectory(); }

    // Each INDEX 01 is the sum of the lengths before it: { 170, 170 } starts track 2 at sector
    // 170, which is 2 seconds and 20 sectors. A cue sheet gives no end for the last track, so its
    // length follows from the size of the bin.
    juce::String write(const juce::String& name, const std::vector<long long>& trackSectors)
    {
        const auto bin = m_folder.getChildFile(name + ".bin");
        long long total = 0;
        std::string cue = "FILE \"" + bin.getFileName().toStdString() + "\" BINARY\n";
        for (std::size_t t = 0; t < trackSectors.size(); ++t)
        {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", static_cast<int>(t + 1));
            cue += std::string("  TRACK ") + number + " AUDIO\n    INDEX 01 " + msf(total) + "\n";
            total += trackSectors[t];
        }
        // The last argument is capped at the total, so a disc shorter than 400 sectors never asks
        // for more than it has.
        writeCdBin(bin.getFullPathName().toStdString(), total, std::min<long long>(total, 400));
        const auto cueFile = m_folder.getChildFile(name + ".cue");
        // Plain text without a byte order mark and with bare newlines, so the sheet begins
        // directly with FILE.
        cueFile.replaceWithText(cue, false, false, "\n");
        return cueFile.getFullPathName();
    }

private:
    juce::File m_folder;
};

// At 75 sectors a second, rounded to the nearest by adding a half before the cast cuts the
// fraction: 2.27 s gives 170.25, then 170. The rounding holds for lengths of zero or more.
inline long long sectorsOf(double seconds)
{
    return static_cast<long long>(seconds * 75.0 + 0.5);
}

// The built bundle, the preferences, the GUI manager and a library loaded
// from its template, on the display's fresh home, with one disc image (or
// none) listed as the drive.
class CDImportFixture : public ::testing::Test
{
protected:
    CDImportFixture() : m_images(m_temp.child("discs"))
    {
        dialogtest::makeWindowManagerAtoms();
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        Preferences::CreateInstance()->Load();
        GuiManager::CreateInstance();
        m_pLibrary = CTULibraryManager::CreateInstance();
        m_pLibrary->Load();
        // Each box is noted as name, bar, message and answered with 0 at once, so no test waits
        // for a user.
        Tumbra::DialogManager::setAnswerer([this](Tumbra::AlertBox& box) {
            alerts.add(box.getName() + "|" + box.getMessage());
            return 0;
        });
        CTUCDImporterPane::SetRecorderFactory([this](const juce::String& format, const juce::String& path, double, int,
                                                     int) -> std::unique_ptr<CTURipRecorder> {
            // Noted before the refusal below, so formats also counts the tracks that get no
            // recorder.
            formats.add(format);
            // Written under the partial name until the track is whole.
            const auto name = juce::File(path).getFileName().upToLastOccurrenceOf(CTUCDImporterPane::kPartialSuffix,
                                                                                  false, false);
            // The suffix is already cut off, so refusedPaths holds final names such as "Track
            // 1.wav".
            if (refusedPaths.contains(name))
                return nullptr;
            auto recorder = std::make_unique<RecorderStandIn>(path, [this, name](long long pushed, bool stopped) {
                finished.add(name + " " + juce::String(pushed) + (stopped ? " stopped" : ""));
            });
            // Kept before ownership passes to the pane, so that a test can change a recorder
            // between PrepareRecorders and rip. The pointer dangles once the pane drops the
            // recorder.
            recorders.push_back(recorder.get());
            return recorder;
        });
    }

    ~CDImportFixture() override
    {
        // The pane goes while the singletons still exist. The two hooks capture this fixture, so
        // they are emptied before its lists are destroyed.
        m_pPane.reset();
        CTUCDImporterPane::SetRecorderFactory({});
        Tumbra::DialogManager::setAnswerer({});
        CTULibraryManager::DestroyInstance();
        GuiManager::DestroyInstance();
        Preferences::DestroyInstance();
        FontManager::release();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // Lists the disc (none for an empty path) and lets the pane find it.
    CTUCDImporterPane& paneWithDisc(const juce::String& cue)
    {
        m_pPane.reset();
        // Assigning the new environment directly would build it first and destroy the old one
        // afterwards, so the old one's clean-up would come last. Resetting first keeps the new
        // setting in force.
        m_pEnvironment.reset();
        m_pEnvironment = std::make_unique<ScopedEnvironment>(
            "TUMBRA_CD_IMAGES", cue.isEmpty() ? std::optional<std::string>() : cue.toStdString());
        m_pPane = std::make_unique<CTUCDImporterPane>();
        m_pPane->guiIdle200();
        m_pPane->OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
        return *m_pPane;
    }

    // Needs a pane from paneWithDisc. A row without the attribute adds an empty text, so index n
    // is still row n.
    juce::StringArray rowTexts(const char* attribute) const
    {
        juce::StringArray texts;
        for (auto* row : m_pPane->getRows()->getChildIterator())
            texts.add(row->getStringAttribute(attribute));
        return texts;
    }

    static juce::String localized(const char* key) { return CGRVResource::sm_pInstance->GetLocalizedString(key); }

    // Members are built in this order and destroyed in reverse: JUCE is up before everything else
    // here, and the temporary folder exists before m_images makes its own inside it.
    juce::ScopedJuceInitialiser_GUI m_juce;
    TempFolder m_temp;
    DiscImages m_images;
    SongPlayerStandIn m_player;
    CTULibraryManager* m_pLibrary = nullptr;
    std::unique_ptr<ScopedEnvironment> m_pEnvironment;
    std::unique_ptr<CTUCDImporterPane> m_pPane;
    juce::StringArray alerts;
    juce::StringArray formats;
    juce::StringArray refusedPaths;
    std::vector<RecorderStandIn*> recorders; // owned by the pane while it rips
    juce::StringArray finished;              // each recorder's file, frames and stop, as it went
};
} // namespace tumbra::test
