// The editor view, the effect edit view with its eight catalogs and the
// parameter panel, over the real effect manager and the generated artwork.
#include "effects/TUEffectAttributes.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "gui/effects/CatalogPanes.h"
#include "gui/effects/EditorView.h"
#include "gui/effects/EffectBodyPane.h"
#include "gui/effects/PanelCaption.h"
#include "gui/effects/RoutingView.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"
#include "tests/gui/effects/ChainFixture.h"

#include <gmock/gmock.h>

using chaintest::pump;

namespace
{
// Counts the visible catalogs themselves, because getShownCatalog returns a single pointer and
// could not reveal a second one left open.
int visibleCatalogs(const Tumbra::EffectEditView& view)
{
    int n = 0;
    for (int kind = 0; kind < Tumbra::EffectEditView::kNumCatalogs; ++kind)
        n += view.getCatalog(kind)->isVisible() ? 1 : 0;
    return n;
}

// The edit view in a window on the display.
class EditWindow
{
public:
    EditWindow()
    {
        // The view is initialized before the window takes over its size.
        view.initialize();
        window.setSize(view.getWidth(), view.getHeight());
        window.addAndMakeVisible(view);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible(true);
        // The window is brought to the front with keyboard focus, as the tests let a catalog grab
        // the focus, which needs a showing window.
        window.toFront(true);
        pump(50);
    }
    ~EditWindow() { window.removeFromDesktop(); }

    juce::Component window;
    Tumbra::EffectEditView view;
};

class EffectPageTest : public chaintest::ChainTest
{
protected:
    void TearDown() override
    {
        // One test writes this file, and a pane reads it in preference to the bundle's. Deleting
        // it after every test keeps those positions out of the next one; deleting a file that is
        // not there does no harm.
        CTUFXEffectBodyPane::userPositionsFile().deleteFile();
        ChainTest::TearDown();
    }

    void select(int module)
    {
        // The pump lets views that react through the message loop catch up before the test looks
        // at them.
        manager->SetSelectedModule(module, false);
        pump(40);
    }
    void showCatalog(int kind, bool shown = true)
    {
        gui->setCatalogShown(kind, shown);
        pump(40);
    }
};
} // namespace

TEST_F(EffectPageTest, EditorShowsThePageOfTheEditorIndex)
{
    Tumbra::EditorView editor;
    editor.initialize();
    auto* effectPage = editor.getPage(0);
    ASSERT_NE(effectPage, nullptr);
    EXPECT_TRUE(effectPage->isVisible());
    EXPECT_EQ(effectPage->getHeight(), Tumbra::EditorView::kHeight);

    // The four views fill the page when the toolbar is 25 high.
    auto* page = editor.getEffectView();
    // Calls the layout directly, so the two checks measure a fresh one. The routing view ends at
    // the page's height only if the heights of the views stacked above it add up.
    page->resized();
    EXPECT_EQ(page->getRoutingView()->getBottom(), Tumbra::EffectView::kHeight);
    EXPECT_EQ(page->getEditView()->getY(), Tumbra::EffectView::kToolbarHeight);

    // No pump follows, so the editor has to switch its pages before setEditor returns.
    gui->setEditor(1);
    EXPECT_FALSE(effectPage->isVisible());
    // Index 2 has to hide the effect page just as index 1 does.
    gui->setEditor(2);
    EXPECT_FALSE(effectPage->isVisible());
    gui->setEditor(0);
    EXPECT_TRUE(effectPage->isVisible());
}

TEST_F(EffectPageTest, RegisteredQXRPageIsTheSecondPage)
{
    // The factory is static and shared by all editors, so it is set before this editor is
    // initialized.
    Tumbra::EditorView::setQXRPageFactory([] {
        auto page = std::make_unique<juce::Component>("QXR");
        page->setSize(770, 440);
        return page;
    });
    Tumbra::EditorView editor;
    editor.initialize();
    // Cleared before the first assertion, so that a failing test cannot leave the factory behind
    // for editors made later. The page already created stays with this editor.
    Tumbra::EditorView::setQXRPageFactory({});
    ASSERT_NE(editor.getPage(1), nullptr);
    gui->setEditor(1);
    EXPECT_TRUE(editor.getPage(1)->isVisible());
    EXPECT_FALSE(editor.getPage(0)->isVisible());
    // The index is kept by the GUI manager and not by this editor, so it is set back to the effect
    // page.
    gui->setEditor(0);
}

