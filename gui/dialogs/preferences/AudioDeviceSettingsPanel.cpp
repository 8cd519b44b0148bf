/*
 * Shows and changes the setup of one JUCE audio device type: device boxes, channel lists, sample
 * rate, buffer size, test tone and input meter. The panel and its lists share one
 * AudioDeviceManager and keep no settings of their own. A user choice copies the manager's current
 * setup, changes the fields concerned and hands it back through setAudioDeviceSetup. The manager's
 * change message then leads to updateAllControls, which creates, refills or removes controls, lays
 * them out with resized and fits the panel's height to them. Refills select items without
 * notification, so showing the current state does not count as a user choice.
 */
#include "gui/dialogs/preferences/AudioDeviceSettingsPanel.h"

#include "foundation/GRVResource.h"
#include "gui/dialogs/preferences/PreferencesText.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

#include <cmath>

namespace
{
// Controls are 24 pixels high on a 30 pixel step, which leaves 6 pixels between rows, the same gap
// that follows a channel list.
constexpr int kRowHeight = 24;
constexpr int kRowStep = 30;
constexpr int kListMaxHeight = 100;
constexpr int kListGap = 6;
constexpr int kSectionGap = 12;
constexpr int kBottomMargin = 4;
// Stands in for a sample rate of 0 when buffer lengths are converted to milliseconds, since
// bufferSizeText divides by the rate.
constexpr double kFallbackRate = 44100.0;
// How many channel bits flipEnablement folds into stereo pairs and back: 256 bits make 128 pairs,
// and bits above that are left as they are.
constexpr int kChannelBits = 256;

// Toggle cells left of a channel name, and the text that follows them.
int textLeft(int rowHeight)
{
    // Painting and click handling both use this, so the area that toggles a row ends exactly where
    // its text starts. A 22 pixel row gives 27.
    return rowHeight + 5;
}

AudioDeviceSettingsPanel::ErrorBox& errorBox()
{
    // One function shared by all panels, created on first use. It stays empty until setErrorBox
    // fills it, and comboBoxChanged tests for that before calling it.
    static AudioDeviceSettingsPanel::ErrorBox box;
    return box;
}

bool isDeviceBox(const juce::ComboBox* box, const std::unique_ptr<CTUComboBox>& candidate)
{
    // The boxes come and go with the device, so an absent one must match nothing. Despite the name
    // this also serves for the sample rate and buffer size boxes.
    return candidate != nullptr && box == candidate.get();
}
} // namespace

// ---------------------------------------------------------------------------

InputLevelMeter::InputLevelMeter(juce::AudioDeviceManager& manager)
    : m_inputLevelGetter(manager.getInputLevelGetter())
{
    // Polls the level every 50 ms, which is 20 times a second.
    startTimer(50);
}

void InputLevelMeter::timerCallback()
{
    const double level = m_inputLevelGetter->getCurrentLevel();
    // The comparison is with the last level drawn, not the last one read, so a slow drift still
    // shows once it adds up. With 0.100 drawn, 0.104 is skipped and 0.106 repaints.
    if (std::abs(m_dLevel - level) > kRepaintThreshold)
    {
        m_dLevel = level;
        repaint();
    }
}

void InputLevelMeter::paint(juce::Graphics& g)
{
    // The cube root spreads the quiet levels a guitar mostly gives.
    const float shown = (float) std::exp(std::log(m_dLevel) / 3.0);
    // A level of 0.001 is drawn as 0.1. Silence works too: the logarithm of 0 is minus infinity,
    // and its exponential is 0.
    getLookAndFeel().drawLevelMeter(g, getWidth(), getHeight(), shown);
}

// ---------------------------------------------------------------------------

