/*
 * Shows the controls of the module selected in the current guitar program and writes what the user
 * does with them back to the effect manager. The constructor only picks up the managers;
 * initialize() builds a fixed pool of controls and joins the listeners, and later refreshes reuse
 * that pool. A refresh runs one way: readSelection() takes a snapshot, loadPositions() parses the
 * coordinates, and the two update steps place, fill and show controls from both. User input runs
 * the other way, from the slider and button callbacks to the manager. A control's index in the
 * pool is its parameter number, which ties the two paths together.
 */
#include "gui/effects/EffectBodyPane.h"

#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "gui/effects/BundleAssets.h"
#include "gui/effects/ListenerRegistration.h"
#include "foundation/GRVXmlFile.h"
#include "gui/toolkit/TUImageManager.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TUTextButton.h"

namespace
{
// Group numbers handed to the image manager together with a picture's name.
constexpr int kGroupKnob = 17;
constexpr int kGroupSlider = 18;
constexpr int kGroupSwitch = 19;
constexpr int kKnobFrames = 101;
constexpr int kDragSensitivity = 150;
// Coordinates from a hand-edited file stay within reach of the panel.
constexpr int kMaxCoordinate = 10000;

// A missing attribute reads as 0, and a value out of range is cut to the limit: 25000 becomes
// 10000.
int coordinate(const juce::XmlElement& element, const juce::String& attribute)
{
    return juce::jlimit(-kMaxCoordinate, kMaxCoordinate, element.getIntAttribute(attribute, 0));
}

// The prefix is completed to two attribute names, so "Power1" reads Power1_X and Power1_Y.
juce::Point<int> positionOf(const juce::XmlElement& element, const juce::String& prefix)
{
    return { coordinate(element, prefix + "_X"), coordinate(element, prefix + "_Y") };
}

} // namespace

// The attributes exist exactly when the effect manager does, so a method that has tested the
// manager may use them too. The controls stay null until initialize().
CTUFXEffectBodyPane::CTUFXEffectBodyPane()
    : m_pGuiManager(GuiManager::sm_pInstance),
      m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pImageManager(CTUImageManager::sm_pInstance)
{
    if (m_pEffectManager != nullptr)
        m_pAttributes = std::make_unique<CTUEffectAttributes>(*m_pEffectManager);
}

CTUFXEffectBodyPane::~CTUFXEffectBodyPane()
{
    // The listeners are joined only in initialize(), so a pane that never got that far has nothing
    // to leave. Leaving comes before the controls are destroyed, because a notification could
    // otherwise lead to a refresh that dereferences them.
    if (m_bInitialized)
    {
        Tumbra::removeListenerLocked<CTUEffectListener>(m_pEffectManager, this);
        Tumbra::removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    }
    for (auto& button : m_apPowerSwitches)
        button.reset();
    for (auto& knob : m_apKnobs)
        knob.reset();
    for (auto& slider : m_apSliders)
        slider.reset();
    for (auto& button : m_apSwitches)
        button.reset();
}

juce::String CTUFXEffectBodyPane::filterName(const juce::String& name)
{
    // A name that could not start an XML name ("1 OCTAVE") gets "_" in
    // front, so the positions file stays a well-formed document.
    const auto filtered = name.removeCharacters(m_charsToRemove);
    // Indexing an empty juce::String gives the terminating null character, so this read is valid
    // before the emptiness test below.
    const auto first = filtered[0];
    // The three tests together form the condition: an empty name stays empty, "GAIN" and "_X" stay
    // as they are, and "2X" becomes "_2X".
    return filtered.isEmpty() || juce::CharacterFunctions::isLetter(first) || first == '_' ? filtered : "_" + filtered;
}

// Whether the file exists is left to loadPositions() to find out.
juce::File CTUFXEffectBodyPane::userPositionsFile()
{
    return juce::File(CGRVPath::GetApplicationDataPath(true, true, "NORB", "Tumbra")).getChildFile(kPositionsFile);
}