TEST_F(EffectPageTest, ShowingACatalogReplacesTheOneShown)
{
    EditWindow w;
    showCatalog(0);
    EXPECT_EQ(w.view.getShownCatalog(), w.view.getCatalog(0));
    EXPECT_FALSE(w.view.getPanelView()->isVisible());

    // The second catalog is opened without closing the first. The view has to hide catalog 0
    // itself, or the count would be 2.
    showCatalog(5);
    EXPECT_EQ(visibleCatalogs(w.view), 1);
    EXPECT_TRUE(w.view.getCatalog(5)->isVisible());
    EXPECT_EQ(w.view.getCatalog(5)->getPosition(), juce::Point<int>(0, 0));

    // Closing the catalog has to bring the panel back, which was hidden while a catalog took its
    // place.
    showCatalog(5, false);
    EXPECT_EQ(visibleCatalogs(w.view), 0);
    EXPECT_EQ(w.view.getShownCatalog(), nullptr);
    EXPECT_TRUE(w.view.getPanelView()->isVisible());
}

// Opens a catalog, selects another module and checks what the view shows then. A module with one
// catalog of its own gets that one, and a module with none gets the panel. The amplifier has
// three: one of them stays open if it was shown, but coming from a pedal's catalog none is picked
// and the panel returns.
TEST_F(EffectPageTest, ModuleChangeWithACatalogOpenFollowsTheModule)
{
    struct Case
    {
        int shown;
        int module;
        int expected; // -1: the panel
    };
    const Case cases[] = {
        { 0, kTUSlotDelay, 6 },   { 0, kTUSlotGain, -1 }, { 6, kTUSlotNoiseReduction, -1 },
        { 0, kTUSlotPedal2, 1 },  { 7, kTUSlotModulation, 5 }, { 0, kTUSlotAmp, -1 },
        { 3, kTUSlotAmp, 3 },     { 4, kTUSlotAmp, 4 },   { 2, kTUSlotReverb, 7 },
    };
    EditWindow w;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shown " << c.shown << ", module " << c.module);
        // The slot each catalog kind belongs to, indexed by kind; the three amplifier kinds share
        // one slot.
        const int owner[] = { kTUSlotPedal1, kTUSlotPedal2, kTUSlotAmp, kTUSlotAmp, kTUSlotAmp,
                              kTUSlotModulation, kTUSlotDelay, kTUSlotReverb };
        // The later select has to be a real change of module. For catalog 3 with the amplifier,
        // the owner is already the module under test, so the gain slot is selected first; for
        // catalog 0 with the delay, pedal 1 is.
        select(owner[c.shown] != c.module ? owner[c.shown] : kTUSlotGain);
        showCatalog(c.shown);
        select(c.module);
        EXPECT_EQ(w.view.getShownCatalog(), c.expected < 0 ? nullptr : w.view.getCatalog(c.expected));
        EXPECT_EQ(visibleCatalogs(w.view), c.expected < 0 ? 0 : 1);
        EXPECT_EQ(w.view.getPanelView()->isVisible(), c.expected < 0);
        // The GUI manager knows what is shown, so a later close hides it.
        EXPECT_EQ(gui->getCurrentCatalog(), c.expected);
        // Closes what the case left open, so the next one starts from the panel. Where the panel
        // is already shown, the call for catalog 0 has nothing to close.
        showCatalog(c.expected < 0 ? 0 : c.expected, false);
    }
}

TEST_F(EffectPageTest, ProgramChangeWithoutCatalogOnlyRefreshesThePanel)
{
    EditWindow w;
    select(kTUSlotDelay);
    // The view's update is called directly with the manager as its source, which leaves the chain
    // itself unchanged.
    w.view.updateRequired(manager);
    pump(40);
    EXPECT_EQ(w.view.getShownCatalog(), nullptr);
    EXPECT_TRUE(w.view.getPanelView()->isVisible());
    // The panel still reaches down to the bottom of the edit view, so the refresh has not spoiled
    // its layout.
    EXPECT_EQ(w.view.getPanelView()->getBottom(), Tumbra::EffectEditView::kHeight);
}

// ---------------------------------------------------------------- catalogs

