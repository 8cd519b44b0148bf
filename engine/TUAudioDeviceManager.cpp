/*
 * Carries audio blocks from the JUCE device to the processor, and pedal and switch readings from
 * the USB interface to the effect manager and the listeners. The constructor picks the driver
 * path, loads the saved device setup and calibration, and only then registers for audio; the
 * destructor unregisters first and saves afterwards. A starting device sets the rate and buffer
 * size, which pass to the processor before it resumes. When the interface connects, a posted
 * message switches the device later, because the switch must run without the device lock. Code
 * that needs both the lock and such a JUCE call therefore copies what it needs in a locked block
 * and makes the call after it.
 */
#include "engine/TUAudioDeviceManager.h"

#include "app/core/GRVMessage.h"
#include "app/core/Preferences.h"
#include "effects/manager/TUEffectManager.h"
#include "engine/TUAudioProcessor.h"
#include "foundation/Version.h"
#include "platform/usb/TUCheckUSBDescriptor.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSection = "AudioDevice";
// The tag JUCE gives the element that createStateXml returns, so this text must match JUCE's for
// LoadState to find a saved setup.
constexpr const char* kDeviceSetup = "DEVICESETUP";
constexpr const char* kNativeDevice = "NativeAudioDevice";
constexpr const char* kBufferSize = "BufferSize2";
constexpr const char* kCalibSection = "Calibration";
constexpr const char* kCalibSettings = "Settings";
constexpr int kDefaultBufferSize = 256;
constexpr int kMinBufferSize = 16;
constexpr int kMaxBufferSize = 8192;
constexpr int kDefaultCalibMin = 10;
constexpr int kDefaultCalibMax = 255;
constexpr int kHardwareTab = 1;
constexpr int kNumSwitches = 4;
// Bits 0 and 1 of the switch word, the two switches that also act on the effect manager.
constexpr unsigned kBothFootSwitches = 0x3;

// Reads the instance pointer without creating anything; the load and save methods treat null as
// having no store.
Preferences* preferences()
{
    return Preferences::sm_pInstance;
}

CTUEffectManager* effectManager()
{
    return CGRVSingleton<CTUEffectManager>::sm_pInstance;
}
} // namespace

int Tumbra::DeviceDriverSelector::preferDriverType(const juce::File& extensions)
{
    if (extensions.getChildFile(kPlatformDriverFolder).isDirectory())
        return 2;
    // The short circuit runs the USB check only when the own driver's folder exists.
    if (extensions.getChildFile(kOwnDriverFolder).isDirectory() && CTUCheckUSBDescriptor::CheckUSBDevice())
        return 1;
    return 2;
}

CTUAudioDeviceManager::CTUAudioDeviceManager()
{
    {
        const juce::ScopedLock lock(m_mDevice);
        // Set once here. The JUCE manager and the interface exist exactly when this is true, so
        // other methods may test either the flag or the pointer.
        m_bPlatformPath = Tumbra::DeviceDriverSelector::preferDriverType() == 2;
        if (m_bPlatformPath)
        {
            m_pJuceManager = std::make_unique<juce::AudioDeviceManager>();
            m_pInterface = std::make_unique<CTUAudioIODevice>(kInterfaceName);
            m_pInterface->SetListener(this);
        }
    }
    // Runs after the locked block because it may open a device, and after the path is chosen
    // because it branches on it.
    LoadState();
    LoadCalibSettingsFromPrefs();
    // JUCE reports a device that already runs through audioDeviceAboutToStart.
    if (m_pJuceManager != nullptr)
        m_pJuceManager->addAudioCallback(this);
}

CTUAudioDeviceManager::~CTUAudioDeviceManager()
{
    // Unregistering first means no audio callback can reach the object while it is being taken
    // apart.
    if (m_pJuceManager != nullptr)
        m_pJuceManager->removeAudioCallback(this);
    {
        const juce::ScopedLock lock(m_mDevice);
        // Both saves come before the reset below, since SaveState asks the JUCE manager for its
        // state.
        SaveCalibSettingsToPrefs();
        SaveState();
        // The processor outlives this object and would otherwise keep a pointer to a lock that is
        // about to be destroyed.
        if (m_pProcessor != nullptr)
            m_pProcessor->SetCallbackLock(nullptr);
    }
    m_pInterface.reset();
    m_pJuceManager.reset();
}

