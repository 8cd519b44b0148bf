/*
 * Draws the views around a recording: a count-in before it, two live level traces during it and a
 * bar of buttons after it. The traces receive samples through recorder callbacks, reduce them to
 * points in a ring and are redrawn by the GUI tick. The count-in runs on a timer and posts command
 * messages to itself, which it turns into state events; the buttons of the preview bar fire their
 * component IDs as such events too. The overlay and the preview bar share ModalFrame as their
 * background.
 */
#include "app/shell/RecordingViews.h"

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "engine/TUAudioProcessor.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/TUTextButton.h"
#include "platform/FontAliases.h"

#include <cmath>

namespace Tumbra
{
namespace
{
const juce::Colour kTextColour { 0xffcccccc };
const juce::Colour kSelectedColour { 0xffffac00 };
const juce::Colour kFrameFill { 0xff1e1e1e };

// The frame pieces by index: top left, top middle, top right, bottom left,
// bottom middle, bottom right, middle left, middle right.
const char* const kFrameImages[8]
    = { "BackgroundModalTopLeftGray",    "BackgroundModalTopMiddleGray",    "BackgroundModalTopRightGray",
        "BackgroundModalBottomLeftGray", "BackgroundModalBottomMiddleGray", "BackgroundModalBottomRightGray",
        "BackgroundModalMiddleLeftGray", "BackgroundModalMiddleRightGray" };

// Without the resource store this returns an invalid image, not an error; ModalFrame tests each
// piece for that before it draws it.
juce::Image loadImage(const char* name)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->LoadImage(name, "png") : juce::Image();
}

// The button keeps the listener's address, so the listener has to outlive it. The views here pass
// themselves and own the button, which settles the order.
std::unique_ptr<CTUTextButton> makeButton(const juce::String& caption, const char* image,
                                          juce::Button::Listener& listener)
{
    auto button = std::make_unique<CTUTextButton>(caption, caption);
    if (image != nullptr)
        button->SetImage(loadImage(image), 1);
    button->addListener(&listener);
    return button;
}

void enableMenuBar(bool enable)
{
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(enable);
}
} // namespace

// --- the frame

ModalFrame::ModalFrame()
{
    for (std::size_t i = 0; i < m_aImages.size(); ++i)
        m_aImages[i] = loadImage(kFrameImages[i]);
}

void ModalFrame::paint(juce::Graphics& g, int w, int h) const
{
    const auto& im = m_aImages;
    const auto width = [&im](int i) { return im[static_cast<std::size_t>(i)].getWidth(); };
    const auto height = [&im](int i) { return im[static_cast<std::size_t>(i)].getHeight(); };
    const auto draw = [&g, &im](int i, int x, int y) {
        if (im[static_cast<std::size_t>(i)].isValid())
            g.drawImageAt(im[static_cast<std::size_t>(i)], x, y);
    };
    // The corners are placed by their own sizes. A missing image measures 0 x 0, so the fill then
    // reaches out to that side.
    draw(0, 0, 0);
    draw(2, w - width(2), 0);
    draw(3, 0, h - height(3));
    draw(5, w - width(5), h - height(5));
    // The edges repeat their one-pixel pieces along the sides.
    if (im[1].isValid())
        for (int x = width(0); x < w - width(2); ++x)
            draw(1, x, 0);
    if (im[4].isValid())
        for (int x = width(3); x < w - width(2); ++x)
            draw(4, x, h - height(3));
    if (im[6].isValid())
        for (int y = height(0); y < h - height(3); ++y)
            draw(6, 0, y);
    if (im[7].isValid())
        for (int y = height(2); y < h - height(5); ++y)
            draw(7, w - width(2), y);
    g.setColour(kFrameFill);
    // The fill takes what the corner sizes leave: with corners of 10 x 10, a frame of 200 x 100 is
    // filled from (10, 10) over 180 x 80.
    g.fillRect(width(0), height(0), w - width(2) - width(0), h - height(3) - height(0));
}

// --- the level trace

LiveAudioInputView::LiveAudioInputView(int input)
    : m_iInput(input),
      m_sLabel(input == kGuitar ? "Guitar" : input == kMusicAndGuitar ? "Music + Guitar" : "")
{
    if (auto* processor = CTUAudioProcessor::sm_pInstance)
        processor->addRecorderCallback(this);
    // An opaque component has to cover its whole area itself, which paint does by filling with
    // black first.
    setOpaque(true);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->AddListener(this);
}

