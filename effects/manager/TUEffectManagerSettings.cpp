// The settings of the modules outside the guitar chain, kept in the
// preferences across runs: tuner, pickup simulator, metronome, guitar
// isolation on/off, vocal echo send and the final mixer's channel strips.

#include "effects/manager/TUEffectManager.h"
#include "effects/manager/TUEffectManagerSupport.h"

#include "app/core/Preferences.h"
#include "foundation/GRVNumberText.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace
{
// Each channel takes four consecutive mixer parameters (level, pan, mute, record), so five
// channels cover parameters 0 to 19.
constexpr int kMixerChannels = 5;
// Counted from 1 like the "CH" names; its parameters are 12 to 15.
constexpr int kMetronomeChannel = 4;
// The level a channel stored at 0 comes back with, where the rule below asks
// for it: the mixer's unity position.
constexpr double kRestoredLevel = 0.795275986;
// The metronome's start switch (parameter 4, "Param5") is saved but never
// loaded, so the metronome never starts by itself.
constexpr int kMetronomeStartParam = 5;

// An absent attribute gives an empty optional, distinct from a stored 0, so callers can leave the
// module's present setting alone.
std::optional<double> readReal(const juce::XmlElement& element, const char* name)
{
    if (!element.hasAttribute(name))
        return std::nullopt;
    return CGRVNumberText::ReadReal(element.getStringAttribute(name));
}

std::optional<bool> readBool(const juce::XmlElement& element, const char* name)
{
    if (!element.hasAttribute(name))
        return std::nullopt;
    return CGRVNumberText::ReadBool(element.getStringAttribute(name));
}

// A number from the preferences kept inside the parameter's own row: a
// damaged or hand-edited file must not push a setting beyond what the
// module offers. A module that gives no usable row takes the value as it is.
double clampToRow(AudioEffectX* module, int parameter, double value)
{
    // Not-a-number marks a limit the module did not answer. Any comparison with it is false, so
    // the negated test below catches a missing minimum or maximum as well as an equal or reversed
    // pair. Written as lowest >= highest, it would let the missing ones through.
    constexpr float unanswered = std::numeric_limits<float>::quiet_NaN();
    const float lowest = ModuleCommands::DescriptorValue(module, parameter, ModuleCommands::kFieldMinimum, unanswered);
    const float highest = ModuleCommands::DescriptorValue(module, parameter, ModuleCommands::kFieldMaximum, unanswered);
    if (!(lowest < highest))
        return value;
    // With a row from 0 to 1, a stored 1.5 becomes 1 and -0.2 becomes 0.
    return juce::jlimit<double>(lowest, highest, value);
}

// The route by which number settings from the preferences reach a module, so that the clamping is
// not bypassed. Group and parameter must name the same module for the row and for the write.
void setFromPrefs(CTUEffectManager& manager, int group, int param, double value)
{
    manager.SetParameter(group, param, clampToRow(manager.GetVstInstance(group, -1, -1), param, value), -1, true);
}

// Numbered from 1: "CH1" holds parameters 0 to 3. Loading and saving share this so that the names
// agree.
juce::String channelName(int n)
{
    return "CH" + juce::String(n);
}

// Numbered from 1 while module parameters start at 0, so "Param1" belongs to parameter 0.
juce::String metronomeParamName(int n)
{
    return "Param" + juce::String(n);
}

// Every top-level section with the tag, in document order.
template <typename Visit>
void forEachSection(const char* tag, Visit&& visit)
{
    // Without preferences or a root element the visitor never runs, and the modules keep their
    // settings.
    Preferences* preferences = Preferences::sm_pInstance;
    juce::XmlElement* root = preferences != nullptr ? preferences->GetRoot() : nullptr;
    if (root == nullptr)
        return;
    // Where a tag occurs twice both sections are visited, so values from the later one win. The
    // visitor must not remove sections, since the iteration is still walking the children.
    for (auto* section : root->getChildWithTagNameIterator(tag))
        visit(*section);
}

// The first "Settings" child of every section with the tag.
template <typename Visit>
void forEachSettings(const char* tag, Visit&& visit)
{
    forEachSection(tag, [&visit](juce::XmlElement& section) {
        // A section without this child is passed over silently.
        if (auto* settings = section.getChildByName("Settings"))
            visit(*settings);
    });
}

// A new section with one "Settings" child, filled by fill, replacing the
// stored section whole.
template <typename Fill>
void replaceSettings(const char* tag, Fill&& fill)
{
    // Checked first, so fill does not query the modules when there is nowhere to store the result.
    Preferences* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return;
    // The unique pointer owns the section until it is complete. The stored section is untouched
    // until ReplaceSection, which then receives the raw pointer and with it the ownership.
    auto section = std::make_unique<juce::XmlElement>(tag);
    fill(*section->createNewChildElement("Settings"));
    preferences->ReplaceSection(section.release());
}

// Goes through the same number-text helper that readReal uses, so the two directions stay a pair.
void setReal(juce::XmlElement& element, const juce::String& name, double value)
{
    element.setAttribute(name, CGRVNumberText::FormatReal(value));
}

void setBool(juce::XmlElement& element, const char* name, bool value)
{
    element.setAttribute(name, CGRVNumberText::FormatBool(value));
}
} // namespace

