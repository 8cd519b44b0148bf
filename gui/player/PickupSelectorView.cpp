/*
 * Lets the user switch the pickup effect on or off, set its tone and choose its type from a popup
 * menu. Both components read their values from the effect manager and register with it as
 * listeners, so changes made elsewhere reach them too. The panel owns the type selector and
 * updates it along with its own controls. A missing manager leaves the controls in place but
 * without effect.
 */
#include "gui/player/PickupSelectorView.h"

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

using SidebarParts::loadImage;

// The row number is the value of the type parameter, and the menu id is that number plus one, so
// rows cannot be reordered alone.
const SidebarTemplateSelector::NameSet PickupTypeSelector::m_names[kNumTypes] = {
    { "Humbucker > Single", "Hum > Single", "ComboBoxPickupSingle", "MenuIconPickupSingle",
      "MenuIconPickupSingleBlack" },
    { "Single > Humbucker", "Single > Hum", "ComboBoxPickupHumbacker", "MenuIconPickupHumbacker",
      "MenuIconPickupHumbackerBlack" },
    { "Half Tone", "Half Tone", "ComboBoxPickupHalfTone", "MenuIconPickupHalfTone", "MenuIconPickupHalfToneBlack" },
    { "Phase Out", "Phase Out", "ComboBoxPickupPhaseOut", "MenuIconPickupPhaseOut", "MenuIconPickupPhaseOutBlack" },
};

// --- PickupTypeSelector

PickupTypeSelector::PickupTypeSelector() : m_pEffectManager(CTUEffectManager::sm_pInstance)
{
    setWantsKeyboardFocus(true);
    // Loads pictures only for the types the manager reports, so this list can be shorter than
    // m_names; paint() therefore checks against its size.
    for (int i = 0; i < numTypes(); ++i)
        m_faceImages.add(loadImage(m_names[i].faceImageName));
    m_pNameLabel = std::make_unique<CTULabel>(juce::String(), juce::String());
    m_pNameLabel->setFont(FontManager::sidebarSelectedMenuItem());
    m_pNameLabel->setJustificationType(juce::Justification::centredLeft);
    m_pNameLabel->setEditable(false, false, false);
    m_pNameLabel->setColour(juce::Label::textColourId, Tumbra::TextColour);
    m_pNameLabel->setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    m_pNameLabel->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
    m_pNameLabel->setWantsKeyboardFocus(false);
    m_pNameLabel->addMouseListener(this, false);
    addChildComponent(*m_pNameLabel);
    // The label stays hidden, yet update() keeps its text current.
    m_pNameLabel->setVisible(false);
    createPopupMenu();
    // Sizing calls resized(), which uses the label, so the label has to exist by now.
    setSize(127, 16);
    // Registered last, when everything a callback touches has been made.
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
}

