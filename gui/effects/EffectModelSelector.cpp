/*
 * Shows the state of the selected chain slot and turns presses on its controls into calls on the
 * effect manager. Notifications do no work where they arrive: each is posted as a coded message,
 * and handleMessage() then runs refresh(), which reads slot, on state and model afresh from the
 * current program. A press on the power button or a stepper therefore changes the program and
 * leaves the redrawing to the notification that follows. The constructor makes no controls, so
 * initialize() has to run first; refresh() and resized() do nothing until it has.
 */
#include "gui/effects/EffectModelSelector.h"

#include "app/core/GRVMessage.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/effects/IndexConverter.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

namespace Tumbra
{
namespace
{
// Excludes two slots by name and does no range check: any other value answers true.
bool hasModelChoice(int slot)
{
    return slot != kTUSlotGain && slot != kTUSlotNoiseReduction;
}
} // namespace

// Only looks up the shared services. The attributes exist only when the effect manager does, so
// code that needs names tests for them as well.
EffectModelSelector::EffectModelSelector() : juce::Component(juce::String())
{
    m_pResource = CGRVResource::sm_pInstance;
    m_pEffectManager = CTUEffectManager::sm_pInstance;
    m_pGuiManager = GuiManager::sm_pInstance;
    if (m_pEffectManager != nullptr)
        m_pAttributes = std::make_unique<CTUEffectAttributes>(*m_pEffectManager);
}

// Registrations end before any control is destroyed, each under its owner's lock, so a
// notification cannot be running into a half-destroyed selector.
EffectModelSelector::~EffectModelSelector()
{
    if (m_pEffectManager != nullptr)
    {
        const juce::ScopedLock lock(*m_pEffectManager->ObtainCriticalSection());
        m_pEffectManager->RemoveListener(this);
    }
    if (m_pGuiManager != nullptr)
    {
        const juce::ScopedLock lock(*m_pGuiManager->ObtainCriticalSection());
        m_pGuiManager->RemoveListener(this);
    }
    // The animator works on the flash button from outside, so its fade is stopped before the
    // button is deleted; false leaves the button where it is instead of jumping to the end state.
    if (m_pFlash != nullptr)
        juce::Desktop::getInstance().getAnimator().cancelAnimation(m_pFlash.get(), false);
    m_pPower.reset();
    m_pCatalog.reset();
    m_pFlash.reset();
    m_pPrevious.reset();
    m_pNext.reset();
    m_pName.reset();
    // Goes after the flash button, which refers to it: JUCE expects no component to be using a
    // look-and-feel when that is destroyed.
    m_pPlainLook.reset();
}

void EffectModelSelector::initialize()
{
    if (m_bInitialized)
        return;
    // Set before the controls are made because setSize() below calls resized() at once, and
    // resized() and refresh() return while the flag is down.
    m_bInitialized = true;
    setWantsKeyboardFocus(false);
    auto load = [this](const char* name) {
        return m_pResource != nullptr ? m_pResource->LoadImage(name, "png") : juce::Image();
    };
    m_background = load("BackgroundEffectModel");
    m_pPlainLook = std::make_unique<juce::LookAndFeel_V2>();

    // The frame count is the number of states in the picture strip: two for power and catalog,
    // which refresh() switches between 0 and 1, and one for the steppers.
    auto button = [&](const char* image, int frames) {
        auto made = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        made->SetImage(load(image), frames);
        made->addListener(this);
        addAndMakeVisible(*made);
        return made;
    };
    m_pPower = button("ToolbarButtonPower", 2);
    m_pCatalog = button("ToolbarButtonCatalog", 2);

    m_pFlash = std::make_unique<CTUTextButton>("ButtonFlash", juce::String());
    m_pFlash->setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    m_pFlash->setColour(juce::TextButton::buttonColourId, juce::Colour(0x97C59B0Au));
    m_pFlash->setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    m_pFlash->setColour(juce::TextButton::textColourOnId, juce::Colours::transparentBlack);
    m_pFlash->setLookAndFeel(m_pPlainLook.get());
    // The flash covers the strip while it shows, so presses have to fall through it to what lies
    // beneath.
    m_pFlash->setInterceptsMouseClicks(false, false);
    // Added hidden, unlike the other controls; a program change shows it.
    addChildComponent(*m_pFlash);

    const auto focusColour = TextColour.withMultipliedAlpha(0.5f);
    auto stepper = [&](const char* image, int order) {
        auto made = button(image, 1);
        made->setExplicitFocusOrder(order);
        made->setWantsKeyboardFocus(false);
        // A held stepper repeats its click after 500 ms and then every 150 ms, so buttonClicked()
        // runs once per step.
        made->setRepeatSpeed(500, 150);
        made->setColour(juce::TextButton::buttonOnColourId, focusColour);
        return made;
    };
    m_pPrevious = stepper("CommonButtonUp", 1);
    m_pNext = stepper("CommonButtonDown", 2);

    m_pName = std::make_unique<CTULabel>("LabelGuitarProgram", juce::String());
    m_pName->setFont(FontManager::programNameLabel().withHorizontalScale(0.9f));
    m_pName->setJustificationType(juce::Justification::centredLeft);
    m_pName->setEditable(false);
    m_pName->setInterceptsMouseClicks(false, false); // presses reach the selector
    addAndMakeVisible(*m_pName);

    // The picture and the name start right of the power button. With a button 20 pixels wide the
    // offset is 26, and a 200-pixel picture makes the strip 226 wide.
    m_iNameOffset = m_pPower->getWidth() + 6;
    setSize(m_background.getWidth() + m_iNameOffset, m_background.getHeight());
    // Registration comes last, when every control that a refresh touches exists.
    if (m_pEffectManager != nullptr)
        m_pEffectManager->AddListener(this);
    if (m_pGuiManager != nullptr)
        m_pGuiManager->AddListener(this);
}

// Gives -1 without a manager or a program; isSlotOn() and modelOf() take that as out of range and
// answer false and 0.
int EffectModelSelector::selectedSlot() const
{
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    return program != nullptr ? program->m_iSelectedSlot : -1;
}

bool EffectModelSelector::isSlotOn(int slot) const
{
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    return program != nullptr && slot >= 0 && slot < (int) program->m_aModules.size()
           && program->m_aModules[(size_t) slot].m_bOn;
}

int EffectModelSelector::modelOf(int slot) const
{
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    return program != nullptr && slot >= 0 && slot < (int) program->m_aModules.size()
               ? program->m_aModules[(size_t) slot].m_iModel
               : 0;
}

void EffectModelSelector::refresh()
{
    if (!m_bInitialized)
        return;
    const int slot = selectedSlot();
    const bool on = isSlotOn(slot);
    m_pPower->SetState(on ? 1 : 0);
    m_pName->setColour(juce::Label::textColourId, on ? SelectedColour : TextColour);
    m_pName->setText(m_pAttributes != nullptr ? m_pAttributes->GetModelFullName(slot, modelOf(slot)) : juce::String(),
                     false);
    m_pCatalog->SetState(m_pGuiManager != nullptr && m_pGuiManager->isCatalogShown(slot) ? 1 : 0);
    // Slots without a model choice keep a working power button and name but lose the steppers and
    // the catalog button.
    const bool choice = hasModelChoice(slot);
    m_pPrevious->setEnabled(choice);
    m_pNext->setEnabled(choice);
    m_pCatalog->setEnabled(choice);
}

void EffectModelSelector::handleMessage(const juce::Message& message)
{
    // Messages of another type, or posted for another owner, are ignored.
    const auto* ours = dynamic_cast<const CGRVMessage*>(&message);
    if (ours == nullptr || ours->m_pOwner != this)
        return;
    if (ours->m_iCode == kRefresh)
    {
        refresh();
    }
    else if (ours->m_iCode == kProgramChanged)
    {
        refresh();
        if (!m_pFlash->isVisible())
        {
            // A finished fade leaves the button's alpha at zero, so it is made opaque and visible
            // again before fadeOut() takes its picture.
            m_pFlash->setAlpha(1.0f);
            m_pFlash->setVisible(true);
            juce::Desktop::getInstance().getAnimator().fadeOut(m_pFlash.get(), 250);
        }
    }
}

// The message queue takes ownership of the message. JUCE keeps only a weak reference to the
// receiver, so a message still queued when the selector is deleted is dropped.
void EffectModelSelector::post(int code)
{
    postMessage(new CGRVMessage(code, 0, 0, this));
}

void EffectModelSelector::OnTUEffectGuitarProgramChanged(CTUEffectManager*) { post(kProgramChanged); }
void EffectModelSelector::OnTUEffectSelectedModuleChanged(CTUEffectManager*, int, int) { post(kRefresh); }
void EffectModelSelector::OnTUEffectSelectedModelChanged(CTUEffectManager*, int, int) { post(kRefresh); }
void EffectModelSelector::OnTUEffectModulePassed(CTUEffectManager*, int) { post(kRefresh); }
void EffectModelSelector::OnTUEffectModuleBypassed(CTUEffectManager*, int) { post(kRefresh); }
void EffectModelSelector::OnTUEffectModuleConnected(CTUEffectManager*, int) { post(kRefresh); }
void EffectModelSelector::OnTUEffectModuleDisconnected(CTUEffectManager*, int) { post(kRefresh); }
void EffectModelSelector::catalogChanged(int, bool) { post(kRefresh); }

void EffectModelSelector::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImageAt(m_background, m_iNameOffset, 0);
}

