/*
 * Draws one tab and reports clicks, and focus gained by the Tab key, to its listener. The mouse
 * handlers set m_iMouseState to 0 when idle, 1 under the pointer and 2 while pressed, and paint
 * takes the picture frame from it. The tab does not select itself: that is left to the listener.
 */
#include "gui/dialogs/preferences/TUTabButtonComponent.h"

#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TULabel.h"

namespace
{
constexpr juce::uint32 kStrongEdge = 0xAF000000;
constexpr juce::uint32 kFaintEdge = 0x2F000000;
} // namespace

CTUTabButtonComponent::CTUTabButtonComponent()
    : juce::Component("TUTabButtonComponent"), m_pLabel(std::make_unique<CTULabel>("Label", "label text"))
{
    m_pLabel->setJustificationType(juce::Justification::centred);
    m_pLabel->setEditable(false, false, false);
    m_pLabel->setColour(juce::Label::textColourId, Tumbra::TextColour);
    m_pLabel->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    // A click on the caption is a click on the tab.
    m_pLabel->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*m_pLabel);
    setSize(60, 70);
}

CTUTabButtonComponent::~CTUTabButtonComponent() = default;

void CTUTabButtonComponent::Initialize()
{
    m_pLabel->setFont(FontManager::defaultFont(11.5f).boldened());
    // Lets the tab be reached by keyboard, which focusGained depends on.
    setWantsKeyboardFocus(true);
}

void CTUTabButtonComponent::setCaption(const juce::String& caption)
{
    m_pLabel->setText(caption, juce::dontSendNotification);
}

juce::String CTUTabButtonComponent::getCaption() const
{
    return m_pLabel->getText();
}

void CTUTabButtonComponent::resized()
{
    m_pLabel->setBounds(0, getHeight() - kLabelHeight, getWidth(), kLabelHeight);
}

void CTUTabButtonComponent::paint(juce::Graphics& g)
{
    const juce::Rectangle<int> face(0, 1, getWidth(), getHeight() - 2);
    auto edge = juce::Colour(kFaintEdge);
    if (m_iMouseState == 2 || m_bSelected)
    {
        // A pressed tab is darker than a selected one, even when it is both.
        auto fill = Tumbra::SelectedColour.withAlpha(0.25f);
        if (m_iMouseState == 2)
            fill = fill.darker(0.4f);
        g.setColour(fill);
        g.fillRect(face);
        edge = juce::Colour(kStrongEdge);
    }
    g.setColour(edge);
    g.fillRect(0, 0, 1, getHeight());
    g.fillRect(getWidth() - 1, 0, 1, getHeight());

    if (m_image.isValid())
    {
        // The picture holds three frames side by side, one for each mouse state. With a picture 96
        // wide a frame is 32, state 2 reads from x = 64, and a tab 120 wide draws it at 60 - 16 =
        // 44.
        const int frameWidth = m_image.getWidth() / 3;
        // The edge colour is translucent and its alpha would otherwise fade the picture too.
        g.setOpacity(1.0f);
        g.drawImage(m_image, getWidth() / 2 - m_image.getWidth() / 6, kImageTop, frameWidth, m_image.getHeight(),
                    frameWidth * m_iMouseState, 0, frameWidth, m_image.getHeight());
    }
}

void CTUTabButtonComponent::setMouseState(int state)
{
    m_iMouseState = state;
    repaint();
}

void CTUTabButtonComponent::mouseEnter(const juce::MouseEvent&) { setMouseState(1); }
void CTUTabButtonComponent::mouseExit(const juce::MouseEvent&) { setMouseState(0); }
void CTUTabButtonComponent::mouseDown(const juce::MouseEvent&) { setMouseState(2); }

void CTUTabButtonComponent::mouseUp(const juce::MouseEvent&)
{
    // Leaves the pressed look before the listener runs, which may switch pages.
    setMouseState(0);
    if (m_pListener != nullptr)
        m_pListener->OnTUTabButtonComponentClicked(this);
}

void CTUTabButtonComponent::focusGained(FocusChangeType cause)
{
    // Focus from a mouse click is left out, since mouseUp reports that click already and the
    // listener would be called twice.
    if (cause == focusChangedByTabKey && m_pListener != nullptr)
        m_pListener->OnTUTabButtonComponentClicked(this);
}
