/*
 * Checks how presets are matched against the working program and applied to it. Expected values
 * are read straight from the bundle's XML lists, independently of the preset manager under test.
 * That manager is a single shared instance whose creation can itself change the program, so the
 * order of program set-up, logging and the first request for it matters. A second fixture runs the
 * same calls over a bundle that has no lists.
 */
#include "tests/gui/isolation/QXRFixture.h"

#include "tests/support/TestSupport.h"

#include <set>
#include <stdexcept>

using Tumbra::QXRFacade;

namespace
{
class Presets : public QXRTest
{
protected:
    // The first preset of a list for an instrument and pan index.
    const juce::XmlElement& preset(int extract, int instrument, int pan)
    {
        // Any non-zero extract picks the second slot. A list is loaded on first use and then kept,
        // because the returned reference points into it and is valid only as long as the fixture.
        auto& list = lists[extract != 0 ? 1 : 0];
        // Read straight from the bundle: asking the preset manager would make it.
        if (list == nullptr)
            list.reset(CGRVResource::sm_pInstance->LoadXml(
                extract != 0 ? "QXREasyEditPresets_Extract" : "QXREasyEditPresets_Reduce", "xml"));
        for (const juce::XmlElement* p : list->getChildIterator())
            if (p->getIntAttribute("InstPart") == instrument && p->getIntAttribute("Pan") == pan)
                return *p;
        throw std::runtime_error("no such preset");
    }

    // Makes the working program's canceler values 1 to 8 those of the preset.
    void takeValuesOf(const juce::XmlElement& p)
    {
        // Starts at 1 because parameter 0 is the mode, which in a preset only repeats which list
        // it belongs to. The program's own mode is left as it was.
        for (int i = 1; i < 9; ++i)
            manager.SetParameter(4, i, CTUQXREasyEditPresetManager::getPresetParameter(i, p), -1, true);
    }

    // The first call creates the manager, which looks for a match at once, so a test must prepare
    // the program before calling this.
    static CTUQXREasyEditPresetManager& presets() { return *CTUQXREasyEditPresetManager::getInstance(); }

    std::unique_ptr<juce::XmlElement> lists[2];
};
} // namespace

TEST_F(Presets, BothListsHoldEveryInstrumentAtEveryPositionInsideTheParameterRanges)
{
    for (int extract = 0; extract < 2; ++extract)
    {
        const auto list = presets().getInternalPresets(extract);
        ASSERT_NE(list, nullptr);
        std::set<std::pair<int, int>> seen;
        for (const juce::XmlElement* p : list->getChildIterator())
        {
            const int instrument = p->getIntAttribute("InstPart");
            const int pan = p->getIntAttribute("Pan");
            seen.insert({ instrument, pan });
            EXPECT_EQ(p->getIntAttribute("Instrument"), instrument);
            EXPECT_EQ(p->getIntAttribute("Position"), CTUQXREasyEditPresetManager::positionOfPan(pan));
            EXPECT_EQ(CTUQXREasyEditPresetManager::getPresetParameter(0, *p), extract);
            EXPECT_EQ(CTUQXREasyEditPresetManager::getPresetParameter(1, *p), 1.0) << "never switches the canceler off";
            for (int i = 0; i < 9; ++i)
            {
                const double v = CTUQXREasyEditPresetManager::getPresetParameter(i, *p);
                // The small tolerance accepts a value that lies on a limit but differs from it by
                // rounding.
                EXPECT_GE(v, manager.GetMinValue(4, i, -1, -1) - 1e-6) << "Param" << i + 1;
                EXPECT_LE(v, manager.GetMaxValue(4, i, -1, -1) + 1e-6) << "Param" << i + 1;
            }
            const double boost = p->getDoubleAttribute("LoHiBoost");
            EXPECT_GE(boost, manager.GetMinValue(6, 0, -1, -1));
            EXPECT_LE(boost, manager.GetMaxValue(6, 0, -1, -1));
        }
        // 9 instruments times 4 pan indices make 36. Equal element and set counts rule out
        // duplicates, and the loop below rules out a wrong pair standing in for a missing one.
        EXPECT_EQ(list->getNumChildElements(), 36);
        EXPECT_EQ(seen.size(), 36u);
        for (int instrument = 0; instrument < 9; ++instrument)
            for (int pan : { 0, 4, 8, 9 })
                EXPECT_EQ(seen.count({ instrument, pan }), 1u) << instrument << " at " << pan;
    }
}