TEST_F(EffectPageTest, CellTablesRunDownTheColumns)
{
    // With four rows, a cell's position is 4 * column + row: (0, 1) gives 4 and (1, 4) gives 17,
    // the last of 18. Cells past the last model give -1, and so does a row outside the grid.
    CTUCatalogPedalPane pedal(0);
    EXPECT_EQ(pedal.getCatalogCellAttrs(0, 0), 0);
    EXPECT_EQ(pedal.getCatalogCellAttrs(1, 0), 1);
    EXPECT_EQ(pedal.getCatalogCellAttrs(0, 1), 4);
    EXPECT_EQ(pedal.getCatalogCellAttrs(1, 4), 17);
    EXPECT_EQ(pedal.getCatalogCellAttrs(2, 4), -1);
    EXPECT_EQ(pedal.getCatalogCellAttrs(3, 4), -1);
    EXPECT_EQ(pedal.getCatalogCellAttrs(4, 0), -1);
    EXPECT_EQ(CTUCatalogPedalPane(1).getKind(), 1);
    CTUCatalogAmpPane amp;
    EXPECT_EQ(amp.getCatalogCellAttrs(3, 4), -1);
    // The amplifier table ends one cell later than the pedals', at 4 * 4 + 2 = 18.
    EXPECT_EQ(amp.getCatalogCellAttrs(2, 4), 18);
    CTUCatalogDelayPane delay;
    EXPECT_EQ(delay.getCatalogCellAttrs(2, 3), -1);
    // The delay grid has three rows to a column, so (1, 3) is 3 * 3 + 1 = 10 and the cell below it
    // is empty.
    EXPECT_EQ(delay.getCatalogCellAttrs(1, 3), 10);
    // Every combination's recorded grid place is the cell showing it.
    CTUCatalogCombiPane combination;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
        {
            // The cell's value is used as an index without a check, so all 20 cells of this grid
            // have to hold a combination; a -1 would read before the table.
            const auto& entry = CTUEffectAttributes::sm_amAmpCabCombinations[combination.getCatalogCellAttrs(r, c)];
            EXPECT_EQ(entry.m_iGridRow, r);
            EXPECT_EQ(entry.m_iGridColumn, c);
        }
}

