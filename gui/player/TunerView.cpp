/*
 * Draws a tuner readout and edits the reference pitch it works from. The tuner manager's callbacks
 * all end in changed(), which repaints the note letter and fades the cent LEDs; note and cents are
 * read back from the manager, not taken from the callback arguments. Edits from the label and the
 * step buttons pass through setCalibration(), which clamps them before they reach the effect
 * manager. customize() builds the children and registers the listeners, so it has to run before
 * layout or metering has any effect. A separate glow image is shown once, when the panel first
 * appears on screen.
 */
#include "gui/player/TunerView.h"

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVNumberText.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

namespace
{
using SidebarParts::loadImage;

// One animator serves the whole desktop and outlives this view, which is why the destructor has to
// cancel its own fades.
juce::ComponentAnimator& animator()
{
    return juce::Desktop::getInstance().getAnimator();
}

void fadeOut(juce::Component& c, int ms)
{
    if (!c.isVisible())
        return;
    c.setAlpha(1.0f);
    animator().fadeOut(&c, ms);
}
} // namespace

// Columns are x offset, y, image name and the inclusive cent range, ordered from flat to sharp.
// Row order is also the index into m_apLeds and the left to right order on screen, so rows must
// not be moved singly. The ranges do not overlap: 0 cents matches only row 5, and 12 cents only
// row 6.
const TunerView::LedInfo TunerView::tunerInfo[kNumLeds] = {
    { 1, 50, "TunerMeterL5", -100, -41 }, { 1, 49, "TunerMeterL4", -40, -34 }, { 1, 47, "TunerMeterL3", -33, -26 },
    { 0, 47, "TunerMeterL2", -25, -17 },  { 0, 48, "TunerMeterL1", -16, -8 },  { 0, 46, "TunerMeterCenter", -7, 7 },
    { 0, 48, "TunerMeterR1", 8, 16 },     { 0, 47, "TunerMeterR2", 17, 25 },   { -1, 47, "TunerMeterR3", 26, 33 },
    { -2, 49, "TunerMeterR4", 34, 40 },   { -2, 50, "TunerMeterR5", 41, 100 },
};

// A sharp shares the row of its letter: note 6 gives row 3, the same as note 5, and noteHasSharp()
// tells the two apart.
int TunerView::noteRow(int note) noexcept
{
    static constexpr int kRows[12] = { 0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6 };
    return juce::isPositiveAndBelow(note, 12) ? kRows[note] : 0;
}

