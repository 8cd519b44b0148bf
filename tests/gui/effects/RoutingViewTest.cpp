// The chain strip over the real effect manager and the generated artwork:
// layout, drawing, notifications and the clicks, hover and menus.
#include "tests/gui/effects/ChainFixture.h"

#include "effects/TUEffectAttributes.h"
#include "gui/effects/IndexConverter.h"

using chaintest::ChainTest;
using chaintest::StripWindow;

namespace
{
// These tests put a real routing strip over the effect manager and check its geometry, its drawing
// and its answers to input. A test builds a StripWindow, changes the chain through the manager or
// calls the view's handlers directly, and then compares the view with the manager's state. Layout
// is read after settle, while a short pump is used where a movement must be caught under way.
// Modules are addressed by number, which stays the same when their position in the processing
// order changes.
constexpr int kAmp = 3;
// The cabinet has a number and a position in the chain but no area, button or label of its own on
// the strip, so loops over what is drawn must skip it.
constexpr int kCabinet = 4;
// The eight modules that take up room on the strip. The division by 8 in the layout test depends
// on this count.
const int kPlaced[] = { 0, 1, 2, 3, 5, 6, 7, 8 };
} // namespace

TEST_F(ChainTest, AreasShareTheWidthInProportionWithCapsAndFollowTheOrder)
{
    StripWindow strip;
    auto& view = strip.view;
    int sum = 0;
    // The pictures' natural widths are added up first, because each module's share of the 770
    // pixels is its own width divided by this sum.
    for (const int i : kPlaced)
        sum += view.getModule(i)->getWidth();
    ASSERT_GT(sum, 0) << "the generated pictures were loaded";
    // Collects what the caps cut off. With a sum of 1000, an amplifier 260 wide scales to 200,
    // which is 20 over its cap of 180, so 20 goes into the excess.
    int excess = 0;
    for (const int i : kPlaced)
        excess += std::max((int) (view.getModule(i)->getWidth() * (770.0 / sum)) - (i == kAmp ? 180 : 140), 0);
    for (const int i : kPlaced)
    {
        // The excess is handed out evenly after capping, so it is taken off again before comparing
        // with the cap. An excess of 20 gives each area 20 / 8 = 2 more pixels, and an amplifier
        // area of 182 still passes.
        const int before = view.getRoutingArea(i).getWidth() - excess / 8;
        EXPECT_LE(before, i == kAmp ? 180 : 140) << "module " << i;
        EXPECT_EQ(view.getRoutingArea(i).getHeight(), 195);
    }
    EXPECT_TRUE(view.getRoutingArea(kCabinet).isEmpty());
    EXPECT_FALSE(view.getModule(kCabinet)->isVisible());
    EXPECT_FALSE(view.getModelLabel(kCabinet)->isVisible());

    // Areas touch in processing order, also after a change of order.
    int oldPosition = 0, newPosition = 0;
    // Moving module 0 to the end shifts the other areas, so the walk below cannot pass on a layout
    // left over from the old order.
    ASSERT_TRUE(manager->ChangeChain(0, 8, oldPosition, newPosition, true, true));
    strip.settle();
    EXPECT_EQ(order()[8], 0);
    int x = 0;
    for (const int module : order())
    {
        // Each area must start where the previous one ended. The cabinet is the exception: its
        // empty area stays at x 0, wherever it stands in the order.
        EXPECT_EQ(view.getRoutingArea(module).getX(), module == kCabinet ? 0 : x) << "module " << module;
        x += view.getRoutingArea(module).getWidth();
    }
    EXPECT_LE(x, 770);
    // Areas are whole pixels, so rounding may leave a small gap at the right end. Totals from 755
    // to 770 are accepted.
    EXPECT_GT(x, 770 - 16);
}