// The processor and the GUI manager both know this view by address, so it leaves both before its
// members go.
LiveAudioInputView::~LiveAudioInputView()
{
    if (auto* processor = CTUAudioProcessor::sm_pInstance)
        processor->removeRecorderCallback(this);
    if (auto* gui = GuiManager::sm_pInstance)
    {
        const juce::ScopedLock lock(*gui->ObtainCriticalSection());
        gui->RemoveListener(this);
    }
}

// Each trace is registered with the processor once and gets both taps; the input chosen at
// construction decides which one it measures. Empty blocks are ignored.
void LiveAudioInputView::guitarEffectRecording(const float* const* channels, int numChannels, int numFrames)
{
    if (m_iInput == kGuitar && numFrames >= 1)
        meter(channels, numChannels, numFrames);
}

void LiveAudioInputView::masterOutputRecording(const float* const* channels, int numChannels, int numFrames)
{
    if (m_iInput == kMusicAndGuitar && numFrames >= 1)
        meter(channels, numChannels, numFrames);
}

// Adds up absolute samples until the countdown has run out, then writes one point. Sum, sample
// count and countdown are members, so a point can span several blocks. The countdown starts at 0,
// so the very first frame makes a point; after that each point takes 101 frames, 100 that count
// down and one that writes. With two channels that is 202 samples.
void LiveAudioInputView::meter(const float* const* channels, int numChannels, int numFrames) noexcept
{
    // No other method stores the index, so a local copy stays right for the whole block.
    int index = m_iWriteIndex.load(std::memory_order_relaxed);
    for (int frame = 0; frame < numFrames; ++frame)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            if (channels != nullptr && channels[channel] != nullptr)
            {
                m_fAccumulator += std::abs(channels[channel][frame]);
                ++m_iSamples;
            }
        if (m_iCountdown > 0)
        {
            --m_iCountdown;
            continue;
        }
        // Dividing by samples, not frames, takes the channel count out: 0.2 and 0.4 in a single
        // stereo frame give 0.3. If no channel could be read, the point is 0.
        const float mean = m_iSamples > 0 ? m_fAccumulator / static_cast<float>(m_iSamples) : 0.0f;
        m_afLevels[static_cast<std::size_t>(index)] = heightOf(mean);
        index = (index + 1) % kRingSize;
        m_iWriteIndex.store(index, std::memory_order_relaxed);
        m_iCountdown = kFramesPerPoint;
        m_fAccumulator = 0.0f;
        m_iSamples = 0;
    }
}

float LiveAudioInputView::heightOf(float meanAbsolute) noexcept
{
    // The negated test also catches NaN, which would otherwise go through the logarithm into the
    // ring.
    if (!(meanAbsolute > 0.0f))
        return 0.0f;
    // A mean of 0.1 is -20 dB and gives 1 - 20/60, about 0.67; 0.001 is -60 dB and gives 0. A mean
    // above 1.0 is held at 1.
    return juce::jlimit(0.0f, 1.0f, 1.0f - 20.0f * std::log10(meanAbsolute) / kFloorDb);
}

int LiveAudioInputView::getTallestColumn() const noexcept
{
    float tallest = 0.0f;
    // The same columns that paint draws, so older points still in the ring but outside the view do
    // not count.
    for (int age = 0, columns = juce::jmin(getWidth(), kRingSize); age < columns; ++age)
        tallest = juce::jmax(tallest, getPoint(age));
    return juce::roundToInt(tallest * static_cast<float>(getHeight()) * 0.5f);
}

float LiveAudioInputView::getPoint(int age) const noexcept
{
    // The write index names the slot to be filled next, so the newest point is one behind it. Two
    // ring lengths are added because % keeps a negative sign in C++: write index 0 and age 0 give
    // 2047 % 1024, slot 1023.
    const int index = (getWriteIndex() - 1 - age + 2 * kRingSize) % kRingSize;
    return m_afLevels[static_cast<std::size_t>(index)];
}

void LiveAudioInputView::guiIdle20()
{
    repaint();
}