juce::CriticalSection* CTUAudioDeviceManager::ObtainCriticalSection()
{
    return &m_mDevice;
}

template <typename Call>
void CTUAudioDeviceManager::Notify(Call&& call)
{
    // The lock is re-entrant, so methods that already hold it can call this.
    const juce::ScopedLock lock(m_mDevice);
    // The count is read again on each pass, so a list that shrinks during a call is not read past
    // its end.
    for (int i = 0; i < GetNumListeners(); ++i)
        if (CTUAudioDeviceListener* listener = GetListener(i))
            call(*listener);
}

// Audio callback ---------------------------------------------------------------------

void CTUAudioDeviceManager::audioDeviceIOCallbackWithContext(const float* const* input, int numInputs,
                                                             float* const* output, int numOutputs, int frames,
                                                             const juce::AudioIODeviceCallbackContext&)
{
    audioDeviceIOCallback(input, numInputs, output, numOutputs, frames);
}

void CTUAudioDeviceManager::audioDeviceIOCallback(const float* const* input, int numInputs, float* const* output,
                                                  int numOutputs, int frames)
{
    // A setter on another thread waits for the block to finish, and the block waits for the
    // setter, so work done under this lock should stay short.
    const juce::ScopedLock lock(m_mDevice);
    if (m_pProcessor != nullptr)
        m_pProcessor->OnIOCallback(input, numInputs, output, numOutputs, frames);
    else
        // The device's buffers hold whatever it left there: silence instead.
        for (int c = 0; c < numOutputs; ++c)
            if (output[c] != nullptr && frames > 0)
                std::memset(output[c], 0, static_cast<std::size_t>(frames) * sizeof(float));
}

// Needs a processor in m_pProcessor and the device lock held by the caller.
void CTUAudioDeviceManager::ConfigureProcessor()
{
    // The block size is twice the device's buffer: 256 frames give 512.
    m_pProcessor->SetBlockSize(m_iBufferSize * 2);
    m_pProcessor->SetSampleRate(m_dSampleRate);
    // Comes last, so that processing restarts with the new size and rate in place.
    m_pProcessor->Resume();
}

void CTUAudioDeviceManager::audioDeviceAboutToStart(juce::AudioIODevice* device)
{
    double rate = 0.0;
    int buffer = 0;
    {
        const juce::ScopedLock lock(m_mDevice);
        if (device != nullptr)
        {
            // The detour through float loses nothing for whole rates such as 44100 or 96000. With
            // a null device the previous rate and size stay.
            m_dSampleRate = static_cast<float>(device->getCurrentSampleRate());
            m_iBufferSize = device->getCurrentBufferSizeSamples();
        }
        if (m_pProcessor != nullptr)
            ConfigureProcessor();
        // Copied under the lock so that listeners get a rate and size that belong together.
        rate = m_dSampleRate;
        buffer = m_iBufferSize;
    }
    Notify([this, rate, buffer](CTUAudioDeviceListener& l) { l.OnTUAudioDeviceAboutToStart(this, rate, buffer); });
}

void CTUAudioDeviceManager::audioDeviceStopped()
{
    const juce::ScopedLock lock(m_mDevice);
    if (m_pProcessor != nullptr)
        m_pProcessor->Suspend();
    Notify([this](CTUAudioDeviceListener& l) { l.OnTUAudioDeviceStopped(this); });
}

