/*
 * Builds and runs the frame of a sidebar panel and its popup selector, with helpers that tie a
 * slider to one effect parameter. The constructors only fetch the effect manager, which may be
 * null; initialize() then registers the listener, makes the child components, calls the subclass's
 * customize() and sets the size. That work sits outside the constructors because it calls virtual
 * functions that the subclass must be complete to answer. A posted message comes back through
 * handleMessage(), which repaints, lays out and updates on the message thread. In the selector, a
 * click leads from mouseDown() through the menu to applyMenuResult() and on to the subclass.
 */
#include "gui/player/SidebarTemplate.h"

#include "app/core/GRVMessage.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

namespace
{
using SidebarParts::loadImage;

// A posted message addressed to this object.
bool isOwnMessage(const juce::Message& message, const void* owner)
{
    // A message of any other type fails the cast and is ignored. The owner is compared by address
    // and never dereferenced.
    const auto* own = dynamic_cast<const CGRVMessage*>(&message);
    return own != nullptr && own->m_pOwner == owner;
}
} // namespace

// --- shared pieces

namespace SidebarParts
{
juce::Image loadImage(const juce::String& name)
{
    // An empty name is turned away before the lookup, so entries that leave an optional picture
    // name blank get a null image.
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr && name.isNotEmpty() ? resources->LoadImage(name, "png") : juce::Image();
}

void styleValueLabel(DragValueEditLabel& label)
{
    label.setFont(FontManager::menuLabel());
    label.setJustificationType(juce::Justification::centred);
    // One click starts editing, a double click adds nothing, and losing the focus keeps the typed
    // text instead of discarding it.
    label.setEditable(true, false, false);
    label.setColour(juce::Label::textColourId, Tumbra::TextColour);
    label.setColour(juce::Label::textWhenEditingColourId, Tumbra::TextColour);
    label.setColour(juce::Label::outlineWhenEditingColourId, Tumbra::SelectedColour);
    label.setColour(juce::TextEditor::focusedOutlineColourId, Tumbra::SelectedColour);
    label.setColour(juce::CaretComponent::caretColourId, Tumbra::SelectedColour);
    label.setColour(juce::TextEditor::highlightColourId, Tumbra::SelectedColour.withAlpha(0.5f));
    label.setColour(juce::TextEditor::highlightedTextColourId, Tumbra::TextColour);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::black);
}

// The caller owns the button, which keeps a plain pointer to the listener, so the listener must
// not be destroyed while the button can still be clicked.
std::unique_ptr<CTUTextButton> makeStepButton(const char* imageName, juce::Button::Listener& listener)
{
    auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    button->SetImage(loadImage(imageName), 1);
    // Holding the button repeats the click after 500 ms and then every 150 ms, so the listener
    // must expect many clicks from one press.
    button->setRepeatSpeed(500, 150);
    button->setWantsKeyboardFocus(false);
    button->addListener(&listener);
    return button;
}

juce::MouseCursor standardCursor()
{
    // The hot spot is the pixel at x 1, y 0 of the picture. A missing picture gives the default
    // JUCE cursor.
    const auto image = loadImage("MouseCursorMacStandard");
    return image.isValid() ? juce::MouseCursor(image, 1, 0) : juce::MouseCursor();
}
void setUpParameterSlider(CTUSlider& slider, int group, int param, juce::Slider::Listener& listener)
{
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    if (auto* manager = CTUEffectManager::sm_pInstance)
    {
        // Range, step and default come from the manager. Without one the slider keeps the range it
        // already had and has no double-click value, but it still gets its look and its listener.
        slider.setRange(manager->GetMinValue(group, param, -1, -1), manager->GetMaxValue(group, param, -1, -1),
                        manager->GetIntervalValue(group, param, -1, -1));
        slider.setDoubleClickReturnValue(true, manager->GetInitValue(group, param, -1, -1),
                                         juce::ModifierKeys::altModifier);
    }
    // Velocity dragging is off by default; holding Ctrl, Alt or Command switches to it.
    // Sensitivity is 2.0, and the mouse has to move 3 pixels before the speed counts.
    slider.setVelocityModeParameters(2.0, 3, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    slider.SetTooltipOffset(5, -15);
    slider.SetImage(loadImage("SliderSidebarTop"), loadImage("SliderSidebarBack"), juce::Image(), true);
    slider.setWantsKeyboardFocus(false);
    slider.addListener(&listener);
}

void showParameter(CTUSlider& slider, int group, int param)
{
    if (auto* manager = CTUEffectManager::sm_pInstance)
    {
        // Setting the value silently keeps the slider's listener from sending the value straight
        // back to the manager it was just read from.
        slider.setValue(manager->GetParameter(group, param, -1), juce::dontSendNotification);
        slider.setTooltip(manager->GetParameterString(group, param, -1));
    }
}

void sendParameter(CTUSlider& slider, int group, int param)
{
    if (auto* manager = CTUEffectManager::sm_pInstance)
    {
        // The parameter is set before its text is read, so that the tooltip describes the new
        // value and not the previous one.
        manager->SetParameter(group, param, static_cast<float>(slider.getValue()), -1, true);
        slider.setTooltip(manager->GetParameterString(group, param, -1));
    }
}
} // namespace SidebarParts