using namespace Tumbra::manager;

// Each loader stands alone and skips what the preferences lack, so a first run without stored
// sections leaves nearly everything as it is. The mixer loader is the exception: it writes a few
// parameters even then.
void CTUEffectManager::LoadAllSettingsFromPrefs()
{
    LoadTunerSettingsFromPrefs();
    LoadPickupSettingsFromPrefs();
    LoadMetronomeSettingsFromPrefs();
    LoadQXRSettingsFromPrefs();
    LoadVocalEchoSettingsFromPrefs();
    LoadMixerSettingsFromPrefs();
}

void CTUEffectManager::SaveAllSettingsToPrefs()
{
    SaveTunerSettingsToPrefs();
    SavePickupSettingsToPrefs();
    SaveMetronomeSettingsToPrefs();
    SaveQXRSettingsToPrefs();
    SaveVocalEchoSettingsToPrefs();
    SaveMixerSettingsToPrefs();
}

// Loading ---------------------------------------------------------------------------

void CTUEffectManager::LoadTunerSettingsFromPrefs()
{
    forEachSettings("Tuner", [this](const juce::XmlElement& settings) {
        // Each attribute is applied by itself, so a section holding only "Bypass" leaves the
        // calibration unchanged.
        if (const auto calibration = readReal(settings, "Calibration"))
            setFromPrefs(*this, kGroupTuner, 0, *calibration);
        if (const auto bypass = readBool(settings, "Bypass"))
            bypassTuner(*bypass);
    });
}

void CTUEffectManager::LoadPickupSettingsFromPrefs()
{
    forEachSettings("PickupSelector", [this](const juce::XmlElement& settings) {
        if (const auto bypass = readBool(settings, "Bypass"))
        {
            // Bypass and IsPickupActive are opposites when in step, so equal values mean the audio
            // side has to switch. Bypass true with an active pickup, or false with an inactive
            // one, triggers the change; bypass true with an inactive pickup does not.
            SetPickupBypass(*bypass);
            // The audio thread follows only when its state differs.
            if (*bypass == IsPickupActive())
                DoSomethingInProcess(kChangeOnOff);
            if (m_bNotificationEnabled)
            {
                if (*bypass)
                    Notify([this](CTUEffectListener& l) { l.OnTUEffectPickupBypassed(this); });
                else
                    Notify([this](CTUEffectListener& l) { l.OnTUEffectPickupPassed(this); });
            }
        }
        if (settings.hasAttribute("Type"))
            setFromPrefs(*this, kGroupPickup, 0, CGRVNumberText::ReadInteger(settings.getStringAttribute("Type")));
        if (const auto tone = readReal(settings, "Tone"))
            setFromPrefs(*this, kGroupPickup, 1, *tone);
        // Sent once for each settings element, even when it held neither type nor tone.
        if (m_bNotificationEnabled)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectPickupProgramChanged(this); });
    });
}

