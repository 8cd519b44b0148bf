// The pictures of the CD import pane that scripts/screenshots takes, over a
// generated disc image: no disc ("cdimport-nodisc"), a known disc listed with
// a track ticked ("cdimport-listed"), a track being ripped
// ("cdimport-ripping") and the finished import ("cdimport-done"). Not a test.
#include "app/core/Preferences.h"
#include "app/core/TimeConverter.h"
#include "app/shell/services/GuiManager.h"
#include "app/shell/services/StoredSettings.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "library/TULibraryManager.h"
#include "library/import/TUCDImporterPane.h"
#include "platform/Bundle.h"
#include "platform/FontAliases.h"
#include "tests/media/CdImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <thread>

namespace
{
bool write(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

// Takes the frames slowly, so that the picture catches a track half ripped.
class SlowRecorder : public CTURipRecorder
{
public:
    void Start() override {}
    int Push(const float* const*, int frames) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        return frames;
    }
    int GetFreeRoom() const override { return 65536; }
    bool IsWriting() const override { return true; }
    void Stop() override {}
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
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: cd_import_pictures <view> <folder>\n";
        return 2;
    }
    const juce::String view(argv[1]);
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    folder.createDirectory();
    const auto discs = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("discs");
    if (view != "cdimport-nodisc")
        setenv("TUMBRA_CD_IMAGES", writeKnownDisc(discs).c_str(), 1);

    juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Preferences::CreateInstance()->Load();
    GuiManager::CreateInstance();
    CTULibraryManager::CreateInstance()->Load();
    CTUCDImporterPane::SetRecorderFactory([](const juce::String&, const juce::String&, double, int, int) {
        return std::unique_ptr<CTURipRecorder>(std::make_unique<SlowRecorder>());
    });
    bool ok = true;
    {
        CTULookAndFeel look;
        if (FontManager::get().getMode() == FontManager::kModeJapanese)
            look.setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        {
            CTUCDImporterPane pane;
            pane.guiIdle200();
            pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
            if (view != "cdimport-nodisc")
            {
                pane.setTicked(2, true);
                pane.getTable().updateContent();
            }
            if (view == "cdimport-ripping" || view == "cdimport-done")
            {
                pane.beginRipping();
                pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
                pane.startThread();
                if (view == "cdimport-ripping")
                {
                    // Far enough into the track for its bar to show.
                    for (int i = 0; i < 100 && pane.getPercent() < 30; ++i)
                        settle(50);
                    pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshProgress);
                }
                else
                {
                    while (pane.isThreadRunning())
                        settle(50);
                    for (int tick = 0; tick < CTUCDImporterPane::kImportCountdownTicks; ++tick)
                        pane.guiIdle200();
                    pane.OnTUGuiRefresh(CTUCDImporterPane::kRefreshAll);
                }
            }
            settle(300);
            ok = write(pane.createComponentSnapshot(pane.getLocalBounds()), folder.getChildFile(view + ".png"));
            pane.signalThreadShouldExit();
            pane.stopThread(-1);
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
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
