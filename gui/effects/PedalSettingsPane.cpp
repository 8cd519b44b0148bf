/*
 * Shows the guitar program's two foot switches and expression pedal as controls, and sends the
 * user's changes to the effect manager. The controls keep no settings of their own: handlers call
 * the manager, and Refresh reads the current program back into knobs, texts and LEDs without
 * notifying, so a refresh does not write itself back. guiIdle100 runs beside that and drives the
 * LEDs that flash or follow a tap, using countdowns started by the notifications. Menus come from
 * transparent labels laid over the texts, and the pedal's target list has to be rebuilt before
 * names or ids are looked up in it. Calibration opens in a separate sheet that ends through
 * ExitModal.
 */
#include "gui/effects/PedalSettingsPane.h"

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/effects/BundleAssets.h"
#include "gui/effects/ListenerRegistration.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/SharedComponents.h"
#include "gui/toolkit/TUImageManager.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

namespace
{
constexpr int kGroupKnob = 17;
constexpr int kGroupSwitch = 19;
// Target numbers are row indexes into sm_amFootSWParams. Those from 11 to 15 act on a parameter of
// a module instead of bypassing it, so isFootSWUsable, Refresh and guiIdle100 treat them apart.
// Inserting a row in the table means moving these numbers with it.
constexpr int kNoTarget = 0;
constexpr int kModulationTap = 11;
constexpr int kDelayTap = 12;
constexpr int kFlangerTrigger = 13;
constexpr int kRotarySpeed = 14;
constexpr int kHoldDelay = 15;
// Model numbers that isFootSWUsable compares with the model loaded in the modulation or delay
// slot.
constexpr int kFlangerModel = 3;
constexpr int kRotaryModel = 7;
constexpr int kHoldDelayModel = 9;
// Values for SetFootSWAssignment. The code tests only for kEffectMode, so a different value from
// GetFootSWAssignment is handled like program mode.
constexpr int kProgramMode = 0;
constexpr int kEffectMode = 1;
// Id of the OFF entry in the pedal's target menu. The other entries have ids from 100 upwards, so
// the two cannot collide, and it is not 0 because JUCE reports a dismissed menu as 0.
constexpr int kMenuOffId = 1;
constexpr juce::uint32 kAssignmentTextColour = 0xFF1E1E1E;
constexpr juce::uint32 kButtonColour = 0xFFBBBBBB;
constexpr juce::uint32 kPressedColour = 0xFF444444;
constexpr int kAllEdges = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                          | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;

// Gives a null image when there is no image manager, so the pane can still be built without one.
juce::Image groupImage(int group, const char* name)
{
    auto* images = CTUImageManager::sm_pInstance;
    return images != nullptr ? images->GetImage(group, name) : juce::Image();
}

// Builds a read-only label. With an empty text it serves as a transparent click area, and a hint
// is set only when a key is passed.
std::unique_ptr<CTULabel> makeLabel(const char* name, const char* text, juce::Rectangle<int> bounds,
                                    const char* hintKey = nullptr)
{
    auto label = std::make_unique<CTULabel>(name, text);
    label->setFont(juce::Font(15.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setEditable(false);
    label->setColour(juce::Label::textColourId, Tumbra::TextColour);
    label->setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    label->setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label->setBounds(bounds);
    if (hintKey != nullptr)
        label->SetHint(Tumbra::localizedText(hintKey));
    return label;
}

// Sets the strip, its number of states and the top left corner, but no size of its own.
std::unique_ptr<CTUTextButton> makeImageButton(const char* name, const juce::Image& strip, int states,
                                               juce::Point<int> place)
{
    auto button = std::make_unique<CTUTextButton>(name, juce::String());
    button->SetImage(strip, states);
    button->setTopLeftPosition(place);
    return button;
}
} // namespace

juce::Font CTULookAndFeelPedal::getPopupMenuFont()
{
    return FontManager::markerMenuItem();
}

// Each row holds the menu name, the short name shown on the pane and the module slot the target
// acts on, with -1 for none. The row number is the target number stored in the program. Slots
// repeat: AMP & CABINET shares slot 3 with AMP, so its LED follows the amp, and the tap and
// trigger rows reuse slots 6 and 7.
const CTUPedalSettingsPane::FootSWParam CTUPedalSettingsPane::sm_amFootSWParams[kNumTargets] = {
    { "OFF", "OFF", -1 },
    { "GAIN", "GAIN", 0 },
    { "PEDAL FX 1", "PEDAL FX 1", 1 },
    { "PEDAL FX 2", "PEDAL FX 2", 2 },
    { "AMP", "AMP", 3 },
    { "AMP & CABINET", "AMP&CAB", 3 },
    { "CABINET", "CABINET", 4 },
    { "NOISE REDUCTION", "NOISE RED", 5 },
    { "MODULATION", "MOD", 6 },
    { "DELAY", "DELAY", 7 },
    { "REVERB", "REVERB", 8 },
    { "MODULATION TAP (SPEED)", "MOD TAP", 6 },
    { "DELAY TAP (TIME)", "DELAY TAP", 7 },
    { "FLANGER (LFO TRIGGER)", "FLNG TRIG", 6 },
    { "ROTARY (SPEED-SW)", "ROTARY SPD", 6 },
    { "HOLD DELAY (HOLD)", "HOLD DLY", 7 },
};

// The program stores an index into this list and the factor menu uses that index plus one, so
// reordering the entries would change the meaning of stored factors.
const char* const CTUPedalSettingsPane::sm_asFootSWFactors[kNumFactors] = {
    "1/6", "1/4", "1/3", "1/2", "2/3", "3/4", "1", "4/3", "3/2", "2", "3", "4",
};

// Either manager may be null here; the methods test the pointers before use, which lets the pane
// exist without them.
CTUPedalSettingsPane::CTUPedalSettingsPane(juce::Component* owner)
    : juce::Component("TUPedalSettingsPane"),
      m_pGuiManager(GuiManager::sm_pInstance),
      m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pLookAndFeel(std::make_unique<CTULookAndFeelPedal>()),
      m_pOwner(owner)
{
    initialize();
}

// An open calibration holds this pane as its owner, so it is taken down first. The listeners go
// next, while the controls their callbacks touch still exist, since members are destroyed only
// after this body.
CTUPedalSettingsPane::~CTUPedalSettingsPane()
{
    ExitModal();
    Tumbra::removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    Tumbra::removeListenerLocked<CTUEffectListener>(m_pEffectManager, this);
}

void CTUPedalSettingsPane::initialize()
{
    // The command manager's key mappings are a key listener, so the application's shortcuts also
    // work while this pane has the keyboard focus.
    if (auto* commands = CommandManager::sm_pInstance)
        addKeyListener(commands->getCommandManager()->getKeyMappings());

    // Each menu consists of two labels: one shows the current choice, the other is an empty,
    // slightly larger area that takes the click and carries the hint.
    for (int i = 0; i < 2; ++i)
    {
        const int x = i == 0 ? 43 : 133;
        m_apTextTarget[(size_t) i] = makeLabel(i == 0 ? "TextFootSW1Target" : "TextFootSW2Target", "INSERT On/Off",
                                               { x, 115, 65, 16 });
        m_apMenuTarget[(size_t) i] = makeLabel(i == 0 ? "MenuFootSW1Target" : "MenuFootSW2Target", "",
                                               { x - 5, i == 0 ? 107 : 109, 85, 22 }, "Hint_FootSW_TargetMenu");
        m_apTextFactor[(size_t) i] = makeLabel(i == 0 ? "TextFootSW1Factor" : "TextFootSW2Factor", "1/6",
                                               { x, 152, 52, 16 });
        m_apMenuFactor[(size_t) i] = makeLabel(i == 0 ? "MenuFootSW1Factor" : "MenuFootSW2Factor", "",
                                               { x - 5, 146, 85, 22 }, "Hint_FootSW_FactorMenu");
    }
    m_pTextExpTarget = makeLabel("TextExpPedalTarget", "-- OFF --", { 249, 77, 92, 16 });
    m_pMenuExpTarget = makeLabel("MenuExpPedalTarget", "", { 243, 71, 111, 22 }, "Hint_ExpPedal_TargetMenu");
    // Replaces the plain font from makeLabel on the five labels that show a choice; the click
    // areas have no text and keep theirs.
    for (auto* label : { m_apTextTarget[0].get(), m_apTextTarget[1].get(), m_apTextFactor[0].get(),
                         m_apTextFactor[1].get(), m_pTextExpTarget.get() })
        label->setFont(FontManager::pedalMenuLabel());
    // The click areas lie over their texts.
    for (int i = 0; i < 2; ++i)
    {
        addAndMakeVisible(*m_apTextTarget[(size_t) i]);
        addAndMakeVisible(*m_apMenuTarget[(size_t) i]);
    }
    addAndMakeVisible(*m_pTextExpTarget);
    addAndMakeVisible(*m_pMenuExpTarget);
    for (int i = 1; i >= 0; --i)
    {
        addAndMakeVisible(*m_apTextFactor[(size_t) i]);
        addAndMakeVisible(*m_apMenuFactor[(size_t) i]);
    }
    // Clicks on these labels reach this pane's mouseDown and mouseDrag, where eventComponent tells
    // which area was hit.
    for (auto* area : { m_apMenuTarget[0].get(), m_apMenuTarget[1].get(), m_apMenuFactor[0].get(),
                        m_apMenuFactor[1].get(), m_pMenuExpTarget.get() })
        area->addMouseListener(this, false);

    m_pPedal = std::make_unique<CTUKnob>("ExpressionPedal", Tumbra::loadBundleImage("ExpressionPedal"), 10);
    // Matches the meter's 0 to 127. The pedal's range is fixed, while the minimum and maximum
    // knobs get theirs in Refresh because it depends on the target parameter.
    m_pPedal->setRange(0.0, 127.0, 1.0);
    m_pPedal->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    m_pPedal->setBounds(261, 147, 98, 124);
    m_pPedal->setFocusAdjustment(0, 3, -25, -13);
    m_pKnobMin = std::make_unique<CTUKnob>("KnobExpPedalMin", groupImage(kGroupKnob, "Knob"), 101);
    m_pKnobMin->setBounds(253, 114, 33, 33);
    m_pKnobMin->SetHint(Tumbra::localizedText("Hint_ExpPedal_MinKnob"));
    m_pKnobMin->setFocusAdjustment(-5, -5, 10, 10);
    m_pKnobMax = std::make_unique<CTUKnob>("KnobExpPedalMax", groupImage(kGroupKnob, "Knob"), 101);
    m_pKnobMax->setBounds(304, 114, 33, 33);
    m_pKnobMax->SetHint(Tumbra::localizedText("Hint_ExpPedal_MaxKnob"));
    for (auto* knob : { m_pPedal.get(), m_pKnobMin.get(), m_pKnobMax.get() })
    {
        knob->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        knob->setWantsKeyboardFocus(true);
        knob->setMouseClickGrabsKeyboardFocus(true);
        knob->setFocusColour(Tumbra::SelectedColour, 1.0f);
        knob->addListener(this);
        addAndMakeVisible(*knob);
    }

    // The LED strips stay as members because setLedStrip swaps them while the pane is open.
    m_ledGreen = Tumbra::loadBundleImage("FootSWLedGreen");
    m_ledRed = Tumbra::loadBundleImage("FootSWLedRed");
    m_assignmentStrip = Tumbra::loadBundleImage("FootSWButtonAssignment");
    m_background = Tumbra::loadBundleImage("BackgroundPedalSettings");
    for (int i = 0; i < 2; ++i)
    {
        auto& led = m_apLeds[(size_t) i];
        led = makeImageButton(i == 0 ? "LedFootSW1" : "LedFootSW2", m_ledGreen, 2, { i == 0 ? 80 : 167, 199 });
        led->setWantsKeyboardFocus(false);
        addAndMakeVisible(*led);
    }
    m_pClose = makeImageButton("ButtonClose", Tumbra::loadBundleImage("CommonButtonClose"), 1, { 15, 7 });
    m_pClose->SetHint(Tumbra::localizedText("Hint_FXUtility_PedalButton_Close"));
    m_pClose->setWantsKeyboardFocus(false);
    for (int i = 0; i < 2; ++i)
    {
        auto& button = m_apFootSWButtons[(size_t) i];
        button = makeImageButton(i == 0 ? "ButtonFootSW1" : "ButtonFootSW2",
                                 groupImage(kGroupSwitch, "EffectButtonStompSwitch"), 1, { i == 0 ? 73 : 159, 228 });
        button->setWantsKeyboardFocus(true);
        button->setMouseClickGrabsKeyboardFocus(true);
        button->setColour(juce::TextButton::buttonOnColourId, Tumbra::SelectedColour.withAlpha(0.5f));
        addAndMakeVisible(*button);
    }
    m_pMeter = std::make_unique<CTUExpPedalMeter>();
    m_pMeter->setBounds(247, 153, CTUExpPedalMeter::kWidth, CTUExpPedalMeter::kHeight);
    addAndMakeVisible(*m_pMeter);
    m_pCalib = std::make_unique<CTUTextButton>("ButtonCalib", "Calibration");
    m_pCalib->setBounds(260, 265, 75, 20);
    m_pCalib->setColour(juce::TextButton::buttonColourId, juce::Colour(kButtonColour));
    m_pCalib->setColour(juce::TextButton::buttonOnColourId, juce::Colour(kPressedColour));
    m_pCalib->setColour(juce::TextButton::textColourOnId, Tumbra::TextColour);
    m_pCalib->setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    m_pCalib->SetHint(Tumbra::localizedText("Hint_ExpPedal_CalibrationButton"));
    m_pCalib->setWantsKeyboardFocus(false);
    m_pAssignProgUpDown = makeImageButton("ButtonAssignProgUpDown", m_assignmentStrip, 2, { 44, 58 });
    m_pAssignProgUpDown->SetHint(Tumbra::localizedText("Hint_FootSW_AssignProgramUpDownButton"));
    m_pAssignParameter = makeImageButton("ButtonAssignParameter", m_assignmentStrip, 2, { 44, 76 });
    m_pAssignParameter->SetHint(Tumbra::localizedText("Hint_FootSW_AssignBypassOrEffectParameterButton"));
    // Marking all four edges as connected is how a JUCE button asks its look-and-feel for square
    // corners.
    for (auto* button : { m_pClose.get(), m_pCalib.get(), m_pAssignProgUpDown.get(), m_pAssignParameter.get() })
        button->setConnectedEdges(kAllEdges);
    // Choosing an assignment leaves the keyboard focus where it was, for instance on a foot switch
    // button.
    for (auto* button : { m_pAssignProgUpDown.get(), m_pAssignParameter.get() })
        button->setMouseClickGrabsKeyboardFocus(false);
    for (auto* button : { m_pClose.get(), m_pCalib.get(), m_pAssignProgUpDown.get(), m_pAssignParameter.get(),
                          m_apLeds[0].get(), m_apLeds[1].get(), m_apFootSWButtons[0].get(),
                          m_apFootSWButtons[1].get() })
    {
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    // Empty labels to the right of the two assignment buttons. mouseDown treats a click on one
    // like a click on its button, which widens the area the user can hit.
    m_pLabelProgUpDown = makeLabel("LabelAssignProgUpDown", "", { 62, 58, 144, 14 });
    m_pLabelParameter = makeLabel("LabelAssignParameter", "", { 62, 76, 144, 14 });
    for (auto* label : { m_pLabelProgUpDown.get(), m_pLabelParameter.get() })
    {
        label->setColour(juce::Label::textColourId, juce::Colour(kAssignmentTextColour));
        label->addMouseListener(this, false);
        addAndMakeVisible(*label);
    }

    // Registration comes after all the controls are built, because the callbacks use them without
    // a null check. Nothing above reads the program; targets, ranges and LED states are filled in
    // by Refresh.
    Tumbra::addListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    Tumbra::addListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    setWantsKeyboardFocus(true);
    setSize(kWidth, kHeight);
}

// Null when there is no manager or the manager has no current program. Callers have to test the
// result on each use.
const CTUGuitarProgram* CTUPedalSettingsPane::program() const
{
    return m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
}

// Searches direct children only and returns the first match, so the names given in initialize need
// to stay distinct.
juce::Component* CTUPedalSettingsPane::findControl(const juce::String& name) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

// ---------------------------------------------------------------- names and lists

juce::String CTUPedalSettingsPane::GetFootSWTargetName(int target, bool shortForm) const
{
    // A number outside the table gives an empty string, so a target read from a program can be
    // passed in unchecked.
    if (target < 0 || target >= kNumTargets)
        return {};
    const auto& row = sm_amFootSWParams[target];
    if (shortForm)
        return row.m_sShortName;
    juce::String name = row.m_sLongName;
    const auto* current = program();
    // Without a program that has all its chain slots, the model names cannot be looked up and the
    // plain table name is returned.
    if (current == nullptr || m_pEffectManager == nullptr || current->m_aModules.size() < (size_t) kTUNumChainSlots)
        return name;
    const CTUEffectAttributes attributes(*m_pEffectManager);
    const auto modelOf = [&](int slot) {
        return attributes.GetModelFullName(slot, current->m_aModules[(size_t) slot].m_iModel).toUpperCase();
    };
    // Slots lag behind target numbers, and the lag grows after the combined AMP & CABINET row:
    // targets 2 to 4 are slots 1 to 3, but 8 to 10 are slots 6 to 8. Target 8 therefore reads slot
    // 6 and gives MODULATION followed by that slot's model in brackets. OFF, GAIN, NOISE REDUCTION
    // and the rows from 11 on get no model name.
    if (target >= 2 && target <= 4)
        name << "  (" << modelOf(target - 1) << ")";
    else if (target == 5)
        name << "  (" << modelOf(kTUSlotAmp) << " & " << modelOf(kTUSlotCabinet) << ")";
    else if (target == 6)
        name << "  (" << modelOf(kTUSlotCabinet) << ")";
    else if (target >= 8 && target <= 10)
        name << "  (" << modelOf(target - 2) << ")";
    return name;
}

// Rebuilds the list behind the target menu and the target text. Entry 0 is OFF even when there is
// no program, which is why the lookups below start at 1. The list depends on the loaded models, so
// it is out of date once one of them changes.
void CTUPedalSettingsPane::UpdateExpPedalTargets()
{
    m_aExpTargets.clear();
    m_aExpTargets.push_back({ kMenuOffId, "OFF", false, -1, -1 });
    const auto* current = program();
    if (m_pEffectManager == nullptr || current == nullptr || current->m_aModules.size() < (size_t) kTUNumChainSlots)
        return;
    for (int module = 1; module <= 8; ++module)
    {
        // Marks the first assignable parameter, not parameter 0, as the start of the module's
        // section. If 0 and 1 cannot be assigned, 2 carries the mark; a module with nothing to
        // assign gets no section at all.
        bool first = true;
        const int model = current->m_aModules[(size_t) module].m_iModel;
        const int count = m_pEffectManager->GetNumAllParams(0, module, model);
        for (int p = 0; p < count; ++p)
        {
            if (!m_pEffectManager->CanExpPedalAssign(0, p, module))
                continue;
            // The id packs module and parameter: module 3, parameter 12 becomes 312. It stays
            // unique as long as a module has at most 100 parameters.
            m_aExpTargets.push_back({ 100 * module + p, m_pEffectManager->GetParameterName(0, p, module), first,
                                      module, p });
            first = false;
        }
    }
}

// Takes a position in the list, not a menu id. Position 0 and positions outside the list give -1
// for both, which stands for no target.
void CTUPedalSettingsPane::ConvertExpPedalTargetToModuleParam(int position, int& module, int& parameter)
{
    module = parameter = -1;
    if (position >= 1 && position < (int) m_aExpTargets.size())
    {
        module = m_aExpTargets[(size_t) position].module;
        parameter = m_aExpTargets[(size_t) position].parameter;
    }
}

// Searches the list instead of splitting the id into its parts, so only a listed parameter is
// accepted. OFF and an id that is no longer listed both leave -1 in module and parameter.
void CTUPedalSettingsPane::ConvertExpPedalMenuItemIdToModuleParam(int itemId, int& module, int& parameter)
{
    module = parameter = -1;
    for (size_t i = 1; i < m_aExpTargets.size(); ++i)
        if (m_aExpTargets[i].id == itemId)
        {
            module = m_aExpTargets[i].module;
            parameter = m_aExpTargets[i].parameter;
            return;
        }
}

// The list must be up to date before this is called, as Refresh sees to. A target the list does
// not hold, such as a parameter that cannot be assigned, gives an empty text rather than OFF.
juce::String CTUPedalSettingsPane::GetExpPedalTargetName(int module, int parameter)
{
    if (module == -1 && parameter == -1)
        return "OFF";
    for (size_t i = 1; i < m_aExpTargets.size(); ++i)
        if (m_aExpTargets[i].module == module && m_aExpTargets[i].parameter == parameter)
            return m_aExpTargets[i].text;
    return {};
}

// ---------------------------------------------------------------- refresh

bool CTUPedalSettingsPane::isFootSWUsable(int footSwitch, int target) const
{
    const auto* current = program();
    if (current == nullptr || m_pEffectManager == nullptr || current->m_aModules.size() < (size_t) kTUNumChainSlots)
        return false;
    // Basic condition for all targets; the switch below can only narrow it.
    const bool selected = m_pEffectManager->IsFootSWFactorActive(target)
                          || m_pEffectManager->IsFootSWBypassTargetSelected(footSwitch)
                          || m_pEffectManager->IsFootSWParamTargetSelected(footSwitch);
    const auto& modules = current->m_aModules;
    // The two taps also need their module switched on. The next three need a certain model in the
    // slot, whether it is on or not: with model 7 in the modulation slot, target 14 passes and
    // target 13 fails.
    switch (target)
    {
        case kModulationTap: return selected && modules[kTUSlotModulation].m_bOn;
        case kDelayTap: return selected && modules[kTUSlotDelay].m_bOn;
        case kFlangerTrigger: return selected && modules[kTUSlotModulation].m_iModel == kFlangerModel;
        case kRotarySpeed: return selected && modules[kTUSlotModulation].m_iModel == kRotaryModel;
        case kHoldDelay: return selected && modules[kTUSlotDelay].m_iModel == kHoldDelayModel;
        default: return selected;
    }
}

// Changes the LED's colour but not whether it is lit: the state is read before the new strip goes
// in and set again afterwards. The tap notifications use red while a tap is running.
void CTUPedalSettingsPane::setLedStrip(int footSwitch, bool red)
{
    auto& led = *m_apLeds[(size_t) footSwitch];
    const int state = led.GetState();
    led.SetImage(red ? m_ledRed : m_ledGreen, 2);
    led.SetState(state);
}

// Copies the program into the controls. Without a complete program it returns early and the
// controls keep what they last showed.
void CTUPedalSettingsPane::Refresh()
{
    const auto* current = program();
    if (current == nullptr || m_pEffectManager == nullptr || current->m_aModules.size() < (size_t) kTUNumChainSlots)
        return;
    const int targets[2] = { current->m_aFootSW[0].m_iTarget, current->m_aFootSW[1].m_iTarget };
    const int mode = m_pEffectManager->GetFootSWAssignment();

    const int knobMode = m_pGuiManager != nullptr ? m_pGuiManager->getKnobMode(true) : 0;
    for (auto* knob : { m_pKnobMin.get(), m_pKnobMax.get() })
        knob->setSliderStyle(GuiManager::knobSliderStyle(knobMode));

    const int module = current->m_iPedalTargetSlot;
    const int parameter = current->m_iPedalTargetParam;
    // With no target the slot and parameter are negative, and the knobs fall back to a range of 0
    // to 100 in steps of 1.
    const bool targeted = module >= 0 && module < kTUNumChainSlots && parameter >= 0;
    double minimum = 0.0;
    double maximum = 100.0;
    double interval = 1.0;
    if (targeted)
    {
        const int model = current->m_aModules[(size_t) module].m_iModel;
        minimum = m_pEffectManager->GetMinValue(0, parameter, module, model);
        // Keeps the range from being inverted and the step from being negative, neither of which a
        // slider accepts. A minimum of 10 with a maximum of 4 becomes 10 to 10.
        maximum = juce::jmax(minimum, m_pEffectManager->GetMaxValue(0, parameter, module, model));
        interval = juce::jmax(0.0, m_pEffectManager->GetIntervalValue(0, parameter, module, model));
    }
    // Ranges have to be set before the values, because a slider clamps what it is given. If the
    // old target ran from 0 to 1, a new value of 60 would end up as 1.
    m_pKnobMin->setRange(minimum, maximum, interval);
    m_pKnobMax->setRange(minimum, maximum, interval);
    // A double click sends each knob to its own end of the range, so that together they give the
    // pedal its full travel.
    m_pKnobMin->setDoubleClickReturnValue(true, minimum);
    m_pKnobMax->setDoubleClickReturnValue(true, maximum);

    // Has to run before the name lookup in the next statement, which searches this list.
    UpdateExpPedalTargets();
    m_pTextExpTarget->setText(GetExpPedalTargetName(targeted ? module : -1, targeted ? parameter : -1),
                              juce::dontSendNotification);
    const double low = (float) current->m_dPedalMin;
    const double high = (float) current->m_dPedalMax;
    // Silent updates here and below: a notification would reach sliderValueChanged and write the
    // value just read back to the manager.
    m_pKnobMin->setValue(low, juce::dontSendNotification);
    m_pKnobMax->setValue(high, juce::dontSendNotification);
    if (targeted)
    {
        m_pKnobMin->setTooltip(m_pEffectManager->GetParameterValueString(0, parameter, low, module));
        m_pKnobMax->setTooltip(m_pEffectManager->GetParameterValueString(0, parameter, high, module));
    }
    // Read once, so the pedal knob and the meter show the same position.
    const int position = m_pEffectManager->GetExpPedalValue();
    m_pPedal->setValue(position, juce::dontSendNotification);
    m_pMeter->SetValue(position);

    // The two buttons work as a pair in which exactly one shows state 1.
    m_pAssignProgUpDown->SetState(mode != kEffectMode ? 1 : 0);
    m_pAssignParameter->SetState(mode == kEffectMode ? 1 : 0);
    for (int i = 0; i < 2; ++i)
    {
        m_apTextTarget[(size_t) i]->setText(GetFootSWTargetName(targets[i], true), juce::dontSendNotification);
        // Keeps the index inside the table: a stored factor below 0 shows 1/6, and one past the
        // end shows the last entry.
        const int factor = juce::jlimit(0, kNumFactors - 1, current->m_aFootSW[(size_t) i].m_iFactor);
        m_apTextFactor[(size_t) i]->setText(sm_asFootSWFactors[factor], juce::dontSendNotification);
    }

    for (int i = 0; i < 2; ++i)
    {
        auto& led = *m_apLeds[(size_t) i];
        const int target = targets[i];
        if (mode == kEffectMode)
        {
            // In effect mode the source of the LED depends on the target. Bypass targets 1 to 10
            // show whether their slot is on, while 13 to 15 and OFF show the state stored for the
            // switch. Targets 11 and 12 match no branch on purpose of the flow here: guiIdle100
            // sets their LEDs from the running effect.
            const int table = target >= 0 && target < kNumTargets ? sm_amFootSWParams[target].m_iModule : -1;
            if (target >= 1 && target <= 10 && table >= 0)
                led.SetState(current->m_aModules[(size_t) table].m_bOn ? 1 : 0);
            else if (target >= kFlangerTrigger && target <= kHoldDelay)
                led.SetState(current->m_aFootSW[(size_t) i].m_iState != 0 ? 1 : 0);
            else if (target == kNoTarget)
            {
                // Goes back to the green strip, which an earlier tap may have replaced with red.
                setLedStrip(i, false);
                led.SetState(current->m_aFootSW[(size_t) i].m_iState != 0 ? 1 : 0);
            }
        }
        else
        {
            // In program mode the LED is only a short flash, so it depends on what is left of the
            // countdown.
            led.SetState(m_aiCountdown[(size_t) i] > 0 ? 1 : 0);
        }
    }

    // Without a target there is nothing for the pedal to move, so its knobs and meter are
    // disabled. The target menu is left out of this list, since it is the way to choose one.
    const bool pedalOn = targeted;
    for (juce::Component* c : { static_cast<juce::Component*>(m_pKnobMin.get()),
                                static_cast<juce::Component*>(m_pKnobMax.get()),
                                static_cast<juce::Component*>(m_pPedal.get()),
                                static_cast<juce::Component*>(m_pMeter.get()) })
        c->setEnabled(pedalOn);

    if (mode != kEffectMode)
    {
        // In program mode the switches work unless a program is being previewed. Targets and
        // factors have no use there, and disabling their click areas also stops buildMenu from
        // opening the menus.
        const bool usable = !m_pEffectManager->IsGuitarProgramPreviewing();
        for (int i = 0; i < 2; ++i)
        {
            m_apLeds[(size_t) i]->setEnabled(usable);
            m_apFootSWButtons[(size_t) i]->setEnabled(usable);
            for (auto* label : { m_apMenuTarget[(size_t) i].get(), m_apMenuFactor[(size_t) i].get(),
                                 m_apTextTarget[(size_t) i].get(), m_apTextFactor[(size_t) i].get() })
                label->setEnabled(false);
        }
    }
    else
    {
        for (int i = 0; i < 2; ++i)
        {
            const bool usable = isFootSWUsable(i, targets[i]);
            auto& button = *m_apFootSWButtons[(size_t) i];
            // Must be read before the button is disabled, because disabling a component can take
            // the keyboard focus away from it.
            const bool hadFocus = button.hasKeyboardFocus(false);
            m_apLeds[(size_t) i]->setEnabled(usable);
            button.setEnabled(usable);
            // Hands the focus to the other foot switch, so that keyboard control stays within the
            // pane.
            if (hadFocus && !usable)
                m_apFootSWButtons[(size_t) (1 - i)]->grabKeyboardFocus();
            m_apMenuTarget[(size_t) i]->setEnabled(true);
            m_apTextTarget[(size_t) i]->setEnabled(true);
            // Only some targets use a factor; for the others its text and its menu are disabled
            // together.
            const bool factor = m_pEffectManager->IsFootSWFactorActive(targets[i]);
            m_apMenuFactor[(size_t) i]->setEnabled(factor);
            m_apTextFactor[(size_t) i]->setEnabled(factor);
        }
    }
    repaint();
}

// Expects to be called at regular intervals, since each call counts as one tick of the LED
// countdowns.
void CTUPedalSettingsPane::guiIdle100()
{
    const auto* current = program();
    if (current == nullptr || m_pEffectManager == nullptr)
        return;
    const int mode = m_pEffectManager->GetFootSWAssignment();
    for (int i = 0; i < 2; ++i)
    {
        auto& countdown = m_aiCountdown[(size_t) i];
        auto& led = *m_apLeds[(size_t) i];
        const int target = current->m_aFootSW[(size_t) i].m_iTarget;
        if (mode != kEffectMode)
        {
            // Counts down first and then sets the LED, so a countdown of 3 gives two lit calls, at
            // 2 and 1, and goes dark at 0. The lower bound of 0 keeps an idle counter from running
            // negative.
            countdown = juce::jmax(0, countdown - 1);
            led.SetState(countdown > 0 ? 1 : 0);
        }
        else if (target == kFlangerTrigger)
        {
            countdown = juce::jmax(0, countdown - 1);
            led.SetState(countdown > 0 ? 1 : 0);
        }
        else if (target == kModulationTap || target == kDelayTap)
        {
            // The tap LEDs follow a value read from the effect, so a countdown left over from an
            // earlier target is dropped.
            countdown = 0;
            const int slot = target == kModulationTap ? kTUSlotModulation : kTUSlotDelay;
            // A disabled LED keeps its last state and does not go on blinking.
            if (led.isEnabled())
                led.SetState(m_pEffectManager->GetDspValue(0, 1, slot) != 0.0 ? 1 : 0);
            // Once this value reads zero, a tap still in progress on the switch is called off. The
            // check is repeated on each tick and does not depend on the LED being enabled.
            if (m_pEffectManager->GetDspValue(0, 0, slot) == 0.0)
                m_pEffectManager->CancelTapTempoIfRunning(i);
        }
        else
        {
            // Cleared so that an old flash cannot show up later, when the mode or the target
            // changes.
            countdown = 0;
        }
    }
}

// ---------------------------------------------------------------- notifications

void CTUPedalSettingsPane::OnTUEffectFootSWProgramChanged(CTUEffectManager*, int footSwitch)
{
    // Only starts the countdown; the LED lights at the next guiIdle100. The test guards the
    // two-element array against other switch numbers.
    if (footSwitch == 0 || footSwitch == 1)
        m_aiCountdown[(size_t) footSwitch] = kLedTicks;
}

void CTUPedalSettingsPane::OnTUEffectFlangerLfoTriggerChanged(CTUEffectManager*)
{
    const auto* current = program();
    if (current == nullptr)
        return;
    // The notification does not say which switch was pressed, so the first one with the trigger
    // target flashes. If both have it, that is switch 0.
    for (int i = 0; i < 2; ++i)
        if (current->m_aFootSW[(size_t) i].m_iTarget == kFlangerTrigger)
        {
            m_aiCountdown[(size_t) i] = kLedTicks;
            return;
        }
}

void CTUPedalSettingsPane::OnTUEffectFootSWTapStarted(CTUEffectManager*, int footSwitch)
{
    // Red marks a tap in progress. The refresh is requested even for a switch number outside 0 and
    // 1.
    if (footSwitch == 0 || footSwitch == 1)
        setLedStrip(footSwitch, true);
    RequireRefresh(0);
}

void CTUPedalSettingsPane::OnTUEffectFootSWTapStopped(CTUEffectManager*, int footSwitch)
{
    if (footSwitch == 0 || footSwitch == 1)
        setLedStrip(footSwitch, false);
    RequireRefresh(0);
}

void CTUPedalSettingsPane::OnTUEffectFootSWTapCanceled(CTUEffectManager* manager, int footSwitch)
{
    // A cancelled tap looks the same as a finished one: green strip, then a refresh.
    OnTUEffectFootSWTapStopped(manager, footSwitch);
}

void CTUPedalSettingsPane::OnTUEffectFootSWAssignmentChanged(CTUEffectManager*)
{
    // Flashes started in the old mode must not carry on in the new one.
    m_aiCountdown = {};
    RequireRefresh(0);
}

// ---------------------------------------------------------------- menus

bool CTUPedalSettingsPane::buildMenu(juce::Component* clickArea, juce::PopupMenu& menu)
{
    // Fills the menu for the label that was clicked. False means nothing should open: no program,
    // a disabled area or an unknown component.
    const auto* current = program();
    if (current == nullptr || m_pEffectManager == nullptr || clickArea == nullptr)
        return false;
    if (clickArea == m_pMenuExpTarget.get())
    {
        // Opens even while disabled: choosing a target is how it is enabled.
        UpdateExpPedalTargets();
        const CTUEffectAttributes attributes(*m_pEffectManager);
        for (const auto& item : m_aExpTargets)
        {
            if (item.moduleStart)
            {
                menu.addSeparator();
                const int model = current->m_aModules[(size_t) item.module].m_iModel;
                menu.addSectionHeader("[" + attributes.GetModelFullName(item.module, model).toUpperCase() + "]");
            }
            // OFF is stored in the list as -1 and -1, so it gets the tick when the program holds
            // that same pair.
            const bool ticked = item.module == current->m_iPedalTargetSlot
                                && item.parameter == current->m_iPedalTargetParam;
            menu.addItem(item.id, item.text, true, ticked);
        }
        return true;
    }
    for (int i = 0; i < 2; ++i)
    {
        if (clickArea == m_apMenuTarget[(size_t) i].get())
        {
            // In program mode Refresh disables this area, and this check is what keeps its menu
            // shut.
            if (!clickArea->isEnabled())
                return false;
            for (int target = 0; target < kNumTargets; ++target)
            {
                // Ids are the target plus one, since 0 means the menu was dismissed; target 8 has
                // id 9. Inactive targets are still listed, but cannot be chosen.
                menu.addItem(target + 1, GetFootSWTargetName(target, false),
                             m_pEffectManager->IsFootSWTargetActive(target),
                             current->m_aFootSW[(size_t) i].m_iTarget == target);
                // Headers are added after an entry to introduce the ones that follow: bypass
                // targets 1 to 10 after OFF, parameter targets from 11 on after entry 10.
                if (target == 0)
                {
                    menu.addSeparator();
                    menu.addSectionHeader("[BYPASS]");
                }
                else if (target == 10)
                {
                    menu.addSeparator();
                    menu.addSectionHeader("[EFFECT PARAMETER]");
                }
            }
            return true;
        }
        if (clickArea == m_apMenuFactor[(size_t) i].get())
        {
            if (!clickArea->isEnabled())
                return false;
            // Same shift by one as for the targets: id 4 is index 3, the factor 1/2.
            for (int factor = 0; factor < kNumFactors; ++factor)
                menu.addItem(factor + 1, sm_asFootSWFactors[factor], true,
                             current->m_aFootSW[(size_t) i].m_iFactor == factor);
            return true;
        }
    }
    return false;
}

// Turns a menu result into a call to the manager and changes no control itself. An id of 0, from a
// dismissed menu, is ignored.
void CTUPedalSettingsPane::menuChosen(juce::Component* clickArea, int itemId)
{
    if (m_pEffectManager == nullptr || itemId <= 0)
        return;
    if (clickArea == m_pMenuExpTarget.get())
    {
        int module = -1;
        int parameter = -1;
        // For OFF, module and parameter come back as -1 and the model below is -1 too, which is
        // how the pedal's target is cleared.
        ConvertExpPedalMenuItemIdToModuleParam(itemId, module, parameter);
        const auto* current = program();
        const int model = current != nullptr && module >= 0 ? current->m_aModules[(size_t) module].m_iModel : -1;
        m_pEffectManager->SetExpPedalTarget(module, parameter, model, false);
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        // Undoes the shift by one from buildMenu, so id 9 sets target 8. The upper limits keep the
        // result within the tables.
        if (clickArea == m_apMenuTarget[(size_t) i].get() && itemId <= kNumTargets)
            m_pEffectManager->SetFootSWTarget(i, itemId - 1);
        else if (clickArea == m_apMenuFactor[(size_t) i].get() && itemId <= kNumFactors)
            m_pEffectManager->SetFootSWFactor(i, itemId - 1);
    }
}

// The menu is asynchronous: this method returns while it is still open, and the choice arrives
// later in the callback. The look-and-feel is a member for that reason, as it has to outlive this
// call.
void CTUPedalSettingsPane::showMenu(juce::Component* clickArea)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(m_pLookAndFeel.get());
    if (!buildMenu(clickArea, menu))
        return;
    // The pane or the label may be deleted while the menu is open. These pointers then read as
    // null and the callback does nothing.
    juce::Component::SafePointer<CTUPedalSettingsPane> safe(this);
    juce::Component::SafePointer<juce::Component> area(clickArea);
    auto options = juce::PopupMenu::Options().withTargetComponent(clickArea).withMaximumNumColumns(1);
    // The list is a single column and can be long; this makes it open with OFF in view.
    if (clickArea == m_pMenuExpTarget.get())
        options = options.withItemThatMustBeVisible(kMenuOffId);
    menu.showMenuAsync(options, [safe, area](int result) {
        if (safe != nullptr && area != nullptr)
        {
            safe->menuChosen(area.getComponent(), result);
            // Raises the pane again after the menu, also when nothing was chosen, without taking
            // the keyboard focus.
            safe->toFront(false);
        }
    });
}

// ---------------------------------------------------------------- input

void CTUPedalSettingsPane::buttonClicked(juce::Button* button)
{
    if (m_pEffectManager == nullptr)
        return;
    if (button == m_pClose.get())
    {
        // The pane does not hide itself; it tells the GUI manager that it is no longer wanted.
        if (m_pGuiManager != nullptr)
            m_pGuiManager->setPedalPaneWanted(false);
    }
    else if (button == m_apFootSWButtons[0].get() || button == m_apFootSWButtons[1].get())
    {
        // Switch numbers start at 0, so the first button toggles switch 0.
        m_pEffectManager->ToggleFootSWState(button == m_apFootSWButtons[0].get() ? 0 : 1);
    }
    else if (button == m_pAssignProgUpDown.get())
    {
        m_pEffectManager->SetFootSWAssignment(kProgramMode);
    }
    else if (button == m_pAssignParameter.get())
    {
        m_pEffectManager->SetFootSWAssignment(kEffectMode);
    }
    else if (button == m_pCalib.get())
    {
        openCalibration();
    }
}

void CTUPedalSettingsPane::openCalibration()
{
    // m_pCalibration is set for as long as a calibration is open, with or without a sheet, so a
    // second click does not open another.
    if (m_pCalibration != nullptr)
        return;
    if (m_pGuiManager != nullptr)
        m_pGuiManager->HidePanesToShowModalWindow();
    auto calibration = std::make_unique<CTUPedalCalibrationPane>();
    calibration->initialize("00000000000000000000000000000000");
    // Needed for closing: the calibration ends by calling ExitModal on its owner.
    calibration->setOwner(this);
    m_pCalibration = calibration.get();
    // From here on the calibration has exactly one owner. If a sheet was created it takes over the
    // pointer; otherwise the pane keeps it in m_pCalibrationWithoutSheet.
    m_pSheet = CTUModalBasePane::Create(calibration.get());
    if (m_pSheet != nullptr)
        calibration.release(); // the sheet owns it
    else
        m_pCalibrationWithoutSheet = std::move(calibration);
}

// Also called by the destructor, so it has to cope with no calibration being open. The members are
// cleared before the deletion is queued: a second call then finds nothing to delete, and
// openCalibration can start a new one at once.
void CTUPedalSettingsPane::ExitModal()
{
    // The calibration calls this from its own click handler: the deletion
    // waits until that call has returned.
    auto* sheet = m_pSheet;
    auto bare = std::move(m_pCalibrationWithoutSheet);
    m_pSheet = nullptr;
    m_pCalibration = nullptr;
    if (sheet == nullptr && bare == nullptr)
        return;
    // The sheet may be gone by the time the message runs, in which case the pointer is null and
    // the delete has no effect. The bare calibration has no other owner, so a plain pointer is
    // enough; it is released because the queued function must be copyable, which a unique_ptr is
    // not.
    juce::Component::SafePointer<CTUModalBasePane> safeSheet(sheet);
    auto* orphan = bare.release();
    juce::MessageManager::callAsync([safeSheet, orphan] {
        delete safeSheet.getComponent();
        delete orphan;
    });
}

// Refresh sets values silently, so what arrives here comes from the user moving a control.
void CTUPedalSettingsPane::sliderValueChanged(juce::Slider* slider)
{
    const auto* current = program();
    if (m_pEffectManager == nullptr || current == nullptr)
        return;
    if (slider == m_pPedal.get())
    {
        m_pEffectManager->SetExpPedalValue((int) slider->getValue());
        return;
    }
    const bool isMin = slider == m_pKnobMin.get();
    if (!isMin && slider != m_pKnobMax.get())
        return;
    // Cuts towards zero, so 2.7 is sent as 2 and -2.7 as -2.
    const double whole = std::trunc(slider->getValue());
    if (isMin)
        m_pEffectManager->SetExpPedalMinValue(whole);
    else
        m_pEffectManager->SetExpPedalMaxValue(whole);
    const int module = current->m_iPedalTargetSlot;
    const int parameter = current->m_iPedalTargetParam;
    // Refresh sets this tooltip too; updating it here keeps it in step while the knob is being
    // dragged.
    if (module >= 0 && parameter >= 0)
        slider->setTooltip(m_pEffectManager->GetParameterValueString(0, parameter, slider->getValue(), module));
}

bool CTUPedalSettingsPane::keyPressed(const juce::KeyPress& key)
{
    // Escape closes the pane, and so does Command+W, which JUCE maps to Ctrl+W outside macOS. Both
    // letter cases are compared because the key code may arrive as either.
    if (key == juce::KeyPress::escapeKey
        || (key.getModifiers().isCommandDown() && (key.getKeyCode() == 'W' || key.getKeyCode() == 'w')))
        if (m_pGuiManager != nullptr)
            m_pGuiManager->setPedalPaneWanted(false);
    // Returned even after a close, so the key press is passed on to other handlers.
    return false;
}

// Receives the pane's own clicks as well as those of the labels it listens to. Menu areas go to
// showMenu without a check here, because buildMenu decides whether a disabled one may open.
void CTUPedalSettingsPane::mouseDown(const juce::MouseEvent& event)
{
    auto* source = event.eventComponent;
    for (auto* area : { m_apMenuTarget[0].get(), m_apMenuTarget[1].get(), m_apMenuFactor[0].get(),
                        m_apMenuFactor[1].get(), m_pMenuExpTarget.get() })
        if (source == area)
        {
            showMenu(area);
            return;
        }
    if (source == m_pLabelProgUpDown.get() && source->isEnabled() && m_pEffectManager != nullptr)
        m_pEffectManager->SetFootSWAssignment(kProgramMode);
    else if (source == m_pLabelParameter.get() && source->isEnabled() && m_pEffectManager != nullptr)
        m_pEffectManager->SetFootSWAssignment(kEffectMode);
}

void CTUPedalSettingsPane::mouseDrag(const juce::MouseEvent& event)
{
    // A drag that starts on a menu area belongs to its menu and must not move the pane.
    for (auto* area : { m_apMenuTarget[0].get(), m_apMenuTarget[1].get(), m_apMenuFactor[0].get(),
                        m_apMenuFactor[1].get(), m_pMenuExpTarget.get() })
        if (event.eventComponent == area)
            return;
    if (m_pGuiManager == nullptr)
        return;
    // The starting position is fetched once per drag. The distance is measured from the drag's
    // start, so adding it to a position that had already moved would count the movement twice.
    if (!m_bDragging)
    {
        m_pGuiManager->GetPedalPanePosition(m_iDragStartX, m_iDragStartY);
        m_bDragging = true;
    }
    // Adds up all displays without looking at how they are arranged, which gives an outer bound
    // for the position.
    int totalWidth = 0;
    int totalHeight = 0;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        totalWidth += display.totalArea.getWidth();
        totalHeight += display.totalArea.getHeight();
    }
    // The pane may go 32 pixels past the left edge and past the summed width: with 1920 in total
    // and a pane 400 wide, x runs from -32 to 1552. The inner jmax keeps the upper limit from
    // dropping below the lower one when the pane is larger than the displays.
    const int x = juce::jlimit(-32, juce::jmax(-32, totalWidth - getWidth() + 32),
                               m_iDragStartX + event.getDistanceFromDragStartX());
    const int y = juce::jlimit(7, juce::jmax(7, totalHeight - getHeight() + 36),
                               m_iDragStartY + event.getDistanceFromDragStartY());
    // The manager is told the position in either case, and the next drag starts from what it
    // reports. The pane moves itself only when it is a desktop window of its own.
    m_pGuiManager->SetPedalPanePosition(x, y);
    if (isOnDesktop())
        setTopLeftPosition(x, y);
}

void CTUPedalSettingsPane::mouseUp(const juce::MouseEvent&)
{
    // Makes the next drag fetch its starting position again.
    m_bDragging = false;
}

void CTUPedalSettingsPane::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImageAt(m_background, 0, 0);
}

// ---------------------------------------------------------------- commands

juce::ApplicationCommandTarget* CTUPedalSettingsPane::getNextCommandTarget()
{
    // Passes commands up to the nearest parent component that is a command target.
    return findFirstTargetParentComponent();
}

void CTUPedalSettingsPane::getAllCommands(juce::Array<juce::CommandID>& commands)
{
    // The pane has no commands of its own. It offers the application's full set, so they can also
    // be invoked from here.
    if (auto* manager = CommandManager::sm_pInstance)
        manager->getAllCommandIDs(commands);
}

void CTUPedalSettingsPane::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    if (auto* manager = CommandManager::sm_pInstance)
        manager->getCommandInfo(id, info);
}

bool CTUPedalSettingsPane::perform(const InvocationInfo& info)
{
    auto* manager = CommandManager::sm_pInstance;
    // False tells JUCE that the command was not carried out, which is also the result when there
    // is no command manager.
    return manager != nullptr && manager->performAction(info.commandID);
}