TEST_F(EffectPageTest, PedalCatalogSkipsItsEmptyCells)
{
    EditWindow w;
    select(kTUSlotPedal1);
    showCatalog(0);
    auto* catalog = w.view.getCatalog(0);
    for (auto cell : { std::pair { 2, 4 }, std::pair { 3, 4 } })
    {
        EXPECT_FALSE(catalog->getCell(cell.first, cell.second)->isEnabled());
        EXPECT_FALSE(catalog->getCell(cell.first, cell.second)->isVisible());
    }
    // Position 17 sits at (1, 4); down from there is the empty (2, 4).
    manager->SetSelectedModel(17, kTUSlotPedal1, true, false, true, true, false);
    pump(40);
    ASSERT_EQ(catalog->getSelectedRow(), 1);
    ASSERT_EQ(catalog->getSelectedColumn(), 4);
    const int before = model(kTUSlotPedal1);
    catalog->grabKeyboardFocus();
    // The key counts as handled even though the selection cannot move: below lies an empty cell,
    // and to the right the grid ends.
    EXPECT_TRUE(catalog->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(catalog->keyPressed(juce::KeyPress(juce::KeyPress::rightKey)));
    EXPECT_EQ(model(kTUSlotPedal1), before);
    EXPECT_EQ(catalog->getSelectedRow(), 1);

    // A click on an empty cell does nothing.
    catalog->getCell(2, 4)->mouseDown(chaintest::mouseOn(*catalog->getCell(2, 4), 3, 3));
    // The mouse handler was called directly on the cell, past its disabled and hidden state, so
    // the handler itself has to ignore the click.
    EXPECT_EQ(model(kTUSlotPedal1), before);

    // Left moves to (1, 3), display position 13.
    EXPECT_TRUE(catalog->keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    // Position 13 is 3 * 4 + 1. ConvertModelOrder turns this place in the catalog into the model's
    // own index, which is what the program stores.
    EXPECT_EQ(model(kTUSlotPedal1), CTUEffectAttributes::ConvertModelOrder(kTUSlotPedal1, 13));
    EXPECT_EQ(catalog->getSelectedColumn(), 3);
}

TEST_F(EffectPageTest, CombinationCatalogWithoutAMatchSelectsNothingUntilAnArrow)
{
    int amp = 0;
    int cabinet = 0;
    // An amplifier and cabinet pair that no combination lists.
    bool found = false;
    // Both loop conditions test found, so the search ends at the first unlisted pair and the inner
    // break does not need a second check outside.
    for (int a = 0; a < CTUEffectAttributes::kNumAmpModels && !found; ++a)
        for (int c = 0; c < CTUEffectAttributes::kNumCabinetModels && !found; ++c)
            if (!CTUEffectAttributes::IsAmpCabCombination(a, c))
            {
                amp = a;
                cabinet = c;
                found = true;
            }
    ASSERT_TRUE(found);
    // The pair is set before the window exists, so the catalog meets it on opening and not through
    // a change.
    manager->SetSelectedModel(amp, kTUSlotAmp, true, false, false, true, false);
    manager->SetSelectedModel(cabinet, kTUSlotCabinet, true, false, false, true, false);
    EditWindow w;
    select(kTUSlotAmp);
    showCatalog(2);
    auto* catalog = w.view.getCatalog(2);
    // A row of -1 stands for no selection. The loop below makes sure that no cell is drawn as
    // selected either.
    EXPECT_EQ(catalog->getSelectedRow(), -1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_FALSE(catalog->getCell(r, c)->isSelected());

    catalog->grabKeyboardFocus();
    // With nothing selected there is no cell to move from, so even the left arrow goes to the top
    // left one.
    EXPECT_TRUE(catalog->keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    int topLeftAmp = -1;
    int topLeftCabinet = -1;
    CTUEffectAttributes::GetAmpCabCombination(0, 0, topLeftAmp, topLeftCabinet);
    // One key press has to change two slots, the amplifier's and the cabinet's.
    EXPECT_EQ(model(kTUSlotAmp), topLeftAmp);
    EXPECT_EQ(model(kTUSlotCabinet), topLeftCabinet);
    EXPECT_TRUE(catalog->getCell(0, 0)->isSelected());
}

TEST_F(EffectPageTest, AmpAreaButtonsSwitchTheCatalog)
{
    EditWindow w;
    select(kTUSlotAmp);
    showCatalog(4);
    auto* cabinet = w.view.getCatalog(4);
    // The three buttons stand for the catalog kinds 2, 3 and 4, so in the cabinet catalog, kind 4,
    // button 2 is the lit one. Every catalog carries its own set, and one outside the amplifier
    // area hides them.
    EXPECT_EQ(cabinet->getAmpAreaButton(2)->GetState(), 1);
    EXPECT_EQ(cabinet->getAmpAreaButton(1)->GetState(), 0);
    EXPECT_FALSE(w.view.getCatalog(5)->getAmpAreaButton(0)->isVisible());

    // The click is passed to the catalog on show, which has to hand over to the amplifier catalog,
    // kind 3.
    cabinet->buttonClicked(cabinet->getAmpAreaButton(1));
    pump(40);
    EXPECT_EQ(w.view.getShownCatalog(), w.view.getCatalog(3));
    EXPECT_EQ(w.view.getCatalog(3)->getAmpAreaButton(1)->GetState(), 1);
    EXPECT_FALSE(cabinet->isVisible());
    // Hiding is not enough: a catalog that has been left must also stop listening, or it would go
    // on reacting to changes while out of sight.
    EXPECT_FALSE(cabinet->isListening());
    showCatalog(3, false);
}

TEST_F(EffectPageTest, CatalogClosesOnReturnSpaceDoubleClickAndProgramChange)
{
    EditWindow w;
    select(kTUSlotDelay);
    auto* catalog = w.view.getCatalog(6);
    // Each entry is one way to close the catalog. They capture local variables by reference, which
    // is fine as they run inside this test.
    const std::vector<std::function<void()>> closers = {
        [&] { catalog->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)); },
        [&] { catalog->keyPressed(juce::KeyPress(juce::KeyPress::spaceKey)); },
        [&] {
            auto* cell = catalog->getCell(0, 2);
            // A real double click begins with a mouse down, which chooses the model; the double
            // click itself then closes the catalog.
            cell->mouseDown(chaintest::mouseOn(*cell, 3, 3));
            cell->mouseDoubleClick(chaintest::mouseOn(*cell, 3, 3));
        },
        [&] { catalog->OnTUEffectGuitarProgramChanged(manager); },
    };
    for (size_t i = 0; i < closers.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The previous entry has closed the catalog, so it is opened anew for each one, and the
        // assertion shows that there is something to close.
        showCatalog(6);
        ASSERT_TRUE(catalog->isVisible());
        catalog->grabKeyboardFocus();
        closers[i]();
        pump(60);
        EXPECT_FALSE(catalog->isVisible());
        // The GUI manager has to learn of the closing too, whichever way it came about.
        EXPECT_EQ(gui->getCurrentCatalog(), -1);
        EXPECT_TRUE(w.view.getPanelView()->isVisible());
    }
    // The double click chose the model of (0, 2): display position 6.
    EXPECT_EQ(model(kTUSlotDelay), CTUEffectAttributes::ConvertModelOrder(kTUSlotDelay, 6));
}

// ---------------------------------------------------------------- the panel

TEST_F(EffectPageTest, NamesLoseSpaceApostropheAndSlash)
{
    // The results serve as element and attribute names in the positions file, where XML allows
    // none of these three characters.
    EXPECT_EQ(CTUFXEffectBodyPane::filterName("Tom's A/B Box"), "TomsABBox");
    EXPECT_EQ(CTUFXEffectBodyPane::filterName("Plain"), "Plain");
    EXPECT_EQ(CTUFXEffectBodyPane::filterName(" '/"), "");
    // An XML name cannot start with a digit, so an underscore goes in front once the space is
    // gone.
    EXPECT_EQ(CTUFXEffectBodyPane::filterName("1 OCTAVE"), "_1OCTAVE");
}

TEST_F(EffectPageTest, UserCopyReplacesTheBundleWhole)
{
    select(kTUSlotDelay);
    CTUFXEffectBodyPane pane;
    pane.initialize();
    CTUEffectAttributes attributes(*manager);
    const int m = model(kTUSlotDelay);
    const int p = attributes.GetNumVstParams(kTUSlotDelay, m);
    ASSERT_GT(p, 0);
    // Each control index has a knob, a switch and a slider in the pane, and the parameter's
    // control type decides which of them is used: 0 the knob, 1 the switch, anything else the
    // slider.
    const auto controlOf = [&](int c) -> juce::Component* {
        switch (attributes.GetParamControlType(c, kTUSlotDelay, m))
        {
            case 0: return pane.getKnob(c);
            case 1: return pane.getSwitch(c);
            default: return pane.getSlider(c);
        }
    };
    // Tag and attribute names have to pass through the same filter the pane uses, or it would not
    // find them in the copy.
    const auto tag = CTUFXEffectBodyPane::filterName(attributes.GetModelAbbrName(kTUSlotDelay, m));
    const auto name = CTUFXEffectBodyPane::filterName(manager->GetParameterName(0, 0, kTUSlotDelay));

    struct Case
    {
        const char* what;
        juce::String text;
        juce::Point<int> expected;
    };
    // The position from the attribute table, expected when the user's copy exists but has no
    // element for this model or cannot be parsed.
    const auto builtIn = attributes.GetParamControlPosition(0, kTUSlotDelay, m);
    // The root element's name plays no part, as Mine shows. In the second case X is 7 and the
    // absent Y counts as 0, with no fallback for the single value. The last text breaks off inside
    // a tag, so it is no document at all.
    const Case cases[] = {
        { "the model is there", "<Mine><" + tag + " " + name + "_X=\"123\" " + name + "_Y=\"45\"/></Mine>", { 123, 45 } },
        { "a missing attribute reads as 0", "<Mine><" + tag + " " + name + "_X=\"7\"/></Mine>", { 7, 0 } },
        { "the model is missing", "<Mine><Other " + name + "_X=\"123\"/></Mine>", builtIn },
        { "the copy does not parse", "<Mine><" + tag, builtIn },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CTUFXEffectBodyPane::userPositionsFile().replaceWithText(c.text));
        // The file has just been rewritten, so the pane has to read it again before its controls
        // are compared.
        pane.update();
        EXPECT_TRUE(controlOf(0)->isVisible());
        EXPECT_EQ(controlOf(0)->getPosition(), c.expected);
    }
}

TEST_F(EffectPageTest, AmplifierShowsItsAndTheCabinetsPowerSwitch)
{
    select(kTUSlotAmp);
    CTUFXEffectBodyPane pane;
    pane.initialize();
    CTUEffectAttributes attributes(*manager);
    const int own = attributes.GetNumBypassParams(kTUSlotAmp, model(kTUSlotAmp));
    const int cabinet = attributes.GetNumBypassParams(kTUSlotCabinet, model(kTUSlotCabinet));
    // The two sets of switches share one row of three: the amplifier's single one takes index 0
    // and the cabinet's the next, which leaves index 2 hidden. With other counts the indices below
    // would mean something else.
    ASSERT_EQ(own, 1);
    ASSERT_EQ(cabinet, 1);
    EXPECT_TRUE(pane.getPowerSwitch(0)->isVisible());
    EXPECT_TRUE(pane.getPowerSwitch(1)->isVisible());
    EXPECT_FALSE(pane.getPowerSwitch(2)->isVisible());

    // The cabinet must be on at first, since the click reverses its state.
    ASSERT_TRUE(on(kTUSlotCabinet));
    pane.buttonClicked(pane.getPowerSwitch(1));
    EXPECT_FALSE(on(kTUSlotCabinet));
    EXPECT_TRUE(on(kTUSlotAmp));
    // The switches show the new state once the change has come round through the message loop.
    pump(40);
    EXPECT_EQ(pane.getPowerSwitch(1)->GetState(), 0);
    EXPECT_EQ(pane.getPowerSwitch(0)->GetState(), 1);
    pane.buttonClicked(pane.getPowerSwitch(0));
    EXPECT_FALSE(on(kTUSlotAmp));
}

// Every model's panel, laid out from the bundle's positions file: its power
// switches stand on the picture away from its corner, and no control or
// switch covers another or the caption the picture carries under it.
TEST_F(EffectPageTest, NoControlCoversAnotherOrItsCaptionOnAnyPanel)
{
    using Tumbra::PanelCaption::collide;
    using Tumbra::PanelCaption::onPanel;
    // The pane needs no window, because this test looks at bounds alone.
    CTUFXEffectBodyPane pane;
    pane.initialize();
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        manager->SetSelectedModule(slot, false);
        for (int m = 0; m < CTUEffectAttributes::GetNumModels(slot); ++m)
        {
            // The gain and noise reduction slots keep the model they have.
            if (slot != kTUSlotGain && slot != kTUSlotNoiseReduction)
                manager->SetSelectedModel(m, slot, true, false, false, false, false);
            // Lays the panel out at once; waiting for messages would slow down a loop over every
            // model.
            pane.RepaintAndRefresh();
            SCOPED_TRACE(testing::Message() << "slot " << slot << " model " << model(slot));
            struct Shown
            {
                juce::String what;
                juce::Rectangle<int> bounds;
            };
            std::vector<Shown> shown;
            // Knob, slider and switch of one index exist side by side, so the visible ones are
            // collected. The casts give the three pointers one type, which the braced list needs.
            for (int c = 0; c < CTUFXEffectBodyPane::kNumControls; ++c)
                for (juce::Component* control : { static_cast<juce::Component*>(pane.getKnob(c)),
                                                  static_cast<juce::Component*>(pane.getSlider(c)),
                                                  static_cast<juce::Component*>(pane.getSwitch(c)) })
                    if (control->isVisible())
                        shown.push_back({ manager->GetParameterName(0, c, slot), control->getBounds() });
            int switches = 0;
            for (int k = 0; k < CTUFXEffectBodyPane::kNumPowerSwitches; ++k)
            {
                auto* power = pane.getPowerSwitch(k);
                if (!power->isVisible())
                    continue;
                ++switches;
                EXPECT_FALSE(power->getBounds().isEmpty()) << k;
                // A switch left at (0, 0) has most likely been given no position, which would
                // otherwise pass if nothing else stood there.
                EXPECT_NE(power->getPosition(), juce::Point<int>()) << k;
                shown.push_back({ "power " + juce::String(k), power->getBounds() });
            }
            EXPECT_GE(switches, 1);
            // Switches keep clear of the top edge as the knobs' row does (the
            // two-switch panels' switches stuck to it), and a knob's value
            // box, shown at its lower right while it turns, covers no switch
            // or switch caption (the amplifiers' GAIN knob, sent under the
            // row beside ON and CAB, covered CAB).
            for (int k = 0; k < CTUFXEffectBodyPane::kNumPowerSwitches; ++k)
                if (auto* power = pane.getPowerSwitch(k); power->isVisible())
                {
                    EXPECT_GE(power->getY(), 12) << "power " << k;
                    for (int c = 0; c < CTUFXEffectBodyPane::kNumControls; ++c)
                        if (auto* knob = pane.getKnob(c); knob->isVisible())
                        {
                            int dx = 0, dy = 0;
                            knob->GetTooltipOffset(dx, dy);
                            // The box starts at the knob's lower right corner, moved by the knob's
                            // own offset. A knob ending at (100, 80) with an offset of (-20, -10)
                            // has its box from (80, 70) to (140, 86).
                            const juce::Rectangle<int> box(knob->getRight() + dx, knob->getBottom() + dy, 60, 16);
                            EXPECT_FALSE(box.intersects(power->getBounds())
                                         || box.intersects(Tumbra::PanelCaption::areaUnder(power->getBounds())))
                                << manager->GetParameterName(0, c, slot) << "'s value box " << box.toString()
                                << " over power " << k << " " << power->getBounds().toString();
                        }
                }
            // Starting the inner loop at i + 1 compares each pair once and no item with itself:
            // five items make ten pairs.
            for (size_t i = 0; i < shown.size(); ++i)
            {
                const auto& a = shown[i];
                // The bounds are taken from the pane anew for each model, as a panel's size may
                // differ from the last one's.
                EXPECT_TRUE(onPanel(a.bounds, pane.getLocalBounds()))
                    << a.what << " " << a.bounds.toString();
                for (size_t j = i + 1; j < shown.size(); ++j)
                {
                    const auto& b = shown[j];
                    EXPECT_FALSE(collide(a.bounds, b.bounds))
                        << a.what << " " << a.bounds.toString() << " and " << b.what << " " << b.bounds.toString();
                }
            }
        }
    }
}