void LiveAudioInputView::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
    const float mid = static_cast<float>(getHeight()) * 0.5f;
    g.setColour(kSelectedColour.withAlpha(0.5f));
    g.drawLine(0.0f, mid, static_cast<float>(getWidth()), mid, 0.5f);

    g.setColour(kSelectedColour.withAlpha(0.75f));
    const int columns = juce::jmin(getWidth(), kRingSize);
    // One point per pixel, the newest at the right. In a view wider than the ring the trace ends
    // at x = 1023 and the rest shows only the centre line.
    for (int x = columns - 1, age = 0; x >= 0; --x, ++age)
    {
        const float v = getPoint(age);
        // Mirrored about the centre line: in a view 200 px high, a point of 0.5 runs from 50 to
        // 150.
        g.drawVerticalLine(x, mid - v * mid, mid + v * mid);
    }

    g.setColour(kTextColour);
    g.setFont(juce::Font(platform::fontFamilyAlias("Helvetica"), 18.0f, juce::Font::plain));
    g.drawText(m_sLabel, 10, 10, 1000, 30, juce::Justification::topLeft, true);
}

// --- the overlay

OverlayView::OverlayView()
{
    setName("OverlayView");
    m_pCloseButton = makeButton({}, "CommonButtonClose", *this);
    addAndMakeVisible(*m_pCloseButton);
    m_pGuitarTrace = std::make_unique<LiveAudioInputView>(LiveAudioInputView::kGuitar);
    addAndMakeVisible(*m_pGuitarTrace);
    m_pMixTrace = std::make_unique<LiveAudioInputView>(LiveAudioInputView::kMusicAndGuitar);
    addAndMakeVisible(*m_pMixTrace);
    // Changing the size calls resized, which uses all three children, so this has to come after
    // they are made.
    setSize(1, 1);
}

OverlayView::~OverlayView() = default;

void OverlayView::paint(juce::Graphics& g)
{
    m_frame.paint(g, getWidth(), getHeight());
}

void OverlayView::resized()
{
    // At a width of 970 each trace is 435 px wide: the first covers 40 to 475, the second 495 to
    // 930, which leaves 40 px at the right as at the left.
    const int w2 = getWidth() / 2 - 50;
    m_pGuitarTrace->setBounds(40, 30, w2, getHeight() - 75);
    m_pMixTrace->setBounds(w2 + 60, 30, w2, getHeight() - 75);
    m_pCloseButton->setTopLeftPosition(7, 2);
}

void OverlayView::buttonClicked(juce::Button*)
{
    // The overlay does not remove itself; it asks the GUI manager, and without one the click has
    // no effect.
    if (auto* gui = GuiManager::sm_pInstance)
        gui->setRecordingInputView(false, true);
}

// --- the preview bar

PreviewController::PreviewController()
{
    setName("PreviewController");
    struct Entry
    {
        const char* caption;
        const char* image;
        const char* id;
    } const entries[] = {
        { "Re-Take", nullptr, "PreviewControllerRetake" },
        { "Export", nullptr, "PreviewControllerExport" },
        { "", "CommonButtonClose", "PreviewControllerExitClose" },
        { "Close", nullptr, "PreviewControllerExitClose" },
        { "Folder", nullptr, "PreviewControllerFolder" },
    };
    for (std::size_t i = 0; i < m_apButtons.size(); ++i)
    {
        m_apButtons[i] = makeButton(entries[i].caption, entries[i].image, *this);
        // buttonClicked fires this ID, so the close picture and the Close button, which share one,
        // cause the same event.
        m_apButtons[i]->setComponentID(entries[i].id);
        addAndMakeVisible(*m_apButtons[i]);
    }
    setSize(1, 1);
}

PreviewController::~PreviewController() = default;

void PreviewController::paint(juce::Graphics& g)
{
    m_frame.paint(g, getWidth(), getHeight());
}

void PreviewController::resized()
{
    // Re-take, export, folder and close in a row, 20 px apart.
    getButton(0).setBounds(50, 30, 80, 30);
    getButton(1).setBounds(150, 30, 80, 30);
    getButton(4).setBounds(250, 30, 80, 30);
    getButton(3).setBounds(350, 30, 80, 30);
    // The close picture gets a position only and keeps the size it has.
    getButton(2).setTopLeftPosition(5, 0);
}

void PreviewController::buttonClicked(juce::Button* button)
{
    notifyStateUpdated(button->getComponentID());
}

// --- the count-in

RecordingCountView::RecordingCountView()
{
    setName("RecordingCountView");
    // The menu bar stays disabled for as long as this view lives; the destructor enables it again.
    enableMenuBar(false);
    m_pCloseButton = makeButton({}, "CatalogButtonCancel", *this);
    m_pCloseButton->setComponentID("RecordingCountViewClose");
    addAndMakeVisible(*m_pCloseButton);
    setSize(1, 1);
}

