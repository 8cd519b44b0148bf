/*
 * Checks how the effect manager's settings travel between the preferences and its modules, with
 * probes in the modules' place. Each test puts XML sections into the store, lets the manager load
 * them and reads the parameters back through it; one also saves and compares what the store then
 * holds. Store and probes keep their contents between the steps of a test, so a value from an
 * earlier load stays until it is overwritten or cleared. Stored names map to indices: the
 * metronome's ParamN is parameter N - 1, and each final mixer channel takes four parameters in the
 * order level, pan, mute, rec.
 */
#include "CommandProbe.h"
#include "PreferencesScope.h"

#include <array>
#include <optional>

namespace
{
// The level channel 5 shows after every mixer load checked here, whatever was stored for it, and
// the one that replaces zeros where the load resets them.
constexpr double kUnity = 0.795275986;

class Settings : public CommandProbeFixture
{
protected:
    void SetUp() override
    {
        CommandProbeFixture::SetUp();
        // Rows as wide as the stored values below need; the probes' own are 0 to 10.
        manager->probe(CTUEffectManager::kGroupTuner)->descriptors[0] = { 430.0f, 450.0f, 440.0f };
        // Param10 stores 15. Under a limit of 10 the values of Param7 to Param10 would all be cut
        // to 10, and a mix-up among them would go unnoticed.
        for (int param = 0; param < 10; ++param)
            manager->probe(CTUEffectManager::kGroupMetronome)->descriptors[param] = { 0.0f, 20.0f, 0.0f };
    }

    // Replaces the sections of the store with those in the text (one root
    // element around them).
    void store(const char* sections)
    {
        auto root = juce::parseXML(sections);
        // A failed parse leaves only this helper; the calling test goes on with the store as it
        // was.
        ASSERT_NE(root, nullptr);
        while (auto* section = root->getFirstChildElement())
        {
            // With false the element is detached but not deleted, as the preferences are handed
            // the same pointer next. Taking the first child away on each pass is also what ends
            // the loop.
            root->removeChildElement(section, false);
            preferences->ReplaceSection(section);
        }
    }

    double value(int group, int param) { return manager->GetParameter(group, param, -1); }

    void loadAll()
    {
        manager->LoadTunerSettingsFromPrefs();
        manager->LoadPickupSettingsFromPrefs();
        manager->LoadMetronomeSettingsFromPrefs();
        manager->LoadQXRSettingsFromPrefs();
        manager->LoadVocalEchoSettingsFromPrefs();
        manager->LoadMixerSettingsFromPrefs();
    }

    // Covers the same six modules as loadAll, so what one writes the other can read back.
    void saveAll()
    {
        manager->SaveTunerSettingsToPrefs();
        manager->SavePickupSettingsToPrefs();
        manager->SaveMetronomeSettingsToPrefs();
        manager->SaveQXRSettingsToPrefs();
        manager->SaveVocalEchoSettingsToPrefs();
        manager->SaveMixerSettingsToPrefs();
    }

    juce::String sectionText(const char* tag)
    {
        // A missing section gives an empty string, and the single-line form lets two saves be
        // compared as plain text.
        const juce::XmlElement* section = preferences->GetSection(tag, false);
        return section != nullptr ? section->toString(juce::XmlElement::TextFormat().singleLine()) : juce::String();
    }

    // As a member it exists before SetUp and outlives TearDown, so the store is there for every
    // load and save of a test.
    PreferencesScope preferences;
};

// Neighbouring values differ so that a crossed mapping shows up. The Stale attributes belong to no
// setting: they are there to be gone after a save.
const char* const kEverySection = R"(<Root>
  <Tuner Stale="1"><Settings Calibration="441.5" Bypass="1" Stale="2"/></Tuner>
  <PickupSelector><Settings Bypass="0" Type="2" Tone="0.25"/></PickupSelector>
  <Metronome><Settings Param1="1.5" Param2="3" Param3="4.5" Param4="6" Param5="1" Param6="9" Param7="10.5"
    Param8="12" Param9="13.5" Param10="15"/></Metronome>
  <QXR><Settings Bypass="0"/></QXR>
  <VocalEcho><Settings Send="0.4"/></VocalEcho>
  <Mixer3>
    <CH1 Level="0.1" Pan="0.2" Mute="1" Rec="0"/><CH2 Level="0.3" Pan="0.4" Mute="0" Rec="1"/>
    <CH3 Level="0.5" Pan="0.6" Mute="0" Rec="0"/><CH4 Level="0.7" Pan="0.8" Mute="1" Rec="1"/>
    <CH5 Level="0.9" Pan="1" Mute="0" Rec="0"/>
  </Mixer3>
</Root>)";
} // namespace