// --- SidebarTemplateView

SidebarTemplateView::SidebarTemplateView() : m_pEffectManager(CTUEffectManager::sm_pInstance) {}

SidebarTemplateView::~SidebarTemplateView()
{
    // Only a registration that initialize() really made is undone; a panel that was never
    // initialized has nothing to remove.
    if (m_bListening && m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    m_pPowerButton.reset();
}

void SidebarTemplateView::initialize()
{
    setWantsKeyboardFocus(false);
    // The flag keeps a second call from registering the panel twice.
    if (m_pEffectManager != nullptr && !m_bListening)
    {
        m_pEffectManager->AddListener(this);
        m_bListening = true;
    }
    m_pPowerButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    addAndMakeVisible(*m_pPowerButton);
    m_pPowerButton->setWantsKeyboardFocus(false);
    m_pPowerButton->SetImage(loadImage("MetronomeButtonPower"), 2);
    m_pPowerButton->addListener(this);
    // The order matters: the power button exists before customize(), so a subclass can adjust it
    // there, and the subclass's children exist before setSize() triggers resized(). update() comes
    // last, when everything it may touch is in place.
    customize();
    setSize(getDefaultWidth(), getDefaultHeight());
    update();
}

void SidebarTemplateView::refresh(bool asynchronous)
{
    if (asynchronous)
    {
        // The message carries this object as its owner, which handleMessage() checks before it
        // runs the pass. JUCE drops a posted message whose listener has been deleted in the
        // meantime.
        postMessage(new CGRVMessage(0, 0, 0, this));
        return;
    }
    repaint();
    // Called directly because JUCE only calls resized() by itself when the size changes, and a
    // refresh usually leaves it as it was.
    resized();
    update();
}

void SidebarTemplateView::update()
{
    updatePowerButton();
}

void SidebarTemplateView::handleMessage(const juce::Message& message)
{
    if (isOwnMessage(message, this))
        refresh(false);
}

void SidebarTemplateView::buttonClicked(juce::Button* button)
{
    // Subclasses may register the panel as listener of further buttons; those clicks pass through
    // here without effect, so an override has to handle them and forward the rest.
    if (button != nullptr && button == m_pPowerButton.get())
        powerButtonClicked(button);
}

void SidebarTemplateView::resized()
{
    if (m_pPowerButton != nullptr)
        m_pPowerButton->setTopLeftPosition(11, 14);
}

// --- SidebarTemplateSelector

SidebarTemplateSelector::SidebarTemplateSelector() : m_pEffectManager(CTUEffectManager::sm_pInstance) {}

SidebarTemplateSelector::~SidebarTemplateSelector()
{
    if (m_bListening && m_pEffectManager != nullptr)
        m_pEffectManager->RemoveListener(this);
    // The label still holds a pointer to this selector as mouse listener, so it is detached before
    // the label is destroyed.
    if (m_pValueLabel != nullptr)
        m_pValueLabel->removeMouseListener(this);
    m_names.clear();
    m_faceImages.clear();
    m_pValueLabel.reset();
}

void SidebarTemplateSelector::initialize()
{
    setWantsKeyboardFocus(true);
    if (m_pEffectManager != nullptr && !m_bListening)
    {
        m_pEffectManager->AddListener(this);
        m_bListening = true;
    }
    m_pValueLabel = std::make_unique<CTULabel>(juce::String(), juce::String());
    addAndMakeVisible(*m_pValueLabel);
    m_pValueLabel->setFont(FontManager::menuLabel());
    m_pValueLabel->setJustificationType(juce::Justification::centred);
    m_pValueLabel->setEditable(false, false, false);
    m_pValueLabel->setColour(juce::Label::textColourId, Tumbra::TextColour);
    m_pValueLabel->setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    m_pValueLabel->setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000u));
    m_pValueLabel->setWantsKeyboardFocus(false);
    // The label covers most of the selector and would take its clicks. Listening to it brings them
    // to mouseDown(), so the menu opens from the text as well.
    m_pValueLabel->addMouseListener(this, false);
    // Runs before setSize(), which leads through resized() to update(), so names set in
    // customize() show at once.
    customize();
    setSize(119, 18);
}

