/*
 * Runs a lane of markers along the song: it shows the player's sequence records as buttons, paints
 * the stretch that belongs to each, and turns mouse, keys and drags into changes of those records.
 * A fixed pool of buttons is made in initialize(), which has to run before the lane works. A
 * button holds just a record's id; the data is read from the player when needed. Player callbacks
 * reach the components by way of the message thread and lead to refresh(), which places the
 * buttons and fills the region lists that paint() draws from.
 */
#include "gui/player/AutoChange.h"

#include "app/core/TimeConverter.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "gui/player/TimeMapping.h"
#include "gui/toolkit/Palette.h"
#include "library/TULibData.h"

#include <cmath>

using Tumbra::Marker;

const juce::uint32 AutoChange::m_colours[kNumColours] = { 0xFFFFEF03, 0xFFF29300, 0xFFE50E83, 0xFF00A1E9,
                                                            0xFF009E41 };

namespace
{
constexpr juce::uint32 kPlainButtonColour = 0xFF707070;
constexpr int kForcedTooltipTicks = 100;
constexpr double kSnapDistance = 1.0;
// Seconds. mouseUp() adds it so that playback lands just past a marker's time and not on it.
constexpr double kJumpPastMarker = 0.000001;

juce::String format2(double seconds)
{
    return Tumbra::TimeConverter::ConvertSecondToTimeString(seconds,
                                                            Tumbra::TimeConverter::kTUTimeStringHundredths);
}

// Stored sequences may carry any colour number; the table has five.
int colourIndex(int colour)
{
    // A stored 7 becomes 4 and a stored -1 becomes 0.
    return juce::jlimit(0, AutoChange::kNumColours - 1, colour);
}
} // namespace

AutoChange::AutoChange()
    : m_pResources(CGRVResource::sm_pInstance), m_pGuiManager(GuiManager::sm_pInstance),
      m_pEffectManager(CTUEffectManager::sm_pInstance), m_pLibrary(CTULibraryManager::sm_pInstance),
      m_pPlayer(Tumbra::PlayerAreaPlayer::instance), m_pCommands(CommandManager::sm_pInstance),
      m_pKeyHandler(CTUKeyEventHandler::sm_pInstance)
{
}

AutoChange::~AutoChange()
{
    if (m_bInitialized)
    {
        if (m_pKeyHandler != nullptr)
            m_pKeyHandler->RemoveListener(this);
        if (m_pCommands != nullptr)
            m_pCommands->RemoveListener(this);
        if (m_pPlayer != nullptr)
            m_pPlayer->removeListener(this);
        if (m_pLibrary != nullptr)
            m_pLibrary->RemoveListener(this);
        if (m_pGuiManager != nullptr)
            m_pGuiManager->RemoveListener(this);
    }
    for (auto& button : m_markerButtons)
        button->removeKeyListener(this);
    m_markerButtons.clear();
}

void AutoChange::initialize()
{
    SetTooltipVisible(false);
    ShowTooltipForciblyIfInterval(true);
    setWantsKeyboardFocus(true);

    if (m_pResources != nullptr)
        m_laneCursorImage = m_pResources->LoadImage(getMouseCursorName(), "png");

    m_markerButtons.reserve(kNumButtons);
    // The pool does not grow with the song: count() cuts the number of records to it. The buttons
    // start hidden and without a record; refresh() shows those that get one.
    for (int i = 0; i < kNumButtons; ++i)
    {
        auto button = std::make_unique<Marker>();
        addAndMakeVisible(*button);
        button->setExplicitFocusOrder(i);
        button->SetListener(this);
        button->setButtonText({});
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(kPlainButtonColour));
        button->setVisible(false);
        button->addKeyListener(this);
        button->addMouseListener(this, false);
        button->setWantsKeyboardFocus(true);
        button->setMouseClickGrabsKeyboardFocus(true);
        button->ShowTooltipForciblyIfInterval(true);
        button->setShowDelayed(false);
        m_markerButtons.push_back(std::move(button));
    }
    setSize(1, 1);

    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    if (m_pLibrary != nullptr)
        m_pLibrary->AddListener(this);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pCommands != nullptr)
        m_pCommands->AddListener(this);
    if (m_pKeyHandler != nullptr)
        m_pKeyHandler->AddListener(this);
    m_bInitialized = true;

    // A song loaded before the lane existed sends no further notice, so one is entered by hand for
    // the next guiIdle100().
    m_pendingSongId = m_pPlayer != nullptr ? m_pPlayer->GetSongID() : juce::Uuid::null();
    m_bSongChangePending = true;
}