void CTUAudioDeviceManager::SetProcessor(CTUAudioProcessor* processor)
{
    const juce::ScopedLock lock(m_mDevice);
    // Setting the same processor again skips this, so its lock is not withdrawn in between.
    if (m_pProcessor != nullptr && m_pProcessor != processor)
        m_pProcessor->SetCallbackLock(nullptr);
    if (processor != nullptr)
    {
        processor->SetCallbackLock(&m_mDevice);
        // Stored before the call below, which works through the field.
        m_pProcessor = processor;
        ConfigureProcessor();
    }
    // This is the assignment that stores null. The processor is not owned: pass null here before
    // destroying it, as the callback and the destructor still use it.
    m_pProcessor = processor;
}

void CTUAudioDeviceManager::SetHost(CTUAudioDeviceHost* host)
{
    const juce::ScopedLock lock(m_mDevice);
    // Not owned. The host must stay alive while its question is open, because that call runs on a
    // copied pointer without the lock.
    m_pHost = host;
}

int CTUAudioDeviceManager::GetBufferSize()
{
    const juce::ScopedLock lock(m_mDevice);
    return m_iBufferSize;
}

double CTUAudioDeviceManager::GetSampleRate()
{
    const juce::ScopedLock lock(m_mDevice);
    return m_dSampleRate;
}

// Device choice -------------------------------------------------------------------------

bool CTUAudioDeviceManager::checkAudioDeviceSelected(bool askOnce)
{
    CTUAudioDeviceHost* host = nullptr;
    {
        const juce::ScopedLock lock(m_mDevice);
        if ((askOnce && m_bAlertShown) || !m_bPlatformPath)
            return false;
        if (m_pJuceManager->getCurrentAudioDevice() != nullptr)
            return true;
        // Returns before the flag is set, so a later call can still ask once a host exists.
        if (m_pHost == nullptr)
            return false;
        // Set before the lock is released, so a second askOnce call made while the question is
        // open returns instead of asking again.
        m_bAlertShown = true;
        host = m_pHost;
    }
    // The question is modal: asked without the device lock, so the device's
    // thread keeps running meanwhile.
    if (!host->alertAudioDeviceSelect())
        return false;
    if (!host->isPreferencesWindowShown())
        host->setPreferencesWindowShown(true);
    host->setPreferencesTab(kHardwareTab);
    // False even after a yes: the user has yet to pick a device, and opening the window does not
    // wait for that.
    return false;
}

void CTUAudioDeviceManager::panic()
{
    if (m_pJuceManager == nullptr)
        return;
    // JUCE reports the stop and the restart through the callbacks above, so the processor is
    // suspended and then configured afresh.
    m_pJuceManager->closeAudioDevice();
    m_pJuceManager->restartLastAudioDevice();
}

bool CTUAudioDeviceManager::IsTumbraMonitorConnected()
{
    const juce::ScopedLock lock(m_mDevice);
    if (!m_bPlatformPath || m_pInterface == nullptr || !m_pInterface->IsConnected())
        return false;
    const juce::AudioDeviceManager::AudioDeviceSetup setup = m_pJuceManager->getAudioDeviceSetup();
    // Both directions must use the interface; playing through it while recording from another
    // device gives false.
    return setup.outputDeviceName == kInterfaceName && setup.inputDeviceName == kInterfaceName;
}

// Calibration -----------------------------------------------------------------------------

template <typename Value, typename Send>
void CTUAudioDeviceManager::ChangeCalibration(Value& field, Value value, Send&& send)
{
    const juce::ScopedLock lock(m_mDevice);
    // An unchanged value also ends the loop when a listener writes back the value it has just been
    // told.
    if (value == field)
        return;
    // Stored before the listeners run, so a getter called from one returns the new value. The
    // pedal value is not recalculated; the calibration takes effect at the next raw reading that
    // differs.
    field = value;
    Notify([this, &send, value](CTUAudioDeviceListener& l) { send(l, value); });
}

// Nothing here keeps the minimum below the maximum; the pedal handler copes with either order.
void CTUAudioDeviceManager::SetExPedalCalibrationMinValue(int minimum)
{
    ChangeCalibration(m_iCalibMin, minimum, [this](CTUAudioDeviceListener& l, int v) {
        l.OnTUAudioDeviceExPedalCalibMinChanged(this, static_cast<unsigned>(v));
    });
}

