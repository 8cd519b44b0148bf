/*
 * Lets the user pick the audio driver type, its device settings and the MIDI ports, and applies
 * the type and MIDI choices to a shared juce::AudioDeviceManager. The manager holds the truth:
 * updateAllControls() reads it back into the controls, and comboBoxChanged() and the MIDI list's
 * ticks write to it. The settings panel belongs to one driver type and is rebuilt when that type
 * changes. Its height, which it sets itself, pushes the controls below it down, so resized() runs
 * again when the panel changes and tells the listener when the total no longer fits.
 */
#include "gui/dialogs/preferences/AudioDeviceSelector.h"

#include "gui/dialogs/preferences/AudioDeviceSettingsPanel.h"
#include "gui/dialogs/preferences/PreferencesText.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"

namespace
{
constexpr int kTop = 15;
// Top of the content when the type box is shown. The box covers 15 to 39, which leaves 18 pixels
// below it.
constexpr int kTopBelowTypeBox = 57;
constexpr int kRowHeight = 24;
constexpr int kGap = 6;

// The label attaches itself to the left of the control, joins the control's parent and follows its
// moves, so resized() never places a label. The caller owns it.
std::unique_ptr<juce::Label> makeLabel(const juce::String& name, const juce::String& text,
                                       juce::Justification justification, juce::Component& control)
{
    auto label = std::make_unique<juce::Label>(name, text);
    label->setFont(FontManager::preferences());
    label->setJustificationType(justification);
    label->setColour(juce::Label::textColourId, Tumbra::TextColour);
    label->attachToComponent(&control, true);
    label->setVisible(true);
    return label;
}

} // namespace

std::unique_ptr<CTUComboBox> Tumbra::makeDeviceComboBox()
{
    auto box = std::make_unique<CTUComboBox>(juce::String());
    box->m_font = FontManager::preferences();
    box->setColour(juce::ComboBox::textColourId, Tumbra::TextColour);
    return box;
}

void Tumbra::paintEmptyListMessage(juce::Graphics& g, const juce::Component& list, const juce::String& message)
{
    g.setColour(juce::Colours::grey);
    g.setFont(13.0f);
    // Centres the message in the upper half: in a list 192 high the text is centred at y = 48.
    g.drawText(message, 0, 0, list.getWidth(), list.getHeight() / 2, juce::Justification::centred, true);
}

// The MIDI inputs found at construction, each with a tick box that enables
// it in the device manager.
class AudioDeviceSelector::MidiInputSelectorListBox : public juce::ListBox, public juce::ListBoxModel
{
public:
    MidiInputSelectorListBox(juce::AudioDeviceManager& manager, const juce::String& noItemsMessage)
        : juce::ListBox({}, nullptr),
          m_manager(manager),
          m_sNoItemsMessage(noItemsMessage),
          m_devices(juce::MidiInput::getAvailableDevices())
    {
        // Set here and not through the base constructor, because attaching a model makes the list
        // ask for its rows and m_devices must exist by then.
        setModel(this);
        setOutlineThickness(1);
    }
    // Detaches the model while this object is still whole; the base class destructor runs after
    // m_devices is gone.
    ~MidiInputSelectorListBox() override { setModel(nullptr); }

    int getNumRows() override { return m_devices.size(); }

    void paint(juce::Graphics& g) override
    {
        juce::ListBox::paint(g);
        if (m_devices.isEmpty())
            Tumbra::paintEmptyListMessage(g, *this, m_sNoItemsMessage);
    }

    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override
    {
        // A ListBox also paints the empty rows below its last item, so row can lie past the end.
        if (row < 0 || row >= m_devices.size())
            return;
        if (rowIsSelected)
            g.fillAll(findColour(juce::TextEditor::highlightColourId).withMultipliedAlpha(0.3f));
        const bool enabled = m_manager.isMidiInputDeviceEnabled(m_devices[row].identifier);
        // The tick box ends where the name begins. In a row 22 high x is 27 and the tick is 16.5
        // wide, so it spans 10.5 to 27.
        const int x = getRowHeight() + 5;
        const float tickSize = 0.75f * (float) height;
        getLookAndFeel().drawTickBox(g, *this, (float) x - tickSize, ((float) height - tickSize) * 0.5f, tickSize,
                                     tickSize, enabled, true, true, false);
        g.setFont((float) height * 0.6f);
        g.setColour(findColour(juce::ListBox::textColourId, true).withMultipliedAlpha(enabled ? 1.0f : 0.6f));
        g.drawText(m_devices[row].name, x, 0, width - x - 2, height, juce::Justification::centredLeft, true);
    }

