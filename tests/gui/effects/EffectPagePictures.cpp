// Writes pictures of the effect page into the folder given as the first
// argument: the page with each chain slot selected (the amplifier also as
// UK '80S, the first pedal also switched on and off), each of the eight model
// catalogs in the page, the pedal settings pane and the four calibration
// steps. Run on a display with a window manager.
#include "app/shell/services/GuiManager.h"
#include "effects/TUEffectAttributes.h"
#include "gui/effects/EditorView.h"
#include "gui/effects/PedalCalibrationPane.h"
#include "gui/effects/PedalSettingsPane.h"
#include "gui/effects/RoutingView.h"
#include "tests/effects/manager/PreferencesScope.h"
#include "tests/gui/effects/ChainEnvironment.h"
#include "tests/gui/effects/PictureSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
using pictures::pump;
using pictures::save;

void settle(Tumbra::EffectView& page)
{
    // The first pump gives a change the chance to start its animation; without it the loop could
    // find nothing moving and end too early. The loop stops after 200 rounds even if the animation
    // goes on.
    pump(80);
    for (int i = 0; i < 200 && page.getRoutingView()->getAnimator().isAnimating(); ++i)
        pump(20);
    pump(40);
}

int run(const juce::File& folder)
{
    // Declared first, the environment is destroyed last, after the views that work on its
    // managers.
    const chaintest::ChainEnvironment environment(juce::File(TUMBRA_APP_BUNDLE_DIR));
    auto* manager = environment.manager;
    auto* gui = environment.gui;
    if (!environment.ready)
    {
        std::cerr << "the effect manager did not start\n";
        return 1;
    }
    // A picture that cannot be written is counted and the run goes on, so one failure does not
    // cost the remaining pictures. Any failure makes the result 1.
    int failures = 0;
    {
        juce::Component window;
        // Declared after the window, the editor is destroyed before it. Its size is read below
        // only after initialize.
        Tumbra::EditorView editor;
        editor.initialize();
        window.setSize(editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible(editor);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        auto& page = *editor.getEffectView();
        // Settling comes before the snapshot, so no picture catches the strip halfway through an
        // animation. The scale of 1.0 gives one pixel for each unit of the view.
        auto write = [&](const juce::String& name) {
            settle(page);
            if (!save(editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f), folder.getChildFile(name)))
            {
                std::cerr << "could not write " << name << "\n";
                ++failures;
            }
        };
        // Indexed by chain slot, so the order has to follow the slot numbers and there must be a
        // name for every slot up to kTUNumChainSlots.
        static const char* const slots[] = { "gain",   "pedal1",     "pedal2", "amp",   "cabinet",
                                             "noise",  "modulation", "delay",  "reverb" };
        for (int slot = 0; slot < kTUNumChainSlots; ++slot)
        {
            manager->SetSelectedModule(slot, false);
            write(juce::String("effect-page-") + slots[slot] + ".png");
        }
        // A panel whose table places a knob off its edge (the amplifier),
        // and the pedal switched on and off (its switch's lamp).
        {
            const CTUEffectAttributes table(*manager);
            // The model is found by its abbreviated name, not by a fixed index. If no model bears
            // the name, no picture is written and no failure counted.
            for (int m = 0; m < CTUEffectAttributes::GetNumModels(kTUSlotAmp); ++m)
                if (table.GetModelAbbrName(kTUSlotAmp, m) == "UK '80S")
                {
                    // The model in use is kept and put back after the picture, so the catalogs
                    // pictured later mark the same amplifier as before.
                    const int before = manager->GetCurrentGuitarProgram()->m_aModules[kTUSlotAmp].m_iModel;
                    manager->SetSelectedModel(m, kTUSlotAmp, true, false, false, true, false);
                    manager->SetSelectedModule(kTUSlotAmp, false);
                    write("effect-page-amp-uk80s.png");
                    manager->SetSelectedModel(before, kTUSlotAmp, true, false, false, true, false);
                }
            manager->SetSelectedModule(kTUSlotPedal1, false);
            const bool on = manager->GetCurrentGuitarProgram()->m_aModules[kTUSlotPedal1].m_bOn;
            // The opposite state comes first and the original last, which leaves the pedal as it
            // was: a pedal that is on is pictured off, then on.
            for (const bool state : { !on, on })
            {
                if (state)
                    manager->ConnectModule(kTUSlotPedal1, false);
                else
                    manager->DisconnectModule(kTUSlotPedal1, false);
                write(juce::String("effect-page-pedal1-") + (state ? "on" : "off") + ".png");
            }
        }
        static const char* const catalogs[] = { "pedal1", "pedal2",     "combination", "amp",
                                                "cabinet", "modulation", "delay",       "reverb" };
        // The slot to select for each catalog kind, parallel to the names above. Kinds 2, 3 and 4
        // all belong to the amplifier, slot 3, so the cabinet catalog is pictured with the
        // amplifier selected.
        const int owners[] = { 1, 2, 3, 3, 3, 6, 7, 8 };
        for (int kind = 0; kind < Tumbra::EffectEditView::kNumCatalogs; ++kind)
        {
            manager->SetSelectedModule(owners[kind], false);
            // The module change is settled before the catalog opens, so that its handling cannot
            // come later and act on the catalog.
            settle(page);
            gui->setCatalogShown(kind, true);
            write(juce::String("catalog-") + catalogs[kind] + ".png");
            gui->setCatalogShown(kind, false);
        }
        window.removeFromDesktop();
    }
    {
        const PreferencesScope preferences;
        // These panes stand alone without a window or a chain strip, so pumping messages is enough
        // and there is no animation to wait for.
        auto write = [&](juce::Component& view, const juce::String& name) {
            pump(40);
            if (!save(view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f), folder.getChildFile(name)))
            {
                std::cerr << "could not write " << name << "\n";
                ++failures;
            }
        };
        // The assignment is set before the pane is built and refreshed, so the picture shows it.
        manager->SetFootSWAssignment(1);
        CTUPedalSettingsPane pedal;
        pedal.Refresh();
        write(pedal, "pedal-settings.png");

        CTUPedalCalibrationPane calibration;
        calibration.initialize("00000000000000000000000000000000");
        // One pedal reading for each step. A 0 means that no reading is sent in that step, so only
        // the second and third steps get one.
        const unsigned readings[] = { 0, 230, 25, 0 };
        for (int step = 0; step < 4; ++step)
        {
            // The first step is pictured as initialize leaves it. Each later one is reached
            // through the next button, with CheckUpdates called by hand, before its reading is
            // sent.
            if (step > 0)
            {
                calibration.buttonClicked(calibration.getNextButton());
                calibration.CheckUpdates();
            }
            if (readings[step] != 0)
                calibration.OnTUAudioDeviceExPedalChanged(nullptr, 0, readings[step]);
            write(calibration, "calibration-step" + juce::String(step + 1) + ".png");
        }
    }
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    return pictures::runInFolder(argc, argv, "effect_page_pictures", run);
}