TEST_F(ChainTest, ConnectedButtonsShareOneBottomLineAndASwitchedOffOneIsRaised)
{
    StripWindow strip;
    auto& view = strip.view;
    // Module 0 supplies the common bottom line, which is also the reference for measuring the
    // raise further down.
    const int bottom = view.getModule(0)->getBottom();
    for (const int i : kPlaced)
        EXPECT_EQ(view.getModule(i)->getBottom(), bottom) << "module " << i;

    // Raised by 59 pixels in every slot, its label with it, its tilted
    // picture drawn small enough to stay inside the strip (a raise capped at
    // the strip's top left the module at the top unraised, as if on).
    for (const int i : kPlaced)
    {
        SCOPED_TRACE(testing::Message() << "module " << i);
        // The label's height is noted while the module is still on, so that both the raise and the
        // return can be measured against it.
        const int labelY = view.getModelLabel(i)->getY();
        // The amplifier's button stands for the cabinet too.
        const std::vector<int> off = i == kAmp ? std::vector<int> { kAmp, kCabinet } : std::vector<int> { i };
        // The manager treats amplifier and cabinet as two modules, so both are switched off here,
        // as the strip's single button would do.
        for (const int module : off)
            manager->DisconnectModule(module, false);
        strip.settle();
        EXPECT_FALSE(view.getModule(i)->IsConnected());
        EXPECT_EQ(bottom - view.getModule(i)->getBottom(), 59);
        // The picture's bounds are relative to its button. Adding the button's position gives
        // strip coordinates, which the containment check needs.
        const auto picture = view.getModule(i)->GetPictureBounds() + view.getModule(i)->getPosition().toFloat();
        EXPECT_TRUE(view.getLocalBounds().toFloat().contains(picture)) << picture.toString();
        EXPECT_LT(picture.getBottom(), (float) view.getModelLabel(i)->getY()) << "above its label";
        EXPECT_EQ(view.getModelLabel(i)->getY(), labelY - 59);
        // A module that was not touched must stay on the common line. Module 6 serves as the
        // witness, except in its own pass, where module 7 takes over.
        EXPECT_EQ(view.getModule(i == 6 ? 7 : 6)->getBottom(), bottom);

        // Switching on again restores the common line before the next pass, which assumes that
        // just one slot is raised.
        for (const int module : off)
            manager->ConnectModule(module, false);
        strip.settle();
        EXPECT_EQ(view.getModule(i)->getBottom(), bottom);
        EXPECT_EQ(view.getModelLabel(i)->getY(), labelY);
    }
}

TEST_F(ChainTest, TheSelectionBoxLiesBehindTheSelectedModuleAndSnapsOnASelectionChange)
{
    StripWindow strip;
    auto& view = strip.view;
    // Child index 0 is the back of the drawing order in JUCE, so the box cannot cover a button or
    // a label.
    EXPECT_EQ(view.getIndexOfChildComponent(view.getSelectionBox()), 0) << "below everything";
    const int selected = program().m_iSelectedSlot;
    const auto box = view.getSelectionBox()->getBounds();
    const auto area = view.getRoutingArea(selected);
    const auto* button = view.getModule(selected);
    const auto* label = view.getModelLabel(selected);
    // The box spans the wider of label and area. A button at y 60 with height 90 and a label 20
    // high give a box from y 60 - 20 + 22 = 62 with height 88.
    EXPECT_EQ(box, juce::Rectangle<int>(area.getX(), button->getY() - label->getHeight() + 22,
                                        std::max(label->getWidth(), area.getWidth()), button->getHeight() - 2));

    manager->SetSelectedModule(7, true);
    // Only a short wait, not settle: the box must already be in place, and a longer wait would let
    // a gliding box pass as well.
    chaintest::pump(40);
    EXPECT_TRUE(view.isFast());
    EXPECT_EQ(view.getSelectionBox()->getX(), view.getRoutingArea(7).getX()) << "at once, not gliding";

    // This sets model 3 on module 7, which is already selected, so the selection stays and only
    // the model change can start the glide.
    manager->SetSelectedModel(3, 7, true, true, false, true, false);
    chaintest::pump(40);
    EXPECT_FALSE(view.isFast());
    EXPECT_TRUE(view.getAnimator().isAnimating()) << "a model change glides";
}