// Every panel's power switches look different on and off: a switch strip
// of two states lights its second row, a foot switch of one picture lights
// the lamp on its face (the pedals' switch stayed dark grey either way).
TEST_F(EffectPageTest, EveryPanelsPowerSwitchesShowTheirState)
{
    CTUFXEffectBodyPane pane;
    pane.initialize();
    // Takes the switch's part of the whole pane, so the picture holds what a user sees there,
    // background included. The refresh comes first, or the snapshot could show the state before
    // the last change.
    const auto faceOf = [&](int k) {
        pane.RepaintAndRefresh();
        auto* power = pane.getPowerSwitch(k);
        return pane.createComponentSnapshot(power->getBounds(), true, 1.0f);
    };
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        if (slot == kTUSlotCabinet)
            continue; // its switch shows beside the amplifier's
        manager->SetSelectedModule(slot, false);
        for (int m = 0; m < CTUEffectAttributes::GetNumModels(slot); ++m)
        {
            if (slot != kTUSlotGain && slot != kTUSlotNoiseReduction)
                manager->SetSelectedModel(m, slot, true, false, false, false, false);
            SCOPED_TRACE(testing::Message() << "slot " << slot << " model " << model(slot));
            for (int k = 0; k < CTUFXEffectBodyPane::kNumPowerSwitches; ++k)
            {
                pane.RepaintAndRefresh();
                if (!pane.getPowerSwitch(k)->isVisible())
                    continue;
                // The amplifier's panel carries the cabinet's switch at index 1, so that one has
                // to be tried on the cabinet's module.
                const int module = slot == kTUSlotAmp && k == 1 ? kTUSlotCabinet : slot;
                manager->ConnectModule(module, false);
                const auto lit = faceOf(k);
                manager->DisconnectModule(module, false);
                const auto dark = faceOf(k);
                // Connected again after the dark picture, so the next switch and model start from
                // the same state.
                manager->ConnectModule(module, false);
                int differing = 0;
                // The highest brightness found, from 0 to 1: first in the lit picture, second in
                // the dark one.
                float brightest[2] = { 0.0f, 0.0f };
                for (int y = 0; y < lit.getHeight(); ++y)
                    for (int x = 0; x < lit.getWidth(); ++x)
                    {
                        differing += lit.getPixelAt(x, y) != dark.getPixelAt(x, y) ? 1 : 0;
                        brightest[0] = std::max(brightest[0], lit.getPixelAt(x, y).getBrightness());
                        brightest[1] = std::max(brightest[1], dark.getPixelAt(x, y).getBrightness());
                    }
                // Two conditions, since many changed pixels could also come from a switch that
                // gets darker when on. With a dark peak of 0.5, the lit one has to exceed 0.7.
                EXPECT_GE(differing, 40) << "power " << k;
                EXPECT_GT(brightest[0], brightest[1] + 0.2f) << "lit is brighter, power " << k;
            }
        }
    }
}

