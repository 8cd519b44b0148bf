/*
 * Shows a song's waveform and turns mouse gestures on it into seeking, zooming and A/B loop
 * editing. Player and GUI manager notifications mostly post command messages, and
 * commandMessageReceived() does the actual reloading later. A gesture runs from mouseDown()
 * through mouseDrag(), which settles on one axis, to mouseUp(), which commits the result and
 * always finishes in endGesture(). The two drag points carry the selection in between, and their
 * roles depend on whether a loop edge was grabbed. Pixels and seconds are converted through
 * mapping(), built afresh from the thumbnail's visible window.
 */
#include "gui/player/WaveformView.h"

#include "app/shell/services/GuiManager.h"
#include "gui/player/Thumbnail.h"
#include "gui/toolkit/Palette.h"

#include <cmath>

namespace Tumbra
{
namespace
{
// Made afresh each time: a cursor kept beyond the display connection it was
// made on would name a cursor the display no longer has.
juce::MouseCursor normalCursor()
{
    return {};
}

juce::MouseCursor resizeCursor()
{
    return juce::MouseCursor::LeftRightResizeCursor;
}

// Applied per drag event that changes y, whatever the distance: five upward events add 0.2 to the
// zoom factor.
constexpr double kZoomStep = 0.04;
// Pixels from the press before a move counts as a drag (the framework's own
// measure of a significant move).
constexpr int kDragThreshold = 4;
// Share of the visible span scrolled per pixel beyond the edge, per drag event: 40 pixels at a
// span of 60 seconds move the window by 40 * 60 * 0.0005 = 1.2 seconds.
constexpr double kAutoScrollFactor = 0.0005;
// Songs shorter than this open at zoom 0, those of this length or more at kLongSongZoom.
constexpr double kLongSongSeconds = 60.0;
constexpr double kLongSongZoom = 0.4;
} // namespace

WaveformView::WaveformView()
    : m_pPlayer(PlayerAreaPlayer::instance), m_pGuiManager(GuiManager::sm_pInstance)
{
}

WaveformView::~WaveformView()
{
    // Set only in customize(), so a view that was never customized removes nothing.
    if (m_bListening)
    {
        if (m_pPlayer != nullptr)
            m_pPlayer->removeListener(this);
        if (m_pGuiManager != nullptr)
            m_pGuiManager->RemoveListener(this);
    }
    // The GUI manager must not act on a thumbnail that is gone.
    if (m_pGuiManager != nullptr && m_pThumbnail != nullptr)
        m_pGuiManager->setThumbnail(nullptr);
}

void WaveformView::customize()
{
    m_pThumbnail = std::make_unique<Thumbnail>();
    addAndMakeVisible(*m_pThumbnail);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->setThumbnail(m_pThumbnail.get());
    // The thumbnail covers the whole view, so its pointer events are the
    // view's, in the same coordinates.
    m_pThumbnail->addMouseListener(this, true);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
    m_bListening = true;
    if (m_pPlayer != nullptr)
    {
        m_pPlayer->EnableAB(false);
        m_pPlayer->SetRepeatMode(2);
    }
    setSize(1, 1);
    // A song restored at start-up was loaded before this view listened: it
    // is drawn as if it had just changed.
    OnTUAudioPlayerManagerSongChanged();
}

void WaveformView::resized()
{
    if (m_pThumbnail != nullptr)
        m_pThumbnail->setBounds(getLocalBounds());
}

// Tells the GUI manager when the visible span or the view's width differs from the last call.
// Scrolling alone keeps the span and sends nothing. Without a song only the width counts.
void WaveformView::update()
{
    if (m_pThumbnail == nullptr)
        return;
    const double span = m_pThumbnail->getDisplayedTime();
    if ((m_bSongLoaded && span != m_dLastSpan) || getWidth() != m_iLastWidth)
        if (m_pGuiManager != nullptr)
            m_pGuiManager->notifyThumnailSizeChanged();
    m_dLastSpan = span;
    m_iLastWidth = getWidth();
}

// Receives what the notification methods posted. The work happens on a later turn of the message
// loop, so it reads the player's state as it is by then, not as it was when posted.
void WaveformView::commandMessageReceived(int commandId)
{
    switch (commandId)
    {
    case kCommandUpdate:
        update();
        break;
    case kCommandSongChanged:
    {
        // Cleared before the path is looked at, so an empty path leaves an empty waveform and not
        // the previous song. A path that is not empty also proves that m_pPlayer is set for the
        // lines below.
        m_pThumbnail->clear();
        const auto path = m_pPlayer != nullptr ? m_pPlayer->getSongPath() : juce::String();
        if (path.isEmpty())
            break;
        m_pThumbnail->setFile(juce::File(path));
        m_pThumbnail->setColour(m_pPlayer->isInPreview() ? SelectedColour : juce::Colours::white.withAlpha(0.7f));
        const double zoom = m_pThumbnail->getTotalLength() < kLongSongSeconds ? 0.0 : kLongSongZoom;
        // The manager holds the zoom factor, and thumbnailZoomChanged() copies it to the
        // thumbnail; without a manager the thumbnail is set directly.
        if (m_pGuiManager != nullptr)
            m_pGuiManager->setThumbnailZoomFactor(zoom);
        else
            m_pThumbnail->setZoomFactor(zoom);
        refresh(true);
        break;
    }
    case kCommandStopped:
        m_pThumbnail->setStartTime(0.0);
        break;
    case kCommandWelcomeChanged:
        m_pThumbnail->m_bDropHint = m_pGuiManager == nullptr || !m_pGuiManager->isWelcomeToTumbraShown();
        m_pThumbnail->repaint();
        break;
    default:
        break;
    }
}

// --- notifications

void WaveformView::OnTUAudioPlayerManagerSongChanged()
{
    // The flag changes at once while the redraw is only posted, so gestures and update() know
    // about the song before its waveform is loaded.
    m_bSongLoaded = m_pPlayer != nullptr && !m_pPlayer->isSongEmpty(false);
    postCommandMessage(kCommandSongChanged);
}

void WaveformView::OnTUAudioPlayerRepeatModeChanged(int)
{
    refresh(true);
}

void WaveformView::songStopped()
{
    postCommandMessage(kCommandStopped);
}

void WaveformView::welcomeViewChanged()
{
    postCommandMessage(kCommandWelcomeChanged);
}

void WaveformView::thumbnailZoomChanged()
{
    // The factor has to reach the thumbnail before update() below, which compares the thumbnail's
    // displayed time.
    if (m_pGuiManager != nullptr)
        m_pThumbnail->setZoomFactor(m_pGuiManager->getThumbnailZoomFactor());
    repaint();
    update();
}

void WaveformView::thumbnailStartTimeChanged()
{
    repaint();
    update();
}

void WaveformView::previewControllerViewChanged()
{
    const bool preview = m_pPlayer != nullptr && m_pPlayer->isInPreview();
    m_pThumbnail->setColour(preview ? SelectedColour : juce::Colours::transparentBlack);
}

// --- geometry

TimeMapping WaveformView::mapping() const
{
    // A snapshot of the visible window. After a scroll or zoom a mapping taken earlier gives wrong
    // times, so callers fetch a new one.
    TimeMapping map;
    if (m_pThumbnail != nullptr)
    {
        map.start = m_pThumbnail->getStartTime();
        map.end = m_pThumbnail->getEndTime();
    }
    map.width = getWidth();
    return map;
}

// Half the width, in seconds, of the zone in which an edge can be grabbed. It shrinks as the zoom
// grows: 2.0 at zoom 0, 1.2 at 0.4, and a floor of 0.2 once less than 0.1 is left to full zoom.
double WaveformView::edgeTolerance(double zoomFactor)
{
    const double rest = 1.0 - zoomFactor;
    return rest < 0.1 ? 0.2 : 2.0 * std::min(1.0, rest);
}

int WaveformView::edgeAt(int x) const
{
    if (m_pPlayer == nullptr || !m_pPlayer->IsABEnabled())
        return kNoEdge;
    const double tolerance = edgeTolerance(m_pThumbnail->getZoomFactor());
    const double t = mapping().timeAt(x);
    const double a = m_pPlayer->GetABStartPositionAsSecond();
    if (a - tolerance < t && t < a + tolerance)
        return kEdgeA;
    const double b = m_pPlayer->GetABEndPositionAsSecond();
    if (b - tolerance < t && t < b + tolerance)
        return kEdgeB;
    return kNoEdge;
}

// Null when no ancestor is a TimelineLaneHost; callers then fall back to the player or the GUI
// manager.
TimelineLaneHost* WaveformView::host() const
{
    return findParentComponentOfClass<TimelineLaneHost>();
}

void WaveformView::refreshHost()
{
    if (auto* timeline = host())
        timeline->refreshTimeline();
}

int WaveformView::playheadX() const
{
    if (auto* timeline = host())
        return timeline->getPlayheadMarkerX();
    return m_pPlayer != nullptr ? mapping().truncatedX(m_pPlayer->GetCurPositionAsSecond()) : 0;
}

// Set on the thumbnail, which covers the view and is the component under the pointer.
// m_currentCursor is left to the caller.
void WaveformView::setThumbnailCursor(const juce::MouseCursor& wanted)
{
    m_pThumbnail->setMouseCursor(wanted);
}

// --- hover

void WaveformView::mouseMove(const juce::MouseEvent& e)
{
    // Events arrive through the thumbnail as well, so the position is converted to this view's
    // coordinates.
    const int x = e.getEventRelativeTo(this).x;
    const auto wanted = edgeAt(x) != kNoEdge ? resizeCursor() : normalCursor();
    if (wanted != m_currentCursor)
        setThumbnailCursor(wanted);
    m_currentCursor = wanted;
}

void WaveformView::mouseEnter(const juce::MouseEvent&)
{
    if (m_currentCursor != normalCursor())
        setThumbnailCursor(normalCursor());
    m_currentCursor = normalCursor();
}

void WaveformView::mouseExit(const juce::MouseEvent& e)
{
    mouseEnter(e);
}

// --- gestures

void WaveformView::mouseDown(const juce::MouseEvent&)
{
    // Nothing else starts yet. A press that never becomes a drag keeps this mode, and mouseUp()
    // treats it as a click.
    m_iDragMode = kUndecided;
}

void WaveformView::mouseDrag(const juce::MouseEvent& event)
{
    if (!m_bSongLoaded || m_pPlayer == nullptr)
        return;
    const auto e = event.getEventRelativeTo(this);
    if (!m_bPressed)
    {
        // Moves within the threshold, and the framework's repeats of the
        // pointer's standing position, are no drag yet: the gesture begins
        // with the first move past it, however soon after the press.
        if (e.getDistanceFromDragStart() < kDragThreshold)
            return;
        // Runs once per gesture, as it sets m_bPressed and so closes this branch.
        dragFirst(e);
    }
    if (m_iDragMode == kUndecided)
    {
        // The last recorded point (the press, at first) and this one decide.
        const auto p0 = m_history.getLast();
        // Only a move along exactly one axis decides. From (100, 20), a point at (104, 20) is
        // horizontal; (104, 23) leaves the mode open, and the next event is compared with that
        // newer point. Once decided, the axis holds until the next press.
        const auto p1 = e.getPosition();
        if (p0.y == p1.y && p0.x != p1.x)
            m_iDragMode = kHorizontal;
        else if (p0.x == p1.x && p0.y != p1.y)
            m_iDragMode = kVertical;
        // Set before the switch, so the event that decides on horizontal also performs the
        // one-time edge setup in dragHorizontal().
        m_bEdgeGrabPending = true;
    }
    switch (m_iDragMode)
    {
    case kVertical:
        if (e.y != m_iLastY && m_pGuiManager != nullptr)
        {
            // y grows downwards, so a smaller y is an upward move and raises the zoom.
            const double step = e.y < m_iLastY ? kZoomStep : -kZoomStep;
            m_pGuiManager->setThumbnailZoomFactor(m_pGuiManager->getThumbnailZoomFactor() + step);
        }
        break;
    case kHorizontal:
        dragHorizontal(e);
        break;
    default:
        break;
    }
    // A cancelled gesture stops recording points; mouseUp() later discards it and clears the flag.
    if (!m_bCancelled)
    {
        storeMouseStatus(e);
        repaint();
    }
}

void WaveformView::dragFirst(const juce::MouseEvent& e)
{
    // The place of the press decides what was grabbed, not the pointer's present place, which is
    // already past the drag threshold.
    m_iHitZone = edgeAt(e.getMouseDownX());
    setThumbnailCursor(m_iHitZone != kNoEdge ? resizeCursor() : normalCursor());
    m_bPressed = true;
    m_bAutoScrolled = false;
    m_dragOrigin = e.getMouseDownPosition();
    m_history.clearQuick();
    m_history.add(e.getMouseDownPosition());
    m_iLastY = e.getMouseDownY();
}

void WaveformView::dragHorizontal(const juce::MouseEvent& e)
{
    const auto map = mapping();
    // dragFirst() gave a grabbed edge the resize cursor. Finding the normal one here means it was
    // reset in the meantime, and the grab is cancelled.
    const bool cursorLost = m_pThumbnail->getMouseCursor() == normalCursor();
    switch (m_iHitZone)
    {
    case kEdgeA:
        if (m_bEdgeGrabPending)
        {
            // B stays where it is: the held A edge is the moving end.
            m_bCancelled = cursorLost;
            m_bEdgeGrabPending = false;
            m_dragCurrent = { map.truncatedX(m_pPlayer->GetABEndPositionAsSecond()), m_dragOrigin.y };
        }
        break;
    case kEdgeB:
        if (m_bEdgeGrabPending)
        {
            if (cursorLost)
            {
                m_bCancelled = true;
            }
            else
            {
                m_bEdgeGrabPending = false;
                m_dragCurrent = { map.truncatedX(m_pPlayer->GetABStartPositionAsSecond()), m_dragOrigin.y };
            }
        }
        break;
    case kNoEdge:
        // Has to precede autoScroll(): it converts the press column to a time, which needs the
        // window as it was before any scrolling.
        setLoopStart();
        if (!m_bCancelled)
            autoScroll(e.x);
        break;
    default:
        break;
    }
}

// Moves the window while the pointer is outside the view, faster the further out it is. With a
// width of 500, a span of 60 and a start of 10, x = 540 gives 11.2, and x = -20 gives 9.4. Each
// drag event outside scrolls once.
void WaveformView::autoScroll(int x)
{
    const int width = getWidth();
    const auto map = mapping();
    double start = 0.0;
    if (x > width)
    {
        const int d = x - width;
        start = map.start + d * map.span() * kAutoScrollFactor;
        m_dragOrigin.x -= d;
    }
    else if (x < 0)
    {
        start = map.start + x * map.span() * kAutoScrollFactor;
    }
    else
    {
        m_bAutoScrolled = false;
        return;
    }
    if (auto* timeline = host())
    {
        timeline->scrollWindowTo(start);
    }
    else if (m_pGuiManager != nullptr)
    {
        // The scroll bar would keep the window inside the song.
        const double length = m_pThumbnail->getTotalLength();
        // A song of 180 seconds with a span of 60 limits the start to 0 to 120. If the span
        // exceeds the song, the upper limit becomes 0.
        m_pGuiManager->setThumbnailStartTime(juce::jlimit(0.0, std::max(0.0, length - map.span()), start));
    }
    // Read after the scroll, since the playhead's column depends on the new window.
    if (x < 0)
        m_dragOrigin.x = playheadX();
    m_bAutoScrolled = true;
}

// Records the pointer in the point that moves. In a free drag the origin stays at the press and
// m_dragCurrent follows. With an edge held it is the reverse: holding A with B at column 300 and
// the pointer at 180 gives origin 180 and current 300.
void WaveformView::storeMouseStatus(const juce::MouseEvent& e)
{
    const juce::Point<int> status { e.x, e.getDistanceFromDragStartY() };
    if (m_iHitZone == kEdgeA || m_iHitZone == kEdgeB)
        m_dragOrigin = status;
    else if (m_iHitZone == kNoEdge)
        m_dragCurrent = status;
    // At most three points are kept; mouseDrag() reads only the newest.
    if (m_history.size() >= 3)
        m_history.remove(0);
    m_history.add(e.getPosition());
    m_iLastY = e.y;
}

// Starts a new loop at the press point, once per gesture; endGesture() arms it again.
void WaveformView::setLoopStart()
{
    if (!m_bLoopStartArmed)
        return;
    m_bLoopStartArmed = false;
    m_pPlayer->EnableAB(true);
    // The loop is opened to the whole song first. With an old loop of 10 to 20 and a press at 50,
    // the standing B at 20 would hold A back. B then stays at the song's end until the release.
    m_pPlayer->SetABStartPositionByPercent(0.0);
    m_pPlayer->SetABEndPositionByPercent(100.0);
    const double t0 = mapping().timeAt(m_dragOrigin.x);
    m_pPlayer->SetABStartPositionBySecond(t0);
    m_pPlayer->SetCurPositionBySecond(t0);
    refreshHost();
}

// setLoopStart() put the player's position on the loop start, so after a scroll the playhead's
// column stands in for the drag origin. Held edges are exempt, because their origin is the
// pointer.
void WaveformView::followPlayheadIfScrolled()
{
    if (m_bAutoScrolled && m_iHitZone == kNoEdge)
        m_dragOrigin.x = playheadX();
}

void WaveformView::mouseUp(const juce::MouseEvent& event)
{
    // A cancelled gesture, or one whose song went away, leaves nothing
    // behind for the next one.
    if (m_bCancelled || !m_bSongLoaded || m_pPlayer == nullptr)
    {
        m_bCancelled = false;
        endGesture();
        return;
    }
    const auto e = event.getEventRelativeTo(this);
    // A vertical drag has nothing to commit here, as its zoom was applied along the way.
    if (m_iDragMode == kUndecided)
        releaseClick(e);
    else if (m_iDragMode == kHorizontal)
        releaseHorizontal();
    endGesture();
}

// A plain click switches the loop off and seeks. A shift click moves the nearer loop edge: with a
// loop of 10 to 20, a click at 12 moves A, 18 or 25 moves B, and 5 moves A. The midpoint 15 goes
// to A, because the comparison is strict.
void WaveformView::releaseClick(const juce::MouseEvent& e)
{
    const double t = mapping().timeAt(e.getMouseDownX());
    if (!e.mods.isShiftDown())
    {
        m_pPlayer->EnableAB(false);
        m_pPlayer->SetCurPositionBySecond(t);
        return;
    }
    if (!m_pPlayer->IsABEnabled())
        m_pPlayer->EnableAB(true);
    const double a = m_pPlayer->GetABStartPositionAsSecond();
    const double b = m_pPlayer->GetABEndPositionAsSecond();
    const bool nearerToB = t > b || (t >= a && t - a > b - t);
    if (t >= a && nearerToB)
    {
        // Compared with the old B: a position at or past it returns to A before B is moved.
        if (m_pPlayer->GetCurPositionAsSecond() >= b)
            m_pPlayer->SetCurPositionBySecond(a);
        m_pPlayer->SetABEndPositionBySecond(t, true);
    }
    else
    {
        m_pPlayer->SetCurPositionBySecond(t);
        m_pPlayer->SetABStartPositionBySecond(t);
    }
}

void WaveformView::releaseHorizontal()
{
    // Has to come before the origin is read, or a scrolled drag would use a column from the
    // earlier window.
    followPlayheadIfScrolled();
    const auto map = mapping();
    const int o = m_dragOrigin.x;
    const int c = m_dragCurrent.x;
    const double atOrigin = map.timeAt(o);
    switch (m_iHitZone)
    {
    case kNoEdge:
        // Dragged to the left, so the pointer gives A and the press gives B. B still stands at the
        // song's end from setLoopStart(), which leaves room to set A first.
        if (o > c)
        {
            m_pPlayer->SetABStartPositionBySecond(map.timeAt(c));
            m_pPlayer->SetABEndPositionBySecond(atOrigin, true);
        }
        else
        {
            // A was set when the drag began.
            m_pPlayer->SetABEndPositionBySecond(map.timeAt(c), false);
        }
        break;
    case kEdgeA:
        if (o > c)
        {
            // A was dragged past B: the old B becomes A. B moves out first:
            // the player keeps A a little before B, so an A put onto the
            // standing B would be pushed back and stay there.
            const double oldB = m_pPlayer->GetABEndPositionAsSecond();
            // With a loop of 10 to 20 and A dropped at 25, B goes to 25 and A to 20, which leaves
            // a loop of 20 to 25.
            m_pPlayer->SetABEndPositionBySecond(atOrigin, false);
            m_pPlayer->SetABStartPositionBySecond(oldB);
            m_pPlayer->SetABEndPositionBySecond(atOrigin, true);
        }
        else
        {
            m_pPlayer->SetABStartPositionBySecond(atOrigin);
        }
        break;
    case kEdgeB:
        if (o > c)
        {
            m_pPlayer->SetABEndPositionBySecond(atOrigin, true);
        }
        else
        {
            // B was dragged before A: the old A becomes B. A moves out
            // first, for the same reason.
            const double oldA = m_pPlayer->GetABStartPositionAsSecond();
            // With a loop of 10 to 20 and B dropped at 4, A goes to 4 and B to 10.
            m_pPlayer->SetABStartPositionBySecond(atOrigin);
            m_pPlayer->SetABEndPositionBySecond(oldA, true);
        }
        break;
    default:
        break;
    }
}

// Restores the idle state for every way a gesture can end. m_iDragMode is left alone until the
// next press, so painting has to test m_bPressed along with it.
void WaveformView::endGesture()
{
    m_bPressed = false;
    m_bLoopStartArmed = true;
    m_bEdgeGrabPending = false;
    m_bAutoScrolled = false;
    // Distinct from kNoEdge, which means a running drag that began away from both edges.
    m_iHitZone = kNoGesture;
    m_history.clearQuick();
    refreshHost();
    repaint();
}

// --- painting

void WaveformView::paintOverChildren(juce::Graphics& g)
{
    if (m_pPlayer == nullptr || m_pThumbnail == nullptr)
        return;
    const auto map = mapping();
    const int xA = map.roundedX(m_pPlayer->GetABStartPositionAsSecond());
    const int xB = map.roundedX(m_pPlayer->GetABEndPositionAsSecond());
    const int height = m_pThumbnail->getHeight();
    g.setColour(SelectedColour.withAlpha(0.3f));
    // Accepts its ends in either order, as a drag may run to the left or carry one edge across the
    // other.
    const auto fillBetween = [&g, height](int x0, int x1) {
        g.fillRect(std::min(x0, x1), 0, std::abs(x1 - x0), height);
    };
    // During a horizontal drag the band comes from the drag points, because the player receives
    // the final edges only on release. In all other cases the player's own loop is shown, if it is
    // on.
    if (m_bPressed && m_iDragMode == kHorizontal)
    {
        if (m_iHitZone == kEdgeB)
            fillBetween(xA, m_dragOrigin.x);
        else if (m_iHitZone == kEdgeA)
            fillBetween(m_dragOrigin.x, xB);
        else if (m_iHitZone == kNoEdge)
        {
            followPlayheadIfScrolled();
            fillBetween(m_dragOrigin.x, m_dragCurrent.x);
        }
    }
    else if (m_pPlayer->IsABEnabled() && xB >= xA)
    {
        g.fillRect(xA, 0, xB - xA, height);
    }
}
} // namespace Tumbra