RecordingCountView::~RecordingCountView()
{
    enableMenuBar(true);
    stopTimer();
}

void RecordingCountView::buttonClicked(juce::Button* button)
{
    notifyStateUpdated(button->getComponentID());
}

// Takes the messages timerCallback posts when the count is over: 0 fires the event that starts the
// recording, 1 the one that ends the count-in. Other numbers are ignored.
void RecordingCountView::handleCommandMessage(int commandId)
{
    if (commandId == 0)
        notifyStateUpdated("RecordingCountViewRecStart");
    else if (commandId == 1)
        notifyStateUpdated("RecordingCountViewExit");
}

void RecordingCountView::resized()
{
    m_pCloseButton->setTopLeftPosition((getWidth() - m_pCloseButton->getWidth()) / 2,
                                       (getHeight() - m_pCloseButton->getHeight()) / 2 + 200);
}

juce::Font RecordingCountView::fontFor(const juce::String& text, float height) const
{
    // Never wider than the view: the greeting at its full size is wider than
    // the main pane.
    juce::Font font(platform::fontFamilyAlias("Arial Black"), height, juce::Font::bold);
    // In a view 970 px wide the room is 970 - 2 * (24 + 16) = 890. A text 1100 px wide at height
    // 125 is therefore set at about 101. A view without room, such as the 1 x 1 it starts with,
    // keeps the full height and avoids a font of zero or negative size.
    const float room = (float) (getWidth() - 2 * (kPanelPadding + kPanelMargin));
    const float width = font.getStringWidthFloat(text);
    if (room > 0.0f && width > room)
        font.setHeight(height * room / width);
    return font;
}

juce::Rectangle<int> RecordingCountView::textBox(const juce::String& text, float height) const
{
    // Measured with the font after any shrinking, the same one drawCentred sets, so box and text
    // agree.
    const auto font = fontFor(text, height);
    const int textWidth = font.getStringWidth(text);
    const int fontHeight = juce::roundToInt(font.getHeight());
    return { (getWidth() - textWidth) / 2, (getHeight() - fontHeight) / 2, textWidth, fontHeight };
}

juce::Rectangle<int> RecordingCountView::panelFor(const juce::String& text, float height) const
{
    // Adds 24 px at each side and 12 px above and below: a text of 400 x 100 gets a panel of 448 x
    // 124.
    return textBox(text, height).expanded(kPanelPadding, kPanelPadding / 2);
}

void RecordingCountView::drawCentred(juce::Graphics& g, const juce::String& text, float height) const
{
    // A dark panel under the words, so that they read over whatever the
    // pane shows behind the view.
    const auto panel = panelFor(text, height).toFloat();
    g.setColour(juce::Colours::black.withAlpha(0.75f));
    g.fillRoundedRectangle(panel, 12.0f);
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    g.drawRoundedRectangle(panel.reduced(0.5f), 12.0f, 1.0f);
    g.setFont(fontFor(text, height));
    g.setColour(juce::Colours::white);
    g.drawText(text, textBox(text, height), juce::Justification::centred, false);
}

juce::String RecordingCountView::getShownText() const
{
    if (m_bCounting)
        return juce::String(m_iCount);
    // A pre-count of -1 means the greeting is over. Until the next tick starts the count there is
    // one beat with no text.
    if (m_iPreCount >= 0 && isTimerRunning())
        return kGreeting;
    return {};
}

void RecordingCountView::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(0.3f));
    const auto text = getShownText();
    if (text.isNotEmpty())
        drawCentred(g, text, m_bCounting ? kCountHeight : kGreetingHeight);
}

// Runs once per beat, through the greeting and then the count. With a pre-count of 2, three ticks
// take it to -1, the fourth shows 4, the next three show 3, 2 and 1, and the eighth ends the
// count. The greeting therefore stands for the pre-count plus one beats, counted from startBeats.
void RecordingCountView::timerCallback()
{
    if (m_iPreCount >= 0)
        --m_iPreCount;
    else if (m_bCounting)
    {
        if (m_iCount-- == 1)
        {
            // Posted, so the recording starts after this callback returns.
            postCommandMessage(0);
            m_bCounting = false;
            // Posted second, so it is handled after the start message.
            postCommandMessage(1);
        }
    }
    else
    {
        m_bCounting = true;
        m_iCount = 4;
    }
    repaint();
}
} // namespace Tumbra