AudioDeviceSettingsPanel::AudioDeviceSettingsPanel(juce::AudioIODeviceType& type,
                                                   const AudioDeviceSetupDetails& setup,
                                                   bool hideAdvancedOptionsWithButton)
    : m_type(type), m_setup(setup)
{
    // The existence of this button is what switches the hiding on: without it resized treats the
    // advanced controls as shown from the start.
    if (hideAdvancedOptionsWithButton)
    {
        m_pShowAdvancedButton = std::make_unique<juce::TextButton>(TRANS("Show advanced settings..."));
        addAndMakeVisible(*m_pShowAdvancedButton);
        m_pShowAdvancedButton->addListener(this);
    }
    // JUCE wants a scan before a device type is asked for its names, so this has to come before
    // updateAllControls fills the device boxes.
    m_type.scanForDevices();
    manager().addChangeListener(this);
    updateAllControls();
}

AudioDeviceSettingsPanel::~AudioDeviceSettingsPanel()
{
    // The manager outlives the panel and holds a plain pointer to it, so the registration has to
    // end before the controls that updateAllControls touches are destroyed.
    manager().removeChangeListener(this);
    m_pOutputChannelList.reset();
    m_pInputChannelList.reset();
    m_pShowAdvancedButton.reset();
    m_pControlPanelButton.reset();
    m_pInputLevelMeter.reset();
    m_pTestButton.reset();
    m_pOutputChannelsLabel.reset();
    m_pInputChannelsLabel.reset();
    m_pBufferSizeLabel.reset();
    m_pSampleRateLabel.reset();
    m_pInputDeviceLabel.reset();
    m_pOutputDeviceLabel.reset();
    m_pBufferSizeBox.reset();
    m_pSampleRateBox.reset();
    m_pInputDeviceBox.reset();
    m_pOutputDeviceBox.reset();
}

std::unique_ptr<juce::Label> AudioDeviceSettingsPanel::makeLabel(const char* key, juce::Component& control)
{
    auto label = std::make_unique<juce::Label>(juce::String(), Tumbra::preferencesText(key));
    label->setFont(FontManager::preferences());
    label->setColour(juce::Label::textColourId, Tumbra::TextColour);
    // A list's caption stands by its first row, a box's beside its middle.
    label->setJustificationType(dynamic_cast<juce::ListBox*>(&control) != nullptr ? juce::Justification::topRight
                                                                                  : juce::Justification::centredRight);
    // Attaching makes the label follow the control: it joins the same parent, stays on the left
    // and moves, shows and hides with it. That is why resized places no labels.
    label->attachToComponent(&control, true);
    // Copies the control's visibility, so the control must have been made visible before this
    // call. makeBox and updateChannelList both do that first.
    label->setVisible(control.isVisible());
    return label;
}

std::unique_ptr<CTUComboBox> AudioDeviceSettingsPanel::makeBox()
{
    auto box = Tumbra::makeDeviceComboBox();
    addAndMakeVisible(*box);
    return box;
}

void AudioDeviceSettingsPanel::updateAllControls()
{
    updateOutputsComboBox();
    updateInputsComboBox();
    updateControlPanelButton();

    // The steps below read names, rates and sizes from the open device, so they run only when
    // there is one. updateChannelList relies on this and does not test the device itself.
    if (auto* device = manager().getCurrentAudioDevice())
    {
        updateChannelList(m_pOutputChannelList, m_pOutputChannelsLabel, false);
        updateChannelList(m_pInputChannelList, m_pInputChannelsLabel, true);
        updateSampleRateComboBox(device);
        updateBufferSizeComboBox(device);
    }
    else
    {
        // Rates and sizes belong to an open device, so without one both boxes go, and resized
        // gives them no row. The device boxes stay, set to the "----" item, so that a device can
        // still be picked.
        m_pSampleRateLabel.reset();
        m_pBufferSizeLabel.reset();
        m_pSampleRateBox.reset();
        m_pBufferSizeBox.reset();
        if (m_pOutputDeviceBox != nullptr)
            m_pOutputDeviceBox->setSelectedId(-1, juce::dontSendNotification);
        if (m_pInputDeviceBox != nullptr)
            m_pInputDeviceBox->setSelectedId(-1, juce::dontSendNotification);
    }

    // Called directly because setSize triggers a layout only when the size really changes, and the
    // bottom edges measured next must already be current.
    resized();
    int bottom = 0;
    for (auto* child : getChildren())
        bottom = juce::jmax(bottom, child->getBottom());
    // The width stays the parent's choice and only the height follows the content. A changed
    // height reaches the parent through childBoundsChanged.
    setSize(getWidth(), bottom + kBottomMargin);
}