void EffectModelSelector::resized()
{
    if (!m_bInitialized)
        return;
    const int W = getWidth();
    const int H = getHeight();
    m_pPower->setTopLeftPosition(0, (H - m_pPower->getHeight()) / 2);
    m_pFlash->setBounds(m_iNameOffset, 0, W - 6, H);
    m_pName->setBounds(m_iNameOffset + 2, 2, W - 58, H - 1);
    // With a width of 226, an offset of 26 and steppers 16 wide, the steppers stand at x 204 and
    // the catalog button at x 180. The two steppers sit 4 pixels above and below the centred
    // position, hence the 8 between their tops.
    const int stepX = W - m_pPrevious->getWidth() - 6;
    m_pPrevious->setTopLeftPosition(stepX, (H - m_pPrevious->getHeight()) / 2 - 4);
    m_pNext->setBounds(stepX, m_pPrevious->getY() + 8, m_pPrevious->getWidth(), m_pNext->getHeight());
    m_pCatalog->setTopLeftPosition(W - m_pPrevious->getWidth() + m_iNameOffset - 56,
                                   (H - m_pCatalog->getHeight()) / 2 + 1);
    // The first layout, started from initialize(), also gives the controls their first contents
    // this way.
    refresh();
}

// The position is converted to the selector's own coordinates first. The menu opens from the
// picture's left edge up to, but not including, the catalog button's.
void EffectModelSelector::mouseDown(const juce::MouseEvent& event)
{
    const auto p = event.getEventRelativeTo(this).getPosition();
    if (event.eventComponent == m_pName.get() || (p.x >= m_iNameOffset && p.x < m_pCatalog->getX()))
        showModelMenu();
}