void CTUFXEffectBodyPane::initialize()
{
    if (m_bInitialized)
        return;
    // Set before the refresh at the end, since update() returns at once while the flag is false.
    m_bInitialized = true;
    // The pane itself lets clicks fall through, while its child controls still receive them.
    setInterceptsMouseClicks(false, true);
    setWantsKeyboardFocus(false);
    const auto selected = juce::Colour(kSelectedColour);
    m_lamp = Tumbra::loadBundleImage("FootSWLedRed");
    for (auto& power : m_apPowerSwitches)
    {
        power = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        power->setWantsKeyboardFocus(false);
        power->addListener(this);
        addAndMakeVisible(*power);
    }
    // Each parameter index gets a knob, a slider and a button in advance. A refresh shows at most
    // one of the three, so changing the model never creates or destroys a control.
    for (int c = 0; c < kNumControls; ++c)
    {
        auto knob = std::make_unique<CTUKnob>(juce::String(), juce::Image(), 0);
        auto slider = std::make_unique<CTUSlider>(juce::String(), juce::Image(), juce::Image(), juce::Image());
        auto button = std::make_unique<CTUTextButton>(juce::String(), juce::String());
        // Both kinds derive from juce::Slider and report to the same callbacks, which tell them
        // apart from other parameters by index alone.
        for (juce::Slider* s : { static_cast<juce::Slider*>(knob.get()), static_cast<juce::Slider*>(slider.get()) })
        {
            s->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
            s->setWantsKeyboardFocus(true);
            s->setMouseClickGrabsKeyboardFocus(true);
            s->addListener(this);
        }
        knob->setFocusColour(selected, 1.0f);
        slider->setColour(juce::Slider::thumbColourId, selected);
        button->setWantsKeyboardFocus(false);
        button->setColour(juce::TextButton::buttonOnColourId, selected);
        button->addListener(this);
        addAndMakeVisible(*knob);
        addAndMakeVisible(*slider);
        addAndMakeVisible(*button);
        m_apKnobs[(size_t) c] = std::move(knob);
        m_apSliders[(size_t) c] = std::move(slider);
        m_apSwitches[(size_t) c] = std::move(button);
    }
    addKeyListener(this);
    // Joined after the pool is complete, because a refresh dereferences the controls without
    // testing them.
    Tumbra::addListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    Tumbra::addListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    update();
    // If the background has another size than the pane, this resizes it, and resized() then runs a
    // second update().
    changeImage();
}

// Copies what a refresh or callback needs, so the rest of that call works from one consistent
// state. When there is no usable program or slot the result is a default Selection; callers test
// for a negative slot before they use it.
CTUFXEffectBodyPane::Selection CTUFXEffectBodyPane::readSelection() const
{
    Selection selection;
    const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
    // A program with too few modules counts as no selection, which keeps the indexing below in
    // range.
    if (program == nullptr || program->m_aModules.size() < (size_t) kTUNumChainSlots)
        return selection;
    const int slot = program->m_iSelectedSlot;
    if (slot < 0 || slot >= kTUNumChainSlots)
        return selection;
    selection.slot = slot;
    selection.model = program->m_aModules[(size_t) slot].m_iModel;
    selection.connected = program->m_aModules[(size_t) slot].m_bOn;
    selection.cabinetModel = program->m_aModules[kTUSlotCabinet].m_iModel;
    selection.cabinetConnected = program->m_aModules[kTUSlotCabinet].m_bOn;
    return selection;
}