TEST_F(Settings, EverySectionFeedsItsModuleAndTheMetronomeNeverStartsByItself)
{
    store(kEverySection);
    loadAll();

    using M = CTUEffectManager;
    struct Fed
    {
        int group, param;
        double expected;
    };
    // Mixer indices are 4 * (channel - 1) plus the place within the channel: 7 is 4 * 1 + 3, the
    // Rec of CH2, and 14 is 4 * 3 + 2, the Mute of CH4. Metronome parameter 4 expects 0 although
    // Param5 stores 1.
    const Fed fed[] = {
        { M::kGroupTuner, 0, 441.5 },     { M::kGroupPickup, 0, 2.0 },      { M::kGroupPickup, 1, 0.25 },
        { M::kGroupMetronome, 0, 1.5 },   { M::kGroupMetronome, 3, 6.0 },   { M::kGroupMetronome, 4, 0.0 },
        { M::kGroupMetronome, 9, 15.0 },  { M::kGroupVocalEcho, 0, 0.4 },   { M::kGroupFinalMixer, 0, 0.1 },
        { M::kGroupFinalMixer, 1, 0.2 },  { M::kGroupFinalMixer, 2, 1.0 },  { M::kGroupFinalMixer, 7, 1.0 },
        { M::kGroupFinalMixer, 12, 0.7 }, { M::kGroupFinalMixer, 14, 1.0 },
        { M::kGroupFinalMixer, 15, 0.0 }, // RecMetronome absent overrides the stored Rec
        { M::kGroupFinalMixer, 16, kUnity }, { M::kGroupFinalMixer, 17, 1.0 },
    };
    // Compared as floats, since a value such as 0.1 that has passed through a float no longer
    // equals the double in the table.
    for (const auto& f : fed)
        EXPECT_FLOAT_EQ(static_cast<float>(value(f.group, f.param)), static_cast<float>(f.expected))
            << "group " << f.group << " parameter " << f.param;
    EXPECT_EQ(manager->probe(M::kGroupMetronome)->count("set 4"), 0) << "Param5 is never loaded";
    EXPECT_TRUE(manager->IsTunerBypassed());
    EXPECT_FALSE(manager->GetPickupSettings().m_bBypass);
    EXPECT_FALSE(manager->GetQXRSettings().isBypass());
    EXPECT_TRUE(manager->IsLoHiBoostActive());
    EXPECT_EQ(listener.count("isolation on"), 1);
    // One notice for each of the five stored channels.
    EXPECT_EQ(listener.count("mixer"), 5);
}

