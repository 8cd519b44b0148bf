#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "foundation/GRVListenerOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CTUTableListBox;
class GuiManager;

// What the owners of a list hear of focus and of drags over it; they decide
// what a drop means.
class CTUTableListBoxListener
{
public:
    virtual ~CTUTableListBoxListener() = default;
    virtual void OnTUTableListBoxFocusGained(CTUTableListBox*) {}
    virtual void OnTUTableListBoxFocusLost(CTUTableListBox*) {}
    virtual bool OnTUTableListBoxIsInterestedInFileDrag(CTUTableListBox*, const juce::StringArray&) { return false; }
    virtual void OnTUTableListBoxFilesDropped(CTUTableListBox*, const juce::StringArray&, int /*x*/, int /*y*/) {}
    virtual void OnTUTableListBoxItemDragMove(CTUTableListBox*, const juce::String& /*description*/,
                                              juce::Component* /*source*/, int /*x*/, int /*y*/)
    {
    }
    virtual void OnTUTableListBoxItemDragExit(CTUTableListBox*, const juce::String&, juce::Component*) {}
    virtual void OnTUTableListBoxItemDropped(CTUTableListBox*, const juce::String&, juce::Component*, int /*x*/,
                                             int /*y*/)
    {
    }
};

// The framework table list box of the library's lists: it takes drops of
// dragged items and files, frames itself while something is dragged over it
// and scrolls by itself while a drag hovers over its first or last visible
// row, one row per 200 ms tick after a half-second wait.
//
// Message thread only; the listener list is guarded by the class's lock.
class CTUTableListBox : public juce::TableListBox,
                        public juce::DragAndDropTarget,
                        public juce::FileDragAndDropTarget,
                        public CGRVListenerOwner<CTUTableListBoxListener>,
                        public GuiManagerListener
{
public:
    static constexpr double kScrollDelayMs = 500.0;

    CTUTableListBox(const juce::String& name, juce::TableListBoxModel* model);
    ~CTUTableListBox() override;

    static juce::CriticalSection* ObtainClassCriticalSection();
    juce::CriticalSection* ObtainCriticalSection() override { return ObtainClassCriticalSection(); }

    void focusGained(FocusChangeType) override;
    void focusLost(FocusChangeType) override;

    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails&) override;
    void itemDragMove(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray&, int x, int y) override;
    void fileDragMove(const juce::StringArray&, int x, int y) override;
    void fileDragExit(const juce::StringArray&) override;
    void filesDropped(const juce::StringArray&, int x, int y) override;

    void paintOverChildren(juce::Graphics&) override;
    void guiIdle200() override;

    int GetVerticalPositionInPixels();
    bool IsInsideOfList(int x, int y, bool excludeScrollBars, bool excludeHeader);

    bool isDropHighlighted() const noexcept { return m_bDropHighlight; }
    double getAutoScrollStep() const noexcept { return m_dAutoScrollStep; }

private:
    template <typename Call>
    void notify(Call&& call);
    void beginDrag();
    void endDrag();
    void updateAutoScroll(int y);

    GuiManager* m_pGuiManager = nullptr;
    bool m_bDropHighlight = false;
    double m_dAutoScrollStep = 0.0;
    double m_dAutoScrollDelay = 0.0;
};

// The model base of the application's lists: the shared row background; the
// selection is drawn by the concrete models.
class CTUTableListBoxModel : public juce::TableListBoxModel
{
public:
    void paintRowBackground(juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
};