bool TunerView::noteHasSharp(int note) noexcept
{
    static constexpr bool kSharp[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
    return juce::isPositiveAndBelow(note, 12) && kSharp[note];
}

TunerView::TunerView() : m_pTunerManager(CTUTunerManager::sm_pInstance) {}

// The listener goes first, because a callback would reach the LEDs being torn down here. The fades
// are cancelled while their components still exist, since the animator is handed raw pointers.
TunerView::~TunerView()
{
    if (m_bListening && m_pTunerManager != nullptr)
        m_pTunerManager->RemoveListener(this);
    if (m_pGlow != nullptr)
    {
        animator().cancelAnimation(m_pGlow.get(), false);
        m_pGlow->removeComponentListener(this);
    }
    for (auto& led : m_apLeds)
        animator().cancelAnimation(led.get(), false);
    m_pGlow.reset();
    m_pUpButton.reset();
    m_pDownButton.reset();
    m_pCalibrationLabel.reset();
    m_apLeds.clear();
}

void TunerView::customize()
{
    m_coverImage = loadImage("TunerMeterCover");
    m_noteImage = loadImage("TunerLedNote");
    m_sharpImage = loadImage("TunerLedSharp");

    for (const auto& info : tunerInfo)
    {
        auto led = std::make_unique<juce::ImageComponent>(juce::String());
        addChildComponent(*led);
        led->setVisible(false);
        led->setImage(loadImage(info.imageName));
        led->setInterceptsMouseClicks(false, false);
        // Pushed in table order, so m_apLeds[i] and tunerInfo[i] describe the same LED in
        // resized() and updateMeters().
        m_apLeds.push_back(std::move(led));
    }

    m_pCalibrationLabel = std::make_unique<DragValueEditLabel>(juce::String());
    auto& label = *m_pCalibrationLabel;
    SidebarParts::styleValueLabel(label);
    if (m_pEffectManager != nullptr)
    {
        const double interval = m_pEffectManager->GetIntervalValue(kTunerGroup, kCalibrationParam, -1, -1);
        label.setRange(m_pEffectManager->GetMinValue(kTunerGroup, kCalibrationParam, -1, -1),
                       m_pEffectManager->GetMaxValue(kTunerGroup, kCalibrationParam, -1, -1), interval, interval);
    }
    addAndMakeVisible(label);
    label.addListener(this);

    m_pUpButton = SidebarParts::makeStepButton("CommonButtonUp", *this);
    m_pDownButton = SidebarParts::makeStepButton("CommonButtonDown", *this);
    for (auto* button : { m_pUpButton.get(), m_pDownButton.get() })
    {
        // The step happens on the press, not on the release.
        button->setTriggeredOnMouseDown(true);
        addAndMakeVisible(*button);
    }

    m_cursor = SidebarParts::standardCursor();
    for (juce::Component* c : { static_cast<juce::Component*>(this), static_cast<juce::Component*>(&label),
                                static_cast<juce::Component*>(m_pUpButton.get()),
                                static_cast<juce::Component*>(m_pDownButton.get()) })
        c->setMouseCursor(m_cursor);

    m_pGlow = std::make_unique<CTUGeneralImageComponent>(loadImage("TunerMeterLed"));
    m_pGlow->setInterceptsMouseClicks(false, false);
    m_pGlow->addComponentListener(this);
    addAndMakeVisible(*m_pGlow);

    // The flag prevents a second registration and tells the destructor whether there is one to
    // remove.
    if (m_pTunerManager != nullptr && !m_bListening)
    {
        m_pTunerManager->AddListener(this);
        m_bListening = true;
    }
}

void TunerView::resized()
{
    SidebarTemplateView::resized();
    // Before customize() there are no children to place; the label is tested on behalf of all of
    // them.
    if (m_pCalibrationLabel == nullptr)
        return;
    m_pCalibrationLabel->setBounds(75, 73, 41, 18);
    m_pUpButton->setTopLeftPosition(116, 75);
    m_pDownButton->setTopLeftPosition(116, 83);
    m_pGlow->setBounds(10, 45, m_pGlow->m_image.getWidth(), m_pGlow->m_image.getHeight());
    // The running x advances by image widths alone, so an offset shifts its own LED and not those
    // after it. If the first image were 20 pixels wide, the first LED would sit at 9 + 1 = 10 and
    // the second at 29 + 1 = 30.
    int x = 9;
    for (size_t i = 0; i < m_apLeds.size(); ++i)
    {
        auto& led = *m_apLeds[i];
        const auto image = led.getImage();
        led.setBounds(x + tunerInfo[i].xOffset, tunerInfo[i].y, image.getWidth(), image.getHeight());
        x += image.getWidth();
    }
    // The glow greets the panel once: it shows from the first time the
    // panel is on screen and fades from there (a layout before that, inside
    // initialize, must not use it up).
    if (m_bGlowShown)
        fadeOut(*m_pGlow, kGlowFadeMs);
}

// Reports a change of this component's own visibility flag only; a parent shown later does not
// come through here, so paint() asks for the glow as well.
void TunerView::visibilityChanged()
{
    showGlow();
}

// Runs its body once in the view's life. isShowing() also needs every parent to be visible, so a
// call made too early leaves the flag unset for a later one.
void TunerView::showGlow()
{
    if (m_bGlowShown || m_pGlow == nullptr || !isShowing())
        return;
    m_bGlowShown = true;
    m_pGlow->setVisible(true);
    fadeOut(*m_pGlow, kGlowFadeMs);
}

void TunerView::componentVisibilityChanged(juce::Component& component)
{
    if (&component == m_pGlow.get())
        m_pGlow->setAlpha(1.0f);
}

void TunerView::paint(juce::Graphics& g)
{
    // Painting is the first sure sign of being on screen.
    if (!m_bGlowShown)
        juce::MessageManager::callAsync([safe = juce::Component::SafePointer<TunerView>(this)] {
            // The view may be deleted before the posted call runs; the safe pointer is null then.
            // Several paints may each post a call, and showGlow() ignores those after the first
            // success.
            if (safe != nullptr)
                safe->showGlow();
        });
    if (m_pTunerManager == nullptr || !m_pTunerManager->IsDetecting() || !m_noteImage.isValid())
        return;
    const int note = m_pTunerManager->GetNote();
    // The image stacks seven letters of equal height. Note 6 is row 3, so the strip copied starts
    // at 3 * rh.
    const int rh = m_noteImage.getHeight() / 7;
    const int w = m_noteImage.getWidth();
    g.setOpacity(1.0f);
    g.drawImage(m_noteImage, kNoteX, kNoteY, w, rh, 0, noteRow(note) * rh, w, rh);
    // The sign follows the letter, however wide the letters are drawn.
    if (noteHasSharp(note))
        g.drawImageAt(m_sharpImage, kNoteX + w, kNoteY - 1);
}

// Runs after the children are drawn, so the cover lies on top of the LEDs and the glow.
void TunerView::paintOverChildren(juce::Graphics& g)
{
    g.drawImageAt(m_coverImage, 7, 40);
}

void TunerView::update()
{
    SidebarTemplateView::update();
    if (m_pEffectManager != nullptr && m_pCalibrationLabel != nullptr)
    {
        m_pCalibrationLabel->setValue(m_pEffectManager->GetParameter(kTunerGroup, kCalibrationParam, -1), false);
        // A silent change: a notification would enter labelTextChanged() and write the displayed
        // text back as a new value.
        m_pCalibrationLabel->setText(m_pEffectManager->GetParameterString(kTunerGroup, kCalibrationParam, -1),
                                     juce::dontSendNotification);
    }
    updateMeters();
}

void TunerView::updatePowerButton()
{
    if (auto* button = getPowerButton(); button != nullptr && m_pEffectManager != nullptr)
        button->SetState(m_pEffectManager->IsTunerBypassed() ? 0 : 1);
}

void TunerView::powerButtonClicked(juce::Button* button)
{
    auto* power = dynamic_cast<CTUTextButton*>(button);
    if (power == nullptr || m_pEffectManager == nullptr)
        return;
    // The state before the click decides. A lit button (1) bypasses the tuner and goes to 0; an
    // unlit one (0) ends the bypass and goes to 1.
    const int state = power->GetState();
    m_pEffectManager->bypassTuner(state != 0);
    power->SetState(state != 0 ? 0 : 1);
}

// The limits are read on each call, so typed and stepped values obey the same range. A 0 from
// unreadable text ends up at the lower limit if that lies above 0.
void TunerView::setCalibration(double hz)
{
    if (m_pEffectManager == nullptr)
        return;
    const double low = m_pEffectManager->GetMinValue(kTunerGroup, kCalibrationParam, -1, -1);
    const double high = m_pEffectManager->GetMaxValue(kTunerGroup, kCalibrationParam, -1, -1);
    m_pEffectManager->SetParameter(kTunerGroup, kCalibrationParam, juce::jlimit(low, high, hz), -1, true);
}

void TunerView::buttonClicked(juce::Button* button)
{
    if (m_pEffectManager != nullptr && (button == m_pUpButton.get() || button == m_pDownButton.get()))
    {
        const double step = m_pEffectManager->GetIntervalValue(kTunerGroup, kCalibrationParam, -1, -1);
        // Steps from the stored parameter, not from the label's text; update() then shows the
        // value after clamping, so a step at a limit changes nothing visible.
        const double current = m_pEffectManager->GetParameter(kTunerGroup, kCalibrationParam, -1);
        setCalibration(current + (button == m_pUpButton.get() ? step : -step));
        update();
        return;
    }
    SidebarTemplateView::buttonClicked(button);
}

void TunerView::labelTextChanged(juce::Label* label)
{
    if (label != m_pCalibrationLabel.get() || m_pEffectManager == nullptr)
        return;
    // "nan" and "inf" count as text that is no number: 0, then clamped.
    setCalibration(CGRVNumberText::ReadReal(label->getText()).value_or(0.0));
    // Replaces what was typed with the manager's own formatting of the stored, possibly clamped
    // value.
    label->setText(m_pEffectManager->GetParameterString(kTunerGroup, kCalibrationParam, -1),
                   juce::dontSendNotification);
    // The label rewrites its own text once its editor has closed; the
    // posted refresh leaves it showing the display text and holding the
    // value a following drag or wheel step starts from.
    refresh(true);
}

// The letter is drawn by paint() and the LEDs are child components, so each needs its own refresh.
void TunerView::changed()
{
    repaint();
    updateMeters();
}

void TunerView::OnTUTunerDetectionStarted(CTUTunerManager*)
{
    changed();
}

void TunerView::OnTUTunerDetectionStopped(CTUTunerManager*)
{
    changed();
}

void TunerView::OnTUTunerNoteChanged(CTUTunerManager*, int, int)
{
    changed();
}

void TunerView::OnTUTunerCentChanged(CTUTunerManager*, float, float)
{
    changed();
}

// Keeps at most one LED lit. The LED whose range holds the reading becomes current if it is
// hidden; if it is already visible the index stays as it is. Every other LED is then faded out.
void TunerView::updateMeters()
{
    if (m_apLeds.empty() || m_pTunerManager == nullptr)
        return;
    if (!m_pTunerManager->IsDetecting())
    {
        // The current index is kept, but all LEDs are hidden now, so the next matching reading
        // fades its LED in again.
        for (auto& led : m_apLeds)
            fadeOut(*led, kFadeOutMs);
        return;
    }
    const float x = m_pTunerManager->GetCents();
    for (size_t i = 0; i < m_apLeds.size(); ++i)
    {
        if (static_cast<float>(tunerInfo[i].lowest) <= x && x <= static_cast<float>(tunerInfo[i].highest))
        {
            auto& led = *m_apLeds[i];
            if (!led.isVisible())
            {
                led.setAlpha(1.0f);
                animator().fadeIn(&led, kFadeInMs);
                m_iCurrentLed = static_cast<int>(i);
                break;
            }
        }
    }
    for (size_t i = 0; i < m_apLeds.size(); ++i)
        if (static_cast<int>(i) != m_iCurrentLed)
            fadeOut(*m_apLeds[i], kFadeOutMs);
}