// The document is parsed anew at each refresh, so an edit to the user's file shows at the next
// one. A user copy that parses replaces the bundled document whole: a model missing from it falls
// back to the built-in attributes, not to the bundled file.
std::unique_ptr<juce::XmlElement> CTUFXEffectBodyPane::loadPositions() const
{
    // A user copy that does not parse counts as absent, so a broken edit
    // never leaves every control in the corner.
    const auto user = userPositionsFile();
    if (user.existsAsFile())
        if (auto document = CGRVXmlFile::Read(user))
            return document;
    // Read straight from its file: the resource store's shared buffer may be
    // held by another reader at start-up.
    if (auto* resource = CGRVResource::sm_pInstance)
    {
        const auto path = resource->GetFullPath("EffectControlPositions", "xml");
        if (path.isNotEmpty())
            return CGRVXmlFile::Read(juce::File(path));
    }
    return nullptr;
}

// The returned element belongs to the positions document and is valid only as long as the caller
// keeps that document. Null means that the model has no entry.
const juce::XmlElement* CTUFXEffectBodyPane::modelElement(const juce::XmlElement* positions,
                                                          const Selection& selection) const
{
    if (positions == nullptr || m_pAttributes == nullptr)
        return nullptr;
    return positions->getChildByName(filterName(m_pAttributes->GetModelAbbrName(selection.slot, selection.model)));
}

// k counts the switches as they appear on the panel, the module's own first and the cabinet's
// after them. In the document the cabinet's switches continue the numbering inside the selected
// model's element.
juce::Point<int> CTUFXEffectBodyPane::getBypassPosition(const juce::XmlElement* positions,
                                                        const Selection& selection, int k) const
{
    if (positions == nullptr || m_pAttributes == nullptr)
        return {};
    if (const auto* element = modelElement(positions, selection))
        return positionOf(*element, "Power" + juce::String(k));
    // Without an element, k is translated to the owner's numbering: with 2 own switches, k = 1 is
    // own switch 1 and k = 2 is the cabinet's switch 0.
    const int own = m_pAttributes->GetNumBypassParams(selection.slot, selection.model);
    if (k < own)
        return m_pAttributes->GetParamBypassPosition(k, selection.slot, selection.model);
    return m_pAttributes->GetParamBypassPosition(k - own, kTUSlotCabinet, selection.cabinetModel);
}

// The document finds a parameter by its filtered name, the built-in attributes by its index, so
// only the first way depends on the name the effect manager reports.
juce::Point<int> CTUFXEffectBodyPane::getParameterPosition(const juce::XmlElement* positions,
                                                           const Selection& selection, int c,
                                                           const juce::String& name) const
{
    if (positions == nullptr || m_pAttributes == nullptr)
        return {};
    // Without a running instance the module reports no parameter name, and
    // no attribute can be found for it.
    if (const auto* element = modelElement(positions, selection); element != nullptr && name.isNotEmpty())
        return positionOf(*element, filterName(name));
    return m_pAttributes->GetParamControlPosition(c, selection.slot, selection.model);
}

// Selection and positions are read once and passed to both steps, so switches and parameters are
// laid out from the same data.
void CTUFXEffectBodyPane::update()
{
    if (!m_bInitialized)
        return;
    const auto selection = readSelection();
    const auto positions = loadPositions();
    updatePowerSwitches(positions.get(), selection);
    updateParameters(positions.get(), selection);
}

// Refreshes the parameter controls alone and leaves the power switches and their lamps as they
// are.
void CTUFXEffectBodyPane::updateParameters()
{
    if (!m_bInitialized)
        return;
    const auto positions = loadPositions();
    updateParameters(positions.get(), readSelection());
}

