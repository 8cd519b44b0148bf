// Writes pictures of the chain strip into the folder given as the first
// argument: the default program, one module switched off (and under the
// mouse), the hover buttons,
// a drop highlight and an open model menu. Run on a display with a window
// manager.
#include "gui/effects/RoutingView.h"
#include "tests/gui/effects/ChainEnvironment.h"
#include "tests/gui/effects/PictureSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
using pictures::pump;
using pictures::save;

// Puts the routing strip through a fixed series of states and saves a picture of each, ending with
// one that has the model menu drawn in. States are set through the effect manager or with made-up
// mouse and drag events, and most are undone before the next picture, so the order of the steps
// matters. This helper waits for a change to arrive and for the animations it starts to end. It
// gives up after about 200 rounds of 20 ms, so an endless animation cannot hang the program.
void settle(RoutingView& view)
{
    pump(80);
    for (int i = 0; i < 200 && view.getAnimator().isAnimating(); ++i)
        pump(20);
    pump(40);
}

// Includes the child components, unlike a direct call of paint, and uses scale 1 so that one strip
// pixel is one picture pixel.
juce::Image snapshot(RoutingView& view)
{
    return view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f);
}

int run(const juce::File& folder)
{
    // Declared first, so the manager outlives the window and the view, which are destroyed at the
    // end of the inner block.
    const chaintest::ChainEnvironment environment(juce::File(TUMBRA_APP_BUNDLE_DIR));
    auto* manager = environment.manager;
    if (!environment.ready)
    {
        std::cerr << "the effect manager did not start\n";
        return 1;
    }
    // A picture that cannot be written is counted and the run goes on, so one failure does not
    // cost the remaining pictures.
    int failures = 0;
    {
        // The window is declared before the view, so the view is destroyed first and detaches
        // itself from a parent that still exists.
        juce::Component window;
        RoutingView view;
        view.initialize();
        window.setSize(RoutingView::kWidth, RoutingView::kHeight + 300);
        window.addAndMakeVisible(view);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        settle(view);
        auto write = [&](const juce::Image& image, const char* name) {
            if (!save(image, folder.getChildFile(name)))
            {
                std::cerr << "could not write " << name << "\n";
                ++failures;
            }
        };
        write(snapshot(view), "chain-default.png");

        manager->DisconnectModule(7, false);
        settle(view);
        write(snapshot(view), "chain-module-off.png");
        // The switched-off module under the mouse, with its two buttons.
        {
            auto* module = view.getModule(7);
            const auto now = juce::Time::getCurrentTime();
            // The event names the module as its component, so the point 3, 3 is relative to that
            // button and not to the strip.
            view.mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 3.0f, 3.0f }, {},
                                            1.0f, 0.0f, 0.0f, 0.0f, 0.0f, module, module, now, { 3.0f, 3.0f }, now, 1,
                                            false));
            // The event went only to the view, so the button's own hover look has to be switched
            // on separately.
            module->setState(juce::Button::buttonOver);
            pump(40);
            write(snapshot(view), "chain-hover-off.png");
            // Both halves of the hover are taken back, the button's look and the view's hovered
            // module, or they would show in the later pictures.
            module->setState(juce::Button::buttonNormal);
            view.mouseExit(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 0.0f, 0.0f }, {},
                                            1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, { 0.0f, 0.0f }, now, 1,
                                            false));
        }
        manager->ConnectModule(7, false);
        settle(view);

        const auto now = juce::Time::getCurrentTime();
        auto* label = view.getModelLabel(6);
        view.mouseMove(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 3.0f, 3.0f }, {},
                                        1.0f, 0.0f, 0.0f, 0.0f, 0.0f, label, label, now, { 3.0f, 3.0f }, now, 1,
                                        false));
        pump(40);
        write(snapshot(view), "chain-hover-buttons.png");
        view.mouseExit(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 0.0f, 0.0f }, {}, 1.0f,
                                        0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, { 0.0f, 0.0f }, now, 1, false));

        const auto area = view.getRoutingArea(2);
        // At y 160 the drag is in the lower half of the strip, so this picture shows the highlight
        // there.
        juce::DragAndDropTarget::SourceDetails details({}, view.getModule(2), { area.getCentreX(), 160 });
        view.itemDragEnter(details);
        // The ticks are called by hand to bring up the highlight, which is invisible when the drag
        // enters.
        for (int tick = 0; tick < 14; ++tick)
            view.guiIdle100();
        pump(40);
        write(snapshot(view), "chain-drop-highlight.png");
        // The drop ends the drag, and the ticks after it run the fade-out before the menu picture
        // is taken.
        view.itemDropped(details);
        for (int tick = 0; tick < 14; ++tick)
            view.guiIdle100();
        settle(view);

        // The menu is its own window: it is drawn into the strip's picture at
        // its place while it is up, then dismissed.
        juce::Image withMenu;
        // Scheduled before the menu is opened, because the call that opens it returns only once
        // the menu is closed. The function captures local variables by reference, so it must run
        // while that call is still waiting.
        juce::Timer::callAfterDelay(300, [&] {
            if (auto* menu = juce::ModalComponentManager::getInstance()->getModalComponent(0))
            {
                auto strip = snapshot(view);
                // The menu's top left corner in strip coordinates, which is where it has to be
                // drawn in the picture.
                const auto place = view.getLocalPoint(menu, juce::Point<int>());
                // The sheet grows if the menu reaches past the strip. A menu 150 wide at x 700
                // makes it 850 wide instead of 770.
                juce::Image sheet(juce::Image::ARGB, juce::jmax(strip.getWidth(), place.x + menu->getWidth()),
                                  juce::jmax(strip.getHeight(), place.y + menu->getHeight()), true);
                juce::Graphics g(sheet);
                g.drawImageAt(strip, 0, 0);
                g.drawImageAt(menu->createComponentSnapshot(menu->getLocalBounds(), true, 1.0f), place.x, place.y);
                withMenu = sheet;
                // Escape closes the menu without choosing a model, which lets the waiting call
                // below return.
                menu->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            }
        });
        view.MouseDownLabelModel(8);
        // The image stays invalid if no menu was up when the timer fired, and that counts as a
        // failure.
        if (withMenu.isValid())
            write(withMenu, "chain-model-menu.png");
        else
            ++failures;
        window.removeFromDesktop();
    }
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    return pictures::runInFolder(argc, argv, "chain_strip_pictures", run);
}
