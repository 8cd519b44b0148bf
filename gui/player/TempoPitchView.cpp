/*
 * Edits the song's tempo and pitch through the player's two ratios. A button press, typed text or
 * drag becomes a shown value, is limited to the editor's range, converted to a ratio and sent to
 * the player; update() then reads the ratio back, so the label and lit button follow what the
 * player holds. The base class does this work, and the tempo and pitch subclasses supply units,
 * limits and player calls. TempoPitchView stacks both editors in one place and shows the selected
 * one. Each editor listens to the player by itself, besides the view.
 */
#include "gui/player/TempoPitchView.h"

#include "app/core/GRVMessage.h"
#include "foundation/GRVNumberText.h"
#include "gui/player/SidebarTemplate.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TULabel.h"

#include <cmath>
#include <sstream>

namespace Tumbra
{
namespace
{
// The owner only shows the button; the caller must keep the returned pointer, as the component
// tree does not own it.
std::unique_ptr<CTUTextButton> makeButton(juce::Component& owner, juce::Button::Listener& listener)
{
    auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    owner.addAndMakeVisible(*button);
    button->setWantsKeyboardFocus(false);
    button->setMouseClickGrabsKeyboardFocus(false);
    button->addListener(&listener);
    return button;
}

// Six significant digits, as a stream writes a double: a ratio that comes
// back from the player a hair off its cents still reads 100, not 99.9999.
juce::String sixDigits(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// The round value below (or above) v: v itself never counts.
int nextMultiple(int v, int of, bool up)
{
    // floor rather than integer division, which would round negative values towards zero: -50 in
    // steps of 100 gives -100 below and 0 above. For 97 in tens the results are 90 and 100; for
    // 100 they are 90 and 110.
    const int below = (int) std::floor((double) v / of) * of;
    if (up)
        return below + of;
    return below == v ? v - of : below;
}
} // namespace

// ---------------------------------------------------------------------------

TempoPitchEditHolder::TempoPitchEditHolder() : m_pPlayer(PlayerAreaPlayer::instance) {}

TempoPitchEditHolder::~TempoPitchEditHolder()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
}

void TempoPitchEditHolder::initialize()
{
    if (m_pPlayer != nullptr)
    {
        m_pPlayer->setPitchChangeEnabled(true);
        m_pPlayer->setTempoChangeEnabled(true);
    }
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    for (int i = 0; i < 3; ++i)
    {
        auto button = makeButton(*this, *this);
        button->SetImage(SidebarParts::loadImage(getButtonImage(i)), 2);
        m_apButtons[(size_t) i] = std::move(button);
    }

    m_pValueLabel = std::make_unique<DragValueEditLabel>(juce::String());
    addAndMakeVisible(*m_pValueLabel);
    m_pValueLabel->setFont(FontManager::menuLabel());
    m_pValueLabel->setJustificationType(juce::Justification::centred);
    m_pValueLabel->setEditable(true, false, false);
    m_pValueLabel->setColour(juce::Label::textColourId, TextColour);
    m_pValueLabel->setColour(juce::TextEditor::textColourId, TextColour);
    m_pValueLabel->setColour(juce::TextEditor::focusedOutlineColourId, SelectedColour);
    m_pValueLabel->setColour(juce::TextEditor::highlightColourId, SelectedColour.withAlpha(0.5f));
    m_pValueLabel->setColour(juce::TextEditor::highlightedTextColourId, TextColour);
    m_pValueLabel->setColour(juce::TextEditor::backgroundColourId, juce::Colours::black);
    m_pValueLabel->setColour(juce::CaretComponent::caretColourId, SelectedColour);
    m_pValueLabel->setRange(getValueMin(), getValueMax(), getValueInterval(), getValueInterval());
    m_pValueLabel->addListener(this);

    customize();
    updateButtons();
    updateValue();
    // Calls resized(), so the buttons and label must exist by now. The height of 1 is provisional
    // until TempoPitchView::staticPlacement() sets the real one.
    setSize(134, 1);
    // Registered last, so that a song change cannot reach an editor whose buttons and label are
    // not yet built.
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
}

void TempoPitchEditHolder::update()
{
    updateButtons();
    updateValue();
}

void TempoPitchEditHolder::resized()
{
    const int h = getHeight();
    int x = 2;
    const int y = (h - m_apButtons[0]->getHeight()) / 2;
    for (auto& button : m_apButtons)
    {
        button->setTopLeftPosition(x, y);
        x += button->getWidth();
    }
    const int fontHeight = juce::roundToInt(m_pValueLabel->getFont().getHeight());
    // The row starts at 2, so the label begins 8 pixels past the buttons' total width: three
    // buttons of 24 end at 74 and the label sits at 80.
    m_pValueLabel->setBounds(x - 2 + 8, (h - fontHeight) / 2 - 7, 38, 25);
}

void TempoPitchEditHolder::buttonClicked(juce::Button* button)
{
    if (button == m_apButtons[kMinus].get())
        minusButtonClicked(button);
    else if (button == m_apButtons[kZero].get())
        zeroButtonClicked(button);
    else if (button == m_apButtons[kPlus].get())
        plusButtonClicked(button);
}

void TempoPitchEditHolder::labelTextChanged(juce::Label* label)
{
    if (label == m_pValueLabel.get())
        valueLabelChanged(label);
}

void TempoPitchEditHolder::OnTUAudioPlayerManagerSongChanged()
{
    // Possibly on the player's thread: the buttons and the label follow on
    // the message thread, after the player has restored the song's ratios.
    songChanged();
    // The queue takes ownership of the message, and drops it if this editor is deleted before
    // delivery.
    postMessage(new CGRVMessage(0, 0, 0, this));
}

void TempoPitchEditHolder::handleMessage(const juce::Message& message)
{
    if (const auto* m = dynamic_cast<const CGRVMessage*>(&message); m != nullptr && m->m_pOwner == this)
        update();
}

void TempoPitchEditHolder::step(bool up)
{
    // Steps from the text on the label, not from the ratio, and a fraction is cut off: "99.5%"
    // reads as 99, so minus goes to 90 and plus to 100. At "150%" plus gives 160, which the limit
    // brings back to 150.
    const int v = m_pValueLabel->getText().getIntValue();
    const int stepped = juce::jlimit((int) getValueMin(), (int) getValueMax(), steppedValue(v, up));
    setRatio(ratioOfValue(stepped));
    update();
}

void TempoPitchEditHolder::zeroButtonClicked(juce::Button*)
{
    const double r = getRatio();
    // An exact comparison: a ratio even slightly off 1.0 counts as changed and is remembered. At
    // 1.2 the first press stores 1.2 and sets 1.0, the second restores 1.2. After a song change
    // the remembered ratio is 1.0, so a press at neutral changes nothing.
    if (r != 1.0)
    {
        m_dRememberedRatio = r;
        setRatio(1.0);
    }
    else
        setRatio(m_dRememberedRatio);
    update();
}

void TempoPitchEditHolder::valueLabelChanged(juce::Label* label)
{
    // The leading number; one too large for a double, "nan" or "inf" is 0.
    const auto leading = label->getText().trimStart().initialSectionContainingOnly("0123456789.-+");
    // Limiting comes after the fallback, so text without a usable number gives 50 for tempo but 0
    // for pitch. For tempo "120%" becomes 120 and the ratio 1.2, while "200" is held at 150.
    const double v = juce::jlimit(getValueMin(), getValueMax(), CGRVNumberText::ReadReal(leading).value_or(0.0));
    setRatio(ratioOfValue(v));
    update();
}

void TempoPitchEditHolder::updateButtons()
{
    const double r = getRatio();
    // The lit button shows which side of neutral the ratio is on, not which button was pressed
    // last.
    const int lit = r > 1.0 ? kPlus : r < 1.0 ? kMinus : kZero;
    for (int i = 0; i < 3; ++i)
        m_apButtons[(size_t) i]->SetState(i == lit ? 1 : 0);
}

void TempoPitchEditHolder::updateValue()
{
    const double v = valueOfRatio(getRatio());
    m_pValueLabel->setValue(v, false);
    // Replaces the label's text with the editor's own format. Without notification, or
    // labelTextChanged() would send the displayed, rounded value back to the player.
    m_pValueLabel->setText(textOfValue(v), juce::dontSendNotification);
}

// ---------------------------------------------------------------------------

juce::String TempoEditHolder::textOfValue(double value)
{
    return sixDigits(value) + "%";
}

juce::String TempoEditHolder::getButtonImage(int index)
{
    // The order must match ButtonIndex, since initialize() asks for the images by position.
    const char* names[] = { "TempoButtonMinus", "TempoButtonZero", "TempoButtonPlus" };
    return index >= 0 && index < 3 ? names[index] : "Invalid";
}

int TempoEditHolder::steppedValue(int v, bool up)
{
    return nextMultiple(v, 10, up);
}

double TempoEditHolder::getRatio()
{
    // Without a player the ratio is neutral, so the label reads 100% and the zero button is lit.
    return m_pPlayer != nullptr ? m_pPlayer->GetTempoRatio() : 1.0;
}

void TempoEditHolder::setRatio(double ratio)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->SetTempoRatio(ratio);
}