void AudioDeviceSettingsPanel::updateChannelList(std::unique_ptr<ChannelSelectorListBox>& list,
                                                 std::unique_ptr<juce::Label>& label, bool input)
{
    auto* device = manager().getCurrentAudioDevice();
    const int channels = input ? device->getInputChannelNames().size() : device->getOutputChannelNames().size();
    const int minimum = input ? m_setup.minNumInputChannels : m_setup.minNumOutputChannels;
    const int maximum = input ? m_setup.maxNumInputChannels : m_setup.maxNumOutputChannels;
    // There is nothing to choose when the setup allows no channels or its minimum already takes
    // all the device has. A minimum of 2 on a two channel device therefore removes the list.
    if (maximum <= 0 || minimum >= channels)
    {
        label.reset();
        list.reset();
        return;
    }
    if (list == nullptr)
    {
        list = std::make_unique<ChannelSelectorListBox>(
            m_setup, input ? ChannelSelectorListBox::audioInputType : ChannelSelectorListBox::audioOutputType,
            Tumbra::preferencesText(input ? "Prefs_NoInputFound" : "Prefs_NoOutputFound"));
        addAndMakeVisible(*list);
        label = makeLabel(input ? "Prefs_InputChannels" : "Prefs_OutputChannels", *list);
    }
    // An existing list is kept and only reads its names again, since the device may have changed
    // since the last update.
    list->refresh();
}

void AudioDeviceSettingsPanel::updateOutputsComboBox()
{
    // A type without separate inputs and outputs gets a single box for the whole device. It lives
    // in the output box, even if no output channels are wanted, and is then labelled as the
    // device.
    const bool separate = m_type.hasSeparateInputsAndOutputs();
    if (m_setup.maxNumOutputChannels > 0 || !separate)
    {
        if (m_pOutputDeviceBox == nullptr)
        {
            m_pOutputDeviceBox = makeBox();
            m_pOutputDeviceBox->addListener(this);
            m_pOutputDeviceLabel = makeLabel(separate ? "Prefs_AudioOutput" : "Prefs_AudioDevice",
                                             *m_pOutputDeviceBox);
            // The test tone needs an output, so a box that is there only to pick a combined device
            // gets no button.
            if (m_setup.maxNumOutputChannels > 0)
            {
                const auto caption = Tumbra::preferencesText("Prefs_TestTone");
                m_pTestButton = std::make_unique<CTUTextButton>(caption, caption);
                m_pTestButton->setTooltip({});
                addAndMakeVisible(*m_pTestButton);
                m_pTestButton->addListener(this);
            }
        }
        addNamesToDeviceBox(*m_pOutputDeviceBox, false);
    }
    showCurrentDevice(m_pOutputDeviceBox.get(), false);
}

void AudioDeviceSettingsPanel::updateInputsComboBox()
{
    // For a combined type the output box already picks the device, so no input box or level meter
    // is made.
    if (m_setup.maxNumInputChannels > 0 && m_type.hasSeparateInputsAndOutputs())
    {
        if (m_pInputDeviceBox == nullptr)
        {
            m_pInputDeviceBox = makeBox();
            m_pInputDeviceBox->addListener(this);
            m_pInputDeviceLabel = makeLabel("Prefs_AudioInput", *m_pInputDeviceBox);
            m_pInputLevelMeter = std::make_unique<InputLevelMeter>(manager());
            addAndMakeVisible(*m_pInputLevelMeter);
        }
        addNamesToDeviceBox(*m_pInputDeviceBox, true);
    }
    showCurrentDevice(m_pInputDeviceBox.get(), true);
}