void CTUEffectManager::LoadMetronomeSettingsFromPrefs()
{
    forEachSettings("Metronome", [this](const juce::XmlElement& settings) {
        // The module decides how many names are looked up, so stored entries beyond its parameter
        // count are ignored.
        const int count = NumParameters(GetVstInstance(kGroupMetronome, -1, -1), kAllParameters);
        // n is the number in the name, n - 1 the parameter: "Param6" goes to parameter 5, while n
        // = 5 is left out. The temporary string behind toRawUTF8 lives until readReal has
        // returned, which is as long as the pointer is needed.
        for (int n = 1; n <= count; ++n)
            if (n != kMetronomeStartParam)
                if (const auto value = readReal(settings, metronomeParamName(n).toRawUTF8()))
                    setFromPrefs(*this, kGroupMetronome, n - 1, *value);
        if (m_bNotificationEnabled)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectMetronomeProgramChanged(this); });
    });
}

void CTUEffectManager::LoadQXRSettingsFromPrefs()
{
    forEachSettings("QXR", [this](const juce::XmlElement& settings) {
        const auto bypass = readBool(settings, "Bypass");
        // Without a stored value, both the bypass and the boost keep their state and no listener
        // is called.
        if (!bypass)
            return;
        // Applied without the already-set check of EnableQXRBypass and DisableQXRBypass, so bypass
        // and boost flag are brought into step whatever they were before.
        m_qxrSettings.enableBypass(*bypass);
        m_bLoHiBoostActive.store(!*bypass);
        if (!m_bNotificationEnabled)
            return;
        if (*bypass)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectGRemBypassed(this); });
        else
            Notify([this](CTUEffectListener& l) { l.OnTUEffectGRemPassed(this); });
    });
}

void CTUEffectManager::LoadVocalEchoSettingsFromPrefs()
{
    forEachSettings("VocalEcho", [this](const juce::XmlElement& settings) {
        if (const auto send = readReal(settings, "Send"))
            setFromPrefs(*this, kGroupVocalEcho, 0, *send);
        // Sent even when no send level was stored.
        if (m_bNotificationEnabled)
            Notify([this](CTUEffectListener& l) { l.OnTUEffectVocalEchoProgramChanged(this); });
    });
}

// Stored channel values go in first and the corrections afterwards, so the order matters. Whatever
// "CH5" held, its level, parameter 16, ends at kRestoredLevel; its stored level still counts
// toward the zero rule.
void CTUEffectManager::LoadMixerSettingsFromPrefs()
{
    const auto set = [this](int parameter, double value) { setFromPrefs(*this, kGroupFinalMixer, parameter, value); };
    // Kept outside the visitor because the decision falls after reading. Zeros in channels 1, 2
    // and 3 with 0.5 in channel 5 count three, so parameters 0, 4 and 8 are restored. If channel 5
    // is zero as well the count is four and the first three stay at zero.
    int zeroLevels = 0;
    bool metronomeZero = false;
    forEachSection("Mixer3", [&](const juce::XmlElement& mixer) {
        // Only the mixer's own channels: a "CH6" would land on channel 5's
        // parameters.
        const int positions = std::min(mixer.getNumChildElements(), kMixerChannels);
        for (int n = 1; n <= positions; ++n)
        {
            if (const auto* channel = mixer.getChildByName(channelName(n)))
            {
                // Channel 3, for example, starts at parameter 8: level 8, pan 9, mute 10, record
                // 11.
                const int first = 4 * (n - 1);
                if (const auto level = readReal(*channel, "Level"))
                {
                    set(first, *level);
                    // Tests the stored number, not what the mixer holds after clamping. The
                    // metronome's zero is noted separately and does not add to the count.
                    if (*level == 0.0)
                    {
                        if (n == kMetronomeChannel)
                            metronomeZero = true;
                        else
                            ++zeroLevels;
                    }
                }
                if (const auto pan = readReal(*channel, "Pan"))
                    set(first + 1, *pan);
                if (const auto mute = readBool(*channel, "Mute"))
                    set(first + 2, *mute ? 1.0 : 0.0);
                if (const auto rec = readBool(*channel, "Rec"))
                    set(first + 3, *rec ? 1.0 : 0.0);
            }
            // Sent for each position visited, also when no channel of that name was found.
            if (m_bNotificationEnabled)
                Notify([this](CTUEffectListener& l) { l.OnTUEffect5chMixerProgramChanged(this); });
        }
    });

    Preferences* preferences = Preferences::sm_pInstance;
    // This preference has the last word on the metronome's record switch, parameter 4 * 3 + 3 =
    // 15, overriding the "Rec" stored in "CH4". Without preferences it is off.
    const bool recMetronome =
        preferences != nullptr && preferences->GetBoolAttribute("Recording3", "Settings", "RecMetronome", false);
    set(4 * (kMetronomeChannel - 1) + 3, recMetronome ? 1.0 : 0.0);
    // Exactly three zero levels among channels 1, 2, 3 and 5 bring the first
    // three back to unity; the metronome's own zero brings it back.
    if (zeroLevels == 3)
        for (const int parameter : { 0, 4, 8 })
            set(parameter, kRestoredLevel);
    // Parameter 12, the metronome's level.
    if (metronomeZero)
        set(4 * (kMetronomeChannel - 1), kRestoredLevel);
    set(4 * (kMixerChannels - 1), kRestoredLevel);
}

