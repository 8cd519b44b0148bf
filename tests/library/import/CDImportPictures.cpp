// The pictures of the CD import pane that scripts/screenshots takes, over a
// generated disc image: no disc ("cdimport-nodisc"), a known disc listed with
// a track ticked ("cdimport-listed"), a track being ripped
// ("cdimport-ripping") and the finished import ("cdimport-done"). Not a test.
#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "app/core/TimeConverter.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TULibraryManager.h"
#include "library/import/TUCDImporterPane.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"
#include "tests/library/import/RecorderStandIn.h"
#include "tests/media/CdImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

namespace
{
bool write(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

// Writes the track as the tests' recorder does, so that the import finds a
// whole file; for the ripping picture it takes the frames slowly, so that the
// picture catches a track half ripped.
class PictureRecorder : public tumbra::test::RecorderStandIn
{
public:
    PictureRecorder(const juce::String& path, bool slow) : RecorderStandIn(path, {}), m_bSlow(slow) {}
    int Push(const float* const* planes, int frames) override
    {
        if (m_bSlow)
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        return RecorderStandIn::Push(planes, frames);
    }

private:
    const bool m_bSlow;
};

// Ends the program with a message if it has not finished within the limit:
// whatever it waits on (a box, a drive, a thread), a picture never hangs.
class Watchdog
{
public:
    explicit Watchdog(const juce::String& view)
        : m_thread([this, view] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(kLimitSeconds), [this] { return m_bFinished; }))
              {
                  std::cerr << "cd_import_pictures: " << view << ": not drawn within " << kLimitSeconds
                            << " s\n";
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bFinished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    static constexpr int kLimitSeconds = 200;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_bFinished = false;
    std::thread m_thread;
};

// The first known disc, its tracks a few seconds off the table's lengths.
std::string writeKnownDisc(const juce::File& folder)
{
    folder.createDirectory();
    std::string cue = "FILE \"Play-Along.bin\" BINARY\n";
    long long total = 0;
    for (int i = 0; i < 16; ++i)
    {
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 ", i + 1);
        cue += line + tumbra::test::msf(total) + "\n";
        const double seconds =
            Tumbra::TimeConverter::ConvertTimeStringToSecond(CTUCDImporterPane::sm_amKaraokeTrackInfoDisc1[i].time);
        total += static_cast<long long>((seconds + 2.0) * 75.0);
    }
    tumbra::test::writeCdBin(folder.getChildFile("Play-Along.bin").getFullPathName().toStdString(), total, 0);
    folder.getChildFile("Play-Along.cue").replaceWithText(cue, false, false, "\n");
    return folder.getChildFile("Play-Along.cue").getFullPathName().toStdString();
}

void settle(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}

// Runs the message loop until the condition holds or the seconds have passed;
// whether it holds.
template <typename Condition>
bool settleUntil(Condition condition, int seconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(seconds) * 1000;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        settle(50);
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: cd_import_pictures <view> <folder>\n";
        return 2;
    }
    const juce::String view(argv[1]);
    if (view != "cdimport-nodisc" && view != "cdimport-listed" && view != "cdimport-ripping" && view != "cdimport-done")
    {
        std::cerr << "cd_import_pictures: unknown view " << view << "\n";
        return 2;
    }
    const Watchdog watchdog(view);
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    folder.createDirectory();
    const auto discs = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("discs");
    const bool withDisc = view != "cdimport-nodisc";
    if (withDisc)
        setenv("TUMBRA_CD_IMAGES", writeKnownDisc(discs).c_str(), 1);

    juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Preferences::CreateInstance()->Load();
    GuiManager::CreateInstance();
    CTULibraryManager::CreateInstance()->Load();
    const bool slow = view == "cdimport-ripping";
    CTUCDImporterPane::SetRecorderFactory([slow](const juce::String&, const juce::String& path, double, int, int) {
        return std::unique_ptr<CTURipRecorder>(std::make_unique<PictureRecorder>(path, slow));
    });
    bool ok = true;
    const auto fail = [&ok, &view](const juce::String& why) {
        std::cerr << "cd_import_pictures: " << view << ": " << why << "\n";
        ok = false;
    };
    // No box waits for a click here: the finished import's box is the one
    // the last picture waits for, any other is a fault the picture shows.
    const auto completedTitle = CTUUtilities::TranslateLinefeed(
        CGRVResource::sm_pInstance->GetLocalizedString("AlertDialogWindow_ImportingCDCompleted_Title"));
    bool completed = false;
    Tumbra::DialogManager::setAnswerer([&](Tumbra::AlertBox& box) {
        if (box.getMessage() == completedTitle)
            completed = true;
        else
            fail("unexpected box \"" + box.getName() + "\": " + box.getMessage());
        return 0;
    });
    {
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
            look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        {
            CTUCDImporterPane pane;
            pane.guiIdle200();
            pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
            const int expected = withDisc ? CTUCDImporterPane::kCDReady : CTUCDImporterPane::kNoCD;
            if (pane.getState() != expected)
                fail(withDisc ? "the disc image was not taken as a disc" : "a disc was found where none is listed");
            if (withDisc && ok)
            {
                pane.setTicked(2, true);
                pane.getTable().updateContent();
            }
            if (ok && (view == "cdimport-ripping" || view == "cdimport-done"))
            {
                pane.beginRipping();
                pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
                pane.startThread();
                if (view == "cdimport-ripping")
                {
                    // Far enough into the track for its bar to show.
                    if (!settleUntil([&pane] { return pane.getPercent() >= 30; }, 60))
                        fail("the track's rip did not reach 30 %");
                    pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshProgress);
                }
                else
                {
                    if (!settleUntil([&pane] { return !pane.isThreadRunning(); }, 120))
                        fail("the track's rip did not end");
                    for (int tick = 0; ok && tick < CTUCDImporterPane::kImportCountdownTicks; ++tick)
                        pane.guiIdle200();
                    // The refresh the manager's tick would serve tells that
                    // the import finished.
                    pane.CheckUpdates();
                    if (ok && !completed)
                        fail("the finished import was never reported");
                    if (pane.getState() != CTUCDImporterPane::kImportFinished)
                        fail("the import did not finish");
                    pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
                }
            }
            settle(300);
            if (!write(pane.createComponentSnapshot(pane.getLocalBounds()), folder.getChildFile(view + ".png")))
                fail("the picture could not be written");
            pane.signalThreadShouldExit();
            pane.stopThread(-1);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    Tumbra::DialogManager::setAnswerer({});
    CTUCDImporterPane::SetRecorderFactory({});
    CTULibraryManager::DestroyInstance();
    GuiManager::DestroyInstance();
    Preferences::DestroyInstance();
    StoredSettings::deleteInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    discs.deleteRecursively();
    return ok ? 0 : 1;
}