TEST_F(ChainTest, ArrowsPointIntoEachAreaButTheFirstPositionsLiesOffScreen)
{
    StripWindow strip;
    auto& view = strip.view;
    const int first = order()[0];
    // Nothing comes before the first module, so its arrow is parked wholly to the left of the
    // strip instead of being left out.
    EXPECT_LT(view.getArrowPath(first).getBounds().getRight(), 0.0f);
    for (int position = 1; position < 9; ++position)
    {
        const int module = order()[(size_t) position];
        if (module == kCabinet)
            continue;
        const auto arrow = view.getArrowPath(module).getBounds();
        // The arrow straddles the border between two areas. For an area starting at 100, x0 is 102
        // and the arrow runs from 94 to 114, 6 pixels into the area before it.
        const int x0 = view.getRoutingArea(module).getX() + 2;
        EXPECT_FLOAT_EQ(arrow.getX(), (float) (x0 - 8)) << "module " << module;
        EXPECT_FLOAT_EQ(arrow.getRight(), (float) (x0 + 12));
        EXPECT_FLOAT_EQ(arrow.getY(), 97.0f + 48.0f - 15.0f);
    }
}

TEST_F(ChainTest, TheViewPaintsItsBackgroundTheCableBandAndTheDropHighlight)
{
    StripWindow strip;
    auto& view = strip.view;
    EXPECT_EQ(RoutingView::cableBand(770, 195), juce::Rectangle<int>(0, 136, 770, 5));
    // Calling paint directly draws the view's own content without its child components, so buttons
    // and labels cannot hide the pixels that are compared.
    auto render = [&] {
        juce::Image image(juce::Image::ARGB, 770, 195, true);
        juce::Graphics g(image);
        view.paint(g);
        return image;
    };
    const auto image = render();
    const auto picture = CGRVResource::sm_pInstance->LoadImage("BackgroundRouting", "png");
    ASSERT_TRUE(picture.isValid());
    const int mid = view.getRoutingArea(6).getCentreX(); // clear of the arrows
    EXPECT_EQ(image.getPixelAt(mid, 20), picture.getPixelAt(mid, 20));
    // Row 138 lies inside the band, which covers rows 136 to 140. The picture shows through at 40
    // percent there: a red of 100 becomes about 40, with 2 allowed for rounding.
    EXPECT_NEAR(image.getPixelAt(mid, 138).getRed(), picture.getPixelAt(mid, 138).getRed() * 0.4, 2);
    EXPECT_EQ(image.getPixelAt(mid, 130), picture.getPixelAt(mid, 130)) << "the band is 5 pixels high";

    // The drop highlight: white at its alpha over the upper half only.
    juce::DragAndDropTarget::SourceDetails details({}, view.getModule(6), { view.getRoutingArea(6).getX() + 5, 30 });
    // The drag position at y 30 is in the upper half of the 195 pixel strip, which is why row 40
    // must be lit below and row 170 must not.
    view.itemDragEnter(details);
    // The highlight starts invisible and gains strength with each tick, so several ticks are
    // needed before it can be seen in the pixels.
    for (int tick = 0; tick < 14; ++tick)
        view.guiIdle100();
    const auto lit = render();
    const int x = view.getRoutingArea(6).getCentreX();
    EXPECT_GT(lit.getPixelAt(x, 40).getRed(), image.getPixelAt(x, 40).getRed() + 20);
    EXPECT_EQ(lit.getPixelAt(x, 170), image.getPixelAt(x, 170));
}