// --- reading the player ------------------------------------------------------

Marker* AutoChange::getButton(int index) const
{
    return index >= 0 && index < static_cast<int>(m_markerButtons.size()) ? m_markerButtons[index].get() : nullptr;
}

int AutoChange::count() const
{
    if (m_pPlayer == nullptr)
        return 0;
    // Number of buttons in use, loop markers included. The cut to the pool size lets the loops
    // index m_markerButtons directly; a record beyond the pool has no button, and buttonFor()
    // returns null for it.
    return juce::jlimit(0, static_cast<int>(m_markerButtons.size()), m_pPlayer->GetNumSeqData(false));
}

int AutoChange::buttonIndex(const juce::Component* component) const
{
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (m_markerButtons[i].get() == component)
            return i;
    return -1;
}

Marker* AutoChange::buttonFor(const juce::Uuid& id) const
{
    // A button whose record could not be read carries a null id, which a null search would
    // otherwise match.
    if (id.isNull())
        return nullptr;
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (m_markerButtons[i]->GetID() == id)
            return m_markerButtons[i].get();
    return nullptr;
}

std::optional<tagTUSeqData> AutoChange::recordOf(const Marker* button) const
{
    // Fetched anew on each call, since the record may have been changed or removed meanwhile. A
    // result also proves that m_pPlayer is not null, which callers rely on when they use the
    // player without a test.
    tagTUSeqData record;
    if (button == nullptr || m_pPlayer == nullptr || button->GetID().isNull()
        || !m_pPlayer->GetSeqDataByID(button->GetID(), record))
        return std::nullopt;
    return record;
}

int AutoChange::Window::xOf(double seconds) const noexcept
{
    // Written as a negated range test so that a NaN also gives -1. For a window of 10 to 20 s,
    // 9.99 s gives -1, which refresh() takes as not to be shown.
    if (!(seconds >= start && seconds <= end))
        return -1;
    return Tumbra::TimeMapping { start, end, width }.truncatedX(seconds);
}

AutoChange::Window AutoChange::window() const
{
    Window w;
    w.width = getWidth();
    if (m_pGuiManager != nullptr)
    {
        w.start = m_pGuiManager->getThumbnailStartTime();
        w.end = m_pGuiManager->getThumbnailEndTime();
        w.shown = m_pGuiManager->getThumbnailDisplayedTime();
    }
    return w;
}

double AutoChange::clampToSong(double seconds) const noexcept
{
    // jlimit() needs its limits in order, hence the inner jmax(). In a 180 s song 180.5 becomes
    // 180 and -0.3 becomes 0; with a length of 0 the result is 0.
    return juce::jlimit(0.0, juce::jmax(0.0, m_dSongLength), seconds);
}

// --- song assignment ---------------------------------------------------------

void AutoChange::guiIdle100()
{
    // exchange() clears the flag before the work starts, so a change that arrives meanwhile waits
    // for the next tick and is not lost.
    if (m_bSongChangePending.exchange(false))
        setSongInternal();
}

// Full restart for a new song: reads the length that clampToSong() uses, hides the whole pool and
// gives the first count() buttons their records.
void AutoChange::setSongInternal()
{
    m_currentSongId = m_pendingSongId;
    m_dSongLength = m_pPlayer != nullptr ? m_pPlayer->GetTotalTimeAsSecond() : 0.0;
    for (auto& button : m_markerButtons)
    {
        button->setVisible(false);
        button->setEnabled(false);
    }
    const int n = count();
    tagTUSeqData record;
    for (int i = 0; i < n; ++i)
    {
        // Cleared first, so that a failed read leaves the button without a record instead of with
        // the last song's.
        m_markerButtons[i]->SetID(juce::Uuid::null());
        if (m_pPlayer->GetSeqDataByIndex(i, record))
            m_markerButtons[i]->SetID(record.id);
    }
    postCommandMessage(kCommandRefresh);
}