void CTUAudioDeviceManager::SetExPedalCalibrationMaxValue(int maximum)
{
    ChangeCalibration(m_iCalibMax, maximum, [this](CTUAudioDeviceListener& l, int v) {
        l.OnTUAudioDeviceExPedalCalibMaxChanged(this, static_cast<unsigned>(v));
    });
}

void CTUAudioDeviceManager::SetExPedalCalibrationPolarity(bool polarity)
{
    ChangeCalibration(m_bPolarity, polarity, [this](CTUAudioDeviceListener& l, bool v) {
        l.OnTUAudioDeviceExPedalCalibPolarityChanged(this, v);
    });
}

int CTUAudioDeviceManager::GetExPedalCalibrationMinValue()
{
    const juce::ScopedLock lock(m_mDevice);
    return m_iCalibMin;
}

int CTUAudioDeviceManager::GetExPedalCalibrationMaxValue()
{
    const juce::ScopedLock lock(m_mDevice);
    return m_iCalibMax;
}

bool CTUAudioDeviceManager::GetExPedalCalibrationPolarity()
{
    const juce::ScopedLock lock(m_mDevice);
    return m_bPolarity;
}

int CTUAudioDeviceManager::GetExpPedalValue()
{
    const juce::ScopedLock lock(m_mDevice);
    return m_iPedalValue;
}

// Preferences --------------------------------------------------------------------------------

void CTUAudioDeviceManager::LoadState()
{
    // Declared outside the locked block so that the copy survives until the device is opened
    // without the lock.
    std::unique_ptr<juce::XmlElement> setup;
    {
        const juce::ScopedLock lock(m_mDevice);
        Preferences* prefs = preferences();
        if (prefs == nullptr)
            return;
        if (!m_bPlatformPath)
        {
            // A damaged file must not size the processor's memory.
            m_iBufferSize = std::clamp(prefs->GetIntAttribute(kSection, kNativeDevice, kBufferSize, kDefaultBufferSize),
                                       kMinBufferSize, kMaxBufferSize);
            return;
        }
        // Taken while the device lock is held, so code that needs both must take the device lock
        // first.
        const juce::ScopedLock prefsLock(*prefs->ObtainCriticalSection());
        const juce::XmlElement* section = prefs->GetSection(kSection, false);
        const juce::XmlElement* saved = section != nullptr ? section->getChildByName(kDeviceSetup) : nullptr;
        // With nothing usable saved no device is opened here; it stays closed until one is chosen
        // or the interface connects.
        if (saved == nullptr || saved->getStringAttribute("audioOutputDeviceName") == kUnusableDeviceName
            || saved->getStringAttribute("audioInputDeviceName") == kUnusableDeviceName)
            return;
        // A deep copy, because the saved element belongs to the store and its lock is released
        // before the setup is used.
        setup = std::make_unique<juce::XmlElement>(*saved);
    }
    // A setup that fails to open leaves no device; the error is not shown
    // here: checkAudioDeviceSelected asks for a device instead.
    m_pJuceManager->initialise(2, 2, setup.get(), false, {}, nullptr);
}

void CTUAudioDeviceManager::SaveState()
{
    const juce::ScopedLock lock(m_mDevice);
    Preferences* prefs = preferences();
    if (prefs == nullptr)
        return;
    if (!m_bPlatformPath)
    {
        prefs->SetAttribute(kSection, kNativeDevice, kBufferSize, m_iBufferSize);
        return;
    }
    if (prefs->GetRoot() == nullptr)
        return; // a store that never loaded takes no sections
    auto section = std::make_unique<juce::XmlElement>(kSection);
    // JUCE returns null when no setup was explicitly chosen; the section then goes in empty and
    // replaces whatever was stored.
    if (std::unique_ptr<juce::XmlElement> state = m_pJuceManager->createStateXml())
        section->addChildElement(state.release());
    prefs->ReplaceSection(section.release());
}