TEST_F(ChainTest, LabelsNameTheModelsAndOnlyModulesWithAChoiceHaveArrowsHoverAndTooltips)
{
    StripWindow strip;
    auto& view = strip.view;
    const CTUEffectAttributes table(*manager);
    auto* amp = view.getModelLabel(kAmp);
    // One label speaks for two modules: the amplifier's short name and the cabinet's full name,
    // joined by a slash.
    EXPECT_EQ(amp->getText(), table.GetModelAbbrName(kAmp, model(kAmp)).toUpperCase() + " / "
                                  + table.GetModelFullName(kCabinet, model(kCabinet)).toUpperCase());
    // Only the end of the tooltip is compared, so text in front of the two model lines is allowed.
    EXPECT_TRUE(amp->getTooltip().endsWith("Amp : " + table.GetModelFullName(kAmp, model(kAmp)).toUpperCase()
                                           + "\nCabinet : "
                                           + table.GetModelFullName(kCabinet, model(kCabinet)).toUpperCase()))
        << amp->getTooltip();
    // The arrow is placed from the measured text: 17 pixels are added to the text's width and the
    // arrow begins 3 further on. A text 100 wide puts it at 120.
    const float plainX = amp->getFont().getStringWidthFloat(amp->getText()) + 17.0f;
    EXPECT_FLOAT_EQ(amp->getArrowPath().getBounds().getX(), plainX + 3.0f);
    EXPECT_TRUE(view.getModule(1)->getTooltip().contains("Pedal FX 1 : "));
    EXPECT_TRUE(view.getModule(kAmp)->getTooltip().isEmpty());

    // Modules 0 and 5 offer no choice of model, so nothing on their labels may suggest a menu.
    for (const int i : { 0, 5 })
    {
        auto* label = view.getModelLabel(i);
        EXPECT_FALSE(label->isArrowShown()) << i;
        EXPECT_FALSE(label->isHoverColourShown()) << i;
        EXPECT_FALSE(label->IsTooltipVisible()) << i;
    }
    for (const int i : { 1, 2, 3, 6, 7, 8 })
    {
        auto* label = view.getModelLabel(i);
        EXPECT_TRUE(label->isArrowShown()) << i;
        EXPECT_TRUE(label->isHoverColourShown()) << i;
        EXPECT_TRUE(label->IsTooltipVisible()) << i;
    }
}

// A label keeps to its module's area, which makes room for it: a long one is
// narrowed, never cut, and no two labels run into each other.
TEST_F(ChainTest, ModelLabelsKeepToTheirAreas)
{
    StripWindow strip;
    auto& view = strip.view;
    const CTUEffectAttributes table(*manager);
    // The amplifier and cabinet whose label is the longest.
    const auto font = view.getModelLabel(0)->getFont();
    // Builds the label text the same way the strip does, so that the search below and the later
    // comparison measure the real wording.
    const auto ampText = [&](int amp, int cabinet) {
        return table.GetModelAbbrName(kAmp, amp).toUpperCase() + " / "
               + table.GetModelFullName(kCabinet, cabinet).toUpperCase();
    };
    int longestAmp = 0, longestCabinet = 0;
    // Tries every pairing, since the widest text depends on both names together. The strict
    // comparison keeps the first pair when two are equally wide.
    for (int a = 0; a < CTUEffectAttributes::GetNumModels(kAmp); ++a)
        for (int c = 0; c < CTUEffectAttributes::GetNumModels(kCabinet); ++c)
            if (font.getStringWidthFloat(ampText(a, c)) > font.getStringWidthFloat(ampText(longestAmp, longestCabinet)))
            {
                longestAmp = a;
                longestCabinet = c;
            }

    const struct
    {
        const char* what;
        bool longest;
        bool pedalOff; // a switched-off module is wider and narrows the others' areas
    } cases[] = { { "the default program", false, false },
                  { "the longest names", true, false },
                  { "the longest names beside a switched-off pedal", true, true } };
    // The cases build on each other: the long names set in the second remain for the third, which
    // adds the switched-off pedal. Changing their order would change what is tested.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.longest)
        {
            manager->SetSelectedModel(longestAmp, kAmp, true, false, false, true, false);
            manager->SetSelectedModel(longestCabinet, kCabinet, true, false, false, true, false);
        }
        if (c.pedalOff)
            manager->DisconnectModule(2, false);
        strip.settle();

        for (const int i : kPlaced)
        {
            const auto label = view.getModelLabel(i)->getBounds();
            // Only modules that can be moved must keep their label inside their own area. The
            // others are still held to the rule that labels may not overlap.
            if (table.CanModuleOrder(i))
            {
                EXPECT_TRUE(label.getX() >= view.getRoutingArea(i).getX()
                            && label.getRight() <= view.getRoutingArea(i).getRight())
                    << "module " << i << ": " << label.toString() << " in " << view.getRoutingArea(i).toString();
            }
            for (const int j : kPlaced)
                EXPECT_TRUE(i == j || !label.intersects(view.getModelLabel(j)->getBounds())) << i << " " << j;
        }
        auto* amp = view.getModelLabel(kAmp);
        const auto whole = ampText(model(kAmp), model(kCabinet));
        const auto shown = amp->getText();
        EXPECT_EQ(shown, whole) << "the areas make room for the whole names";
        // A horizontal scale below 1 proves that the full text fits by being narrowed, in the
        // default program as well as with the longest names.
        EXPECT_LT(amp->getFont().getHorizontalScale(), 1.0f);
        EXPECT_TRUE(amp->getTooltip().contains(table.GetModelFullName(kCabinet, model(kCabinet)).toUpperCase()));
        // The arrow follows the narrowed text.
        EXPECT_FLOAT_EQ(amp->getArrowPath().getBounds().getX(), amp->getFont().getStringWidthFloat(shown) + 20.0f);
        EXPECT_LE(amp->getArrowPath().getBounds().getRight(), (float) amp->getWidth());
    }
    // In the default program the amplifier's label is narrowed, not cut;
    // a label that fits keeps its face.
    EXPECT_EQ(view.getModelLabel(8)->getFont().getHorizontalScale(), 1.0f);
}