// Hands the ids out again by index after records came or went within a song. With records A, B, C
// and A removed, button 0 now holds B, button 1 holds C and button 2 is hidden. A Marker pointer
// is therefore no lasting name for a record; its id is.
void AutoChange::reassignButtons()
{
    const int n = count();
    tagTUSeqData record;
    for (int i = 0; i < n; ++i)
    {
        m_markerButtons[i]->SetID(juce::Uuid::null());
        if (m_pPlayer->GetSeqDataByIndex(i, record))
            m_markerButtons[i]->SetID(record.id);
    }
    for (int i = n; i < static_cast<int>(m_markerButtons.size()); ++i)
    {
        m_markerButtons[i]->setVisible(false);
        m_markerButtons[i]->setEnabled(false);
    }
    postCommandMessage(kCommandRefresh);
}

void AutoChange::handleCommandMessage(int commandId)
{
    switch (commandId)
    {
    case kCommandRefresh:
        repaint();
        refresh();
        break;
    case kCommandSongChanged:
        m_pendingSongId = m_pPlayer != nullptr ? m_pPlayer->GetSongID() : juce::Uuid::null();
        m_bSongChangePending = true;
        break;
    case kCommandReassign: reassignButtons(); break;
    default: break;
    }
}

void AutoChange::OnTUAudioPlayerManagerSongChanged()
{
    m_iCurrentIndex = -1;
    postCommandMessage(kCommandSongChanged);
}

void AutoChange::OnTUAudioPlayerSeqPlayerChanged()
{
    m_iCurrentIndex = -1;
    postCommandMessage(kCommandRefresh);
}

void AutoChange::OnTUAudioPlayerSeqCurDataIndexChanged(int index, juce::Uuid)
{
    if (m_iCurrentIndex.exchange(index) != index)
        postCommandMessage(kCommandRefresh);
}

// The player thread adds the loop markers at a song switch: components are
// only touched on the message thread.
void AutoChange::OnTUAudioPlayerSeqDataAdded(int, juce::Uuid)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        reassignButtons();
    else
        postCommandMessage(kCommandReassign);
}

void AutoChange::OnTUAudioPlayerSeqDataRemoved(int index, juce::Uuid id)
{
    OnTUAudioPlayerSeqDataAdded(index, id);
}

// A selection change shows no drop mark: the mark belongs to a library drag
// over the lane.
void AutoChange::OnTUAudioPlayerSelectedSeqDataChanged(int, juce::Uuid)
{
    postCommandMessage(kCommandRefresh);
}

// --- refresh and paint -------------------------------------------------------

void AutoChange::resized()
{
    refresh();
}

// Brings the buttons and region lists in line with the player and the visible window. The passes
// depend on their order: the second reads the positions and visibility that the first has set.
void AutoChange::refresh()
{
    if (m_markerButtons.empty())
        return;
    const Window w = window();
    const int n = count();
    const bool autoChange = m_pPlayer != nullptr && m_pPlayer->IsAutoChangeEnabled();
    const bool dragging = m_pDraggedMarker != nullptr;

    // Pass 1: icons, places, tooltips, visibility.
    for (int i = 0; i < n; ++i)
    {
        Marker* b = m_markerButtons[i].get();
        int x = -1;
        const auto record = recordOf(b);
        // Loop markers and non-finite times skip this block and keep x at -1, which hides the
        // button below, as does a time outside the window.
        if (record && !isLoopMarker(*record) && std::isfinite(record->time))
        {
            x = w.xOf(record->time);
            if (isInterested(b))
                b->SetImage(getImage(colourIndex(record->colour)), 1);
            b->setTopLeftPosition(x, (getHeight() - b->getHeight()) / 2);
            // During a drag the handlers write the moving time into the tooltip; the stored time
            // would overwrite it.
            if (!dragging)
                refreshMarkerTooltip(b, format2(record->time));
        }
        b->setEnabled(autoChange);
        b->setVisible(record && !isLoopMarker(*record) && x != -1 && isInterested(b));
    }

    // Pass 2: regions in time order.
    m_regionStarts.clear();
    m_regionColours.clear();
    m_regionSelected.clear();
    // Colour in force at the window's left edge, -1 for none. Each earlier record overwrites it,
    // so the last one wins: with records at 2, 5 and 12 s and a window from 10 s, the 5 s colour
    // stays here and the 12 s record opens a region.
    m_iLeadColour = -1;
    const int total = m_pPlayer != nullptr ? m_pPlayer->GetNumSeqData(false) : 0;
    tagTUSeqData record;
    std::vector<Marker*> selected;
    for (int r = 0; r < total; ++r)
    {
        if (!m_pPlayer->GetSeqDataByIndex(r, record) || !std::isfinite(record.time))
            continue;
        Marker* b = buttonFor(record.id);
        if (b == nullptr || !isInterested(b))
            continue;
        if (b->isVisible())
        {
            m_regionStarts.push_back(b->getX());
            m_regionColours.push_back(colourIndex(record.colour));
            m_regionSelected.push_back(record.selected != 0);
        }
        else if (record.time < w.start)
            m_iLeadColour = colourIndex(record.colour);
        if (record.selected != 0)
            selected.push_back(b);
    }
    // Raised after the loop so that a selected marker is not covered by a close neighbour; false
    // keeps the keyboard focus where it is.
    for (auto* b : selected)
        b->toFront(false);

    // Pass 3: focus follows time.
    int order = 1;
    // The count starts at 1 because JUCE reads 0 as no explicit order.
    for (int r = 0; r < total; ++r)
        if (m_pPlayer->GetSeqDataByIndex(r, record))
            if (Marker* b = buttonFor(record.id))
                b->setExplicitFocusOrder(order++);
}