juce::String PitchEditHolder::getButtonImage(int index)
{
    const char* names[] = { "PitchButtonFlat", "TempoButtonZero", "PitchButtonSharp" };
    return index >= 0 && index < 3 ? names[index] : "Invalid";
}

double PitchEditHolder::valueOfRatio(double ratio)
{
    // To a millionth of a cent, so that a ratio a hair off 1 reads 0.
    return std::round(std::log2(ratio) * 1200.0 * 1.0e6) / 1.0e6;
}

double PitchEditHolder::ratioOfValue(double value)
{
    // The inverse of valueOfRatio(): the limits of -500 and 500 cents give ratios of about 0.749
    // and 1.335, and 0 gives exactly 1.0.
    return std::pow(2.0, value / 1200.0);
}

juce::String PitchEditHolder::textOfValue(double value)
{
    const auto text = sixDigits(value);
    // Rounding a tiny negative value yields minus zero, which a stream writes as "-0". Values
    // above zero get a plus sign, so 100 shows as "+100" and -100 stays as it is.
    return text == "-0" ? "0" : value > 0.0 && text != "0" ? "+" + text : text;
}

int PitchEditHolder::steppedValue(int v, bool up)
{
    if (v == 0)
        return up ? 100 : -100;
    return nextMultiple(v, 100, up);
}