void AudioDeviceSettingsPanel::showCurrentDevice(juce::ComboBox* box, bool input)
{
    if (box == nullptr)
        return;
    // Device indices start at 0 and item ids at 1, so device 0 selects id 1. An index of -1 gives
    // id 0, which selects no item.
    const int index = m_type.getIndexOfDevice(manager().getCurrentAudioDevice(), input);
    box->setSelectedId(index + 1, juce::dontSendNotification);
    // The test button works only while the manager's current device is found among this type's
    // outputs.
    if (!input && m_pTestButton != nullptr)
        m_pTestButton->setEnabled(index >= 0);
}

void AudioDeviceSettingsPanel::addNamesToDeviceBox(juce::ComboBox& box, bool inputs)
{
    const auto names = m_type.getDeviceNames(inputs);
    box.clear(juce::dontSendNotification);
    for (int i = 0; i < names.size(); ++i)
        box.addItem(names[i], i + 1);
    // The entry for no device. Its negative id cannot collide with the device ids, which count up
    // from 1, and comboBoxChanged takes a negative id to mean an empty device name.
    box.addItem(TRANS("----"), -1);
    box.setSelectedId(-1, juce::dontSendNotification);
}

void AudioDeviceSettingsPanel::updateControlPanelButton()
{
    // Whether there is a control panel depends on the current device, so the button is dropped and
    // built again each time. The layout at the end places the new one or closes the gap.
    m_pControlPanelButton.reset();
    auto* device = manager().getCurrentAudioDevice();
    if (device != nullptr && device->hasControlPanel())
    {
        m_pControlPanelButton = std::make_unique<juce::TextButton>(Tumbra::preferencesText("Prefs_ControlPanel"));
        addAndMakeVisible(*m_pControlPanelButton);
        m_pControlPanelButton->addListener(this);
    }
    resized();
}

void AudioDeviceSettingsPanel::updateSampleRateComboBox(juce::AudioIODevice* device)
{
    if (m_pSampleRateBox != nullptr)
    {
        // The box is refilled with this panel taken off its listeners, and the current rate is
        // selected without notification.
        m_pSampleRateBox->clear();
        m_pSampleRateBox->removeListener(this);
    }
    else
    {
        m_pSampleRateBox = makeBox();
        m_pSampleRateLabel = makeLabel("Prefs_SampleRate", *m_pSampleRateBox);
    }
    for (const double rate : device->getAvailableSampleRates())
    {
        // The rounded rate serves as the item id, so comboBoxChanged reads the chosen rate
        // straight from it: 44100.0 becomes "44100 Hz" with id 44100.
        const int r = juce::roundToInt(rate);
        if (r > 0) // an item id of 0 means "nothing" to the combo box
            m_pSampleRateBox->addItem(juce::String(r) + " Hz", r);
    }
    m_pSampleRateBox->setSelectedId(juce::roundToInt(device->getCurrentSampleRate()), juce::dontSendNotification);
    m_pSampleRateBox->addListener(this);
}

juce::String AudioDeviceSettingsPanel::bufferSizeText(int size, double rate)
{
    // The rate must not be 0. For example, 256 samples at 44100 Hz last 5.805 ms and read "256
    // samples (5.8 ms)".
    return juce::String(size) + " samples (" + juce::String(size * 1000.0 / rate, 1) + " ms)";
}

void AudioDeviceSettingsPanel::updateBufferSizeComboBox(juce::AudioIODevice* device)
{
    if (m_pBufferSizeBox != nullptr)
    {
        m_pBufferSizeBox->clear();
        m_pBufferSizeBox->removeListener(this);
    }
    else
    {
        m_pBufferSizeBox = makeBox();
        m_pBufferSizeLabel = makeLabel("Prefs_BufferSize", *m_pBufferSizeBox);
    }
    const auto sizes = device->getAvailableBufferSizes();
    const int current = device->getCurrentBufferSizeSamples();
    double rate = device->getCurrentSampleRate();
    if (rate == 0.0)
        rate = kFallbackRate;

    // When an ASIO driver reports a single size, the box offers the size in use instead, whether
    // or not it is a power of two. A size of 0 cannot be an item id and is left out.
    if (sizes.size() == 1 && device->getTypeName() == "ASIO")
    {
        if (current > 0)
            m_pBufferSizeBox->addItem(bufferSizeText(current, rate), current);
    }
    else
    {
        // Only powers of two: odd sizes some drivers list run the effect
        // chain's blocks unevenly.
        for (const int size : sizes)
            if (size >= 2 && juce::isPowerOfTwo(size))
                m_pBufferSizeBox->addItem(bufferSizeText(size, rate), size);
    }
    m_pBufferSizeBox->setSelectedId(current, juce::dontSendNotification);
    m_pBufferSizeBox->addListener(this);
}