void AutoChange::paint(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const auto fill = [&](int colour, bool chosen) { return juce::Colour(m_colours[colour]).withAlpha(chosen ? 0.3f : 0.1f); };
    const auto line = [&](int colour, bool chosen) { return juce::Colour(m_colours[colour]).withAlpha(chosen ? 1.0f : 0.2f); };
    const int n = static_cast<int>(m_regionStarts.size());

    // No marker in view: the whole lane belongs to the last marker before the window, if there is
    // one. Left and right borders are left out, because no end of that region is in view.
    if (n == 0)
    {
        if (m_iLeadColour != -1)
        {
            g.setColour(fill(m_iLeadColour, false));
            g.fillRect(0, 0, width, height);
            g.setColour(line(m_iLeadColour, false));
            g.fillRect(0, 0, width, 1);
            g.fillRect(0, height - 1, width, 1);
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            const int start = m_regionStarts[i];
            // A region runs to the next marker, the last one to the lane's edge: starts at 40 and
            // 100 in a lane 300 wide give widths of 60 and 200. The minimum applies when two
            // markers fall on nearly the same pixel.
            const int end = i + 1 < n ? m_regionStarts[i + 1] : width;
            const int regionWidth = juce::jmax(kMinimumRegionWidth, end - start);
            const int colour = m_regionColours[i];
            const bool chosen = m_regionSelected[i];
            // The stretch before the first visible marker still belongs to the one before the
            // window. It gets no left border, since its start is out of view.
            if (i == 0 && m_iLeadColour != -1)
            {
                g.setColour(fill(m_iLeadColour, chosen));
                g.fillRect(0, 0, start, height);
                g.setColour(line(m_iLeadColour, chosen));
                g.fillRect(0, 0, start, 1);
                g.fillRect(0, height - 1, start, 1);
                g.fillRect(start - 1, 0, 1, height);
            }
            g.setColour(fill(colour, chosen));
            g.fillRect(start, 0, regionWidth, height);
            g.setColour(line(colour, chosen));
            g.drawRect(start, 0, regionWidth, height, 1);
        }
    }

    if (m_bDropIndicator)
    {
        g.setColour(juce::Colour(Tumbra::SelectedColour));
        g.fillRect(m_dropRect);
    }
}

// --- mouse -------------------------------------------------------------------