    void listBoxItemClicked(int row, const juce::MouseEvent& event) override
    {
        selectRow(row);
        // The same limit as x in paintListBoxItem(): a click on the tick side flips the device,
        // one on the name only selects the row. The two must change together.
        if (event.x < getRowHeight() + 5)
            flip(row);
    }
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override { flip(row); }
    void returnKeyPressed(int row) override { flip(row); }

private:
    void flip(int row)
    {
        // Return can arrive with no row selected, which gives row -1.
        if (row < 0 || row >= m_devices.size())
            return;
        const auto& id = m_devices[row].identifier;
        m_manager.setMidiInputDeviceEnabled(id, !m_manager.isMidiInputDeviceEnabled(id));
    }

    juce::AudioDeviceManager& m_manager;
    const juce::String m_sNoItemsMessage;
    const juce::Array<juce::MidiDeviceInfo> m_devices;
};

AudioDeviceSelector::AudioDeviceSelector(juce::AudioDeviceManager& manager, int minInputChannels,
                                         int maxInputChannels, int minOutputChannels, int maxOutputChannels,
                                         bool showMidiInputs, bool showMidiOutputSelector,
                                         bool showChannelsAsStereoPairs, bool hideAdvancedOptionsWithButton)
    : m_deviceManager(manager),
      m_iMinOutputChannels(minOutputChannels),
      m_iMaxOutputChannels(maxOutputChannels),
      m_iMinInputChannels(minInputChannels),
      m_iMaxInputChannels(maxInputChannels),
      m_bShowChannelsAsStereoPairs(showChannelsAsStereoPairs),
      m_bHideAdvancedOptionsWithButton(hideAdvancedOptionsWithButton)
{
    const auto& types = manager.getAvailableDeviceTypes();
    // With a single driver type there is nothing to choose, so the box stays null and
    // updateAllControls() falls back to index 0.
    if (types.size() > 1)
    {
        m_pDeviceTypeBox = Tumbra::makeDeviceComboBox();
        // Ids are the type's index plus one, because a ComboBox reserves 0 for no selection. Each
        // reader of the id subtracts the one again.
        for (int i = 0; i < types.size(); ++i)
            m_pDeviceTypeBox->addItem(types.getUnchecked(i)->getTypeName(), i + 1);
        addAndMakeVisible(*m_pDeviceTypeBox);
        m_pDeviceTypeBox->addListener(this);
        m_pDeviceTypeLabel = makeLabel({}, Tumbra::preferencesText("Prefs_AudioDriver"),
                                       juce::Justification::centredRight, *m_pDeviceTypeBox);
    }

    if (showMidiInputs)
    {
        m_pMidiInputList = std::make_unique<MidiInputSelectorListBox>(manager, TRANS("(No midi inputs available)"));
        addAndMakeVisible(*m_pMidiInputList);
        m_pMidiInputLabel = makeLabel({}, TRANS("Active Midi Inputs :"), juce::Justification::topRight,
                                      *m_pMidiInputList);
    }

    if (showMidiOutputSelector)
    {
        m_pMidiOutputBox = Tumbra::makeDeviceComboBox();
        addAndMakeVisible(*m_pMidiOutputBox);
        m_pMidiOutputBox->addListener(this);
        m_pMidiOutputLabel = makeLabel("lm", TRANS("Midi Output :"), juce::Justification::centredLeft,
                                       *m_pMidiOutputBox);
    }

    // Registered once the optional controls exist, so that an update finds them. The first fill is
    // done directly, without waiting for a change message.
    manager.addChangeListener(this);
    updateAllControls();
}

