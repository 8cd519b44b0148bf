/*
 * Gives tests a JUCE device manager with devices that need no hardware and no audio thread. A test
 * describes its devices as specs, adds them as a type, makes that type current and then opens
 * devices by name; the manager asks the type for a device, which is put together from the specs of
 * the chosen output and input. Sound moves only when the test hands the device a block, which runs
 * the manager's callback on the test's own thread. The manager owns the types, so references to
 * them are valid only as long as it lives.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>
#include <vector>

namespace preferencestest
{
// What one made-up device offers.
struct FakeDeviceSpec
{
    juce::String name;
    juce::StringArray outputs;
    juce::StringArray inputs;
    juce::Array<double> rates { 44100.0, 48000.0 };
    juce::Array<int> sizes { 128, 256, 512 };
    // Reported as it stands, whatever rate the manager asked for; it need not be in the list of
    // rates. Zero plays a device that knows no rate.
    double currentRate = 44100.0;
    int currentSize = 256;
    bool controlPanel = false;
    // If not empty, opening fails with this text.
    juce::String openError;
};

// A device that opens at once, runs nothing by itself and hands the manager
// a block when the test asks. Its outputs come from the output device chosen,
// its inputs from the input device, the rest from the output (or the input
// when there is no output).
class FakeDevice : public juce::AudioIODevice
{
public:
    // At least one of the two specs must be given, as the input's is read when there is no output.
    // The specs are copied, so the device does not depend on them later.
    FakeDevice(const FakeDeviceSpec* output, const FakeDeviceSpec* input, const juce::String& type)
        : juce::AudioIODevice(output != nullptr ? output->name : input->name, type),
          outputName(output != nullptr ? output->name : juce::String()),
          inputName(input != nullptr ? input->name : juce::String())
    {
        // The whole spec is copied first and both channel lists are then replaced. With output
        // "Speakers" and input "Box" the device has the name, rates and sizes of "Speakers" but
        // the inputs of "Box".
        m_spec = output != nullptr ? *output : *input;
        m_spec.outputs = output != nullptr ? output->outputs : juce::StringArray();
        m_spec.inputs = input != nullptr ? input->inputs : juce::StringArray();
    }
    ~FakeDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return m_spec.outputs; }
    juce::StringArray getInputChannelNames() override { return m_spec.inputs; }
    juce::Array<double> getAvailableSampleRates() override { return m_spec.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return m_spec.sizes; }
    int getDefaultBufferSize() override { return m_spec.currentSize; }

    // The rate and size asked for are ignored. A failure returns before anything is stored, so the
    // device stays closed and its channel masks are unchanged.
    juce::String open(const juce::BigInteger& inputs, const juce::BigInteger& outputs, double, int) override
    {
        if (m_spec.openError.isNotEmpty())
            return m_spec.openError;
        m_inputs = inputs;
        m_outputs = outputs;
        m_bOpen = true;
        return {};
    }
    void close() override
    {
        // Stopping comes first, so the callback hears of it while the device still counts as open.
        stop();
        m_bOpen = false;
    }
    bool isOpen() override { return m_bOpen; }
    void start(juce::AudioIODeviceCallback* callback) override
    {
        // The pointer also tells whether the device is playing. A null callback is accepted and
        // leaves it silent.
        m_pCallback = callback;
        if (callback != nullptr)
            callback->audioDeviceAboutToStart(this);
    }
    void stop() override
    {
        // The pointer is cleared before the call, so a second stop, such as the one in close, does
        // not tell the callback again.
        if (auto* callback = std::exchange(m_pCallback, nullptr))
            callback->audioDeviceStopped();
    }
    bool isPlaying() override { return m_pCallback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return m_spec.currentSize; }
    double getCurrentSampleRate() override { return m_spec.currentRate; }
    int getCurrentBitDepth() override { return 24; }
    juce::BigInteger getActiveOutputChannels() const override { return m_outputs; }
    juce::BigInteger getActiveInputChannels() const override { return m_inputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }
    bool hasControlPanel() const override { return m_spec.controlPanel; }
    bool showControlPanel() override
    {
        // Returning true tells JUCE's callers that the settings may have changed and the device
        // should be opened again.
        ++panelsShown;
        return true;
    }

    // One block of a constant input on every active input channel.
    void process(float input, int frames = 256)
    {
        // Before the start and after a stop the block is dropped.
        if (m_pCallback == nullptr)
            return;
        // Only active channels get a buffer, packed without gaps: a mask of 6 gives two buffers,
        // for channels 1 and 2.
        const int ins = m_inputs.countNumberOfSetBits();
        const int outs = m_outputs.countNumberOfSetBits();
        std::vector<std::vector<float>> inData((size_t) ins, std::vector<float>((size_t) frames, input));
        std::vector<std::vector<float>> outData((size_t) outs, std::vector<float>((size_t) frames));
        // The pointers are taken once the buffers are complete, as growing those vectors would
        // move them. The outputs start silent, and what the callback writes there is thrown away.
        std::vector<const float*> inPtrs;
        std::vector<float*> outPtrs;
        for (auto& c : inData)
            inPtrs.push_back(c.data());
        for (auto& c : outData)
            outPtrs.push_back(c.data());
        m_pCallback->audioDeviceIOCallbackWithContext(inPtrs.data(), ins, outPtrs.data(), outs, frames, {});
    }

    int panelsShown = 0;
    // The device's own name shows only one side; the type needs both to find the device in its two
    // lists.
    const juce::String outputName, inputName;

private:
    FakeDeviceSpec m_spec;
    juce::BigInteger m_inputs, m_outputs;
    juce::AudioIODeviceCallback* m_pCallback = nullptr;
    bool m_bOpen = false;
};

// A device type over a fixed list of devices: outputs are the devices with
// output channels, inputs those with input channels.
class FakeDeviceType : public juce::AudioIODeviceType
{
public:
    FakeDeviceType(const juce::String& name, std::vector<FakeDeviceSpec> devices, bool separate = true)
        : juce::AudioIODeviceType(name), m_devices(std::move(devices)), m_bSeparate(separate)
    {
    }

    // The list is fixed from the start, so a scan finds nothing new and is only counted.
    void scanForDevices() override { ++scans; }
    juce::StringArray getDeviceNames(bool inputs) const override
    {
        juce::StringArray names;
        for (const auto& d : m_devices)
            if (!m_bSeparate || !(inputs ? d.inputs : d.outputs).isEmpty())
                names.add(d.name);
        return names;
    }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool asInput) const override
    {
        auto* fake = dynamic_cast<FakeDevice*>(device);
        // Gives -1 for null, for a device of another class and for a side that was not chosen.
        return fake != nullptr ? getDeviceNames(asInput).indexOf(asInput ? fake->inputName : fake->outputName) : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return m_bSeparate; }
    juce::AudioIODevice* createDevice(const juce::String& output, const juce::String& input) override
    {
        const FakeDeviceSpec* out = nullptr;
        const FakeDeviceSpec* in = nullptr;
        // Searches all devices, whether or not they have channels on that side; of two with the
        // same name the last wins.
        for (const auto& d : m_devices)
        {
            if (output.isNotEmpty() && d.name == output)
                out = &d;
            if (input.isNotEmpty() && d.name == input)
                in = &d;
        }
        // One known name is enough for a device with that side only; an unknown name counts as not
        // chosen.
        if (out == nullptr && in == nullptr)
            return nullptr;
        return new FakeDevice(out, in, getTypeName());
    }

    int scans = 0;

private:
    std::vector<FakeDeviceSpec> m_devices;
    bool m_bSeparate;
};

// A JUCE device manager over fake types only.
class FakeDeviceManager : public juce::AudioDeviceManager
{
public:
    // Left empty to keep the machine's real device types out.
    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>&) override {}

    FakeDeviceType& addType(const juce::String& name, std::vector<FakeDeviceSpec> devices)
    {
        auto type = std::make_unique<FakeDeviceType>(name, std::move(devices));
        // Taken before the move; the object itself stays where it is on the heap.
        auto& ref = *type;
        addAudioDeviceType(std::move(type));
        return ref;
    }

    // Takes two channels each way as the defaults, as the application does,
    // and makes the type current.
    void useType(const juce::String& type)
    {
        // The types must have been added by now, as the current one is looked up by name.
        initialise(2, 2, nullptr, false);
        setCurrentAudioDeviceType(type, true);
    }

    // Opens the devices with the default channels; the error text, if any.
    juce::String openDevice(const juce::String& output, const juce::String& input)
    {
        // Starts from the current setup, so its rate and buffer size carry over. An empty name
        // leaves that side without a device.
        auto setup = getAudioDeviceSetup();
        setup.outputDeviceName = output;
        setup.inputDeviceName = input;
        setup.useDefaultInputChannels = true;
        setup.useDefaultOutputChannels = true;
        return setAudioDeviceSetup(setup, true);
    }

    // Null while no device is open.
    FakeDevice* device() { return dynamic_cast<FakeDevice*>(getCurrentAudioDevice()); }
};
} // namespace preferencestest