void AutoChange::mouseEnter(const juce::MouseEvent& e)
{
    // A cursor made of a missing image is refused by the display server.
    if (e.eventComponent == this)
        setMouseCursor(m_laneCursorImage.isValid() ? juce::MouseCursor(m_laneCursorImage, 0, 0)
                                                   : juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

void AutoChange::mouseExit(const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        setMouseCursor(juce::MouseCursor::NormalCursor);
}

// A press on a marker selects it, one on the empty lane creates a marker there. The jump to a
// marker waits for mouseUp(), because the press may still become a drag.
void AutoChange::mouseDown(const juce::MouseEvent& e)
{
    m_bMouseDragged = false;
    if (auto* button = dynamic_cast<Marker*>(e.originalComponent); button != nullptr && isOwnButton(button))
        selectMarker(button);
    else if (e.originalComponent == this)
        createMarkerAt(e.x);
}

void AutoChange::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (auto* button = dynamic_cast<Marker*>(e.originalComponent); button != nullptr && isOwnButton(button))
        selectMarker(button);
    else if (e.originalComponent == this)
        createMarkerAt(e.x);
}

void AutoChange::mouseDrag(const juce::MouseEvent&)
{
    m_bMouseDragged = true;
}

void AutoChange::mouseUp(const juce::MouseEvent& e)
{
    auto* button = dynamic_cast<Marker*>(e.originalComponent);
    // A click without a drag moves playback to the marker: one at 12.5 s gives 12.500001 s, one at
    // the very end of a 180 s song gives 180 s.
    if (button != nullptr && isOwnButton(button) && !m_bMouseDragged)
        if (const auto record = recordOf(button))
            m_pPlayer->SetCurPositionBySecond(
                juce::jmax(0.0, juce::jmin(record->time + kJumpPastMarker, m_dSongLength)));
    m_bMouseDragged = false;
}

void AutoChange::selectMarker(Marker* button)
{
    // The player selects by index while the button knows an id. The index is looked up at the
    // moment of use, since it shifts when records come or go.
    if (m_pPlayer != nullptr)
        m_pPlayer->SelectSeqData(m_pPlayer->GetSeqDataIndex(button->GetID()), true);
}

// Without a working program there is nothing to put on a new marker.
void AutoChange::createMarkerAt(int x)
{
    if (m_pPlayer == nullptr || m_pPlayer->isSongEmpty(false))
        return;
    CTUItemData* item = getProgram();
    if (item == nullptr)
        return;
    item->GetXml()->setAttribute("AutoChange", 1);
    const juce::Uuid itemId = item->GetID();
    if (m_pLibrary == nullptr || m_pLibrary->AddItem(item, m_pLibrary->GetMasterSourceList(getType()), true, true) == nullptr)
    {
        item->Release();
        return;
    }
    double t = window().timeAt(x);
    // A neighbour less than 1 s away can attract the new marker: with one at 12.4 s, a click at
    // 12.9 s may become 12.4 s, a click at 13.9 s does not. alertSnap() has the last word and is
    // asked just when a neighbour was found.
    const double snap = getSnapTime(t);
    if (snap >= 0.0 && alertSnap())
        t = snap;
    addSeqData(t, itemId);
}

// --- keys --------------------------------------------------------------------

bool AutoChange::keyPressed(const juce::KeyPress& key, juce::Component* origin)
{
    const int index = buttonIndex(origin);
    if (index < 0)
        return false;
    auto* button = m_markerButtons[index].get();
    const auto record = recordOf(button);
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey)
    {
        hideButtonTooltip(button);
        if (record)
            m_pPlayer->RemoveSeqData(m_pPlayer->GetSeqDataIndex(record->id));
        postCommandMessage(kCommandRefresh);
        return true;
    }

    // Tested after the delete keys, which therefore work with modifiers as well; arrow keys with
    // shift or command are left to other handlers.
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCommandDown())
        return false;
    // Up and down move the marker by a second, left and right by 0.01 s, the smallest step the
    // tooltip's time can show.
    double step = 0.0;
    if (code == juce::KeyPress::upKey)
        step = 1.0;
    else if (code == juce::KeyPress::downKey)
        step = -1.0;
    else if (code == juce::KeyPress::leftKey)
        step = -0.01;
    else if (code == juce::KeyPress::rightKey)
        step = 0.01;
    else
        return false;

    if (record)
    {
        const double time = clampToSong(record->time + step);
        m_pPlayer->ChangeSeqDataTime(m_pPlayer->GetSeqDataIndex(record->id), time);
        refreshMarkerTooltip(button, format2(time));
        postCommandMessage(kCommandRefresh);
        button->ShowTooltipForciblyIfNotUnuderMouseComp(kForcedTooltipTicks);
    }
    return true;
}

// --- snap and focus ----------------------------------------------------------