void SidebarTemplateSelector::setNames(const juce::Array<NameSet>& names)
{
    // Skips the copy when handed the selector's own array.
    if (&names != &m_names)
        m_names = names;
}

void SidebarTemplateSelector::setLabelVisible(bool visible)
{
    if (m_pValueLabel != nullptr)
        m_pValueLabel->setVisible(visible);
}

void SidebarTemplateSelector::update()
{
    if (m_pValueLabel == nullptr)
        return;
    // The selection is an index from 0. One outside the names, such as -1 for no choice, blanks
    // the text.
    const int selected = getSelectedItem();
    m_pValueLabel->setText(juce::isPositiveAndBelow(selected, m_names.size()) ? m_names[selected].labelText
                                                                               : juce::String(),
                           juce::dontSendNotification);
}

void SidebarTemplateSelector::resized()
{
    if (m_pValueLabel != nullptr)
    {
        // Centres one line of text and then lifts it 3 pixels. With a height of 18 and a font
        // height of 12 this gives (18 - 12) * 0.5 - 3 = 0; a font height of 8 gives 2.
        const int y = static_cast<int>((getHeight() - m_pValueLabel->getFont().getHeight()) * 0.5f - 3.0f);
        m_pValueLabel->setBounds(0, y, getWidth() - 12, getHeight());
    }
    update();
}

int SidebarTemplateSelector::numOffered() const
{
    // The subclass's count is clamped to the names held: 5 items with 3 names offer 3, and a
    // negative count offers none. Loops over the result can therefore index m_names directly.
    return juce::jlimit(0, m_names.size(), getNumItems());
}

std::unique_ptr<juce::PopupMenu> SidebarTemplateSelector::createPopupMenu()
{
    auto menu = std::make_unique<juce::PopupMenu>();
    // Ids start at 1 because a JUCE menu returns 0 when it is dismissed.
    for (int i = 0; i < numOffered(); ++i)
    {
        const auto& entry = m_names.getReference(i);
        const auto icon = loadImage(entry.menuIconName);
        const auto highlighted = loadImage(entry.highlightedMenuIconName);
        if (icon.isValid())
            menu->addCustomItem(i + 1, std::make_unique<CTUCustomMenuItem>(icon, highlighted, entry.menuText, 1),
                                nullptr, entry.menuText);
        else
            menu->addItem(i + 1, entry.menuText, true, false);
    }
    return menu;
}

void SidebarTemplateSelector::applyMenuResult(int result)
{
    if (result < 1)
        return;
    // The subclass receives the menu id, not the index: the third entry arrives as 3 while
    // getSelectedItem() must then report 2. It has to store the choice before returning, since
    // update() reads it back.
    newItemSelected(result);
    repaint();
    update();
}

void SidebarTemplateSelector::mouseDown(const juce::MouseEvent&)
{
    auto menu = createPopupMenu();
    // showAt() blocks until the menu closes, so the result is final when it is applied.
    applyMenuResult(menu->showAt(this));
}

