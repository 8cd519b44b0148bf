// Writes pictures of the player area's views into the folder given as the
// first argument: "meters.png", the window header with both level meter
// holders lit (the guitar near -6 dB with its peak held above, the master
// near full scale), and each holder on its own, enlarged; "sidebar.png", the
// sidebar with the tuner showing an A 20 cents sharp and the drum loop
// playing its first pattern, and "tuner.png", "metronome.png" and
// "drums.png" those panels enlarged. The language comes from the environment
// as for the application.
#include "app/shell/HeaderView.h"
#include "app/shell/MainPane.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/DrumPlayer.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "gui/player/TunerView.h"
#include "platform/Bundle.h"
#include "tests/gui/player/FixedTunerReadings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
bool save(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream(image, out);
}

double amplitudeOf(double db)
{
    return std::pow(10.0, db / 20.0);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: player_pictures <folder>\n";
        return 2;
    }
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    folder.createDirectory();

    juce::ScopedJuceInitialiser_GUI juce;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    CommandManager::CreateInstance();
    GuiManager::CreateInstance();
    CTUEffectManager::CreateInstance()->initialize();
    // An A 20 cents sharp.
    playertest::FixedTunerReadings sharpA;
    sharpA.note = 9.0f;
    sharpA.deviation = 0.2f;
    auto* tuner = CTUTunerManager::CreateInstance();
    tuner->stopTimer();
    tuner->SetTunerModule(&sharpA);
    tuner->SetSmoothingEnabled(false);
    int status = 0;
    {
        CTULookAndFeel look;
        juce::LookAndFeel::setDefaultLookAndFeel(&look);
        {
            Tumbra::HeaderView header;
            header.initialize();
            // The guitar fell from -3 dB to about -6 dB and still holds its peak.
            for (int i = 0; i < 2; ++i)
            {
                auto& guitar = header.guitarMeter().meter(i);
                guitar.setValue(amplitudeOf(-3.0 - i));
                for (int t = 0; t < 8; ++t)
                    guitar.guiIdle20();
                header.masterMeter().meter(i).setValue(amplitudeOf(-0.5 - 4.0 * i));
            }
            const auto whole = header.createComponentSnapshot(header.getLocalBounds(), false);
            if (!save(whole, folder.getChildFile("meters.png")))
                status = 1;
            const char* names[] = { "meters-guitar.png", "meters-master.png" };
            Tumbra::LevelMeterHolderBase* holders[] = { &header.guitarMeter(), &header.masterMeter() };
            for (int i = 0; i < 2; ++i)
            {
                const auto area = holders[i]->getBounds().expanded(4, 0).getIntersection(header.getLocalBounds());
                if (!save(header.createComponentSnapshot(area, false, 4.0f), folder.getChildFile(names[i])))
                    status = 1;
            }
        }
        {
            Tumbra::SidebarView sidebar;
            tuner->timerCallback();
            DrumPlayer::getInstance()->play();
            juce::Desktop::getInstance().getAnimator().cancelAllAnimations(true);
            const auto picture = sidebar.createComponentSnapshot(sidebar.getLocalBounds(), false);
            if (!save(picture, folder.getChildFile("sidebar.png"))
                || !save(sidebar.createComponentSnapshot({ 0, 198, 200, 142 }, false, 3.0f),
                         folder.getChildFile("metronome.png"))
                || !save(sidebar.createComponentSnapshot({ 0, 0, 200, 104 }, false, 3.0f),
                         folder.getChildFile("tuner.png"))
                || !save(sidebar.createComponentSnapshot({ 0, 340, 200, 100 }, false, 3.0f),
                         folder.getChildFile("drums.png")))
                status = 1;
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    DrumPlayer::deleteInstance();
    CTUTunerManager::DestroyInstance();
    CTUEffectManager::DestroyInstance();
    GuiManager::DestroyInstance();
    CommandManager::DestroyInstance();
    FontManager::release();
    CGRVResource::DestroyInstance();
    return status;
}