TEST_F(ChainTest, TheAmplifierShowsTheCombinationPictureOrTheStackedPair)
{
    StripWindow strip;
    auto& view = strip.view;
    int amp = 0, cab = 0;
    // Fills in the amplifier and cabinet that belong to combination 0, a pair that has a picture
    // of its own.
    CTUEffectAttributes::GetAmpCabCombination(0, amp, cab);
    manager->SetSelectedModel(amp, kAmp, true, true, false, true, false);
    manager->SetSelectedModel(cab, kCabinet, true, true, false, true, false);
    strip.settle();
    EXPECT_EQ(view.getModule(kAmp)->GetImageName(), CTUEffectAttributes::GetAmpCabCombiModuleImageName(0));

    const CTUEffectAttributes table(*manager);
    int other = 0;
    // Looks for the first cabinet that forms no combination with this amplifier. The loop relies
    // on there being one.
    while (CTUEffectAttributes::IsAmpCabCombination(amp, other))
        ++other;
    manager->SetSelectedModel(other, kCabinet, true, true, false, true, false);
    strip.settle();
    // Without a combined picture the name is made of the two stomp names, amplifier first, in the
    // same order as the pictures are stacked.
    EXPECT_EQ(view.getModule(kAmp)->GetImageName(),
              table.GetModelImageStompName(kAmp, amp) + table.GetModelImageStompName(kCabinet, other));
    const auto& picture = view.getModule(kAmp)->GetImage();
    EXPECT_EQ(picture.getHeight(), 80 + 70) << "amplifier over cabinet";
}

// --- interaction --------------------------------------------------------------

TEST_F(ChainTest, APressSelectsTheModuleAndClosesAnOpenCatalog)
{
    StripWindow strip;
    gui->setCatalogShown(0, true);
    strip.view.buttonClicked(strip.view.getModule(6));
    EXPECT_EQ(program().m_iSelectedSlot, 6);
    EXPECT_FALSE(gui->isCatalogShown());

    // The cabinet's button is hidden but still exists, so its click handler can be called. The
    // selection must stay on module 6.
    strip.view.buttonClicked(strip.view.getModule(kCabinet));
    EXPECT_EQ(program().m_iSelectedSlot, 6) << "the cabinet is not selectable";
}

TEST_F(ChainTest, PowerButtonsSwitchTheirModuleAndTheAmplifiersSwitchesTheCabinetToo)
{
    StripWindow strip;
    // The press also selects the module. Both halves of the pair must follow it, off on the first
    // press and on again on the second.
    strip.view.buttonClicked(strip.view.getPowerButton(kAmp));
    EXPECT_EQ(program().m_iSelectedSlot, kAmp);
    EXPECT_FALSE(on(kAmp));
    EXPECT_FALSE(on(kCabinet));
    strip.view.buttonClicked(strip.view.getPowerButton(kAmp));
    EXPECT_TRUE(on(kAmp));
    EXPECT_TRUE(on(kCabinet));

    strip.view.buttonClicked(strip.view.getPowerButton(8));
    EXPECT_FALSE(on(8));
    EXPECT_TRUE(on(7));
    strip.settle();
    // The button's picture is read after settling, because it follows the manager's notification,
    // while on() above asks for the module's state itself.
    EXPECT_EQ(strip.view.getPowerButton(8)->GetState(), 0);
}

