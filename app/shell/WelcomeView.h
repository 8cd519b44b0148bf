#pragma once

#include "app/shell/services/GuiManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CTUItemData;
class CTUTextButton;

namespace Tumbra
{
// The start screen over the main pane: seven picture buttons for the ways of
// getting a song (drop files, open a file, a recent file, iTunes, audio CD,
// no song, the demo song) and a close button. The menu bar is off for the
// view's whole life. While the about view stands over it, it is hidden: the
// smaller about plate would leave its buttons showing round its edges.
class WelcomeView : public juce::Component, public GuiManagerListener, private juce::Button::Listener
{
public:
    enum ButtonIndex
    {
        kDragAndDrop = 0,
        kFolder,
        kOpenRecent,
        kITunes,
        kAudioCD,
        kBlank,
        kDemoSong,
        kNumButtons
    };
    // The first item id of the recent-file menu.
    static constexpr int kRecentMenuBase = 50000;

    WelcomeView();
    ~WelcomeView() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void aboutViewChanged() override;

    static juce::String getDemoSongPath();
    CTUTextButton& getButton(int index) const { return *m_apButtons[static_cast<std::size_t>(index)]; }
    CTUTextButton& getCloseButton() const { return *m_pCloseButton; }
    // The recent-file menu's answer: 0 (dismissed) does nothing.
    void openRecentChoice(int menuItemId);

private:
    void buttonClicked(juce::Button* button) override;
    void showRecentMenu();
    // The demo song's one entry in the Music list, made at the first click
    // and put back when the user removed it or its file went; null when the
    // application holds no demo song.
    CTUItemData* demoSongEntry();
    void loadDemoSong();
    void close();

    std::array<std::unique_ptr<CTUTextButton>, kNumButtons> m_apButtons;
    std::unique_ptr<CTUTextButton> m_pCloseButton;
    juce::Image m_backgroundImage;
    std::unique_ptr<juce::XmlElement> m_pDemoSong;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WelcomeView)
};
} // namespace Tumbra