TEST_F(EffectPageTest, DoubleClickReturnsAKnobToItsInitialValue)
{
    select(kTUSlotDelay);
    CTUFXEffectBodyPane pane;
    pane.initialize();
    CTUEffectAttributes attributes(*manager);
    const int m = model(kTUSlotDelay);
    int knob = -1;
    // Stops at the first parameter shown as a knob. The assertion after it fails if the delay
    // model has none, before the index is used.
    for (int c = 0; c < attributes.GetNumVstParams(kTUSlotDelay, m) && knob < 0; ++c)
        if (attributes.GetParamControlType(c, kTUSlotDelay, m) == 0)
            knob = c;
    ASSERT_GE(knob, 0);
    const double initial = manager->GetInitValue(0, knob, kTUSlotDelay, m);
    // Any value other than the initial one will do. The minimum is taken, unless the parameter
    // already starts there; then it is the maximum.
    const double other = manager->GetMinValue(0, knob, kTUSlotDelay, m) != initial
                             ? manager->GetMinValue(0, knob, kTUSlotDelay, m)
                             : manager->GetMaxValue(0, knob, kTUSlotDelay, m);
    auto* control = pane.getKnob(knob);
    // The synchronous notification reaches the listeners before setValue returns, so the manager
    // can be checked on the next line without a pump.
    control->setValue(other, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ(manager->GetParameter(0, knob, kTUSlotDelay), other);
    control->mouseDoubleClick(chaintest::mouseOn(*control, 5, 5));
    // Knob and manager are checked separately: the knob could turn back on screen without passing
    // the value on.
    EXPECT_DOUBLE_EQ(control->getValue(), initial);
    EXPECT_DOUBLE_EQ(manager->GetParameter(0, knob, kTUSlotDelay), initial);
}

TEST_F(EffectPageTest, PanelFollowsTheSelectedModule)
{
    CTUFXEffectBodyPane pane;
    pane.initialize();
    CTUEffectAttributes attributes(*manager);
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        SCOPED_TRACE(slot);
        select(slot);
        const int m = model(slot);
        int shown = 0;
        // Each visible control counts once. Two controls shown for one index, or one left over
        // from the module before, would make the sum too high.
        for (int c = 0; c < CTUFXEffectBodyPane::kNumControls; ++c)
            shown += (pane.getKnob(c)->isVisible() ? 1 : 0) + (pane.getSlider(c)->isVisible() ? 1 : 0)
                     + (pane.getSwitch(c)->isVisible() ? 1 : 0);
        // A model may have more parameters than the pane has controls; the surplus gets none,
        // hence the smaller number.
        EXPECT_EQ(shown, std::min(attributes.GetNumVstParams(slot, m), CTUFXEffectBodyPane::kNumControls));
        EXPECT_GT(pane.getWidth(), 0);
    }
}

TEST_F(EffectPageTest, BundlePositionsAreAWellFormedDocumentNamingEveryControl)
{
    const auto path = CGRVResource::sm_pInstance->GetFullPath("EffectControlPositions", "xml");
    const auto document = CGRVXmlFile::Read(juce::File(path));
    // The file is read a second time for the parser's message, which happens only when the
    // assertion fails.
    ASSERT_NE(document, nullptr) << CGRVXmlFile::Load(juce::File(path)).error;
    CTUEffectAttributes attributes(*manager);
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
    {
        select(slot);
        const int m = model(slot);
        // Elements lie directly under the root and bear the filtered model name. Only the model
        // now selected in each slot is looked up.
        const auto* element =
            document->getChildByName(CTUFXEffectBodyPane::filterName(attributes.GetModelAbbrName(slot, m)));
        ASSERT_NE(element, nullptr) << slot;
        // The names are built just as the pane's lookup expects them. A parameter without its _X
        // attribute would have no place in the file.
        for (int c = 0; c < attributes.GetNumVstParams(slot, m); ++c)
            EXPECT_TRUE(element->hasAttribute(
                CTUFXEffectBodyPane::filterName(manager->GetParameterName(0, c, slot)) + "_X"))
                << slot << " " << c;
    }
}