void CTUFXEffectBodyPane::updatePowerSwitches(const juce::XmlElement* positions, const Selection& selection)
{
    int own = 0;
    int n = 0;
    if (selection.slot >= 0 && m_pAttributes != nullptr)
    {
        own = m_pAttributes->GetNumBypassParams(selection.slot, selection.model);
        n = own;
        // Only the amplifier's panel also carries the cabinet's switches. With 1 own and 1 cabinet
        // switch n is 2, and k = 1 below becomes cabinet switch 0.
        if (selection.slot == kTUSlotAmp)
            n += m_pAttributes->GetNumBypassParams(kTUSlotCabinet, selection.cabinetModel);
    }
    // Attributes that ask for more switches than the pool holds must not index past it.
    n = juce::jmin(n, kNumPowerSwitches);
    for (int k = 0; k < kNumPowerSwitches; ++k)
    {
        auto& power = *m_apPowerSwitches[(size_t) k];
        power.setVisible(k < n);
        // Cleared before the early continue, so a switch that is now hidden leaves no lamp from
        // the previous model.
        m_aLamps[(size_t) k] = {};
        if (k >= n)
            continue;
        const bool cabinet = k >= own;
        const int module = cabinet ? kTUSlotCabinet : selection.slot;
        const int model = cabinet ? selection.cabinetModel : selection.model;
        const int i = cabinet ? k - own : k;
        const bool connected = cabinet ? selection.cabinetConnected : selection.connected;
        power.setName(m_pAttributes->GetModelAbbrName(selection.slot, selection.model));
        const bool twoStates = m_pAttributes->HasParamBypassMultipleStates(i, module, model);
        const auto image = m_pImageManager != nullptr
                               ? m_pImageManager->GetImage(kGroupSwitch,
                                                           m_pAttributes->GetParamBypassImageName(i, module, model))
                               : juce::Image();
        power.SetImage(image, twoStates ? 2 : 1);
        // A picture with two states shows the connection itself: 1 for connected, 0 for not. A
        // single picture stays at 0 and relies on the lamp.
        power.SetState(twoStates && connected ? 1 : 0);
        power.setTopLeftPosition(getBypassPosition(positions, selection, k));
        // A foot switch of one picture shows the module's state by the lamp
        // on its face.
        m_aLamps[(size_t) k] = { !twoStates, !twoStates && connected };
    }
    // The lamps are painted by the pane and not by the switches, so a changed lamp needs the pane
    // redrawn.
    repaint();
}