void AudioDeviceSettingsPanel::resized()
{
    // Horizontal positions are shares of the panel's width, while rows have fixed heights. At a
    // width of 400 the controls start at 140, the boxes are 160 wide, and the test button or meter
    // sits at 308 with a width of 72.
    const int lx = proportionOfWidth(0.35f);
    const int w = proportionOfWidth(0.4f);
    int y = 0;

    if (m_pOutputDeviceBox != nullptr)
    {
        m_pOutputDeviceBox->setBounds(lx, y, w, kRowHeight);
        if (m_pTestButton != nullptr)
            m_pTestButton->setBounds(proportionOfWidth(0.77f), y, proportionOfWidth(0.18f), kRowHeight);
        y += kRowStep;
    }
    if (m_pInputDeviceBox != nullptr)
    {
        m_pInputDeviceBox->setBounds(lx, y, w, kRowHeight);
        if (m_pInputLevelMeter != nullptr)
            m_pInputLevelMeter->setBounds(proportionOfWidth(0.77f), y, proportionOfWidth(0.18f), kRowHeight);
        y += kRowStep;
    }
    // Lists stack below the device boxes, outputs first. An absent list takes no room.
    for (auto* list : { m_pOutputChannelList.get(), m_pInputChannelList.get() })
        if (list != nullptr)
        {
            const int height = list->getBestHeight(kListMaxHeight);
            list->setBounds(lx, y, proportionOfWidth(0.55f), height);
            y += height + kListGap;
        }
    y += kSectionGap;

    // Without a button the advanced controls are always shown. With one, they appear once
    // buttonClicked has hidden it.
    const bool advancedShown = m_pShowAdvancedButton == nullptr || !m_pShowAdvancedButton->isVisible();
    if (m_pShowAdvancedButton != nullptr)
    {
        // The button takes the place of the sample rate box, which is hidden while the button is
        // visible. The box still advances y, so revealing it moves nothing below and the panel
        // keeps its height.
        m_pShowAdvancedButton->changeWidthToFitText(kRowHeight);
        m_pShowAdvancedButton->setTopLeftPosition(lx, y);
    }
    if (m_pSampleRateBox != nullptr)
    {
        m_pSampleRateBox->setVisible(advancedShown);
        m_pSampleRateBox->setBounds(lx, y, w, kRowHeight);
        y += kRowStep;
    }
    if (m_pBufferSizeBox != nullptr)
    {
        // The interface's own control panel sets its buffer itself.
        auto* device = manager().getCurrentAudioDevice();
        const bool ownPanel = device != nullptr && device->getName().contains("Tumbra") && device->hasControlPanel();
        m_pBufferSizeBox->setVisible(!ownPanel);
        m_pBufferSizeBox->setEnabled(true);
        // Unlike the sample rate box, a hidden buffer size box gives up its row, so the control
        // panel button moves up by 30 pixels.
        if (!ownPanel)
        {
            m_pBufferSizeBox->setBounds(lx, y, w, kRowHeight);
            y += kRowStep;
        }
    }
    if (m_pControlPanelButton != nullptr)
    {
        m_pControlPanelButton->setVisible(advancedShown);
        m_pControlPanelButton->changeWidthToFitText(kRowHeight);
        m_pControlPanelButton->setTopLeftPosition(lx, y);
    }
}

