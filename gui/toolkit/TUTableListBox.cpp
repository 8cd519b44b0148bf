/*
 * Forwards focus, item-drag and file-drag events of a table list to its registered listeners, and
 * gives feedback while a drag is over the list. Entering switches on a frame and a copy cursor,
 * moving picks a scroll direction from the mouse height, and leaving or dropping resets both. The
 * scrolling itself happens in the idle tick that the box receives as a listener of GuiManager, so
 * drag events set the step and the tick applies it. The model class at the end paints a common row
 * background.
 */
#include "gui/toolkit/TUTableListBox.h"

#include "app/shell/services/GuiManager.h"

CTUTableListBox::CTUTableListBox(const juce::String& name, juce::TableListBoxModel* tableModel)
    : juce::TableListBox(name, tableModel)
{
    m_pGuiManager = GuiManager::sm_pInstance;
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    // No "auto-size" entries: the lists size their columns themselves.
    setAutoSizeMenuOptionShown(false);
}

CTUTableListBox::~CTUTableListBox()
{
    // The pointer kept from construction is used only while it still equals the current manager,
    // so a manager that has gone or been replaced is not touched. Removal happens under the
    // manager's lock.
    if (m_pGuiManager != nullptr && GuiManager::sm_pInstance == m_pGuiManager)
    {
        const juce::ScopedLock lock(*m_pGuiManager->ObtainCriticalSection());
        m_pGuiManager->RemoveListener(this);
    }
}

juce::CriticalSection* CTUTableListBox::ObtainClassCriticalSection()
{
    // One lock for all lists, created on the first call; C++ makes that creation thread-safe.
    static juce::CriticalSection lock;
    return &lock;
}

// Runs the call on each non-null listener while holding the class lock. JUCE's lock is re-entrant,
// so a listener may call back on the same thread into code that takes it again.
template <typename Call>
void CTUTableListBox::notify(Call&& call)
{
    const juce::ScopedLock lock(*ObtainClassCriticalSection());
    for (int i = 0; i < GetNumListeners(); ++i)
        if (auto* listener = GetListener(i))
            call(*listener);
}

void CTUTableListBox::focusGained(FocusChangeType)
{
    notify([this](CTUTableListBoxListener& l) { l.OnTUTableListBoxFocusGained(this); });
}

void CTUTableListBox::focusLost(FocusChangeType)
{
    notify([this](CTUTableListBoxListener& l) { l.OnTUTableListBoxFocusLost(this); });
}

void CTUTableListBox::beginDrag()
{
    m_bDropHighlight = true;
    // Clears any direction left from an earlier drag. The delay needs no reset because
    // updateAutoScroll sets it whenever it starts a direction.
    m_dAutoScrollStep = 0.0;
    RequireRepaint();
    RequireChangeMouseCursor(juce::MouseCursor::CopyingCursor, false);
}

void CTUTableListBox::endDrag()
{
    m_bDropHighlight = false;
    m_dAutoScrollStep = 0.0;
    RequireRepaint();
    RequireChangeMouseCursor(juce::MouseCursor::NormalCursor, false);
}

void CTUTableListBox::itemDragEnter(const SourceDetails&)
{
    beginDrag();
}

void CTUTableListBox::itemDragMove(const SourceDetails& details)
{
    const auto description = details.description.toString();
    // The source is held by a weak reference, so listeners can receive null if that component has
    // been deleted during the drag.
    auto* source = details.sourceComponent.get();
    const auto position = details.localPosition;
    notify([&](CTUTableListBoxListener& l) {
        l.OnTUTableListBoxItemDragMove(this, description, source, position.x, position.y);
    });
    updateAutoScroll(position.y);
}

void CTUTableListBox::itemDragExit(const SourceDetails& details)
{
    const auto description = details.description.toString();
    auto* source = details.sourceComponent.get();
    notify([&](CTUTableListBoxListener& l) { l.OnTUTableListBoxItemDragExit(this, description, source); });
    endDrag();
}

void CTUTableListBox::itemDropped(const SourceDetails& details)
{
    const auto description = details.description.toString();
    auto* source = details.sourceComponent.get();
    const auto position = details.localPosition;
    notify([&](CTUTableListBoxListener& l) {
        l.OnTUTableListBoxItemDropped(this, description, source, position.x, position.y);
    });
    // The highlight is cleared after the listeners have run, so isDropHighlighted() is still true
    // inside their callbacks.
    endDrag();
}

bool CTUTableListBox::isInterestedInFileDrag(const juce::StringArray& files)
{
    // The listeners are asked so that they can prepare; the box takes every
    // file drag and lets the drop decide.
    notify([&](CTUTableListBoxListener& l) { l.OnTUTableListBoxIsInterestedInFileDrag(this, files); });
    return true;
}

