/*
 * Implements two alternative Hardware pages. PreferencesHardware places microphone controls below
 * a device selector: a moved control writes to the effect manager, and update() copies that
 * manager's values back. Its height follows the selector, so a change in the selector's size
 * resizes the page and then asks the parent view to lay out again. PreferencesHardwareEgosys has a
 * single slider whose position is an index into a list of buffer sizes, with the list and the
 * setter passed in as functions. Both constructors end in setSize(), which runs resized(), so the
 * controls must exist by then.
 */
#include "gui/dialogs/preferences/PreferencesHardware.h"

#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioDeviceManager.h"
#include "gui/dialogs/preferences/PreferencesText.h"
#include "gui/dialogs/preferences/PreferencesView.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

namespace
{
constexpr int kInitialWidth = 610;
constexpr int kSelectorTop = 7;
// The page's own selector: stereo at most each way, no MIDI, every
// setting in sight.
constexpr int kMaxChannels = 2;
} // namespace

// Both arguments are kept as references and have to outlive the page; the destructor still uses
// the device manager.
PreferencesHardware::PreferencesHardware(juce::AudioDeviceManager& devices, CTUEffectManager& effects)
    : juce::Component("TUPreferencesHardwarePane"), m_devices(devices), m_effects(effects)
{
    m_pSelector = std::make_unique<AudioDeviceSelector>(devices, 0, kMaxChannels, 0, kMaxChannels, false, false,
                                                        false, false);
    addAndMakeVisible(*m_pSelector);
    m_pSelector->setColour(juce::Label::textColourId, Tumbra::AnnotationColour);
    devices.addChangeListener(this);
    m_pSelector->m_pListener = this;

    m_pMicLevelLabel = makeLabel("MicLevel");
    m_pMicEchoLabel = makeLabel("MicEcho");

    // The initial value only becomes the double-click target. What the knob shows at first comes
    // from update() below.
    m_pMicLevel = makeKnob(effects.GetInitValue(kMixerGroup, kMicVolume, -1, -1));
    m_pMicEcho = makeKnob(effects.GetInitValue(kEchoGroup, kEchoSend, -1, -1));
    // Replaces the 0 to 1 range that makeKnob() gave the knob with the limits and step of the echo
    // parameter. The level knob keeps 0 to 1.
    m_pMicEcho->setRange(effects.GetMinValue(kEchoGroup, kEchoSend, -1, -1),
                         effects.GetMaxValue(kEchoGroup, kEchoSend, -1, -1),
                         effects.GetIntervalValue(kEchoGroup, kEchoSend, -1, -1));

    m_pMicOnOff = std::make_unique<CTUToggleButton>("ButtonShowHints");
    m_pMicOnOff->setExplicitFocusOrder(8);
    m_pMicOnOff->setButtonText(Tumbra::preferencesText("MicOnOff"));
    m_pMicOnOff->addListener(this);
    m_pMicOnOff->setColour(juce::ToggleButton::textColourId, Tumbra::TextColour);
    addAndMakeVisible(*m_pMicOnOff);

    update();
    // resized() dereferences each of the controls, so this has to stay behind their creation.
    setSize(kInitialWidth, m_pSelector->getPreferredHeight() + kControlsHeight);
}

PreferencesHardware::~PreferencesHardware()
{
    m_devices.removeChangeListener(this);
    // The selector goes before the other controls because it holds this page as its listener.
    m_pSelector.reset();
    m_pMicLevelLabel.reset();
    m_pMicEchoLabel.reset();
    m_pMicOnOff.reset();
    m_pMicLevel.reset();
    m_pMicEcho.reset();
}

// Creates a fixed, centred caption and adds it to the page. The caller owns the result; the page's
// child list holds only a plain pointer to it.
std::unique_ptr<CTULabel> PreferencesHardware::makeLabel(const char* key)
{
    auto label = std::make_unique<CTULabel>(juce::String(), Tumbra::preferencesText(key));
    label->setFont(FontManager::preferences());
    label->setEditable(false, false, false);
    label->setColour(juce::Label::textColourId, Tumbra::TextColour);
    label->setJustificationType(juce::Justification::centred);
    addAndMakeVisible(*label);
    return label;
}