AudioDeviceSelector::~AudioDeviceSelector()
{
    // First, so that no change message reaches a selector whose controls are already going. After
    // that each label goes before the control it is attached to.
    m_deviceManager.removeChangeListener(this);
    m_pMidiOutputLabel.reset();
    m_pMidiInputLabel.reset();
    m_pMidiOutputBox.reset();
    m_pMidiInputList.reset();
    m_pPanel.reset();
    m_pDeviceTypeLabel.reset();
    m_pDeviceTypeBox.reset();
}

juce::ListBox* AudioDeviceSelector::getMidiInputList() const noexcept
{
    return m_pMidiInputList.get();
}

// Brings the controls in line with the manager and lays them out again. It can be called at any
// time on the message thread; a panel that still matches the current type is kept, along with
// whatever state it has.
void AudioDeviceSelector::updateAllControls()
{
    const auto currentType = m_deviceManager.getCurrentAudioDeviceType();
    if (m_pDeviceTypeBox != nullptr)
        m_pDeviceTypeBox->setText(currentType, juce::dontSendNotification);

    if (m_pPanel == nullptr || m_sPanelType != currentType)
    {
        m_sPanelType = currentType;
        // The old panel is destroyed before its successor is built, so two never exist side by
        // side.
        m_pPanel.reset();
        // The setText() above has selected the item with the current type's name, so its id gives
        // the index. A name that matches no item leaves id 0 and index -1, for which the array
        // returns null and no panel is made.
        const int index = m_pDeviceTypeBox != nullptr ? m_pDeviceTypeBox->getSelectedId() - 1 : 0;
        if (auto* type = m_deviceManager.getAvailableDeviceTypes()[index])
        {
            AudioDeviceSetupDetails details;
            details.manager = &m_deviceManager;
            details.minNumInputChannels = m_iMinInputChannels;
            details.maxNumInputChannels = m_iMaxInputChannels;
            details.minNumOutputChannels = m_iMinOutputChannels;
            details.maxNumOutputChannels = m_iMaxOutputChannels;
            details.useStereoPairs = m_bShowChannelsAsStereoPairs;
            m_pPanel = std::make_unique<AudioDeviceSettingsPanel>(*type, details, m_bHideAdvancedOptionsWithButton);
            addAndMakeVisible(*m_pPanel);
            m_pPanel->resized();
        }
    }

    if (m_pMidiInputList != nullptr)
    {
        m_pMidiInputList->updateContent();
        m_pMidiInputList->repaint();
    }

    if (m_pMidiOutputBox != nullptr)
    {
        m_pMidiOutputBox->clear();
        // The entry for no output has id -1, which keeps it apart from the devices at 1 and up and
        // from the reserved 0.
        m_pMidiOutputBox->addItem(TRANS("----"), -1);
        m_pMidiOutputBox->addSeparator();
        // Fetched together with the refill so that item id minus one stays a valid index into
        // m_midiOutputs; comboBoxChanged() relies on that.
        m_midiOutputs = juce::MidiOutput::getAvailableDevices();
        // Stays on the "----" entry when there is no default output or when the default device is
        // not among those present.
        int selected = -1;
        const auto defaultOutput = m_deviceManager.getDefaultMidiOutputIdentifier();
        for (int i = 0; i < m_midiOutputs.size(); ++i)
        {
            m_pMidiOutputBox->addItem(m_midiOutputs[i].name, i + 1);
            if (defaultOutput.isNotEmpty() && m_midiOutputs[i].identifier == defaultOutput)
                selected = i + 1;
        }
        m_pMidiOutputBox->setSelectedId(selected, juce::dontSendNotification);
    }

    resized();
}

