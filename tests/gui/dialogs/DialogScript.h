#pragma once

#include "gui/dialogs/LoginDialog.h"
#include "gui/dialogs/TUModalNativeWindow.h"
#include "tests/support/GuiWait.h"
#include "tests/support/MapState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>

namespace dialogtest
{
// Steps played on the message thread while a modal loop runs: each waits
// until its condition holds, then acts. Acts must not block (they type,
// click or end a modal state), because the modal boxes they open run inside
// later loops. A script that stalls cancels every modal state, so a broken
// dialog fails its test instead of hanging it.
class Script : private juce::Timer
{
public:
    explicit Script(int timeoutMs = 20000) : m_timeoutMs(timeoutMs) {}
    ~Script() override { stopTimer(); }

    Script& when(std::function<bool()> ready, std::function<void()> act)
    {
        m_steps.push_back({ std::move(ready), std::move(act) });
        return *this;
    }
    // Runs the act once the messages the previous act posted have been
    // delivered (a text field's change notice, a button's click, the end of
    // a modal state): the first check, which comes after that act, posts a
    // marker, and the queue delivers in the order it was given.
    Script& then(std::function<void()> act)
    {
        enum class Marker { unsent, posted, delivered };
        const auto marker = std::make_shared<Marker>(Marker::unsent);
        return when(
            [marker] {
                if (*marker == Marker::unsent)
                {
                    *marker = Marker::posted;
                    juce::MessageManager::callAsync([marker] { *marker = Marker::delivered; });
                }
                return *marker == Marker::delivered;
            },
            std::move(act));
    }

    void start()
    {
        m_deadline = juce::Time::getMillisecondCounter() + (juce::uint32) m_timeoutMs;
        startTimer(20);
    }
    bool stalled() const noexcept { return m_bStalled; }
    bool finished() const noexcept { return m_steps.empty(); }

private:
    struct Step
    {
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void timerCallback() override
    {
        if (m_steps.empty())
        {
            stopTimer();
            return;
        }
        if (juce::Time::getMillisecondCounter() > m_deadline)
        {
            m_bStalled = true;
            stopTimer();
            if (auto* modal = juce::ModalComponentManager::getInstance())
                modal->cancelAllModalComponents();
            return;
        }
        if (!m_steps.front().ready())
            return;
        auto act = std::move(m_steps.front().act);
        m_steps.pop_front();
        act();
    }

    std::deque<Step> m_steps;
    int m_timeoutMs;
    juce::uint32 m_deadline = 0;
    bool m_bStalled = false;
};

inline juce::Component* topModal()
{
    return juce::Component::getCurrentlyModalComponent(0);
}

inline CTUModalNativeWindow* modalWindow()
{
    return dynamic_cast<CTUModalNativeWindow*>(topModal());
}

inline juce::AlertWindow* alertBox()
{
    return dynamic_cast<juce::AlertWindow*>(topModal());
}

// Whether the window is there and the X server shows it: a window that is
// modal but unmapped is not what the user sees.
inline bool onScreen(const juce::Component* window)
{
    return window != nullptr && tumbra::test::mapStateOf(*window) == tumbra::test::MapState::viewable;
}

// The modal alert box on top, once it is on the screen.
inline juce::AlertWindow* shownAlert()
{
    auto* box = alertBox();
    return onScreen(box) ? box : nullptr;
}

// The login dialog of the modal window on top, once that window is on the
// screen.
inline LoginDialog* shownDialog()
{
    auto* window = modalWindow();
    return onScreen(window) ? dynamic_cast<LoginDialog*>(window->getContentComponent()) : nullptr;
}

// The shown dialog once its window has the focus and a field of the dialog
// the keyboard focus, so that typing reaches it.
inline LoginDialog* focusedDialog()
{
    auto* dialog = shownDialog();
    if (dialog == nullptr || !tumbra::test::takesTyping(*modalWindow()))
        return nullptr;
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && dialog->isParentOf(focused) ? dialog : nullptr;
}

template <typename T = juce::Component>
T* child(juce::Component& parent, const juce::String& name)
{
    for (auto* component : parent.getChildren())
        if (component->getName() == name)
            return dynamic_cast<T*>(component);
    return nullptr;
}

// A key as the window's peer delivers it: to the focused component first,
// then up through its parents and the window.
inline void press(juce::Component& anyOnWindow, const juce::KeyPress& key)
{
    if (auto* peer = anyOnWindow.getPeer())
        peer->handleKeyPress(key);
}

inline void type(juce::Component& anyOnWindow, const juce::String& text)
{
    for (auto c : text)
        press(anyOnWindow, juce::KeyPress((int) c, 0, c));
}
} // namespace dialogtest