void AudioDeviceSettingsPanel::comboBoxChanged(juce::ComboBox* box)
{
    if (box == nullptr)
        return;
    // A copy of the manager's setup: fields not touched below keep their current values, and
    // nothing takes effect until it is handed back.
    auto setup = manager().getAudioDeviceSetup();
    juce::String error;

    // A change in either device box sends the names from both, so the manager gets a matching
    // pair.
    if (isDeviceBox(box, m_pOutputDeviceBox) || isDeviceBox(box, m_pInputDeviceBox))
    {
        if (m_pOutputDeviceBox != nullptr)
            setup.outputDeviceName
                = m_pOutputDeviceBox->getSelectedId() < 0 ? juce::String() : m_pOutputDeviceBox->getText();
        if (m_pInputDeviceBox != nullptr)
            setup.inputDeviceName
                = m_pInputDeviceBox->getSelectedId() < 0 ? juce::String() : m_pInputDeviceBox->getText();
        // A combined device is opened under one name on both sides, and there is no input box to
        // supply the second.
        if (!m_type.hasSeparateInputsAndOutputs())
            setup.inputDeviceName = setup.outputDeviceName;
        // A new device may have other channels, so the side that changed goes back to the
        // manager's default channels. For a combined type that is the output side.
        if (isDeviceBox(box, m_pInputDeviceBox))
            setup.useDefaultInputChannels = true;
        else
            setup.useDefaultOutputChannels = true;
        // Passing true marks the setup as the user's own choice, which JUCE then includes in the
        // state it saves.
        error = manager().setAudioDeviceSetup(setup, true);
        // The device may not have opened, so the boxes are set again from what the manager really
        // holds.
        showCurrentDevice(m_pInputDeviceBox.get(), true);
        showCurrentDevice(m_pOutputDeviceBox.get(), false);
        updateControlPanelButton();
        resized();
    }
    else if (isDeviceBox(box, m_pSampleRateBox))
    {
        // Item ids are the rates themselves, so an id of 0, meaning no selection, must not be sent
        // as a rate.
        if (box->getSelectedId() > 0)
        {
            setup.sampleRate = box->getSelectedId();
            error = manager().setAudioDeviceSetup(setup, true);
        }
    }
    else if (isDeviceBox(box, m_pBufferSizeBox))
    {
        if (box->getSelectedId() > 0)
        {
            setup.bufferSize = box->getSelectedId();
            error = manager().setAudioDeviceSetup(setup, true);
        }
    }

    if (error.isEmpty())
        return;
    const auto message = TRANS("Error when trying to open audio device!") + "\n\n" + error;
    if (errorBox())
        errorBox()(message);
    else
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, {}, message);
}

void AudioDeviceSettingsPanel::setErrorBox(ErrorBox box)
{
    errorBox() = std::move(box);
}

void AudioDeviceSettingsPanel::buttonClicked(juce::Button* button)
{
    if (button == m_pShowAdvancedButton.get())
    {
        // Nothing in this class shows the button again, so the advanced controls stay visible for
        // the rest of the panel's life.
        m_pShowAdvancedButton->setVisible(false);
        resized();
    }
    else if (button == m_pControlPanelButton.get())
    {
        auto* device = manager().getCurrentAudioDevice();
        // showControlPanel returns true when the device needs to be opened again. Closing and
        // restarting makes the manager read its rates, sizes and channels afresh.
        if (device != nullptr && device->showControlPanel())
        {
            // The panel may have changed what the device offers.
            manager().closeAudioDevice();
            manager().restartLastAudioDevice();
            if (auto* top = getTopLevelComponent())
                top->toFront(true);
        }
    }
    else if (button == m_pTestButton.get())
    {
        manager().playTestSound();
    }
}

// ---------------------------------------------------------------------------

AudioDeviceSettingsPanel::ChannelSelectorListBox::ChannelSelectorListBox(const AudioDeviceSetupDetails& setup,
                                                                         BoxType type,
                                                                         const juce::String& noItemsMessage)
    : juce::ListBox({}, nullptr), m_setup(setup), m_type(type), m_sNoItemsMessage(noItemsMessage)
{
    // Without the resource object the image stays invalid. Rows then show their names without a
    // toggle, and clicks left of the name still work.
    if (auto* resources = CGRVResource::sm_pInstance)
        m_toggle = resources->LoadImage("CommonButtonToggle", "png");
    setWantsKeyboardFocus(false);
    // Fills the rows before the model is set, so the list box finds the right row count when it
    // first asks for it.
    refresh();
    setModel(this);
    setOutlineThickness(1);
}