// Hides the whole pool first and then shows what the model uses, so nothing remains from the
// previous selection even when the method returns early.
void CTUFXEffectBodyPane::updateParameters(const juce::XmlElement* positions, const Selection& selection)
{
    juce::Component* focused = nullptr;
    for (int c = 0; c < kNumControls; ++c)
        for (juce::Component* control : { static_cast<juce::Component*>(m_apKnobs[(size_t) c].get()),
                                          static_cast<juce::Component*>(m_apSliders[(size_t) c].get()),
                                          static_cast<juce::Component*>(m_apSwitches[(size_t) c].get()) })
        {
            // Remembered before hiding, because JUCE takes the keyboard focus away from a
            // component that becomes invisible.
            if (control->hasKeyboardFocus(true))
                focused = control;
            control->setVisible(false);
            control->setExplicitFocusOrder(0);
        }
    if (selection.slot < 0 || m_pAttributes == nullptr || m_pEffectManager == nullptr)
        return;
    const int s = selection.slot;
    const int m = selection.model;
    const int p = juce::jmin(m_pAttributes->GetNumVstParams(s, m), kNumControls);
    if (p < 1)
        return;
    const auto modelName = m_pAttributes->GetModelAbbrName(s, m);
    const auto image = [this](int group, const juce::String& name) {
        return m_pImageManager != nullptr ? m_pImageManager->GetImage(group, name) : juce::Image();
    };
    // Starts at 1 because JUCE reads 0 as no explicit order, the value the loop above has just
    // restored.
    int order = 1;
    for (int c = 0; c < p; ++c)
    {
        // On the amplifier the two controls of the middle pair share one
        // place in the keyboard order, so traversal follows the picture.
        if (s == kTUSlotAmp && c == 5)
            ++order;
        // With every control shown, c = 0 to 4 get places 1 to 5. At c = 5 the counter skips from
        // 6 to 7, and at c = 6 it steps back from 8 to 7, so both get 7 and c = 7 goes on with 8.
        if (s == kTUSlotAmp && c == 6)
            --order;
        const auto name = m_pEffectManager->GetParameterName(0, c, s);
        const auto text = m_pEffectManager->GetParameterString(0, c, s);
        const auto hint = m_pAttributes->GetParamTooltip(c, s, m);
        const auto names = m_pAttributes->GetParamControlImageName(c, s, m);
        const auto position = getParameterPosition(positions, selection, c, name);
        const auto offset = m_pAttributes->GetParamTooltipOffset(c, s, m);
        const int type = m_pAttributes->GetParamControlType(c, s, m);
        const double minimum = m_pEffectManager->GetMinValue(0, c, s, m);
        // Keeps the range from being reversed: a minimum of 0 with a maximum of -1 gives the range
        // 0 to 0. The interval is likewise kept from going negative.
        const double maximum = juce::jmax(minimum, m_pEffectManager->GetMaxValue(0, c, s, m));
        const double interval = juce::jmax(0.0, m_pEffectManager->GetIntervalValue(0, c, s, m));
        const bool multiple = m_pAttributes->HasParamMultipleStates(c, s, m);
        const double value = m_pEffectManager->GetParameter(0, c, s);
        juce::Component* shown = nullptr;
        if (type == ParamAttr::kKnob)
        {
            auto& knob = *m_apKnobs[(size_t) c];
            knob.setName(modelName);
            knob.setTooltip(text);
            // Read at each refresh, so a changed knob mode takes effect at the next one.
            const int mode = m_pGuiManager != nullptr ? m_pGuiManager->getKnobMode(true) : 0;
            knob.setSliderStyle(GuiManager::knobSliderStyle(mode));
            // The range has to be set before the value, because JUCE limits a new value to the
            // range in force at that moment.
            knob.setRange(minimum, maximum, interval);
            // Without dontSendNotification the refresh would reach sliderValueChanged() and write
            // the value back to the effect manager as if the user had moved the knob.
            knob.setValue(value, juce::dontSendNotification);
            knob.setDoubleClickReturnValue(true, m_pEffectManager->GetInitValue(0, c, s, m));
            knob.SetMouseDragSensitivity(kDragSensitivity);
            knob.SetImage(image(kGroupKnob, names[0]), kKnobFrames);
            knob.SetHint(hint);
            knob.SetTooltipOffset(offset.x, offset.y);
            shown = &knob;
        }
        else if (type == ParamAttr::kPedalSlider || type == ParamAttr::kFader)
        {
            auto& slider = *m_apSliders[(size_t) c];
            slider.setName(modelName);
            slider.setTooltip(text);
            slider.setSliderStyle(type == ParamAttr::kPedalSlider ? juce::Slider::LinearHorizontal
                                                                  : juce::Slider::LinearVertical);
            slider.setRange(minimum, maximum, interval);
            slider.setValue(value, juce::dontSendNotification);
            slider.setDoubleClickReturnValue(true, m_pEffectManager->GetInitValue(0, c, s, m));
            slider.SetMouseDragSensitivity(kDragSensitivity);
            slider.SetImage(image(kGroupSlider, names.size() > 1 ? names[1] : juce::String()),
                            image(kGroupSlider, names[0]), juce::Image(), true);
            slider.SetSizeByImage();
            slider.SetHint(hint);
            slider.SetTooltipOffset(offset.x, offset.y);
            shown = &slider;
        }
        else if (type == ParamAttr::kButton)
        {
            auto& button = *m_apSwitches[(size_t) c];
            button.setName(modelName);
            button.setTooltip(text);
            button.SetImage(image(kGroupSwitch, names[0]), multiple ? 2 : 1);
            button.SetHint(hint);
            // A switch with several states takes the parameter's value cut to a whole number, so
            // 1.0 selects state 1. Otherwise the state is 0 whatever the value.
            button.SetState(multiple ? (int) value : 0);
            button.SetTooltipOffset(offset.x, offset.y);
            shown = &button;
        }
        // A control type not handled above stays hidden and uses up no place in the keyboard
        // order.
        if (shown == nullptr)
            continue;
        shown->setExplicitFocusOrder(order++);
        shown->setTopLeftPosition(position);
        shown->setVisible(true);
        // Repeating this at each refresh is harmless, since JUCE keeps a given mouse listener only
        // once per component.
        shown->addMouseListener(this, false);
        // Gives the focus back only if the same control is in use again; if the new model shows
        // another kind at that index, the focus is not restored.
        if (shown == focused)
            shown->grabKeyboardFocus();
    }
}

