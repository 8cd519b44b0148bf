#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "app/shell/services/TaskDispatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class TransparentBlackSheet;

namespace Tumbra
{
class HeaderView;

// The left column of the main pane with the four side panels (tuner, pickup
// selector, metronome, drum player) on a tiled background.
class SidebarView : public juce::Component
{
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 440;

    SidebarView();
    ~SidebarView() override;

    // Where the copies of a background image of height imageHeight go down
    // a sidebar of height height: from y = 0, height / imageHeight + 1 of
    // them; none for an empty image.
    static std::vector<int> tileOffsets(int height, int imageHeight);

    void setBackgroundImage(const juce::Image& image) { m_backgroundImage = image; }
    void addPanel(std::unique_ptr<juce::Component> panel);

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    std::vector<std::unique_ptr<juce::Component>> m_apChildren;
    juce::Image m_backgroundImage;

    JUCE_DECLARE_NON_COPYABLE(SidebarView)
};

// The main window's content: the header on top, the sidebar and the editor
// beside each other below it, and the player area across the bottom. It dims
// itself behind temporary views, reports the results of program uploads and
// switches audio processing on at its first 200 ms tick.
class CTUMainPane : public juce::Component,
                    public juce::FileDragAndDropTarget,
                    public juce::MessageListener,
                    public juce::DragAndDropContainer,
                    public GuiManagerListener,
                    public Tumbra::TaskFirer
{
public:
    // The editor's size, and the player's place until its view exists.
    static constexpr int kEditorWidth = 770;
    static constexpr int kEditorHeight = 440;
    static constexpr int kPlayerHeight = 200;
    static constexpr int kOverlayFadeMs = 1000;

    // Upload answers and the messages that carry them.
    struct UploadAlert
    {
        int status;
        int code;
        bool warning;
        const char* titleKey;
        const char* messageKey;
    };
    static const UploadAlert* findUploadAlert(int status);

    CTUMainPane();
    ~CTUMainPane() override;

    void refresh();
    void setOverlayShown(bool shown);
    bool isOverlayShown() const noexcept { return m_bOverlayShown; }
    void setDispatcher(Tumbra::TaskDispatcher* dispatcher) override;

    void guiIdle200() override;
    // The online service's answer to a program upload (any thread).
    void OnTUUploadFinished(int status);

    bool isInterestedInFileDrag(const juce::StringArray&) override { return true; }
    void fileDragEnter(const juce::StringArray&, int, int) override {}
    void fileDragMove(const juce::StringArray&, int, int) override {}
    void fileDragExit(const juce::StringArray&) override {}
    void filesDropped(const juce::StringArray&, int, int) override {}

    void handleMessage(const juce::Message&) override;
    void paint(juce::Graphics&) override {}
    void resized() override;

    HeaderView& header() { return *m_pHeader; }
    SidebarView& sidebar() { return *m_pSidebar; }
    juce::Component& editor() { return *m_pEditor; }
    juce::Component& player() { return *m_pPlayer; }
    TransparentBlackSheet& overlay() { return *m_pOverlay; }

private:
    std::unique_ptr<HeaderView> m_pHeader;
    std::unique_ptr<SidebarView> m_pSidebar;
    std::unique_ptr<juce::Component> m_pEditor;
    std::unique_ptr<juce::Component> m_pPlayer;
    std::unique_ptr<TransparentBlackSheet> m_pOverlay;
    bool m_bOverlayShown = false;

    JUCE_DECLARE_NON_COPYABLE(CTUMainPane)
};
} // namespace Tumbra