TEST_F(ChainTest, CatalogButtonsToggleTheCatalogOfTheirModulesKind)
{
    StripWindow strip;
    // Pairs of module and catalog number. The two differ, and the amplifier's 2 is the combination
    // catalog, not the cabinet catalog 4 opened at the end.
    const std::pair<int, int> kinds[] = { { 3, 2 }, { 1, 0 }, { 2, 1 }, { 6, 5 }, { 7, 6 }, { 8, 7 } };
    for (const auto& [module, kind] : kinds)
    {
        auto* button = strip.view.getCatalogButton(module);
        strip.view.buttonClicked(button);
        EXPECT_EQ(gui->getCurrentCatalog(), kind) << "module " << module;
        EXPECT_EQ(button->GetState(), 1);
        EXPECT_EQ(program().m_iSelectedSlot, module);
        // The second press on the same button has to close the catalog and also put the button
        // back to its resting state.
        strip.view.buttonClicked(button);
        EXPECT_FALSE(gui->isCatalogShown()) << "module " << module;
        EXPECT_EQ(button->GetState(), 0);
    }
    gui->setCatalogShown(4, true); // the cabinet catalog, reached from the combination one
    strip.view.buttonClicked(strip.view.getCatalogButton(kAmp));
    EXPECT_FALSE(gui->isCatalogShown()) << "the amplifier's button closes the cabinet catalog";
}

TEST_F(ChainTest, AModelMenuListsDisplayOrderAndSetsActualModels)
{
    StripWindow strip;
    // A module and a display position whose model number differs from it.
    int module = 0, shuffled = 0;
    // Module 0 has no menu and is not in the list, so 0 can mean "not found yet". The same test
    // ends both loops at the first hit.
    for (const int m : { 1, 6, 7, 8 })
        for (int p = 0; p < CTUEffectAttributes::GetNumModels(m) && module == 0; ++p)
            if (CTUEffectAttributes::ConvertModelOrder(m, p) != p)
                module = m, shuffled = p;
    ASSERT_NE(module, 0) << "some display order differs from model order";
    for (const int position : { 0, shuffled })
    {
        // The answer has to be set up before the menu opens. Menu results count from 1, so display
        // position 0 is answered with 1.
        chaintest::answerNextMenu(position + 1);
        strip.view.MouseDownLabelModel(module);
        // The chosen position is a place in the displayed list and must be converted. Storing it
        // unchanged would fail for the shuffled position.
        EXPECT_EQ(model(module), CTUEffectAttributes::ConvertModelOrder(module, position)) << position;
    }

    const int before = model(module);
    chaintest::answerNextMenu(-1);
    strip.view.MouseDownLabelModel(module);
    EXPECT_EQ(model(module), before) << "a dismissed menu changes nothing";
}

TEST_F(ChainTest, ACombinationWithTheCurrentAmplifierStillSetsTheCabinet)
{
    StripWindow strip;
    const int row = 5;
    int amp = 0, cab = 0;
    CTUEffectAttributes::GetAmpCabCombination(row, amp, cab);
    manager->SetSelectedModel(amp, kAmp, true, true, false, true, false);
    // Starts from a cabinet that is not the combination's: 1 if the combination uses 0, otherwise
    // 0. The amplifier is already right, so only the cabinet has to change.
    manager->SetSelectedModel(cab == 0 ? 1 : 0, kCabinet, true, true, false, true, false);
    chaintest::answerNextMenu(row + 1);
    strip.view.MouseDownLabelModel(kAmp);
    EXPECT_EQ(model(kAmp), amp);
    EXPECT_EQ(model(kCabinet), cab);
}