void CTUTableListBox::fileDragEnter(const juce::StringArray&, int, int)
{
    beginDrag();
}

void CTUTableListBox::fileDragMove(const juce::StringArray&, int, int y)
{
    updateAutoScroll(y);
}

void CTUTableListBox::fileDragExit(const juce::StringArray&)
{
    endDrag();
}

void CTUTableListBox::filesDropped(const juce::StringArray& files, int x, int y)
{
    notify([&](CTUTableListBoxListener& l) { l.OnTUTableListBoxFilesDropped(this, files, x, y); });
    endDrag();
}

void CTUTableListBox::paintOverChildren(juce::Graphics& g)
{
    // The base class paints first so that the 3 pixel frame ends up above it and the rows.
    juce::TableListBox::paintOverChildren(g);
    if (!m_bDropHighlight)
        return;
    g.setColour(juce::Colours::white);
    g.drawRect(getLocalBounds(), 3);
}

void CTUTableListBox::updateAutoScroll(int y)
{
    const int headerHeight = getHeaderHeight();
    const int row = getRowHeight();
    // At least 1, because the step divides by it when the model is missing or empty.
    const int rows = juce::jmax(1, getModel() != nullptr ? getModel()->getNumRows() : 0);
    // With a header of 24, rows of 20 and a height of 300, y from 24 to 43 scrolls up and y above
    // 280 scrolls down. Over the header or in between, scrolling stops.
    if (y >= headerHeight && y < headerHeight + row)
    {
        // The wait starts anew only when the direction begins or flips. Further move events in the
        // same zone leave it running; otherwise a moving mouse would postpone scrolling for ever.
        if (m_dAutoScrollStep >= 0.0)
        {
            m_dAutoScrollDelay = kScrollDelayMs;
            m_dAutoScrollStep = -1.0 / rows;
        }
    }
    else if (y > getHeight() - row)
    {
        if (m_dAutoScrollStep <= 0.0)
        {
            m_dAutoScrollDelay = kScrollDelayMs;
            m_dAutoScrollStep = 1.0 / rows;
        }
    }
    else
        m_dAutoScrollStep = 0.0;
}

void CTUTableListBox::guiIdle200()
{
    if (!m_bDropHighlight)
        return;
    // Counts the wait down by the tick interval. If that is 200, the 500 ms go to 300, 100 and
    // -100 in three ticks, and the fourth one scrolls.
    if (m_dAutoScrollDelay > 0.0)
    {
        m_dAutoScrollDelay -= m_pGuiManager != nullptr ? m_pGuiManager->getTickInterval() : 20;
        return;
    }
    const double p = getVerticalPosition();
    // Positions and steps are shares of the scrollable range from 0 to 1, so with 100 rows a tick
    // moves by 0.01. Nothing is set once the end in that direction is reached.
    if ((p > 0.0 && m_dAutoScrollStep < 0.0) || (p < 1.0 && m_dAutoScrollStep > 0.0))
        setVerticalPosition(juce::jlimit(0.0, 1.0, p + m_dAutoScrollStep));
}

int CTUTableListBox::GetVerticalPositionInPixels()
{
    const int rows = getModel() != nullptr ? getModel()->getNumRows() : 0;
    // Hidden height times the scroll share: 100 rows of 20 plus a header of 24 in a box 424 high
    // hide 1600 pixels, so a position of 0.25 gives 400.
    return (int) ((getRowHeight() * rows + getHeaderHeight() - getHeight()) * getVerticalPosition());
}

bool CTUTableListBox::IsInsideOfList(int x, int y, bool excludeScrollBars, bool excludeHeader)
{
    auto& vertical = getVerticalScrollBar();
    auto& horizontal = getHorizontalScrollBar();
    // A scroll bar takes space away only when it is visible. The right and bottom limits
    // themselves count as outside.
    const int right = getWidth() - (excludeScrollBars && vertical.isVisible() ? vertical.getWidth() : 0);
    const int top = excludeHeader ? getHeaderHeight() : 0;
    const int bottom = getHeight() - (excludeScrollBars && horizontal.isVisible() ? horizontal.getHeight() : 0);
    return x >= 0 && x < right && y >= top && y < bottom;
}

void CTUTableListBoxModel::paintRowBackground(juce::Graphics& g, int, int width, int height, bool)
{
    // Row number and selection are ignored, so all rows get the same fill, a dark line at the
    // right edge and a 5 pixel shadow fading in from the left.
    g.fillAll(juce::Colour(0xFF323232));
    g.setColour(juce::Colour(0x50000000));
    g.drawLine((float) width - 1.0f, 0.0f, (float) width - 1.0f, (float) height);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xAF000000), 0.0f, 0.0f, juce::Colours::transparentBlack,
                                           5.0f, 0.0f, false));
    g.fillRect(0, 0, 5, height);
}