double AutoChange::getSnapTime(double seconds)
{
    // Returns the first marker within reach in button order, which need not be the nearest, and
    // leaves loop markers out. -1 stands for no match; as song times start at 0, callers test for
    // >= 0.
    const int n = count();
    for (int i = 0; i < n; ++i)
    {
        Marker* b = m_markerButtons[i].get();
        const auto record = recordOf(b);
        if (!record || isLoopMarker(*record))
            continue;
        if (isInterestedInSnap(b) && std::abs(record->time - seconds) < kSnapDistance)
            return record->time;
    }
    return -1.0;
}

void AutoChange::focusNeighbour(bool next)
{
    if (m_pPlayer == nullptr)
        return;
    const bool loop = m_pPlayer->IsABEnabled();
    std::vector<Marker*> list;
    const int total = m_pPlayer->GetNumSeqData(false);
    tagTUSeqData record;
    for (int r = 0; r < total; ++r)
        if (m_pPlayer->GetSeqDataByIndex(r, record) && (loop || !isLoopMarker(record)))
            if (Marker* b = buttonFor(record.id))
                list.push_back(b);
    if (list.empty())
        return;
    const int size = static_cast<int>(list.size());
    for (int i = 0; i < size; ++i)
        if (list[i]->hasKeyboardFocus(false))
        {
            // Wraps at both ends. With three markers, next from 2 is 3 % 3 = 0, and previous from
            // 0 is (0 + 3 - 1) % 3 = 2; adding size keeps the remainder from going negative.
            list[next ? (i + 1) % size : (i + size - 1) % size]->grabKeyboardFocus();
            return;
        }
    // Nothing of the list has the focus: start from the end the move heads
    // away from, loop on or off.
    (next ? list.front() : list.back())->grabKeyboardFocus();
}

void AutoChange::onKeyEventHandlerGoToMarkerCalled(CTUKeyEventHandler*, int index)
{
    tagTUSeqData record;
    if (m_pPlayer != nullptr && m_pPlayer->GetSeqDataByIndex(index, record))
        if (Marker* b = buttonFor(record.id))
            b->grabKeyboardFocus();
}

// --- tooltips ----------------------------------------------------------------

int AutoChange::tooltipWidth(const juce::String& text)
{
    const auto bounds = juce::LookAndFeel::getDefaultLookAndFeel().getTooltipBounds(
        text, {}, juce::Rectangle<int>(0, 0, 100000, 100000));
    return juce::jmax(0, bounds.getWidth());
}

void AutoChange::refreshMarkerTooltip(Marker* button, const juce::String& timeText)
{
    const juce::String text = getProgramName(button) + "\n" + timeText + "\n";
    // Measuring the text is most of a refresh; a zoom or scroll changes no
    // marker's text.
    if (text == button->getTooltip())
        return;
    button->setTooltip(text);
    const int bw = button->getWidth();
    button->SetTooltipOffset((bw - tooltipWidth(text)) / 2 - bw, 25);
}

void AutoChange::showLaneTooltip(const juce::String& text, int x, int y)
{
    setTooltip(text);
    SetTooltipOffset(x, y);
    SetTooltipVisible(true);
    ShowTooltipForciblyIfNotUnuderMouseComp(kForcedTooltipTicks);
}

void AutoChange::hideLaneTooltip()
{
    SetTooltipVisible(false);
    setTooltip({});
}

void AutoChange::hideButtonTooltip(Marker* button)
{
    button->SetTooltipVisible(false);
    button->setTooltip({});
}

juce::String AutoChange::getTooltipText(int behaviour, const juce::String& timeText, const juce::XmlElement& item,
                                        Marker* button)
{
    const auto L = [this](const char* key) {
        return m_pResources != nullptr ? m_pResources->GetLocalizedString(key) : juce::String();
    };
    const juce::String name = item.getStringAttribute("Name");
    // 3 announces a new marker and does not touch button, so null can be passed; 5 and 6 name the
    // program the marker has now and the one it would get.
    switch (behaviour)
    {
    case 3:
        return L("Hint_Marker_DragMove_CreateMarker") + "\n" + L("Hint_Marker_GuitarProgram") + name + "\n"
               + L("Hint_Marker_Time") + timeText + "\n";
    case 5:
        return L("Hint_Marker_DragMove_OverwriteGuitarProgramOfMarker") + "\n" + getProgramName(button) + "  >  "
               + name + "\n";
    case 6:
        return L("Hint_Marker_DragMove_SetGuitarProgramToMarker") + "\n" + getProgramName(button) + "  >  " + name
               + "\n";
    default: return {};
    }
}