// Without a usable selection the previous picture and size remain.
void CTUFXEffectBodyPane::changeImage()
{
    const auto selection = readSelection();
    if (m_pImageManager == nullptr || m_pAttributes == nullptr || selection.slot < 0)
        return;
    m_background = m_pImageManager->GetImage(CTUImageManager::GetGroupFxBody(selection.slot),
                                             m_pAttributes->GetModelImageBackName(selection.slot, selection.model));
    // Both rectangles start at 0, 0, so only the sizes are compared. A real change calls resized()
    // and through it update(); equal sizes avoid that extra refresh.
    if (m_background.isValid() && m_background.getBounds() != getLocalBounds())
        setSize(m_background.getWidth(), m_background.getHeight());
}

// The image comes first because it may change the pane's size; update() still follows, since a
// picture of the same size triggers no refresh by itself.
void CTUFXEffectBodyPane::RepaintAndRefresh()
{
    changeImage();
    repaint();
    update();
}

void CTUFXEffectBodyPane::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImageAt(m_background, 0, 0);
}

// Drawn after the children, as a lamp painted in paint() would be hidden beneath its switch.
void CTUFXEffectBodyPane::paintOverChildren(juce::Graphics& g)
{
    // The lamp image is loaded by initialize(), so this also returns when painting happens before
    // the switches exist.
    if (!m_lamp.isValid())
        return;
    // The lamp strip: three columns (normal, mouse over, pressed), a row per
    // state; the normal column of the state's row.
    const int w = m_lamp.getWidth() / 3;
    // For a strip of 60 by 40 pixels one cell is 20 by 20; a lit lamp is cut out at 0, 20 and an
    // unlit one at 0, 0.
    const int h = m_lamp.getHeight() / 2;
    for (int k = 0; k < kNumPowerSwitches; ++k)
    {
        const auto& power = *m_apPowerSwitches[(size_t) k];
        if (!m_aLamps[(size_t) k].shown || !power.isVisible())
            continue;
        // Centres the cell on the switch: with the centre at 120, 70 and a cell of 20 by 20, the
        // lamp starts at 110, 60.
        const auto at = power.getBounds().getCentre() - juce::Point<int>(w / 2, h / 2);
        g.drawImage(m_lamp, at.x, at.y, w, h, 0, m_aLamps[(size_t) k].lit ? h : 0, w, h);
    }
}

// A resize before initialize() has no effect here, because update() returns early.
void CTUFXEffectBodyPane::resized()
{
    update();
}

// Posted commands arrive later on the message thread, after the callback that posted them has
// returned. Other command numbers are ignored.
void CTUFXEffectBodyPane::handleCommandMessage(int command)
{
    if (command == kCommandUpdate)
    {
        update();
    }
    else if (command == kCommandChangeImage)
    {
        changeImage();
        repaint();
        update();
    }
}

int CTUFXEffectBodyPane::getParameter(const juce::Component* control) const
{
    // Before initialize() the pool holds null pointers, and a null control would otherwise match
    // parameter 0.
    if (control == nullptr)
        return -1;
    for (int c = 0; c < kNumControls; ++c)
        if (control == m_apKnobs[(size_t) c].get() || control == m_apSliders[(size_t) c].get()
            || control == m_apSwitches[(size_t) c].get())
            return c;
    return -1;
}