void SidebarTemplateSelector::paint(juce::Graphics& g)
{
    // Pictures are loaded on the first paint and then kept, so the names have to be set by that
    // time.
    if (m_faceImages.isEmpty())
        for (int i = 0; i < numOffered(); ++i)
            if (m_names.getReference(i).faceImageName.isNotEmpty())
                m_faceImages.add(loadImage(m_names.getReference(i).faceImageName));
    const int selected = getSelectedItem();
    if (juce::isPositiveAndBelow(selected, m_faceImages.size()))
        g.drawImageAt(m_faceImages.getReference(selected), 0, 0);
}

void SidebarTemplateSelector::handleMessage(const juce::Message& message)
{
    if (isOwnMessage(message, this))
    {
        repaint();
        resized();
        update();
    }
}

// --- CTUCustomMenuItem

CTUCustomMenuItem::CTUCustomMenuItem(const juce::Image& normal, const juce::Image& highlighted,
                                     const juce::String& text, int kind)
    : juce::PopupMenu::CustomComponent(true), m_normalImage(normal), m_highlightedImage(highlighted),
      m_text(text), m_iKind(kind)
{
    InitializeSkin();
}

void CTUCustomMenuItem::InitializeSkin()
{
    // Kind 1 is the only row the panels use: a pickup-type style row.
    m_iIdealWidth = 180;
    // Taken here as a first value only; PaintPickupType() fetches the font again, because a
    // component may get a different look-and-feel once it has a parent.
    m_iIdealHeight = 36;
    m_font = getLookAndFeel().getPopupMenuFont();
}

void CTUCustomMenuItem::getIdealSize(int& idealWidth, int& idealHeight)
{
    idealWidth = m_iIdealWidth;
    idealHeight = m_iIdealHeight;
}

void CTUCustomMenuItem::setRowHighlighted(bool on)
{
    // Mouse moves arrive in quick succession, so a repaint is asked for only when the state really
    // changes.
    if (m_bHighlighted == on)
        return;
    m_bHighlighted = on;
    repaint();
}

void CTUCustomMenuItem::mouseEnter(const juce::MouseEvent& e)
{
    juce::PopupMenu::CustomComponent::mouseEnter(e);
    setRowHighlighted(true);
}

void CTUCustomMenuItem::mouseMove(const juce::MouseEvent& e)
{
    juce::PopupMenu::CustomComponent::mouseMove(e);
    // Repeats what mouseEnter() does, so a row whose flag was cleared lights again as soon as the
    // pointer moves over it.
    setRowHighlighted(true);
}

void CTUCustomMenuItem::mouseExit(const juce::MouseEvent& e)
{
    juce::PopupMenu::CustomComponent::mouseExit(e);
    setRowHighlighted(false);
}

void CTUCustomMenuItem::paint(juce::Graphics& g)
{
    g.setFont(m_font);
    PaintPickupType(g);
}

void CTUCustomMenuItem::PaintPickupType(juce::Graphics& g)
{
    m_font = getLookAndFeel().getPopupMenuFont();
    g.setFont(m_font);
    // Both states use the normal picture's size, so the highlighted picture must share it. With a
    // height of 52 a frame is 26 rows: rows 0 to 25 of the normal picture, or 26 to 51 of the
    // highlighted one.
    const int w = m_normalImage.getWidth();
    const int h = m_normalImage.getHeight();
    const juce::Image* icon = &m_normalImage;
    int sourceY = 0;
    juce::Colour textColour = Tumbra::TextColour.brighter(0.4f);
    if (m_bHighlighted)
    {
        g.fillAll(Tumbra::SelectedColour);
        textColour = juce::Colours::black.withAlpha(0.8f);
        icon = &m_highlightedImage;
        sourceY = kHighlightFrameY;
    }
    // Images take the context's opacity, so the icon is drawn opaque before
    // the translucent text colour is set.
    g.setOpacity(1.0f);
    // Without a valid picture for the current state the row shows its text alone.
    if (icon->isValid())
        g.drawImage(*icon, 4, 5, w, h / 2, 0, sourceY, w, h / 2);
    g.setColour(textColour);
    g.drawFittedText(m_text, w + 12, 0, getWidth(), getHeight(), juce::Justification::topLeft, 1);
}