// Saving ----------------------------------------------------------------------------

void CTUEffectManager::SaveTunerSettingsToPrefs()
{
    replaceSettings("Tuner", [this](juce::XmlElement& settings) {
        // Taken from the module itself, so the value stored is the one in effect.
        setReal(settings, "Calibration", GetGuiValue(GetVstInstance(kGroupTuner, -1, -1), 0));
        setBool(settings, "Bypass", IsTunerBypassed());
    });
}

void CTUEffectManager::SavePickupSettingsToPrefs()
{
    replaceSettings("PickupSelector", [this](juce::XmlElement& settings) {
        AudioEffectX* pickup = GetVstInstance(kGroupPickup, -1, -1);
        // The bypass comes from the manager's own settings, while type and tone are read from the
        // module.
        setBool(settings, "Bypass", m_pickupSettings.m_bBypass);
        setReal(settings, "Type", GetGuiValue(pickup, 0));
        setReal(settings, "Tone", GetGuiValue(pickup, 1));
    });
}

void CTUEffectManager::SaveMetronomeSettingsToPrefs()
{
    replaceSettings("Metronome", [this](juce::XmlElement& settings) {
        AudioEffectX* metronome = GetVstInstance(kGroupMetronome, -1, -1);
        // Counted with kAllParameters as in loading, so that names and parameters match. The start
        // switch is written too, though loading passes over it.
        const int count = NumParameters(metronome, kAllParameters);
        for (int n = 1; n <= count; ++n)
            setReal(settings, metronomeParamName(n), GetGuiValue(metronome, n - 1));
    });
}

void CTUEffectManager::SaveQXRSettingsToPrefs()
{
    // Sets a single attribute where the other savers replace their section whole, so other content
    // of the "QXR" section is not rebuilt.
    if (Preferences* preferences = Preferences::sm_pInstance)
        preferences->SetAttribute("QXR", "Settings", "Bypass", m_qxrSettings.isBypass() ? 1 : 0);
}

void CTUEffectManager::SaveVocalEchoSettingsToPrefs()
{
    replaceSettings("VocalEcho", [this](juce::XmlElement& settings) {
        // Parameter 0, the same one LoadVocalEchoSettingsFromPrefs writes.
        setReal(settings, "Send", GetGuiValue(GetVstInstance(kGroupVocalEcho, -1, -1), 0));
    });
}

// Builds its section by hand because the channels sit directly below "Mixer3", without the
// "Settings" child that replaceSettings would add.
void CTUEffectManager::SaveMixerSettingsToPrefs()
{
    Preferences* preferences = Preferences::sm_pInstance;
    if (preferences == nullptr)
        return;
    AudioEffectX* mixer = GetVstInstance(kGroupFinalMixer, -1, -1);
    auto section = std::make_unique<juce::XmlElement>("Mixer3");
    // All five channels are written every time, so loading this section finds five children and
    // visits every channel.
    for (int n = 1; n <= kMixerChannels; ++n)
    {
        auto* channel = section->createNewChildElement(channelName(n));
        // The same four-per-channel layout as in loading; changing one side alone would send
        // values to the wrong parameters.
        const int first = 4 * (n - 1);
        setReal(*channel, "Level", GetGuiValue(mixer, first));
        setReal(*channel, "Pan", GetGuiValue(mixer, first + 1));
        setReal(*channel, "Mute", GetGuiValue(mixer, first + 2));
        setReal(*channel, "Rec", GetGuiValue(mixer, first + 3));
    }
    // Ownership passes to the preferences here, once all channels are filled in.
    preferences->ReplaceSection(section.release());
}