TEST_F(Presets, APanIndexSelectsItsPositionAndTheBeamDirectionIsKeptOnlyWhenAsked)
{
    // Pan indices 0, 4, 8 and 9 have positions of their own. Others, such as 5, 7 and 12, fall
    // back to position 0, and the load still succeeds.
    const struct
    {
        int pan;
        int position;
    } rows[] = { { 0, 0 }, { 4, 1 }, { 8, 2 }, { 9, 3 }, { 5, 0 }, { 7, 0 }, { 12, 0 } };
    for (const auto& row : rows)
    {
        // Set again before each load, so that every row shows the direction surviving its own
        // load. The program holds it as parameter 4.
        facade.setParameter(QXRFacade::kBeamDirection, 0.37);
        ASSERT_TRUE(presets().loadPreset(3, row.pan, true)) << row.pan;
        EXPECT_EQ(manager.getQXRPosition(), row.position) << row.pan;
        EXPECT_EQ(manager.getQXRInstrument(), 3);
        EXPECT_NEAR(programValue(4), 0.37, 1e-12) << "kept";
    }

    const juce::XmlElement& p = preset(0, 3, 9);
    // With false as the last argument the beam direction is taken from the preset too, so all of
    // parameters 1 to 8 must match, including the 0.37 left by the loop.
    ASSERT_TRUE(presets().loadPreset(3, 9, false));
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(programValue(i), CTUQXREasyEditPresetManager::getPresetParameter(i, p)) << i;
    EXPECT_EQ(manager.GetWorkingQXRItem()->getLoHiBoost(), p.getDoubleAttribute("LoHiBoost"));
    EXPECT_EQ(programValue(0), 0.0) << "the mode is never set from a preset";

    // The reduce preset carries mode 0, so the check above would pass even if the mode were
    // copied. Starting from 1 makes such a copy visible.
    facade.setParameter(QXRFacade::kMode, 1);
    ASSERT_TRUE(presets().loadPreset(3, 0, false));
    EXPECT_EQ(programValue(0), 1.0);
    // Instruments run from 0 to 8, so 9 is the first index without a preset.
    EXPECT_FALSE(presets().loadPreset(9, 0, true)) << "no preset for a tenth instrument";
}

TEST_F(Presets, AProgramMatchingOnlyInTheExtractListIsFoundButLoadingAppliesTheReducePreset)
{
    // The values come from the extract list while the program's mode is untouched, so a match here
    // depends on the values and not on the mode.
    takeValuesOf(preset(1, 2, 8));
    EXPECT_EQ(presets().getMatchedInstPart(), 2);
    EXPECT_EQ(presets().getMatchedPan(), 8);

    ASSERT_TRUE(presets().loadPreset(2, 8, false));
    const juce::XmlElement& reduce = preset(0, 2, 8);
    EXPECT_EQ(programValue(5), CTUQXREasyEditPresetManager::getPresetParameter(5, reduce));
    // Shows that the two lists differ in parameter 5 for this pair. Without that difference the
    // line above could not tell which list was applied.
    EXPECT_NE(programValue(5), CTUQXREasyEditPresetManager::getPresetParameter(5, preset(1, 2, 8)));
}

TEST_F(Presets, CreatingTheManagerReappliesAMatchedPresetAndOtherwiseChangesNothing)
{
    {
        // The log has to be listening before the first presets() call, or notifications sent
        // during creation would be missed.
        ManagerLog log(manager);
        EXPECT_EQ(presets().getMatchedInstPart(), -1) << "the template program is no preset";
        EXPECT_EQ(presets().getMatchedPan(), -1);
        EXPECT_TRUE(log.events.empty());
    }
    // Matching on creation can only be seen again with a new instance, so the old one goes before
    // the values are written.
    CTUQXREasyEditPresetManager::deleteInstance();

    takeValuesOf(preset(0, 5, 4));
    // Writing the values alone moves neither instrument nor position, so the changes checked below
    // come from creating the manager.
    ASSERT_EQ(manager.getQXRInstrument(), 0);
    ASSERT_EQ(manager.getQXRPosition(), 0);
    // Called only for its side effect of creating the manager.
    presets();
    EXPECT_EQ(manager.getQXRInstrument(), 5);
    EXPECT_EQ(manager.getQXRPosition(), 1);
    EXPECT_EQ(manager.GetWorkingQXRItem()->getLoHiBoost(), preset(0, 5, 4).getDoubleAttribute("LoHiBoost"));
}

namespace
{
// The application bundle without the two preset lists.
juce::File bundleWithoutPresets()
{
    // Static, so the folder outlives the call and later calls reuse the copy already in it.
    static tumbra::test::TempFolder folder;
    const juce::File bundle = folder.child("NoPresets.app");
    if (!bundle.exists())
    {
        const juce::File resources = bundle.getChildFile("Contents/Resources");
        // Everything is copied first and only the two lists are removed, so the session still
        // finds its other resources.
        juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources").copyDirectoryTo(resources);
        resources.getChildFile("QXREasyEditPresets_Reduce.xml").deleteFile();
        resources.getChildFile("QXREasyEditPresets_Extract.xml").deleteFile();
    }
    return bundle;
}

class PresetsMissing : public QXRTest
{
protected:
    // The base class opens its session while it is being constructed, so the reduced bundle must
    // be complete before that.
    PresetsMissing() : QXRTest(bundleWithoutPresets()) {}
};
} // namespace

TEST_F(PresetsMissing, FindNothingLoadNothingAndChangeNoSetting)
{
    ManagerLog log(manager);
    // A separate copy of the values, so later changes to the working program cannot alter it.
    const std::vector<double> before = manager.GetWorkingQXRItem()->getValues();
    CTUQXREasyEditPresetManager& presets = *CTUQXREasyEditPresetManager::getInstance();
    EXPECT_EQ(presets.getInternalPresets(0), nullptr);
    EXPECT_EQ(presets.getMatchedInstPart(), -1);
    EXPECT_EQ(presets.getMatchedPan(), -1);
    EXPECT_FALSE(presets.loadPreset(0, 4, true));
    // The same arguments load successfully when the lists are present, so the refusal comes from
    // their absence.
    EXPECT_FALSE(presets.loadPreset(3, 9, false));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(manager.GetWorkingQXRItem()->getValues(), before);
}