double PitchEditHolder::getRatio()
{
    return m_pPlayer != nullptr ? m_pPlayer->GetPitchRatio() : 1.0;
}

void PitchEditHolder::setRatio(double ratio)
{
    if (m_pPlayer != nullptr)
        m_pPlayer->SetPitchRatio(ratio);
}

std::unique_ptr<TempoPitchEditHolder> TempoPitchEditHolderFactory::createTempoPitch(int kind)
{
    if (kind == 0)
        return std::make_unique<TempoEditHolder>();
    if (kind == 1)
        return std::make_unique<PitchEditHolder>();
    return nullptr;
}

// ---------------------------------------------------------------------------

TempoPitchView::TempoPitchView() : m_pPlayer(PlayerAreaPlayer::instance) {}

TempoPitchView::~TempoPitchView()
{
    if (m_pPlayer != nullptr)
        m_pPlayer->removeListener(this);
}

void TempoPitchView::customize()
{
    // The index ties things together: selector button i shows editor i, and the factory takes the
    // same number as its kind, 0 or 1, for which it never returns null.
    for (int i = 0; i < 2; ++i)
    {
        m_apButtons[(size_t) i] = makeButton(*this, *this);
        auto editor = TempoPitchEditHolderFactory::createTempoPitch(i);
        editor->initialize();
        addAndMakeVisible(*editor);
        m_apEditors[(size_t) i] = std::move(editor);
    }
    m_apButtons[0]->SetImage(SidebarParts::loadImage("TempoButton"), 2);
    m_apButtons[1]->SetImage(SidebarParts::loadImage("PitchButton"), 2);
    if (m_pPlayer != nullptr)
        m_pPlayer->addListener(this);
}

void TempoPitchView::staticPlacement()
{
    int y = 7;
    for (auto& button : m_apButtons)
    {
        button->setTopLeftPosition(11, y);
        // Each button starts 4 pixels under the one before: with a height of 20 the second is at 7
        // + 20 + 4 = 31.
        y = button->getBottom() + 4;
    }
    for (auto& editor : m_apEditors)
        editor->setBounds(60, 1, editor->getWidth(), getHeight());
}

void TempoPitchView::update()
{
    const bool loaded = m_pPlayer != nullptr && !m_pPlayer->isSongEmpty(false);
    for (auto& button : m_apButtons)
    {
        button->SetState(0);
        button->setEnabled(loaded);
    }
    for (auto& editor : m_apEditors)
    {
        editor->setVisible(false);
        // Disabling an editor also disables the buttons and label inside it.
        editor->setEnabled(loaded);
    }
    // Done after the loops have cleared both, so exactly one selector is lit and one editor
    // visible, with or without a song.
    m_apButtons[(size_t) m_iSelected]->SetState(1);
    m_apEditors[(size_t) m_iSelected]->setVisible(true);
}

void TempoPitchView::buttonClicked(juce::Button* button)
{
    for (int i = 0; i < 2; ++i)
        if (button == m_apButtons[(size_t) i].get())
            m_iSelected = i;
    update();
}
} // namespace Tumbra