void CTUAudioDeviceManager::LoadCalibSettingsFromPrefs()
{
    const juce::ScopedLock lock(m_mDevice);
    if (Preferences* prefs = preferences())
    {
        // Written straight to the fields, so listeners are not told. Missing entries fall back to
        // 10, 255 and true, the same values the fields start with.
        m_iCalibMin = prefs->GetIntAttribute(kCalibSection, kCalibSettings, "Min", kDefaultCalibMin);
        m_iCalibMax = prefs->GetIntAttribute(kCalibSection, kCalibSettings, "Max", kDefaultCalibMax);
        m_bPolarity = prefs->GetBoolAttribute(kCalibSection, kCalibSettings, "Polarity", true);
    }
}

void CTUAudioDeviceManager::SaveCalibSettingsToPrefs()
{
    const juce::ScopedLock lock(m_mDevice);
    if (Preferences* prefs = preferences())
    {
        prefs->SetAttribute(kCalibSection, kCalibSettings, "Min", m_iCalibMin);
        prefs->SetAttribute(kCalibSection, kCalibSettings, "Max", m_iCalibMax);
        prefs->SetAttribute(kCalibSection, kCalibSettings, "Polarity", m_bPolarity ? 1 : 0);
    }
}

// Interface events ------------------------------------------------------------------------------

juce::String CTUAudioDeviceManager::DriverVersionText(unsigned version)
{
    // The high 16 bits are the major number and the low 16 the minor: 0x00010005 gives "1.05".
    // Padding sets only a minimum width, so a minor of 123 stays whole, as in "1.123".
    return juce::String(version >> 16) + "." + juce::String(version & 0xFFFFu).paddedLeft('0', 2);
}

void CTUAudioDeviceManager::OnTUAudioIODeviceConnected(CTUAudioIODevice* device)
{
    const juce::ScopedLock lock(m_mDevice);
    Notify([this](CTUAudioDeviceListener& l) { l.OnTUAudioDeviceConnected(this); });
    // Posted because the lock is held here and opening a device must happen without it. The JUCE
    // message queue deletes the message.
    postMessage(new CGRVMessage(kConnectedMessage, 0, 0, this));
    const unsigned version = device != nullptr ? device->GetDriverVersion() : 0;
    // A version of 0, also used for a null device, leaves the recorded attribute as it was.
    if (version != 0 && CVersion::sm_pInstance != nullptr)
        CVersion::sm_pInstance->SetAttribute("TumbraUSBDriver", DriverVersionText(version));
}

void CTUAudioDeviceManager::OnTUAudioIODeviceDisconnected(CTUAudioIODevice*)
{
    Notify([this](CTUAudioDeviceListener& l) { l.OnTUAudioDeviceDisconnected(this); });
}

// Once connected, the interface becomes the device: both directions, its
// default rate and channels, 256 frames.
void CTUAudioDeviceManager::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted == nullptr || posted->m_iCode != kConnectedMessage || m_pJuceManager == nullptr)
        return;
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    {
        const juce::ScopedLock lock(m_mDevice);
        setup = m_pJuceManager->getAudioDeviceSetup();
        // One direction already on the interface is enough to leave the present setup alone.
        if (setup.outputDeviceName == kInterfaceName || setup.inputDeviceName == kInterfaceName)
            return;
    }
    // Switching to a device that no driver lists would close the one that
    // plays now and open nothing.
    if (!IsInterfaceListed())
        return;
    setup.outputDeviceName = kInterfaceName;
    setup.inputDeviceName = kInterfaceName;
    setup.bufferSize = kDefaultBufferSize;
    // Zero lets JUCE choose the device's default rate.
    setup.sampleRate = 0.0;
    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    m_pJuceManager->initialise(2, 2, nullptr, true, kInterfaceName, &setup);
    // The true marks the setup as a chosen one, which is the kind createStateXml returns and
    // SaveState stores.
    m_pJuceManager->setAudioDeviceSetup(setup, true);
}