PickupTypeSelector::~PickupTypeSelector()
{
    // Unregistering comes first so that no callback reaches a selector that is being torn down.
    if (m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    m_pNameLabel->removeMouseListener(this);
}

// The limit keeps loops from reading past the end of m_names if the manager reports more types;
// without a manager there are none.
int PickupTypeSelector::numTypes() const
{
    const int n = m_pEffectManager != nullptr ? m_pEffectManager->GetNumItems(kGroup, kTypeParam, -1) : 0;
    return juce::jlimit(0, kNumTypes, n);
}

// The -1 for a missing manager fails the range checks in paint() and update(), so nothing is drawn
// and the text is empty.
int PickupTypeSelector::currentType() const
{
    return m_pEffectManager != nullptr ? static_cast<int>(m_pEffectManager->GetParameter(kGroup, kTypeParam, -1)) : -1;
}

// Ids start at 1 because a popup menu returns 0 when it is closed without a choice.
void PickupTypeSelector::createPopupMenu()
{
    m_menu.clear();
    for (int i = 0; i < numTypes(); ++i)
        m_menu.addCustomItem(i + 1,
                             std::make_unique<CTUCustomMenuItem>(loadImage(m_names[i].menuIconName),
                                                                 loadImage(m_names[i].highlightedMenuIconName),
                                                                 m_names[i].menuText, 1),
                             nullptr, m_names[i].menuText);
}

// Turns a menu id into a type: 3 stores type 2, while 0 changes nothing. The repaint brings up the
// new face picture, and update() the matching text.
void PickupTypeSelector::applyMenuResult(int result)
{
    if (result < 1 || m_pEffectManager == nullptr)
        return;
    m_pEffectManager->SetParameter(kGroup, kTypeParam, result - 1, -1, true);
    repaint();
    update();
}

void PickupTypeSelector::mouseDown(const juce::MouseEvent&)
{
    // showAt() returns only once the menu has closed, so the choice is applied within this mouse
    // event.
    applyMenuResult(m_menu.showAt(this));
}

void PickupTypeSelector::paint(juce::Graphics& g)
{
    const int type = currentType();
    if (juce::isPositiveAndBelow(type, m_faceImages.size()))
        g.drawImageAt(m_faceImages.getReference(type), 0, 0);
}

void PickupTypeSelector::update()
{
    const int type = currentType();
    m_pNameLabel->setText(juce::isPositiveAndBelow(type, kNumTypes) ? m_names[type].labelText : juce::String(),
                          juce::dontSendNotification);
}

void PickupTypeSelector::resized()
{
    m_pNameLabel->setBounds(getLocalBounds());
    update();
}

void PickupTypeSelector::OnTUEffectPickupTypeChanged(CTUEffectManager*, int)
{
    update();
}

// --- PickupSelectorView

PickupSelectorView::PickupSelectorView() : m_pEffectManager(CTUEffectManager::sm_pInstance)
{
    initialize();
}

// Builds the three controls, then sizes the panel and registers it. The order matters: setSize()
// leads through resized() to update(), which uses all three.
void PickupSelectorView::initialize()
{
    setWantsKeyboardFocus(false);
    m_pPowerButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    addAndMakeVisible(*m_pPowerButton);
    m_pPowerButton->setWantsKeyboardFocus(false);
    m_pPowerButton->SetImage(loadImage("MetronomeButtonPower"), 2);
    m_pPowerButton->addListener(this);

    m_pToneSlider = std::make_unique<CTUSlider>(juce::String(), juce::Image(), juce::Image(), juce::Image());
    SidebarParts::setUpParameterSlider(*m_pToneSlider, kGroup, kToneParam, *this);
    addAndMakeVisible(*m_pToneSlider);

    m_pTypeSelector = std::make_unique<PickupTypeSelector>();
    // Overrides the selector's own constructor, which asks for keyboard focus.
    m_pTypeSelector->setWantsKeyboardFocus(false);
    addAndMakeVisible(*m_pTypeSelector);

    setSize(200, 94);
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
}

// Both listener links are cut before the controls go. The type selector removes itself from the
// manager in its own destructor.
PickupSelectorView::~PickupSelectorView()
{
    if (m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    m_pToneSlider->removeListener(this);
    m_pTypeSelector.reset();
    m_pToneSlider.reset();
    m_pPowerButton.reset();
}

void PickupSelectorView::resized()
{
    // One pixel higher than the other panels' power buttons.
    m_pPowerButton->setTopLeftPosition(11, 13);
    m_pTypeSelector->setBounds(56, 44, 127, 20);
    m_pToneSlider->setBounds(56, 68, 129, 15);
    update();
}

// Refreshes all controls from the manager. The power button shows the opposite of the bypass flag:
// state 1 means the effect is active.
void PickupSelectorView::update()
{
    if (m_pEffectManager == nullptr)
        return;
    m_pPowerButton->SetState(m_pEffectManager->GetPickupSettings().m_bBypass ? 0 : 1);
    SidebarParts::showParameter(*m_pToneSlider, kGroup, kToneParam);
    m_pTypeSelector->update();
}

void PickupSelectorView::buttonClicked(juce::Button* button)
{
    if (button != m_pPowerButton.get() || m_pEffectManager == nullptr)
        return;
    // The manager's flag decides the direction, not the button's state, so a button that lags
    // behind cannot invert the click.
    if (m_pEffectManager->GetPickupSettings().m_bBypass)
    {
        m_pEffectManager->DisablePickupBypass(false);
        m_pPowerButton->SetState(1);
    }
    else
    {
        m_pEffectManager->EnablePickupBypass(false);
        m_pPowerButton->SetState(0);
    }
}

// Only the tone slider is handled; the type goes to the manager through the selector.
void PickupSelectorView::sliderValueChanged(juce::Slider* slider)
{
    if (slider == m_pToneSlider.get())
        SidebarParts::sendParameter(*m_pToneSlider, kGroup, kToneParam);
}

// Bypass has ended, so the button shows on. A click handled above sets the same state, so hearing
// of it here as well changes nothing.
void PickupSelectorView::OnTUEffectPickupPassed(CTUEffectManager*)
{
    m_pPowerButton->SetState(1);
}

// The counterpart for a bypass that has begun, wherever it was switched.
void PickupSelectorView::OnTUEffectPickupBypassed(CTUEffectManager*)
{
    m_pPowerButton->SetState(0);
}