TEST_F(ChainTest, HoverShowsAModulesButtonsAndLeavingTheStripHidesThemAll)
{
    StripWindow strip;
    auto& view = strip.view;
    // The event comes from the label and carries the label's own coordinates, so this also covers
    // finding the module from a child component.
    view.mouseMove(chaintest::mouseOn(*view.getModelLabel(6), 3, 3));
    EXPECT_EQ(view.getHoveredModule(), 6);
    EXPECT_TRUE(view.getPowerButton(6)->isVisible());
    EXPECT_TRUE(view.getCatalogButton(6)->isVisible());

    const auto gain = view.getRoutingArea(0);
    // Here the mouse is over bare strip near the top of the area, so the hovered module follows
    // from the area and not from a child.
    view.mouseMove(chaintest::mouseOn(view, gain.getX() + 1, 5));
    EXPECT_EQ(view.getHoveredModule(), 0);
    EXPECT_FALSE(view.getPowerButton(6)->isVisible());
    EXPECT_TRUE(view.getPowerButton(0)->isVisible());
    EXPECT_FALSE(view.getCatalogButton(0)->isVisible()) << "gain has no catalog";
    const auto power = view.getPowerButton(0)->getBounds();
    // In an area 80 wide, a button 20 wide sits (80 - 20) / 2 + 1 = 31 pixels from the area's left
    // edge.
    EXPECT_EQ(power.getX(), gain.getX() + (gain.getWidth() - power.getWidth()) / 2 + 1) << "centred";

    view.mouseExit(chaintest::mouseOn(view, 0, 0));
    EXPECT_EQ(view.getHoveredModule(), -1);
    // All nine numbers are checked, the cabinet included, as its buttons exist too and must not be
    // left showing.
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_FALSE(view.getPowerButton(i)->isVisible()) << i;
        EXPECT_FALSE(view.getCatalogButton(i)->isVisible()) << i;
    }
    view.mouseMove(chaintest::mouseOn(*view.getModule(6), 3, 3));
    EXPECT_TRUE(view.getPowerButton(6)->isVisible()) << "shown again on the way back";

    // Draggable modules offer the bundle's hand; the amplifier keeps the arrow.
    EXPECT_NE(view.getModule(6)->getMouseCursor(), juce::MouseCursor());
    // A default MouseCursor is the normal arrow, so equality means that no special cursor was set.
    EXPECT_EQ(view.getModule(kAmp)->getMouseCursor(), juce::MouseCursor());
}

// Under the mouse a switched-off module keeps its colour (it turned into a
// blank grey box), and the two buttons above it carry their marks.
TEST_F(ChainTest, AHoveredSwitchedOffModuleStaysRecognisableAndItsButtonsAreMarked)
{
    StripWindow strip;
    auto& view = strip.view;
    manager->DisconnectModule(6, false);
    strip.settle();
    auto* module = view.getModule(6);
    ASSERT_FALSE(module->IsConnected());
    // Off the name, which runs across the tilted picture's middle.
    const auto centre = (module->GetPictureBounds() + module->getPosition().toFloat()).getCentre().toInt() - juce::Point<int>(12, 12);
    const auto colour = view.createComponentSnapshot(view.getLocalBounds()).getPixelAt(centre.x, centre.y);
    // The hue comparison below means nothing for a grey pixel, so the chosen spot must be clearly
    // coloured to begin with.
    ASSERT_GT(colour.getSaturation(), 0.25f);

    view.mouseMove(chaintest::mouseOn(*module, 3, 3));
    // The mouse event above is handed to the view alone and does not touch the button, so its
    // hover look is set by hand.
    module->setState(juce::Button::buttonOver);
    const auto hovered = view.createComponentSnapshot(view.getLocalBounds()).getPixelAt(centre.x, centre.y);
    EXPECT_NE(hovered, colour) << "the hover look shows";
    EXPECT_GT(hovered.getSaturation(), 0.2f) << "its colour stays";
    EXPECT_NEAR(hovered.getHue(), colour.getHue(), 0.05f);

    // The two buttons are cast to their common base, because a braced list in a loop needs one
    // element type.
    for (auto* button : { static_cast<juce::Component*>(view.getPowerButton(6)),
                          static_cast<juce::Component*>(view.getCatalogButton(6)) })
    {
        ASSERT_TRUE(button->isVisible());
        const auto face = button->createComponentSnapshot(button->getLocalBounds());
        // Counts bright pixels as evidence of a drawn mark. A plain dark face would yield too few.
        int marked = 0;
        for (int y = 0; y < face.getHeight(); ++y)
            for (int x = 0; x < face.getWidth(); ++x)
                marked += face.getPixelAt(x, y).getBrightness() > 0.45f ? 1 : 0;
        EXPECT_GE(marked, 6);
    }
    module->setState(juce::Button::buttonNormal);
}