// The new value is stored before listeners are notified and before the tooltip text is fetched, so
// both see the value the user has just set.
void CTUFXEffectBodyPane::sliderValueChanged(juce::Slider* slider)
{
    const int c = getParameter(slider);
    const auto selection = readSelection();
    if (c < 0 || selection.slot < 0 || m_pEffectManager == nullptr)
        return;
    m_pEffectManager->SetParameter(0, c, slider->getValue(), selection.slot, true);
    m_pEffectManager->notifyValue(0, selection.slot, selection.model, c);
    slider->setTooltip(m_pEffectManager->GetParameterString(0, c, selection.slot));
}

// Opens the gesture that sliderDragEnded() closes; the value changes of a drag are reported
// between the two by sliderValueChanged().
void CTUFXEffectBodyPane::sliderDragStarted(juce::Slider* slider)
{
    const int c = getParameter(slider);
    const auto selection = readSelection();
    if (c >= 0 && selection.slot >= 0 && m_pEffectManager != nullptr)
        m_pEffectManager->notifyValueChangeGestureStart(0, selection.slot, selection.model, c);
}

void CTUFXEffectBodyPane::sliderDragEnded(juce::Slider* slider)
{
    const int c = getParameter(slider);
    const auto selection = readSelection();
    if (c >= 0 && selection.slot >= 0 && m_pEffectManager != nullptr)
        m_pEffectManager->notifyValueChangeGestureStop(0, selection.slot, selection.model, c);
}

// Parameter buttons and power switches share this callback and are told apart by comparing
// pointers with both pools.
void CTUFXEffectBodyPane::buttonClicked(juce::Button* button)
{
    const auto selection = readSelection();
    if (selection.slot < 0 || m_pEffectManager == nullptr)
        return;
    const int s = selection.slot;
    for (int c = 0; c < kNumControls; ++c)
        if (button == m_apSwitches[(size_t) c].get())
        {
            // The state shown is the one the last refresh set, and the click writes its opposite:
            // state 1 writes 0.0 and state 0 writes 1.0.
            const bool on = m_apSwitches[(size_t) c]->GetState() != 0;
            m_pEffectManager->SetParameter(0, c, on ? 0.0 : 1.0, s, true);
            m_apSwitches[(size_t) c]->setTooltip(m_pEffectManager->GetParameterString(0, c, s));
            // The refresh is posted, not called, because it hides and shows the very button whose
            // click is still being handled. It also reads the new value back into the button's
            // picture.
            postCommandMessage(kCommandUpdate);
            return;
        }
    for (int k = 0; k < kNumPowerSwitches; ++k)
    {
        if (button != m_apPowerSwitches[(size_t) k].get())
            continue;
        // Works from the connection state in the snapshot taken at the start of the click, so one
        // click makes one change.
        const auto toggle = [this](int slot, bool connected) {
            if (connected)
                m_pEffectManager->DisconnectModule(slot, false);
            else
                m_pEffectManager->ConnectModule(slot, false);
        };
        if (s == kTUSlotAmp)
        {
            // The amplifier's own switches come first, the cabinet's after them.
            if (k < m_pAttributes->GetNumBypassParams(s, selection.model))
                toggle(kTUSlotAmp, selection.connected);
            else
                toggle(kTUSlotCabinet, selection.cabinetConnected);
            return;
        }
        toggle(s, selection.connected);
        // A click has no drag around it, so the three calls form a complete gesture. The -1 values
        // stand where the sliders pass model and parameter, as the change concerns the module as a
        // whole.
        m_pEffectManager->notifyValueChangeGestureStart(0, s, -1, -1);
        m_pEffectManager->notifyValue(0, s, -1, -1);
        m_pEffectManager->notifyValueChangeGestureStop(0, s, -1, -1);
        return;
    }
}