std::unique_ptr<CTUKnob> PreferencesHardware::makeKnob(double initialValue)
{
    auto knob = std::make_unique<CTUKnob>(juce::String(), juce::Image(), 0);
    knob->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    knob->setRange(0.0, 1.0, 0.0001);
    // Double-click, or Alt and a click, returns the knob to its parameter's
    // initial value, sent like any other move.
    knob->setDoubleClickReturnValue(true, initialValue, juce::ModifierKeys::altModifier);
    // Holding Ctrl, Alt or Command during a drag swaps the knob into velocity mode, where the
    // speed of the mouse decides how far it moves.
    knob->setVelocityModeParameters(2.0, 3, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    knob->setSliderStyle(juce::Slider::Rotary);
    knob->setColour(juce::Slider::backgroundColourId, juce::Colours::black);
    knob->SetTooltipOffset(10, 0);
    knob->addListener(this);
    addAndMakeVisible(*knob);
    return knob;
}

// Values are read by group and parameter number. The mixer has four parameters per channel, so 4
// to 7 belong to channel 2: 4 is the microphone's volume and 6 its switch. Tooltips show the
// effect manager's own text for the value.
void PreferencesHardware::update()
{
    m_pMicEcho->setValue(m_effects.GetParameter(kEchoGroup, kEchoSend, -1), false, false);
    m_pMicEcho->setTooltip(m_effects.GetParameterString(kEchoGroup, kEchoSend, -1));
    m_pMicLevel->setValue(m_effects.GetParameter(kMixerGroup, kMicVolume, 1), false, false);
    m_pMicLevel->setTooltip(m_effects.GetParameterString(kMixerGroup, kMicVolume, 1));
    // Anything but zero counts as on; buttonClicked() writes exactly 1.0 or 0.0.
    m_pMicOnOff->setToggleState(m_effects.GetParameter(kMixerGroup, kMicSwitch, 1) != 0.0,
                                juce::dontSendNotification);
}

void PreferencesHardware::audioDeviceSelectorSizeChanged(AudioDeviceSelector* selector)
{
    // The width stays and the height is worked out afresh: a selector that wants 240 gives a page
    // of 350. This comes before refresh() so that the view finds the new height.
    setSize(getWidth(), selector->getPreferredHeight() + kControlsHeight);
    // The cast yields null when no parent was set or the parent is another kind of component, and
    // the page then just resizes itself.
    if (auto* view = dynamic_cast<PreferencesView*>(m_pParent))
        view->refresh();
}

void PreferencesHardware::buttonClicked(juce::Button* button)
{
    if (button == m_pMicOnOff.get())
        m_effects.SetParameter(kMixerGroup, kMicSwitch, m_pMicOnOff->getToggleState() ? 1.0 : 0.0, -1, true);
}

void PreferencesHardware::sliderValueChanged(juce::Slider* slider)
{
    if (slider == m_pMicLevel.get())
    {
        m_effects.SetParameter(kMixerGroup, kMicVolume, slider->getValue(), 1, true);
        // Read after the write, so that the tooltip describes the new value and not the previous
        // one.
        m_pMicLevel->setTooltip(m_effects.GetParameterString(kMixerGroup, kMicVolume, 1));
    }
    else if (slider == m_pMicEcho.get())
    {
        m_effects.SetParameter(kEchoGroup, kEchoSend, slider->getValue(), -1, true);
        m_pMicEcho->setTooltip(m_effects.GetParameterString(kEchoGroup, kEchoSend, -1));
    }
}

void PreferencesHardware::paint(juce::Graphics& g)
{
    // An engraved line: dark, middle, light.
    const int y = m_pSelector->getPreferredHeight() + 17;
    // Three one-pixel rows, starting 10 pixels below the selector, whose bottom edge lies at its
    // height plus 7.
    const juce::uint32 shades[] = { 0xFF282828u, 0xFF424242u, 0xFF585858u };
    for (int i = 0; i < 3; ++i)
    {
        g.setColour(juce::Colour(shades[i]));
        g.drawRect(15, y + i, getWidth() - 30, 1, 1);
    }
}

void PreferencesHardware::resized()
{
    // The controls are placed relative to the selector's height h. The captions end at h + 94,
    // which leaves 16 pixels of the h + 110 page free.
    const int h = m_pSelector->getPreferredHeight();
    const int p = proportionOfWidth(0.7f);
    m_pSelector->setBounds(getWidth() / 2 - p / 2, kSelectorTop, p, h);
    m_pMicLevel->setBounds(330, h + 35, 40, 40);
    m_pMicEcho->setBounds(405, h + 35, 40, 40);
    m_pMicOnOff->setBounds(170, h + 45, 150, 24);
    // Each caption is 60 wide and starts 10 left of its 40-wide knob, so the two share a centre:
    // 350 for the level, 425 for the echo.
    m_pMicLevelLabel->setBounds(320, m_pMicLevel->getY() + 35, 60, 24);
    m_pMicEchoLabel->setBounds(395, m_pMicEcho->getY() + 35, 60, 24);
}

// ---------------------------------------------------------------------------

namespace
{
constexpr int kMaxPositions = 13;
constexpr int kTickSpacing = 35;
constexpr int kBottomMargin = 20;

void setUpCaption(CTULabel& label, juce::Justification justification, juce::Colour colour)
{
    label.setFont(juce::Font(15.0f, juce::Font::plain));
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, colour);
    label.setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    label.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colour(0x00000000u));
}
} // namespace

// The functions look the device manager up at each call instead of holding on to it. Without one
// the list is empty and setting a size does nothing.
PreferencesHardwareEgosys::PreferencesHardwareEgosys()
    : PreferencesHardwareEgosys(
          [] {
              auto* devices = CTUAudioDeviceManager::sm_pInstance;
              return devices != nullptr ? devices->GetAvailableBufferSizes() : juce::Array<int>();
          },
          [](int size) {
              if (auto* devices = CTUAudioDeviceManager::sm_pInstance)
                  devices->SetAudioBufferSize(size);
          })
{
}