TEST_F(ChainTest, TheDropHighlightFadesInAndOutOnTheHundredMillisecondTick)
{
    StripWindow strip;
    auto& view = strip.view;
    juce::DragAndDropTarget::SourceDetails details({}, view.getModule(1), { 50, 40 });
    view.itemDragEnter(details);
    EXPECT_EQ(view.getHighlightedModule(), 1);
    EXPECT_TRUE(view.isHighlightUpperHalf());
    EXPECT_FLOAT_EQ(view.getHighlightAlpha(), 0.0f);
    // The ticks are called by hand and no messages are pumped in this test, so the fade does not
    // depend on real time.
    for (int tick = 0; tick < 20; ++tick)
        view.guiIdle100();
    // Twenty ticks are more than the fade needs, so this also shows that the strength stops at
    // 0.13.
    EXPECT_FLOAT_EQ(view.getHighlightAlpha(), 0.13f);
    EXPECT_FALSE(view.isHighlightFading());

    view.itemDragExit(details);
    for (int tick = 0; tick < 12; ++tick)
        view.guiIdle100();
    // The module stays recorded while its highlight fades, because the painting still needs it. It
    // is cleared between the 13th and the 16th tick.
    EXPECT_EQ(view.getHighlightedModule(), 1) << "still fading";
    for (int tick = 0; tick < 4; ++tick)
        view.guiIdle100();
    EXPECT_EQ(view.getHighlightedModule(), -1);

    // A plain label is not one of the strip's modules, so entering, moving and dropping must each
    // ignore it.
    juce::Label stranger;
    juce::DragAndDropTarget::SourceDetails other({}, &stranger, { 300, 150 });
    const auto before = order();
    view.itemDragEnter(other);
    view.itemDragMove(other);
    view.itemDropped(other);
    EXPECT_EQ(order(), before) << "a drag from elsewhere changes nothing";
    EXPECT_EQ(view.getHighlightedModule(), -1);
}

TEST_F(ChainTest, ADragOverTheAmplifierLandsBeforeItLeftwardsAndAfterTheCabinetRightwards)
{
    StripWindow strip;
    auto& view = strip.view;
    // Settling after every move lets the areas reach their new places, so the next target is
    // worked out from the layout then on screen.
    auto dragTo = [&](int module, juce::Point<int> p) {
        view.itemDragMove(juce::DragAndDropTarget::SourceDetails({}, view.getModule(module), p));
        strip.settle();
    };
    auto position = [&](int module) { return manager->GetChainByModule(module); };
    const int y = 150;

    // Each drag starts over the module's own area and then goes to the amplifier, which gives the
    // move a clear direction.
    dragTo(5, { view.getRoutingArea(5).getCentreX(), y });
    dragTo(5, { view.getRoutingArea(kAmp).getCentreX(), y });
    EXPECT_EQ(position(5), position(kAmp) - 1) << "leftwards: before the amplifier";
    EXPECT_EQ(position(kCabinet), position(kAmp) + 1);

    // This drag works on the order left by the first one, so positions are compared with each
    // other and not with fixed numbers.
    dragTo(2, { view.getRoutingArea(2).getCentreX(), y });
    dragTo(2, { view.getRoutingArea(kAmp).getCentreX() + 1, y });
    EXPECT_EQ(position(2), position(kCabinet) + 1) << "rightwards: after the cabinet";
    // Amplifier and cabinet must stay neighbours. A module dropped between them would split the
    // pair that the strip shows as one.
    EXPECT_EQ(position(kCabinet), position(kAmp) + 1);
    EXPECT_TRUE(on(2));
}