// --- drag and drop -----------------------------------------------------------

std::unique_ptr<juce::XmlElement> AutoChange::getDragSourceAsXml(const juce::String& description)
{
    if (description.isEmpty())
        return nullptr;
    auto root = CGRVXmlFile::Parse(description);
    // Null tells the callers that the drag is not for the lane. Exactly one item is accepted, so a
    // drag of several library items is refused.
    if (root == nullptr || !root->hasTagName("LibraryItems") || root->getNumChildElements() != 1)
        return nullptr;
    return root;
}

void AutoChange::clearDropIndicator()
{
    if (m_bDropIndicator)
    {
        m_bDropIndicator = false;
        repaint();
    }
}

void AutoChange::setDropRect(int x, juce::Component* source)
{
    // The mark stands where the new marker would go: a marker's width over
    // the lane's height (the lane's own coordinates; the source list's size
    // would cover the whole lane).
    juce::ignoreUnused(source);
    m_dropRect = { x, 0, 2, getHeight() };
}

void AutoChange::itemDragMove(const SourceDetails& details)
{
    const juce::String description = details.description.toString();
    auto* source = details.sourceComponent.get();
    const int x = details.localPosition.x;
    const Window w = window();

    if (auto* b = dynamic_cast<Marker*>(source); b != nullptr && isOwnButton(b))
    {
        m_pDraggedMarker = b;
        if (!recordOf(b))
            return;
        const double time = clampToSong(w.timeAt(x));
        // Kept as text because itemDropped() reads the time back from it: the marker lands on the
        // hundredth the tooltip showed, unless it snaps.
        m_sDragTimeText = format2(time);
        const juce::String text = getProgramName(b) + "\n" + m_sDragTimeText + "\n";
        b->setTooltip(text);
        const int bw = b->getWidth();
        // The button stays at its old place during the drag, so the pointer's distance from it, x
        // - b->getX(), is added to the centring to make the text follow.
        b->SetTooltipOffset((bw - tooltipWidth(text)) / 2 + x - b->getX() - bw - bw / 2, 25);
        b->SetTooltipVisible(true);
        return;
    }

    const auto root = getDragSourceAsXml(description);
    auto* item = root != nullptr ? root->getFirstChildElement() : nullptr;
    if (item == nullptr || !isInteredtedInXml(item))
        return;
    const juce::String text = getTooltipText(3, format2(w.timeAt(x)), *item, nullptr);
    showLaneTooltip(text, x - tooltipWidth(text) / 2 - w.width, -85);
    m_bDropIndicator = true;
    setDropRect(x, source);
    repaint();
}

void AutoChange::itemDragExit(const SourceDetails& details)
{
    auto* source = details.sourceComponent.get();
    if (auto* b = dynamic_cast<Marker*>(source); b != nullptr && isOwnButton(b))
    {
        if (b->IsTooltipVisible())
            hideButtonTooltip(b);
    }
    else
    {
        clearDropIndicator();
        hideLaneTooltip();
    }
    m_pDraggedMarker = nullptr;
    m_sDragTimeText.clear();
}

void AutoChange::itemDropped(const SourceDetails& details)
{
    const juce::String description = details.description.toString();
    auto* source = details.sourceComponent.get();
    const Window w = window();
    const int x = details.localPosition.x;

    if (auto* b = dynamic_cast<Marker*>(source); b != nullptr && isOwnButton(b))
    {
        if (const auto record = recordOf(b))
        {
            // A copy drag leaves the marker alone and adds a second one with the same program at
            // the drop place; the position is first held within the lane.
            if (b->IsCopying())
            {
                CTUItemData* item = getItem(b);
                const juce::Uuid id = item != nullptr ? item->GetID() : juce::Uuid::null();
                addSeqData(clampToSong(w.timeAt(juce::jlimit(0, w.width, x))), id);
            }
            else
            {
                double time = Tumbra::TimeConverter::ConvertTimeStringToSecond(m_sDragTimeText);
                const double snap = getSnapTime(time);
                if (snap >= 0.0 && alertSnap())
                    time = snap;
                m_pPlayer->ChangeSeqDataTime(m_pPlayer->GetSeqDataIndex(record->id), clampToSong(time));
            }
        }
        postCommandMessage(kCommandRefresh);
    }
    else if (!dynamic_cast<Marker*>(source))
    {
        // Left for library drags: a marker of another lane fits neither branch and is ignored.
        // Unlike createMarkerAt(), this makes no library item; the new marker gets the dragged
        // item's ID.
        const auto root = getDragSourceAsXml(description);
        if (auto* item = root != nullptr ? root->getFirstChildElement() : nullptr)
        {
            hideLaneTooltip();
            if (isInteredtedInXml(item))
                addSeqData(w.timeAt(x), juce::Uuid(item->getStringAttribute("ID")));
            clearDropIndicator();
            postCommandMessage(kCommandRefresh);
        }
    }
    m_pDraggedMarker = nullptr;
    m_sDragTimeText.clear();
}

