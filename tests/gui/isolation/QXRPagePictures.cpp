// Writes pictures of the QXR page into the folder given as the first
// argument: reduce and extract with the single figure, left-and-right mode,
// the detail panel of the lower band, a lit speaker mask, and the page
// darkened while the isolation is off. Run on a display with a window
// manager.
#include "gui/effects/EditorView.h"
#include "gui/isolation/QXRFieldContainer.h"
#include "gui/isolation/QXRView.h"
#include "gui/isolation/SpeakerView.h"
#include "tests/gui/effects/PictureSupport.h"
#include "tests/gui/isolation/PageEnvironment.h"

#include <iostream>

namespace
{
// Returns the process exit code. The pictures build on one another: each step changes the page
// left by the previous one, so extract mode stays on from the second picture to the last, and
// reordering the steps changes what is shown.
int run(const juce::File& folder)
{
    qxrpage::PageEnvironment environment(juce::File(TUMBRA_APP_BUNDLE_DIR));
    if (!environment.chain.ready)
    {
        std::cerr << "the effect manager did not start\n";
        return 1;
    }
    auto* manager = environment.chain.manager;
    int failures = 0;
    {
        // Declared before the page, so the page is destroyed first and leaves its parent while
        // that still exists.
        juce::Component window;
        Tumbra::QXRView page;
        page.initialize();
        // The size is read only after initialize(), and the window takes it over from the page.
        window.setSize(page.getWidth(), page.getHeight());
        window.addAndMakeVisible(page);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        auto& facade = *Tumbra::QXRFacade::getInstance();
        auto& field = *page.getEditView()->getEditField();
        auto write = [&](const juce::String& name) {
            // Lets the message loop run so that pending updates reach the components before the
            // snapshot is painted.
            pictures::pump(150);
            if (!pictures::save(page.createComponentSnapshot(page.getLocalBounds(), true, 1.0f),
                                folder.getChildFile(name)))
            {
                std::cerr << "could not write " << name << "\n";
                // A failed picture is counted and the rest are still written; any failure makes
                // the exit code 1.
                ++failures;
            }
        };
        facade.setParameter(Tumbra::QXRFacade::kPosition, 2);
        facade.setParameter(Tumbra::QXRFacade::kMode, 0);
        write("qxr-reduce.png");
        facade.setParameter(Tumbra::QXRFacade::kMode, 1);
        write("qxr-extract.png");
        facade.setParameter(Tumbra::QXRFacade::kPosition, 3);
        write("qxr-left-and-right.png");
        field.getFieldContainer().getToggledContainer().selectNextComponent();
        write("qxr-detail-panel.png");
        // Steps on from the detail panel before the speaker pictures are taken.
        field.getFieldContainer().getToggledContainer().selectNextComponent();
        // Gives the low and high speakers of both sides the same state.
        const auto pressAll = [&](double state) {
            auto& left = field.getLeftSpeakers();
            auto& right = field.getRightSpeakers();
            for (auto* speaker : { &left.getLowSpeaker(), &left.getHighSpeaker(), &right.getLowSpeaker(),
                                   &right.getHighSpeaker() })
                speaker->setParameter(MaskedSpeaker::kState, state);
        };
        pressAll(2);
        write("qxr-speakers-pressed.png");
        // Puts the speakers back to state 0, otherwise the last picture would still show them
        // pressed.
        pressAll(0);
        // Switched at the effect manager rather than on the page, so the picture depends on the
        // page following the manager.
        manager->EnableQXRBypass(true);
        write("qxr-mask-off.png");
        // Closes the native window while the component and its page are both still alive.
        window.removeFromDesktop();
    }
    return failures == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    return pictures::runInFolder(argc, argv, "qxr_page_pictures", run);
}