TEST_F(Settings, ZeroLevelsComeBackAsTheyAreTabledAndRecMetronomeWins)
{
    struct Case
    {
        const char* what;
        const char* mixer;
        bool recMetronome;
        std::array<double, 5> levels; // channels 1 to 5 after the load
        double metronomeRec;
    };
    // Zeros on channels 1, 2, 3 and 5 are counted together. Three of them put kUnity on channels 1
    // to 3, even on a channel 3 that stored 0.5; one or four leave the zeros standing. A zero on
    // channel 4 is replaced by itself. In the last case two children mean that only CH1 and CH2
    // are looked up, so the 0.25 of CH3 is not read.
    const Case cases[] = {
        { "three zeros on 1 to 3", R"(<Mixer3><CH1 Level="0"/><CH2 Level="0"/><CH3 Level="0"/><CH4 Level="0.5"/>
           <CH5 Level="0.3"/></Mixer3>)", false, { kUnity, kUnity, kUnity, 0.5, kUnity }, 0.0 },
        { "one zero stays", R"(<Mixer3><CH1 Level="0"/><CH2 Level="0.5"/><CH3 Level="0.5"/><CH4 Level="0.5"/>
           <CH5 Level="0.3"/></Mixer3>)", false, { 0.0, 0.5, 0.5, 0.5, kUnity }, 0.0 },
        { "zeros on 1, 2 and 5 count three", R"(<Mixer3><CH1 Level="0"/><CH2 Level="0"/><CH3 Level="0.5"/>
           <CH4 Level="0.5"/><CH5 Level="0"/></Mixer3>)", false, { kUnity, kUnity, kUnity, 0.5, kUnity }, 0.0 },
        { "four zeros reset none", R"(<Mixer3><CH1 Level="0"/><CH2 Level="0"/><CH3 Level="0"/><CH4 Level="0.5"/>
           <CH5 Level="0"/></Mixer3>)", false, { 0.0, 0.0, 0.0, 0.5, kUnity }, 0.0 },
        { "the metronome's own zero", R"(<Mixer3><CH1 Level="0.5"/><CH2 Level="0.5"/><CH3 Level="0.5"/>
           <CH4 Level="0" Rec="0"/><CH5 Level="0.5"/></Mixer3>)", true, { 0.5, 0.5, 0.5, kUnity, kUnity }, 1.0 },
        { "two children visit two positions", R"(<Mixer3><CH1 Level="0.5"/><CH3 Level="0.25"/></Mixer3>)", false,
          { 0.5, 0.0, 0.0, 0.0, kUnity }, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this the last case would still find 0.5, 0.5 and kUnity on channels 2 to 4 from
        // the case before, where it expects zeros.
        manager->probe(CTUEffectManager::kGroupFinalMixer)->values.clear();
        store((juce::String("<Root>") + c.mixer + "</Root>").toRawUTF8());
        // Written in every case, also as 0: the section lies outside Mixer3, so store does not
        // replace it and the 1 of one case would reach the next.
        preferences->SetAttribute("Recording3", "Settings", "RecMetronome", c.recMetronome ? 1 : 0);
        manager->LoadMixerSettingsFromPrefs();
        for (int n = 0; n < 5; ++n)
            EXPECT_FLOAT_EQ(static_cast<float>(value(CTUEffectManager::kGroupFinalMixer, 4 * n)),
                            static_cast<float>(c.levels[static_cast<std::size_t>(n)]))
                << "channel " << n + 1;
        EXPECT_EQ(value(CTUEffectManager::kGroupFinalMixer, 15), c.metronomeRec);
    }
}

TEST_F(Settings, SavingWritesWholeSectionsThatLoadBackAndTwiceWritesTheSame)
{
    store(kEverySection);
    loadAll();
    // The load has left this parameter at 0, so without the call the save would not write the 1
    // that is checked below.
    manager->SetParameter(CTUEffectManager::kGroupMetronome, 4, 1.0, -1, true); // running: saved all the same
    saveAll();
    const char* const tags[] = { "Tuner", "PickupSelector", "Metronome", "QXR", "VocalEcho", "Mixer3" };
    std::vector<juce::String> first;
    for (const char* tag : tags)
        first.push_back(sectionText(tag));
    EXPECT_FALSE(first[0].contains("Stale")) << "a saved section replaces the stored one whole";
    // The defaults given here and below differ from the expected values, so a missing attribute
    // fails instead of passing as its default.
    EXPECT_EQ(preferences->GetDoubleAttribute("Metronome", "Settings", "Param5", 0.0), 1.0);
    EXPECT_EQ(preferences->GetDoubleAttribute("Tuner", "Settings", "Calibration", 0.0), 441.5);
    EXPECT_EQ(preferences->GetIntAttribute("Tuner", "Settings", "Bypass", 0), 1);
    EXPECT_EQ(preferences->GetIntAttribute("PickupSelector", "Settings", "Bypass", 1), 0);
    EXPECT_EQ(preferences->GetIntAttribute("QXR", "Settings", "Bypass", 1), 0);

    saveAll();
    for (std::size_t k = 0; k < std::size(tags); ++k)
        EXPECT_EQ(sectionText(tags[k]), first[k]) << tags[k];

    // What was saved comes back: the mixer's mute and rec switches too.
    for (int param : { 2, 7, 14 })
        manager->SetParameter(CTUEffectManager::kGroupFinalMixer, param, 0.0, -1, true);
    // Parameters 2 and 7, the mute of channel 1 and the rec of channel 2, were just set to 0 in
    // the manager only; a 1 can come from nowhere but the saved section.
    manager->LoadMixerSettingsFromPrefs();
    for (int param : { 2, 7 })
        EXPECT_EQ(value(CTUEffectManager::kGroupFinalMixer, param), 1.0) << param;
}

TEST_F(Settings, DamagedNumbersStayInsideTheirRowsAndOnlyTheMixersChannelsAreRead)
{
    store(R"(<Root>
  <Tuner><Settings Calibration="9999" Bypass="0"/></Tuner>
  <PickupSelector><Settings Type="-7" Tone="nan"/></PickupSelector>
  <VocalEcho><Settings Send="1e300"/></VocalEcho>
  <Mixer3><CH1 Level="0.5"/><CH2 Level="0.5"/><CH3 Level="0.5"/><CH4 Level="0.5"/><CH5 Level="0.25" Pan="-3"/>
    <CH6 Level="0.9" Pan="0.9"/><CH7 Level="0.9"/></Mixer3>
</Root>)");
    // Neither end of the row nor 0, so a setting left alone can be told from one that was cut or
    // cleared.
    manager->probe(CTUEffectManager::kGroupPickup)->values[1] = 4.0f;
    manager->probe(CTUEffectManager::kGroupFinalMixer)->allCount = 20; // every channel's rows
    loadAll();
    using M = CTUEffectManager;
    // Numbers outside a row land on its nearer end: 9999 on 450, -7 on 0, 1e300 on 10.
    EXPECT_EQ(value(M::kGroupTuner, 0), 450.0);
    EXPECT_EQ(value(M::kGroupPickup, 0), 0.0);
    EXPECT_EQ(value(M::kGroupPickup, 1), 4.0) << "a number that is none leaves the setting";
    EXPECT_EQ(value(M::kGroupVocalEcho, 0), 10.0);
    // A sixth channel would land on the fifth's parameters.
    EXPECT_FLOAT_EQ(static_cast<float>(value(M::kGroupFinalMixer, 16)), static_cast<float>(kUnity));
    // The stored -3 is cut to 0; the Pan of CH6 would have left 0.9 here.
    EXPECT_EQ(value(M::kGroupFinalMixer, 17), 0.0);
    // By the same count of four a sixth channel would start at 4 * 5 = 20, one past the last row.
    EXPECT_EQ(manager->probe(M::kGroupFinalMixer)->count("set 20"), 0);
}