void AutoChange::OnTUMarkerComponentItemDragMove(const juce::String& description, Marker* target,
                                                 juce::Component* source, int x, int)
{
    const Window w = window();
    // A button covers the lane where it stands, so x counts from the target's left edge: 5 on a
    // marker at 300 is 305 in the lane.
    const int px = x + target->getX();

    if (auto* b = dynamic_cast<Marker*>(source); b != nullptr)
    {
        if (!isOwnButton(b) || !isInterested(target) || !recordOf(b))
            return;
        m_pDraggedMarker = b;
        // A marker's left edge stands at its time, so half a width is taken off to centre it on
        // the pointer: 305 with a width of 20 gives the time at 295.
        const double time = clampToSong(w.timeAt(px - target->getWidth() / 2));
        m_sDragTimeText = format2(time);
        const juce::String text = getProgramName(b) + "\n" + m_sDragTimeText + "\n";
        b->setTooltip(text);
        b->SetTooltipOffset(px - b->getX() - tooltipWidth(text) / 2 - target->getWidth(), 25);
        b->SetTooltipVisible(true);
        return;
    }

    const auto root = getDragSourceAsXml(description);
    auto* item = root != nullptr ? root->getFirstChildElement() : nullptr;
    if (item == nullptr || !isInteredtedInXml(item))
        return;
    m_sDragTimeText = format2(clampToSong(w.timeAt(px)));
    // 5 announces that a marker of this lane will have its program replaced; 6 is for a target the
    // lane is not interested in.
    const juce::String text = getTooltipText(isInterested(target) ? 5 : 6, m_sDragTimeText, *item, target);
    showLaneTooltip(text, px - tooltipWidth(text) / 2 - w.width, -85);
}

void AutoChange::OnTUMarkerComponentItemDragExit(const juce::String&, Marker*, juce::Component*)
{
    m_pDraggedMarker = nullptr;
    m_sDragTimeText.clear();
    SetTooltipVisible(false);
}

void AutoChange::OnTUMarkerComponentItemDropped(const juce::String& description, Marker* target,
                                                juce::Component* source, int x, int)
{
    const Window w = window();
    const int px = x + target->getX();

    if (auto* b = dynamic_cast<Marker*>(source); b != nullptr)
    {
        // A marker of the other lane never leaves it.
        if (!isOwnButton(b))
            return;
        if (const auto record = recordOf(b))
        {
            // Held within the lane before the conversion: a drop at 6 with a marker 20 wide would
            // give -4 and becomes 0. Unlike itemDropped(), no snap is looked for.
            const int p = juce::jlimit(0, w.width, px - static_cast<int>(b->getWidth() * 0.5));
            m_pPlayer->ChangeSeqDataTime(m_pPlayer->GetSeqDataIndex(record->id), w.timeAt(p));
        }
    }
    else
    {
        const auto root = getDragSourceAsXml(description);
        if (auto* item = root != nullptr ? root->getFirstChildElement() : nullptr)
            if (isInteredtedInXml(item))
                setSeqItemID(target->GetID(), juce::Uuid(item->getStringAttribute("ID")));
        hideLaneTooltip();
    }
    // Handled as a later message, when m_pDraggedMarker is null again, so that refresh() restores
    // the tooltip with the stored time.
    postCommandMessage(kCommandRefresh);
    m_pDraggedMarker = nullptr;
    m_sDragTimeText.clear();
}