// Height for the MIDI list when its top is at y: enough for its rows, at most 192 or the space
// left less 30, yet never under two rows. With rows of 22 and an outline of 1, five devices need
// 112 and get it when 150 is left, but only 70 when 100 is left. One device needs 24 and gets 46.
// The lower limit also covers a component without a height yet, where the space is negative.
// Requires the list to exist.
int AudioDeviceSelector::midiListHeight(int y) const
{
    const int space = getHeight() - y;
    const int preferred = space >= 223 ? 192 : space - 30;
    const int rowHeight = m_pMidiInputList->getRowHeight();
    const int outline = 2 * m_pMidiInputList->getOutlineThickness();
    return juce::jmax(2 * rowHeight + outline,
                      juce::jmin(m_pMidiInputList->getNumRows() * rowHeight + outline, preferred));
}

// Adds up the same steps as resized() without moving anything, so a change to the layout there has
// to be made here too. The result depends on the present height through midiListHeight().
int AudioDeviceSelector::getPreferredHeight() const
{
    int y = m_pDeviceTypeBox != nullptr ? kTopBelowTypeBox : kTop;
    if (m_pPanel != nullptr)
        y += m_pPanel->getHeight() + kGap;
    if (m_pMidiInputList != nullptr)
        y += midiListHeight(y) + kGap;
    return y;
}

void AudioDeviceSelector::resized()
{
    // The left 35 percent is kept free for the labels, which attach to the left of their controls.
    const int lx = proportionOfWidth(0.35f);
    const int w = proportionOfWidth(0.4f);
    int y = kTop;

    if (m_pDeviceTypeBox != nullptr)
    {
        m_pDeviceTypeBox->setBounds(lx, kTop, proportionOfWidth(0.3f), kRowHeight);
        y = kTopBelowTypeBox;
    }
    if (m_pPanel != nullptr)
    {
        // Only position and width are imposed; the height is the panel's own. A real change here
        // calls childBoundsChanged() and so resized() once more, and that inner run ends because
        // setting equal bounds notifies nobody.
        m_pPanel->setBounds(0, y, getWidth(), m_pPanel->getHeight());
        y += m_pPanel->getHeight() + kGap;
    }
    if (m_pMidiInputList != nullptr)
    {
        const int height = midiListHeight(y);
        m_pMidiInputList->setBounds(lx, y, w, height);
        y += height + kGap;
    }
    if (m_pMidiOutputBox != nullptr)
        m_pMidiOutputBox->setBounds(lx, y, w, kRowHeight);

    // Comes after all children are placed, because a listener that changes this component's size
    // brings control back into resized(). Equal heights make no call, which is what ends such a
    // round.
    if (m_pListener != nullptr && y != getHeight())
        m_pListener->audioDeviceSelectorSizeChanged(this);
}

void AudioDeviceSelector::childBoundsChanged(juce::Component* child)
{
    // Reacts when the panel alters its own height, so that the MIDI controls move with it. Moves
    // of the other children are ignored, as resized() itself causes them.
    if (child != nullptr && child == m_pPanel.get())
        resized();
}

void AudioDeviceSelector::comboBoxChanged(juce::ComboBox* box)
{
    // The null test matters because an absent box is a null pointer too, and a null argument would
    // otherwise match it.
    if (box == m_pDeviceTypeBox.get() && box != nullptr)
    {
        if (auto* type = m_deviceManager.getAvailableDeviceTypes()[box->getSelectedId() - 1])
        {
            // The panel was built for the type being left, so it goes before the manager switches.
            // Its absence also makes updateAllControls() build a new one whatever the type's name.
            m_pPanel.reset();
            // A switch of type alone is not the user's chosen device setup.
            m_deviceManager.setCurrentAudioDeviceType(type->getTypeName(), false);
            updateAllControls();
        }
    }
    else if (box == m_pMidiOutputBox.get() && box != nullptr)
    {
        // The third device has id 3 and index 2. The "----" entry gives -2, which fails the range
        // test, so an empty identifier is passed and no default output remains.
        const int index = box->getSelectedId() - 1;
        m_deviceManager.setDefaultMidiOutputDevice(
            juce::isPositiveAndBelow(index, m_midiOutputs.size()) ? m_midiOutputs[index].identifier : juce::String());
    }
}