AudioDeviceSettingsPanel::ChannelSelectorListBox::~ChannelSelectorListBox()
{
    // The model is this same object, and its model part is destroyed before the list box part, so
    // the list box must let go of it first.
    setModel(nullptr);
}

juce::String AudioDeviceSettingsPanel::ChannelSelectorListBox::pairName(const juce::String& first,
                                                                        const juce::String& second)
{
    juce::String common;
    // Finds the longest shared start, ignoring case. It stops one short of the whole first name,
    // so even two equal names do not share all of it.
    for (int length = 0; length < first.length(); ++length)
        if (first.substring(0, length).equalsIgnoreCase(second.substring(0, length)))
            common = first.substring(0, length);
    // Cut back to a word boundary, so "input 11" and "input 12" do not
    // share the "1".
    while (common.isNotEmpty() && !juce::CharacterFunctions::isWhitespace(common.getLastCharacter()))
        common = common.dropLastCharacters(1);
    // Only the second name loses the shared start: "input 11" and "input 12" give "input 11 + 12",
    // while "Left" and "Right" share nothing and give "Left + Right".
    return first.trim() + " + " + second.substring(common.length()).trim();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::refresh()
{
    m_items.clear();
    if (auto* device = m_setup.manager->getCurrentAudioDevice())
    {
        m_items = m_type == audioInputType ? device->getInputChannelNames() : device->getOutputChannelNames();
        if (m_setup.useStereoPairs)
        {
            juce::StringArray pairs;
            // An odd last channel gets a row of its own, so three channels make two rows. Row n
            // stands for channels 2n and 2n + 1, which isRowEnabled and flipEnablement rely on.
            for (int i = 0; i < m_items.size(); i += 2)
                pairs.add(i + 1 < m_items.size() ? pairName(m_items[i], m_items[i + 1]) : m_items[i].trim());
            m_items = pairs;
        }
    }
    // updateContent deals with a changed number of rows. The repaint is for names or toggles that
    // changed while the count stayed the same.
    updateContent();
    repaint();
}

int AudioDeviceSettingsPanel::ChannelSelectorListBox::getBestHeight(int maxHeight)
{
    const int row = getRowHeight();
    // With 22 pixel rows and a limit of 100, at most 4 rows fit: ten channels give 4 * 22 + 2 = 90
    // pixels, and a single channel still gets two rows, 46 pixels. The outline comes on top of the
    // limit.
    const int rows = juce::jlimit(2, juce::jmax(2, maxHeight / row), getNumRows());
    return row * rows + 2 * getOutlineThickness();
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::paint(juce::Graphics& g)
{
    juce::ListBox::paint(g);
    if (m_items.isEmpty())
        Tumbra::paintEmptyListMessage(g, *this, m_sNoItemsMessage);
}

bool AudioDeviceSettingsPanel::ChannelSelectorListBox::isRowEnabled(int row) const
{
    // Read from the manager at each call, so a row shows what is really set and not what was last
    // clicked.
    const auto setup = m_setup.manager->getAudioDeviceSetup();
    const auto& bits = m_type == audioInputType ? setup.inputChannels : setup.outputChannels;
    // A pair counts as on when either of its channels is. Row 1 looks at bits 2 and 3, and a bit
    // beyond the highest one set reads as off.
    return m_setup.useStereoPairs ? (bits[row * 2] || bits[row * 2 + 1]) : bits[row];
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::paintListBoxItem(int row, juce::Graphics& g, int width,
                                                                        int height, bool)
{
    if (row < 0 || row >= m_items.size())
        return;
    const bool enabled = isRowEnabled(row);

    if (m_toggle.isValid())
    {
        // The image is a grid of three columns and two rows. A row that is off uses the top left
        // cell and one that is on the bottom right, so a 48 by 32 image gives 16 pixel cells, the
        // second taken from 32, 16.
        const int cw = m_toggle.getWidth() / 3;
        const int ch = m_toggle.getHeight() / 2;
        g.drawImage(m_toggle, 5, (height - ch) / 2, cw, ch, enabled ? 2 * cw : 0, enabled ? ch : 0, cw, ch);
        if (enabled)
        {
            juce::Path tick;
            tick.startNewSubPath(1.5f, 3.0f);
            tick.lineTo(4.0f, 7.0f);
            tick.lineTo(8.0f, 0.0f);
            // The tick is drawn on a 9 by 9 grid, stretched to the size of the cell and moved to
            // where the toggle stands.
            tick.applyTransform(juce::AffineTransform::scale((float) cw / 9.0f, (float) ch / 9.0f).translated(5, 4));
            g.setColour(juce::Colours::black.withAlpha(0.9f));
            g.strokePath(tick, juce::PathStrokeType(3.0f));
        }
    }

    const int x = textLeft(getRowHeight());
    g.setFont((float) height * 0.6f);
    g.setColour(findColour(juce::ListBox::textColourId, true).withMultipliedAlpha(enabled ? 1.0f : 0.6f));
    g.drawText(m_items[row], x, 0, width - x - 2, height, juce::Justification::centredLeft, true);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::listBoxItemClicked(int row, const juce::MouseEvent& event)
{
    selectRow(row);
    // A click on the name only selects the row. Only the strip left of the text flips the channel.
    if (event.x < textLeft(getRowHeight()))
        flipEnablement(row);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipBit(juce::BigInteger& bits, int index, int minNumber,
                                                               int maxNumber)
{
    const int set = bits.countNumberOfSetBits();
    if (bits[index])
    {
        // With a minimum of 1 and only bit 2 set, flipping bit 2 changes nothing.
        if (set > minNumber)
            bits.setBit(index, false);
        return;
    }
    // Makes room for the new bit. With a maximum of 2, bits 0 and 1 set and index 3, bit 0 goes
    // and 1 and 3 remain. With bits 2 and 3 set and index 0, no set bit lies below, so bit 3 goes
    // and 0 and 2 remain. If no bit is set there is none to clear.
    if (set >= maxNumber && set > 0)
    {
        const int lowest = bits.findNextSetBit(0);
        bits.setBit(lowest < index ? lowest : bits.getHighestBit(), false);
    }
    bits.setBit(index);
}

void AudioDeviceSettingsPanel::ChannelSelectorListBox::flipEnablement(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    auto config = m_setup.manager->getAudioDeviceSetup();
    const bool input = m_type == audioInputType;
    // A reference into the copied setup, so the edits below land in config. The default flag of
    // this side must go off as well, or the manager would replace the edited bits with its default
    // channels.
    auto& channels = input ? config.inputChannels : config.outputChannels;
    (input ? config.useDefaultInputChannels : config.useDefaultOutputChannels) = false;
    const int minimum = input ? m_setup.minNumInputChannels : m_setup.minNumOutputChannels;
    const int maximum = input ? m_setup.maxNumInputChannels : m_setup.maxNumOutputChannels;

    if (!m_setup.useStereoPairs)
    {
        flipBit(channels, row, minimum, maximum);
    }
    else
    {
        juce::BigInteger pairs;
        for (int i = 0; i < kChannelBits; ++i)
            if (channels[i])
                pairs.setBit(i / 2);
        // The limits count channels, so they are halved for pairs. With a maximum of 2 and
        // channels 0 and 1 on, flipping row 1 turns pair 0 into pair 1, which becomes channels 2
        // and 3.
        flipBit(pairs, row, minimum / 2, maximum / 2);
        // Both channels of a pair get the pair's state, so a pair that was only half on leaves
        // here fully on or fully off.
        for (int i = 0; i < kChannelBits; ++i)
            channels.setBit(i, pairs[i / 2]);
    }
    // A setup the device refuses leaves the channels as they were; the
    // list shows what the manager holds either way.
    m_setup.manager->setAudioDeviceSetup(config, true);
}