bool CTUAudioDeviceManager::IsInterfaceListed()
{
    for (juce::AudioIODeviceType* type : m_pJuceManager->getAvailableDeviceTypes())
    {
        // JUCE requires a scan before a type's names are read, and it picks up an interface that
        // has just been plugged in.
        type->scanForDevices();
        // False asks for outputs and true for inputs. Both must come from the same type.
        if (type->getDeviceNames(false).contains(kInterfaceName) && type->getDeviceNames(true).contains(kInterfaceName))
            return true;
    }
    return false;
}

void CTUAudioDeviceManager::OnTUAudioIODeviceRawGpio(CTUAudioIODevice*, unsigned switchBits)
{
    const juce::ScopedLock lock(m_mDevice);
    // The exclusive or leaves a 1 for each switch that moved: stored 0001 and reading 0101 give
    // 0100, so only switch 2 is reported, as on. A reading rejected below is not stored, so the
    // next one is compared with the last accepted state.
    const unsigned changed = switchBits ^ m_uSwitchBits;
    // Both foot switches at once is a glitch of the reading, not two presses.
    if (changed == 0 || (changed & kBothFootSwitches) == kBothFootSwitches)
        return;
    CTUEffectManager* effects = effectManager();
    for (int i = 0; i < kNumSwitches; ++i)
    {
        if ((changed & (1u << i)) == 0)
            continue;
        // Toggles on each change, press and release alike. Switches 2 and 3 go to the listeners
        // only.
        if (effects != nullptr && i < 2)
            effects->ToggleFootSWState(i);
        const bool on = (switchBits & (1u << i)) != 0;
        Notify([this, i, on](CTUAudioDeviceListener& l) { l.OnTUAudioDeviceFootSwitchChanged(this, i, on); });
    }
    m_uSwitchBits = switchBits;
}

void CTUAudioDeviceManager::OnTUAudioIODeviceRawI2c(CTUAudioIODevice*, int, unsigned rawPedal)
{
    const juce::ScopedLock lock(m_mDevice);
    // The stored reading starts at 0, so a first reading of 0 counts as no change and leaves the
    // pedal value at 0.
    if (rawPedal == m_uRawPedal)
        return;
    // The swap suits a pedal that reads high at its minimum: with polarity off, Min 240 and Max 10
    // give lo 10 and hi 240.
    const long long lo = m_bPolarity ? m_iCalibMin : m_iCalibMax;
    const long long hi = m_bPolarity ? m_iCalibMax : m_iCalibMin;
    // Wide enough for a full unsigned reading and for the product with 128 below, either of which
    // could overflow an int.
    long long reading = rawPedal;
    if (reading < lo)
        reading = lo;
    if (reading >= hi)
        reading = hi;
    // A calibration whose ends sit one apart the wrong way round would divide
    // by zero; such a pedal has no travel and reads its rest position.
    const long long span = hi - lo + 1;
    // With the default ends 10 and 255 the span is 246, so a reading of 132 gives 122 * 128 / 246
    // = 63. The full end gives 245 * 128 / 246 = 127; without the extra one in the span it would
    // reach 128.
    const long long scaled = span != 0 ? (reading - lo) * 128 / span : 0;
    // Needed when the ends are reversed: lo 20 and hi 10 pull the reading to 10, and -10 * 128 /
    // -9 = 142 is cut to 127.
    const int v = static_cast<int>(std::clamp<long long>(scaled, 0, 127));
    // With polarity off the travel is mirrored, so the highest raw reading becomes 0 and the
    // lowest 127.
    const int value = m_bPolarity ? v : 127 - v;

    // Both fields are stored before anyone is told, so a listener that calls GetExpPedalValue gets
    // the new value.
    m_uRawPedal = rawPedal;
    m_iPedalValue = value;
    if (CTUEffectManager* effects = effectManager())
        effects->SetExpPedalValue(value);
    Notify([this, value, rawPedal](CTUAudioDeviceListener& l) { l.OnTUAudioDeviceExPedalChanged(this, value, rawPedal); });
}
