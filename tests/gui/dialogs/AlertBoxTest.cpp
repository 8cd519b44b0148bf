// One real box of each kind, on the virtual display, answered by a timer
// the way a user would: keys go in through the box's window, buttons are
// clicked.
#include "tests/gui/dialogs/AlertFixture.h"

#include "gui/library/online/TUOnLineRequest.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"

#include "tests/support/ExchangeService.h"
#include "tests/support/MapState.h"
#include "tests/support/ScopedEnvironment.h"

#include <functional>

namespace dialogtest
{
namespace
{
using Tumbra::DialogManager;

// Waits for the catalogue's box to be up and modal, notes where it stood,
// then acts on it once.
class Answerer : private juce::Timer
{
public:
    explicit Answerer(std::function<void(Tumbra::AlertBox&)> act) : m_act(std::move(act)) { startTimer(50); }

    bool answered = false;
    bool wasModal = false;

private:
    void timerCallback() override
    {
        auto* box = dynamic_cast<Tumbra::AlertBox*>(juce::Component::getCurrentlyModalComponent());
        if (box == nullptr || ! box->isShowing() || box->getPeer() == nullptr)
            return;
        stopTimer();
        answered = true;
        wasModal = box->isCurrentlyModal();
        m_act(*box);
    }

    std::function<void(Tumbra::AlertBox&)> m_act;
};

void press(Tumbra::AlertBox& box, int keyCode)
{
    box.getPeer()->handleKeyPress(juce::KeyPress(keyCode));
}

class AlertBoxTest : public AlertTest
{
protected:
    AlertBoxTest() { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    ~AlertBoxTest() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        FontManager::release();
    }

    // The box was up and modal when it was answered. (Where it stands is the
    // window manager's last word; the catalogue test checks where it asks.)
    static void expectAnswered(const Answerer& answerer)
    {
        ASSERT_TRUE(answerer.answered);
        EXPECT_TRUE(answerer.wasModal);
    }

    CTULookAndFeel look;
};

TEST_F(AlertBoxTest, ATwoButtonQuestionAnswersYesOnReturnAndNoOnEscape)
{
    {
        Answerer answerer([](Tumbra::AlertBox& box) { press(box, juce::KeyPress::returnKey); });
        EXPECT_TRUE(DialogManager::alertClearSong());
        expectAnswered(answerer);
    }
    Answerer answerer([](Tumbra::AlertBox& box) { press(box, juce::KeyPress::escapeKey); });
    EXPECT_FALSE(DialogManager::alertClearSong());
    EXPECT_TRUE(answerer.answered);
}

TEST_F(AlertBoxTest, AThreeButtonQuestionGivesTheSecondCodeOnItsButtonAndCancelOnEscape)
{
    {
        Answerer answerer([](Tumbra::AlertBox& box) { box.getButtonWithResult(2)->triggerClick(); });
        EXPECT_EQ(DialogManager::alertDownloadItem(), DialogManager::kDuplicate);
        expectAnswered(answerer);
    }
    Answerer answerer([](Tumbra::AlertBox& box) { press(box, juce::KeyPress::escapeKey); });
    EXPECT_EQ(DialogManager::alertAutoChangeTakeover(), DialogManager::kCancel);
    EXPECT_TRUE(answerer.answered);
}

TEST_F(AlertBoxTest, AMessageBoxClosesOnEscape)
{
    Answerer answerer([](Tumbra::AlertBox& box) { press(box, juce::KeyPress::escapeKey); });
    DialogManager::alertItemNotCompatible();
    expectAnswered(answerer);
}

TEST_F(AlertBoxTest, TickingTheBoxAndCancellingSwitchesTheConfirmationOff)
{
    Answerer answerer([](Tumbra::AlertBox& box) {
        box.getTickBox()->triggerClick();
        juce::MessageManager::callAsync([&box] { box.getButtonWithResult(2)->triggerClick(); });
    });
    EXPECT_FALSE(DialogManager::alertItemRemove());
    expectAnswered(answerer);
    EXPECT_EQ(storedSwitch(DialogManager::kListItemDeleteWarning), "0");
    EXPECT_TRUE(DialogManager::alertItemRemove()); // no box: a timer would be needed to close one
}

TEST_F(AlertBoxTest, TheLoginOfferHidesItselfBeforeTheLoginWindowOpens)
{
    bool boxShownDuringLogin = true;
    juce::Component* shownBox = nullptr;
    DialogManager::setLoginWindow([&](const juce::String& address) {
        EXPECT_TRUE(address.isEmpty());
        // Hidden for the framework and off the screen too.
        tumbra::test::settleWindows();
        boxShownDuringLogin = shownBox != nullptr
                              && (shownBox->isVisible()
                                  || tumbra::test::mapStateOf(*shownBox) == tumbra::test::MapState::viewable);
        return 0;
    });
    Answerer answerer([&](Tumbra::AlertBox& box) {
        shownBox = &box;
        press(box, juce::KeyPress::returnKey);
    });
    EXPECT_TRUE(DialogManager::alertLogin());
    expectAnswered(answerer);
    EXPECT_FALSE(boxShownDuringLogin);
}
// The offer opens the login dialog itself; an offer made while that dialog
// is up gets no second one and answers false.
TEST_F(AlertBoxTest, TheLoginOfferOpensTheLoginDialogOnlyOnce)
{
    // The validation after the dialog closes must not go out to the network.
    const auto refused = tumbra::test::ExchangeService::refusedAddress();
    tumbra::test::ScopedEnvironment address { TUOnLineRequest::kAddressVariable, refused };
    tumbra::test::ScopedEnvironment secureAddress { TUOnLineRequest::kSecureAddressVariable, refused };

    bool sawLoginWindow = false;
    bool nestedOffer = true;
    struct Watcher : juce::Timer
    {
        std::function<void()> act;
        void timerCallback() override { act(); }
    } watcher;
    watcher.act = [&] {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        if (modal == nullptr || dynamic_cast<Tumbra::AlertBox*>(modal) != nullptr || !modal->isShowing())
            return;
        watcher.stopTimer();
        sawLoginWindow = true;
        DialogManager::setAnswerer([](Tumbra::AlertBox&) { return 2; }); // Log In
        nestedOffer = DialogManager::alertLogin();
        DialogManager::setAnswerer({});
        modal->exitModalState(0);
    };
    watcher.startTimer(50);
    Answerer answerer([](Tumbra::AlertBox& box) { press(box, juce::KeyPress::returnKey); });
    EXPECT_FALSE(DialogManager::alertLogin()); // the login window was closed without a login
    expectAnswered(answerer);
    EXPECT_TRUE(sawLoginWindow);
    EXPECT_FALSE(nestedOffer);
}
} // namespace
} // namespace dialogtest