PreferencesHardwareEgosys::PreferencesHardwareEgosys(SizeList sizes, SizeSetter setter)
    : juce::Component("TUPreferencesHardwarePane"),
      m_sizes(std::move(sizes)),
      m_setSize(std::move(setter)),
      m_responseSlider("SliderResponse", {}, {}, {}),
      m_response("LabelResponse", "Response\n"),
      m_faster("LabelFasterRes", "Faster Response\n"),
      m_slower("LabelSlowerRes", "Slower Response\n")
{
    // A provisional range; init() replaces it once the number of sizes is known.
    m_responseSlider.setRange(0.0, kMaxPositions - 1, 1.0);
    m_responseSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    m_responseSlider.setTextBoxStyle(juce::Slider::NoTextBox, false, 80, 20);
    m_responseSlider.setColour(juce::Slider::backgroundColourId, juce::Colour(0x00CBCBCBu));
    m_responseSlider.addListener(this);
    addAndMakeVisible(m_responseSlider);

    setUpCaption(m_response, juce::Justification::centredLeft, juce::Colours::white);
    setUpCaption(m_faster, juce::Justification::centredLeft, Tumbra::TextColour);
    setUpCaption(m_slower, juce::Justification::centredRight, Tumbra::TextColour);
    for (auto* label : { &m_response, &m_faster, &m_slower })
        addAndMakeVisible(*label);

    init();

    // Laid out on a large page first: the page is as high as its lowest
    // control and a margin.
    setSize(kInitialWidth, 430);
    // The lowest controls are the two end captions, at 88 + 24 = 112, which makes the page 132
    // high.
    int bottom = 1;
    for (auto* item : m_items)
        if (item->isVisible())
            bottom = juce::jmax(bottom, item->getBottom());
    setSize(kInitialWidth, bottom + kBottomMargin);
}

PreferencesHardwareEgosys::~PreferencesHardwareEgosys()
{
    m_responseSlider.removeListener(this);
}

void PreferencesHardwareEgosys::init()
{
    // The constructor takes the page height from this list, so a control left out of it could be
    // cut off at the bottom.
    m_items = { &m_responseSlider, &m_response, &m_faster, &m_slower };
    m_faster.setFont(FontManager::labelPrefsNote());
    m_slower.setFont(FontManager::labelPrefsNote());
    m_response.setText(Tumbra::preferencesText("Preferences_Hardware_Response"), false);
    m_faster.setText(Tumbra::preferencesText("Preferences_Hardware_Response_FasterResponse"), false);
    m_slower.setText(Tumbra::preferencesText("Preferences_Hardware_Response_SlowerResponse"), false);

    // Calling an empty std::function throws, hence the test before the call.
    const int n = m_sizes ? m_sizes().size() : 0;
    // With fewer than two sizes there is nothing to choose; the framework
    // also refuses a range without room.
    m_responseSlider.setEnabled(n >= 2);
    // Six sizes give positions 0 to 5. With one size or none the range is 0 to 1, and the slider
    // is disabled.
    m_responseSlider.setRange(0.0, juce::jmax(1, n - 1), 1.0);
}

// Moves the slider without telling the listener, so laying out the page never sets a buffer size.
// The slider keeps the value within its range: with two sizes, position 3 becomes 1.
void PreferencesHardwareEgosys::refresh()
{
    m_responseSlider.setValue(kStartPosition, juce::dontSendNotification);
}

void PreferencesHardwareEgosys::sliderValueChanged(juce::Slider* slider)
{
    if (slider == &m_responseSlider)
        responseSliderValueChanged(slider);
}

void PreferencesHardwareEgosys::responseSliderValueChanged(juce::Slider* slider)
{
    // The list is fetched again for each move, since it may differ from the one that set the
    // range. If the range was made for six sizes and four are left, position 5 is limited to index
    // 3. The order is used as delivered, so the left end is the faster one only when the list runs
    // from small to large.
    const auto sizes = m_sizes ? m_sizes() : juce::Array<int>();
    if (sizes.isEmpty() || !m_setSize)
        return;
    const int position = juce::jlimit(0, sizes.size() - 1, (int) slider->getValue());
    m_setSize(sizes[position]);
}

void PreferencesHardwareEgosys::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xFF9D9D9Du));
    const int left = getWidth() / 2 - 211;
    // Thirteen ticks, 35 apart. On a 610 page they run from x 94 to 514.
    for (int k = 0; k < kMaxPositions; ++k)
        g.fillRect(left + kTickSpacing * k, 75, 2, 8);
}

void PreferencesHardwareEgosys::resized()
{
    const int w = getWidth();
    const int p = proportionOfWidth(0.7f);
    m_responseSlider.setBounds(w / 2 - p / 2, 38, p, 56);
    m_response.setBounds(64, 15, 430, 24);
    // The captions line up with the outer ticks: this one starts at the first tick, and the slower
    // one ends at 516, the right edge of the last.
    m_faster.setBounds(w / 2 - 211, 88, 150, 24);
    m_slower.setBounds(w / 2 + 61, 88, 150, 24);
    refresh();
}