void EffectModelSelector::showModelMenu()
{
    if (m_pEffectManager == nullptr || m_pAttributes == nullptr)
        return;
    const int slot = selectedSlot();
    juce::PopupMenu menu;
    menu.addSectionHeader(m_pAttributes->GetModuleFullName(slot).toUpperCase());
    menu.addSeparator();
    // Leaving here drops the menu built so far, so nothing is shown.
    if (!hasModelChoice(slot))
        return;
    const int current = modelOf(slot);
    for (int position = 0; position < CTUEffectAttributes::GetNumModels(slot); ++position)
    {
        const int model = CTUEffectAttributes::ConvertModelOrder(slot, position);
        // Item ids are the model plus one because a dismissed menu returns 0: model 0 has id 1,
        // and result 1 selects model 0 again below. Items follow the catalog order, not the model
        // numbers.
        menu.addItem(model + 1, m_pAttributes->GetModelFullName(slot, model).toUpperCase(), true, model == current);
    }
    const int result = menu.showMenu(juce::PopupMenu::Options().withTargetComponent(this));
    if (result > 0)
        m_pEffectManager->SetSelectedModel(result - 1, selectedSlot(), true, true, false, true, false);
}

void EffectModelSelector::buttonClicked(juce::Button* button)
{
    if (m_pEffectManager == nullptr)
        return;
    const int slot = selectedSlot();
    if (button == m_pPower.get())
    {
        // The program decides the direction, not the button's picture, which may lag behind until
        // the posted refresh runs.
        if (isSlotOn(slot))
            m_pEffectManager->DisconnectModule(slot, false);
        else
            m_pEffectManager->ConnectModule(slot, false);
    }
    else if (button == m_pCatalog.get())
    {
        const bool shown = m_pGuiManager != nullptr && m_pGuiManager->isCatalogShown();
        if (m_pGuiManager != nullptr)
            m_pGuiManager->setCatalogShown(IndexConverter::convertModuleToCatalog(slot), !shown);
        m_pCatalog->SetState(shown ? 0 : 1);
    }
    else if (button == m_pPrevious.get() || button == m_pNext.get())
    {
        const int current = modelOf(slot);
        // Steps in the same catalog order that the menu lists.
        const int model = button == m_pPrevious.get() ? CTUEffectAttributes::GetPrevOrderedModel(slot, current)
                                                      : CTUEffectAttributes::GetNextOrderedModel(slot, current);
        m_pEffectManager->SetSelectedModel(model, slot, true, true, false, true, true);
    }
}
} // namespace Tumbra
