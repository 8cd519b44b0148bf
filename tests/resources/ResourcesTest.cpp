// The application bundle's generated and hand-written resources, read as the
// program reads them.
#include "effects/TUCurrentProgram.h"
#include "effects/TUEffectAttributes.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUImageManager.h"
#include "platform/Bundle.h"
#include "resources/tools/artwork/CompiledArtwork.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

using tumbra::test::ScopedEnvironment;
using tumbra::test::TempFolder;

namespace
{
const juce::File kResources { TUMBRA_BUNDLE_RESOURCES };

// A picture as an English user's program finds it: at the top of the
// bundle, else in the English folder.
juce::Image imageNamed(const juce::String& name)
{
    // The top folder wins when both have the picture. A picture found in neither place gives an
    // invalid image, which the tests check with isValid.
    const auto top = kResources.getChildFile(name + ".png");
    return juce::ImageFileFormat::loadFrom(top.existsAsFile() ? top : kResources.getChildFile("en.lproj/" + name + ".png"));
}

// The welcome view's pictures, which carry texts of the tables.
constexpr const char* kWelcomePictures[] = { "BackgroundWelcome",       "WelcomeButtonDragAndDrop",
                                             "WelcomeButtonFolder",     "WelcomeButtonOpenRecent",
                                             "WelcomeButtoniTunes",     "WelcomeButtonAudioCD",
                                             "WelcomeButtonBlank",      "WelcomeButtonDemoSong" };

// Runs the artwork generator into a folder of its own; its exit code.
juce::uint32 runGenerator(const TempFolder& run, const juce::File& stringTables, juce::String* output = nullptr)
{
    // The generator gets two folders inside the run's own one, Resources for its results and Work
    // for its scratch files, so runs do not touch each other. A generator that cannot be started
    // reports 255, which callers see as an ordinary failing exit code.
    juce::ChildProcess generator;
    if (!generator.start(juce::StringArray { TUMBRA_MAKE_ARTWORK, run.child("Resources").getFullPathName(),
                                             TUMBRA_MENU_BAR, TUMBRA_LAME, run.child("Work").getFullPathName(),
                                             stringTables.getFullPathName() }))
        return 255;
    // Reading comes before waiting: this call drains the output until the process closes it, while
    // a process whose pipe nobody reads could block on a full pipe and never end. The wait after
    // it is limited to two minutes.
    const auto text = generator.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    generator.waitForProcessToFinish(120000);
    return generator.getExitCode();
}

// Null when the file is missing or is not well-formed XML, so callers test the result before using
// it.
std::unique_ptr<juce::XmlElement> xmlAt(const juce::String& relativePath)
{
    return juce::parseXML(kResources.getChildFile(relativePath));
}

// The effect tables want a source for the current program; this one reports that there is none,
// which is enough for reading the fixed tables.
class NoProgram : public CTUCurrentProgram
{
public:
    const CTUGuitarProgram* GetCurrentGuitarProgram() const override { return nullptr; }
};

// Built on first use and shared by all tests. The stub is declared before the tables that are
// constructed from it, so it is also destroyed after them.
const CTUEffectAttributes& effectTables()
{
    static const NoProgram noProgram;
    static const CTUEffectAttributes tables(noProgram);
    return tables;
}

// Image name -> group, from "Images".
std::map<juce::String, int> groupsOfImages()
{
    std::map<juce::String, int> groups;
    const auto images = xmlAt("Images.xml");
    if (images == nullptr)
        return groups;
    // A group has no number in the file: it is the position of its element under the root, from 0.
    // Moving or inserting a group therefore renumbers those after it. If a name appears twice,
    // emplace keeps the first group.
    int group = 0;
    for (const auto* element : images->getChildIterator())
    {
        for (const auto* image : element->getChildIterator())
            groups.emplace(image->getStringAttribute("Name"), group);
        ++group;
    }
    return groups;
}

// -------------------------------------------------------------------------
// Images

TEST(BundleImages, FixedSizesAreThoseTheViewsLayOut)
{
    // Strips are written as frame size times frame count: the knob is 33 * 101 = 3333 pixels high,
    // one 33-pixel frame above the other, and the pedal 124 * 10 = 1240.
    const struct
    {
        const char* name;
        int width; // 0: any
        int height;
    } cases[] = {
        { "Knob", 33, 33 * 101 },
        { "ExpressionPedal", 98, 124 * 10 },
        { "BackgroundToolbar", 0, 25 },
        { "BackgroundEffectEdit", 770, 215 },
        { "BackgroundRouting", 770, 195 },
        { "BackgroundHeader", 0, 40 },
        { "BackgroundSidebar", 200, 0 },
        { "BackgroundEffectSeparator", 770, 5 },
        { "BackgroundPedalSettings", 396, 334 },
        { "ExpPedalMeterBack", 7, 94 },
        { "CatalogPedal", 770, 215 },
        { "CatalogCombination", 770, 215 },
        { "CatalogAmp", 770, 215 },
        { "CatalogCabinet", 770, 215 },
        { "CatalogModulation", 770, 215 },
        { "CatalogDelay", 770, 215 },
        { "CatalogReverb", 770, 215 },
    };
    for (const auto& c : cases)
    {
        const auto image = imageNamed(c.name);
        ASSERT_TRUE(image.isValid()) << c.name;
        // A size given as 0 is replaced by the picture's own, so that comparison holds for any
        // value.
        EXPECT_EQ(image.getWidth(), c.width > 0 ? c.width : image.getWidth()) << c.name;
        EXPECT_EQ(image.getHeight(), c.height > 0 ? c.height : image.getHeight()) << c.name;
    }
}

TEST(BundleImages, NineSlicePiecesHaveTheSizeInTheirNames)
{
    int pieces = 0;
    for (const auto& file : kResources.findChildFiles(juce::File::findFiles, false, "Button_General*.png"))
    {
        // The size is the part after the last underscore: a name ending in _12x25 must be a
        // picture 12 wide and 25 high.
        const auto size = file.getFileNameWithoutExtension().fromLastOccurrenceOf("_", false, false);
        const auto image = juce::ImageFileFormat::loadFrom(file);
        EXPECT_EQ(image.getWidth(), size.upToFirstOccurrenceOf("x", false, false).getIntValue()) << file.getFileName();
        EXPECT_EQ(image.getHeight(), size.fromFirstOccurrenceOf("x", false, false).getIntValue()) << file.getFileName();
        ++pieces;
    }
    // The count also catches an empty search, for which the loop above would check nothing.
    EXPECT_EQ(pieces, 36); // three plate heights, twelve pieces each
}

TEST(BundleImages, StripsDivideIntoThreeColumnsAndTheirStates)
{
    const struct
    {
        const char* name;
        int states;
    } strips[] = {
        { "CommonButtonToggle", 2 },       { "CommonButtonClose", 1 },       { "CommonButtonUp", 1 },
        { "CommonButtonDown", 1 },         { "ButtonQXRLink", 2 },           { "HeaderButtonPanic", 1 },
        { "EditorButtonEffect", 2 },       { "EditorButtonQXR", 2 },         { "ButtonRoutingPower", 2 },
        { "ButtonRoutingCatalog", 2 },     { "CatalogButtonCombi", 2 },      { "CatalogButtonAmp", 2 },
        { "CatalogButtonCabinet", 2 },     { "CatalogButtonCancel", 1 },     { "FootSWButtonAssignment", 2 },
        { "FootSWLedGreen", 2 },           { "FootSWLedRed", 2 },            { "ToolbarButtonAudition", 2 },
        { "ToolbarButtonAuditionRiff", 1 }, { "ToolbarButtonSave", 2 },       { "ToolbarButtonSaveAs", 2 },
        { "ToolbarButtonSetToSong", 2 },   { "ToolbarButtonUpload", 2 },     { "ToolbarButtonPower", 2 },
        { "ToolbarButtonList", 2 },        { "ToolbarButtonCatalog", 2 },
        { "SearchIcon", 1 },               { "SearchButtonCancel", 1 },      { "BrowserButtonBack", 1 },
        { "BrowserButtonForward", 1 },     { "BrowserButtonReload", 1 },     { "WelcomeButtonDragAndDrop", 1 },
        { "WelcomeButtonFolder", 1 },      { "WelcomeButtonOpenRecent", 1 }, { "WelcomeButtoniTunes", 1 },
        { "WelcomeButtonAudioCD", 1 },     { "WelcomeButtonBlank", 1 },      { "WelcomeButtonDemoSong", 1 },
    };
    // The width holds three columns and the height one row per state, so both must divide evenly
    // or the frames would be cut at the wrong pixel. A 90 by 40 strip with 2 states has frames of
    // 30 by 20.
    for (const auto& strip : strips)
    {
        const auto image = imageNamed(strip.name);
        ASSERT_TRUE(image.isValid()) << strip.name;
        EXPECT_EQ(image.getWidth() % 3, 0) << strip.name;
        EXPECT_EQ(image.getHeight() % strip.states, 0) << strip.name;
    }
    // The artwork remove button is a column of three frames.
    EXPECT_EQ(imageNamed("ArtworkButtonRemove").getHeight() % 3, 0);
}

// The welcome view's title and captions are drawn in each language; a copy
// at the bundle's top would hide the language folders from every user.
TEST(BundleImages, WelcomePicturesHaveOneForEachLanguage)
{
    for (const auto* name : kWelcomePictures)
    {
        SCOPED_TRACE(name);
        // imageNamed, like the program, looks at the top first, so a copy there would be found
        // before the one in the language folder.
        EXPECT_FALSE(kResources.getChildFile(juce::String(name) + ".png").exists());
        const auto en = kResources.getChildFile("en.lproj/" + juce::String(name) + ".png");
        const auto ja = kResources.getChildFile("ja.lproj/" + juce::String(name) + ".png");
        const auto enImage = juce::ImageFileFormat::loadFrom(en);
        ASSERT_TRUE(enImage.isValid());
        // Equal bounds let one layout serve both languages, and different file contents show that
        // the captions were really drawn per language.
        EXPECT_EQ(juce::ImageFileFormat::loadFrom(ja).getBounds(), enImage.getBounds());
        EXPECT_NE(tumbra::test::readFile(en), tumbra::test::readFile(ja));
    }
}

TEST(BundleImages, EveryOtherPictureThePartsNameIsThere)
{
    for (const auto* name :
         { "BackgroundFooter", "DialogIconInfo", "DialogIconWarning", "BackgroundAbout", "LabelMusic",
           "BackgroundWelcome", "BackgroundModalTopLeftGray", "BackgroundModalTopMiddleGray",
           "BackgroundModalTopRightGray", "BackgroundModalBottomLeftGray", "BackgroundModalBottomMiddleGray",
           "BackgroundModalBottomRightGray", "BackgroundModalMiddleLeftGray", "BackgroundModalMiddleRightGray",
           "BackgroundSearch", "BackgroundItemInfoHeader", "MouseCursorDragAvailable", "MouseCursorDragging",
           "BackgroundCalibration", "CalibrationStep1", "CalibrationStep2", "CalibrationStep3", "CalibrationStep4",
           "SeparatorToolbar", "BackgroundProgram", "BackgroundEffectModel" })
        EXPECT_TRUE(imageNamed(name).isValid()) << name;
}

// Every picture the effect tables name, in the group the views ask for it.
TEST(BundleImages, EffectPicturesAndStripsFollowTheEffectTables)
{
    const auto& tables = effectTables();
    const auto groups = groupsOfImages();
    // A name that is not listed counts as being in no group, so a missing entry fails the check
    // instead of ending the test.
    const auto inGroup = [&](const juce::String& name, int group) {
        const auto found = groups.find(name);
        return found != groups.end() && found->second == group;
    };

    // Mind the argument order of the table calls: the image names and GetNumModels start with the
    // slot, GetNumParamAttrs takes model before slot, and GetParamAttrs takes row, slot, model.
    // They are all given plain ints here, so a swapped pair would still compile and read another
    // model's row.
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
        for (int model = 0; model < CTUEffectAttributes::GetNumModels(slot); ++model)
        {
            const auto panelName = tables.GetModelImageBackName(slot, model);
            const auto panel = imageNamed(panelName);
            ASSERT_TRUE(panel.isValid()) << panelName;
            // The limits are the size of BackgroundEffectEdit checked above: a panel may be
            // smaller than the edit area but not larger.
            EXPECT_LE(panel.getWidth(), 770) << panelName;
            EXPECT_LE(panel.getHeight(), 215) << panelName;
            EXPECT_TRUE(inGroup(panelName, CTUImageManager::GetGroupFxBody(slot))) << panelName;

            const auto moduleName = tables.GetModelImageStompName(slot, model);
            EXPECT_TRUE(imageNamed(moduleName).isValid()) << moduleName;
            EXPECT_TRUE(inGroup(moduleName, CTUImageManager::GetGroupModule(slot))) << moduleName;

            for (int row = 0; row < tables.GetNumParamAttrs(model, slot); ++row)
            {
                const auto& attr = *tables.GetParamAttrs(row, slot, model);
                const auto image = imageNamed(attr.m_sImage);
                ASSERT_TRUE(image.isValid()) << attr.m_sImage;
                // The control type decides both the group and the shape. A knob is a strip of 101
                // square frames, so its height is 101 times its width. A button has three columns,
                // and two rows only if it has multiple states. What is left uses two pictures,
                // both in group 18.
                switch (attr.m_iControlType)
                {
                case ParamAttr::kKnob:
                    EXPECT_TRUE(inGroup(attr.m_sImage, 17)) << attr.m_sImage;
                    EXPECT_EQ(image.getHeight(), 101 * image.getWidth()) << attr.m_sImage;
                    break;
                case ParamAttr::kButton:
                    EXPECT_TRUE(inGroup(attr.m_sImage, 19)) << attr.m_sImage;
                    EXPECT_EQ(image.getWidth() % 3, 0) << attr.m_sImage;
                    EXPECT_EQ(image.getHeight() % (attr.m_bMultipleStates ? 2 : 1), 0) << attr.m_sImage;
                    break;
                default:
                    EXPECT_TRUE(inGroup(attr.m_sImage, 18)) << attr.m_sImage;
                    EXPECT_TRUE(inGroup(attr.m_sImage2, 18)) << attr.m_sImage2;
                    EXPECT_TRUE(imageNamed(attr.m_sImage2).isValid()) << attr.m_sImage2;
                }
            }
        }

    // The amplifier and cabinet combinations are not models of a slot, so the loops above miss
    // them; their pictures have group 16 to themselves in these checks.
    for (int row = 0; row < CTUEffectAttributes::kNumAmpCabCombinations; ++row)
    {
        const auto name = CTUEffectAttributes::GetAmpCabCombiModuleImageName(row);
        EXPECT_TRUE(imageNamed(name).isValid()) << name;
        EXPECT_TRUE(inGroup(name, 16)) << name;
    }
}

TEST(BundleImages, TwentyGroupsAllLoadedWholeWithTheWarmUpPictures)
{
    const auto images = xmlAt("Images.xml");
    ASSERT_NE(images, nullptr);
    // The groups are known by position alone, so their number has to stay fixed at 20, positions 0
    // to 19.
    ASSERT_EQ(images->getNumChildElements(), 20);
    for (const auto* group : images->getChildIterator())
    {
        EXPECT_EQ(group->getStringAttribute("IsLoadOnlyOne"), "0");
        // Only the bundle's top folder is searched here, without the English fallback of
        // imageNamed. The welcome pictures, which must not have a copy there, can therefore not be
        // listed in this file.
        for (const auto* image : group->getChildIterator())
            EXPECT_TRUE(kResources.getChildFile(image->getStringAttribute("Name") + ".png").existsAsFile())
                << image->getStringAttribute("Name");
    }

    const auto groups = groupsOfImages();
    // One picture from each of these groups, tied to its group number: if a group is moved, the
    // names land in a neighbouring number and this list shows which.
    const std::pair<int, const char*> warmUp[] = {
        { 0, "PanelDynamicsGain" },           { 1, "PanelDynamicsComp" },      { 2, "PanelAmpNORBKT12" },
        { 4, "PanelDynamicsNoiseReduction" }, { 5, "PanelModClassicChorus" },  { 6, "PanelDelayEchoPlus" },
        { 7, "PanelReverbSlap" },             { 8, "ModuleDynamicsGain" },     { 9, "ModuleDynamicsComp" },
        { 10, "ModuleAmpNORBKT12" },          { 11, "ModuleCabTweed1x8" },     { 12, "ModuleDynamicsNoiseReduction" },
        { 13, "ModuleModClassicChorus" },     { 14, "ModuleDelayEchoPlus" },   { 15, "ModuleReverbSlap" },
        { 16, "ModuleCombiNORBKT12" },
    };
    for (const auto& [group, name] : warmUp)
    {
        const auto found = groups.find(name);
        // Has to stop the test, because the next line reads through the iterator, which must not
        // be done at the end of the map.
        ASSERT_NE(found, groups.end()) << name;
        EXPECT_EQ(found->second, group) << name;
    }
    // The count is tested first so that at(), which throws for a missing key, is reached only when
    // the name is there.
    EXPECT_TRUE(groups.count("Knob") == 1 && groups.at("Knob") == 17);
    EXPECT_TRUE(groups.count("EffectButtonStompSwitch") == 1 && groups.at("EffectButtonStompSwitch") == 19);
}

// Model at display position i sits in the cell of position i (positions run
// down the columns); a cell without a model is transparent.
TEST(BundleImages, CatalogsShowOneModelPerCellAndLeaveTheRestClear)
{
    // x and y are where the first cell starts, width and height the size of one cell, and count
    // the number of cells that show a model.
    const struct
    {
        const char* name;
        int rows, columns, count, x, y, width, height;
    } catalogs[] = {
        { "CatalogPedal", 4, 5, 18, 0, 1, 154, 53 },     { "CatalogCombination", 4, 5, 20, 0, 26, 154, 47 },
        { "CatalogAmp", 4, 5, 19, 0, 26, 154, 47 },      { "CatalogCabinet", 3, 4, 12, 1, 26, 192, 63 },
        { "CatalogModulation", 3, 4, 12, 1, 1, 192, 71 }, { "CatalogDelay", 3, 4, 11, 1, 1, 192, 71 },
        { "CatalogReverb", 3, 5, 15, 0, 1, 154, 71 },
    };
    for (const auto& catalog : catalogs)
    {
        const auto image = imageNamed(catalog.name);
        ASSERT_TRUE(image.isValid()) << catalog.name;
        for (int r = 0; r < catalog.rows; ++r)
            for (int c = 0; c < catalog.columns; ++c)
            {
                // Positions run down a column before moving to the next. The pedal catalog has 4
                // rows and 18 models, so column 4 starts at position 16: its rows 0 and 1 are
                // filled and rows 2 and 3 must be clear. The reverb catalog, 3 by 5 with 15
                // models, has no clear cell.
                const bool filled = c * catalog.rows + r < catalog.count;
                // One pixel stands for the cell: half way across but only 4 pixels below its top
                // edge. For row 1, column 2 of the pedal catalog that is x = 0 + 2 * 154 + 77 =
                // 385 and y = 1 + 53 + 4 = 58.
                const auto centre = juce::Point<int>(catalog.x + c * catalog.width + catalog.width / 2,
                                                     catalog.y + r * catalog.height + 4);
                EXPECT_EQ(image.getPixelAt(centre.x, centre.y).getAlpha() > 0, filled)
                    << catalog.name << " row " << r << " column " << c;
            }
        EXPECT_EQ(image.getPixelAt(2, image.getHeight() - 1).getAlpha(), 0) << catalog.name;
    }
}

TEST(BundleImages, TheMetersLedSegmentIsCompiledIn)
{
    // This picture is linked in as bytes and is not a file of the bundle, so imageNamed is of no
    // use for it.
    const auto led = juce::ImageFileFormat::loadFrom(BinaryData::expPedalMeterLed_png,
                                                     static_cast<size_t>(BinaryData::expPedalMeterLed_pngSize));
    ASSERT_TRUE(led.isValid());
    EXPECT_LE(led.getWidth(), 5);  // inside the 7-pixel meter from x 2
    EXPECT_EQ(led.getHeight(), 1); // lit segments stand 2 pixels apart
}

// -------------------------------------------------------------------------
// The menu tree

int commandId(const juce::String& name)
{
    // The identifier is the absolute value of the name's hash, so renaming an item changes its
    // command, and two names whose hashes differ only in sign would collide.
    return std::abs(name.hashCode());
}

// Walks the tree depth first and keeps document order. A submenu without children counts as a
// leaf, and separators are left out. The pointers lead into the given tree, so it must outlive the
// list.
void collectLeaves(const juce::XmlElement& element, std::vector<const juce::XmlElement*>& leaves)
{
    for (const auto* child : element.getChildIterator())
    {
        if (child->getNumChildElements() > 0)
            collectLeaves(*child, leaves);
        else if (!child->getBoolAttribute("Separator"))
            leaves.push_back(child);
    }
}

TEST(MenuBar, EveryDispatchedCommandIsALeafWithItsOwnIdentifier)
{
    const auto menu = xmlAt("MenuBar.xml");
    ASSERT_NE(menu, nullptr);
    std::vector<const juce::XmlElement*> leaves;
    collectLeaves(*menu, leaves);

    std::map<int, juce::String> ids;
    std::set<juce::String> names;
    for (const auto* leaf : leaves)
    {
        const auto name = leaf->getStringAttribute("Name");
        EXPECT_TRUE(name.isNotEmpty());
        EXPECT_GT(commandId(name), 0) << name;
        // On a clash emplace changes nothing and returns the entry already there, which lets the
        // message name both items. The same name used twice fails here too, since it has the same
        // hash.
        const auto [at, added] = ids.emplace(commandId(name), name);
        EXPECT_TRUE(added) << name << " and " << at->second << " hash alike";
        names.insert(name);
        EXPECT_TRUE(leaf->getStringAttribute("Japanese").isNotEmpty()) << name;
    }

    // An item that switches between two captions has both in one name, joined by a bar. The whole
    // string is the name that is looked up and hashed, so "Play" alone would not be found.
    for (const auto* dispatched :
         { "New Sulo Set", "Open Sulo Set", "Open Audio File", "Import iTunes", "Import Audio CD", "Save Sulo Set",
           "Save Sulo Set As", "Quit", "Migration Assistant", "Play|Pause", "Stop", "Recording",
           "Recording Only Guitar", "Recording With Metronome", "Recording With Drum", "Rewind", "Forward",
           "Quick Rewind", "Quick Forward", "Set Loop Start", "Set Loop End", "Loop On|Loop Off", "QXR On|QXR Off",
           "Auto Change On|Auto Change Off", "Effect", "QXR", "Zoom In", "Zoom Out", "Zoom Loop Area", "Full Screen",
           "Tumbra-Online", "Sign Up", "Log In", "My Page", "Preferences", "Minimize", "Zoom", "Welcome to Tumbra",
           "Pedal Settings", "Manual", "Shortcut", "FAQ", "Contact NORB", "Forum", "Check Update", "NORB Website",
           "NORB Facebook", "NORB Twitter", "About Tumbra" })
        EXPECT_EQ(names.count(dispatched), 1u) << dispatched;

    // The submenus the command manager fills itself keep their clear and
    // import items as children.
    for (const auto* submenu :
         { "Open Recent Sulo Set", "Open Recent Audio File", "Import Program", "Export Program" })
    {
        // Only items directly below a top level menu are searched, so a submenu moved deeper would
        // not be found.
        const juce::XmlElement* found = nullptr;
        for (const auto* top : menu->getChildIterator())
            for (const auto* item : top->getChildIterator())
                if (item->getStringAttribute("Name") == submenu)
                    found = item;
        ASSERT_NE(found, nullptr) << submenu;
        EXPECT_GT(found->getNumChildElements(), 0) << submenu;
    }
    // Pins the hash function itself, which starts at 0 and for each character multiplies by 31 and
    // adds its code. "Stop" is 83, 116, 111, 112: 83 * 31 + 116 = 2689, then 83470, then 2587682.
    EXPECT_EQ(commandId("Stop"), 2587682);
    EXPECT_EQ(commandId("Quit"), 2528879);
}

TEST(MenuBar, TopLevelMenusKeepEditThirdAndCarryNoPlatform)
{
    const auto menu = xmlAt("MenuBar.xml");
    ASSERT_NE(menu, nullptr);
    // Stops the test if there are fewer than three menus, as getChildElement(2) would then return
    // null.
    ASSERT_GT(menu->getNumChildElements(), 2);
    EXPECT_EQ(menu->getChildElement(2)->getStringAttribute("Name"), "Edit");
    for (const auto* top : menu->getChildIterator())
    {
        EXPECT_FALSE(top->hasAttribute("OS")) << top->getStringAttribute("Name");
        EXPECT_TRUE(top->getStringAttribute("Japanese").isNotEmpty()) << top->getStringAttribute("Name");
    }

    std::vector<const juce::XmlElement*> leaves;
    collectLeaves(*menu, leaves);
    // The loop checks nothing if there is no such leaf; that "Quit" exists is left to the test of
    // the dispatched commands.
    for (const auto* leaf : leaves)
        if (leaf->getStringAttribute("Name") == "Quit")
        {
            EXPECT_EQ(leaf->getStringAttribute("ShortCut"), "q");
            EXPECT_EQ(leaf->getStringAttribute("Modifier"), "C");
        }
}

// -------------------------------------------------------------------------
// String tables

std::map<juce::String, juce::String> stringTable(const juce::String& language)
{
    // The key is the element's tag name and the value its Text attribute. A missing or broken file
    // gives an empty table, and of two entries with one key the first is kept.
    std::map<juce::String, juce::String> table;
    if (const auto root = xmlAt(language + ".lproj/LocalizableStrings.xml"))
        for (const auto* entry : root->getChildIterator())
            table.emplace(entry->getTagName(), entry->getStringAttribute("Text"));
    return table;
}

TEST(StringTables, BothLanguagesHaveTheSameKeys)
{
    const auto en = stringTable("en");
    const auto ja = stringTable("ja");
    // Two unreadable tables would be equal and pass the comparison of keys, so an empty one stops
    // the test here.
    ASSERT_FALSE(en.empty());
    std::set<juce::String> enKeys, jaKeys;
    for (const auto& [key, text] : en)
    {
        enKeys.insert(key);
        EXPECT_TRUE(text.isNotEmpty()) << key;
    }
    for (const auto& [key, text] : ja)
    {
        jaKeys.insert(key);
        EXPECT_TRUE(text.isNotEmpty()) << key;
    }
    EXPECT_EQ(enKeys, jaKeys);
    // Each table names its own language, which shows up a table copied into the wrong folder. at()
    // throws if the key is missing, and the test framework reports that as a failure.
    EXPECT_EQ(en.at("Language"), "en");
    EXPECT_EQ(ja.at("Language"), "ja");
}

TEST(StringTables, EveryKeyTheViewsAndTheEffectTablesAskFor)
{
    const auto en = stringTable("en");
    std::vector<juce::String> keys {
        "AboutTumbra", "AppName", "Menu_System_Options_Preferences", "PDFManual_FileName_Shortcut", "Panic", "QXRLink",
        "AlertAutoChangeReplaceMsg", "AlertAutoChangeReplaceTitle", "AlertClearSongMsg", "AlertClearSongTitle",
        "AlertDialogWindowMessage_CannotOpenShortcut", "AlertDialogWindowTitle_CannotOpenShortcut",
        "AlertDialogWindow_IncompatibleProgram_Message", "AlertDialogWindow_IncompatibleProgram_Title",
        "AlertDialogWindow_ProgramUploadedOnTumbraNET_Message", "AlertDialogWindow_ProgramUploadedOnTumbraNET_Title",
        "AlertDialogWindow_TumbraNETBadRequest_Message", "AlertDialogWindow_TumbraNETBadRequest_Title",
        "AlertDialogWindow_TumbraNETConnectionProblem_Message", "AlertDialogWindow_TumbraNETConnectionProblem_Title",
        "AlertDialogWindow_TumbraNETUnauthorized_Message", "AlertDialogWindow_TumbraNETUnauthorized_Title",
        "Calibration_Message_Step1_BeforeStarting", "Calibration_Message_Step2_SetMaxValue",
        "Calibration_Message_Step3_SetMinValue", "Calibration_Message_Step4_Completed",
        "Calibration_Message_Step4_Error", "Common_Action_Cancel", "Common_Action_Next", "Common_Action_OK",
        "Common_Action_Quit", "Common_Action_Retry", "Common_Action_Start", "Hint_ExpPedal_CalibrationButton",
        "Hint_ExpPedal_MaxKnob", "Hint_ExpPedal_MinKnob", "Hint_ExpPedal_TargetMenu",
        "Hint_FXUtility_PedalButton_Close", "Hint_FootSW_AssignBypassOrEffectParameterButton",
        "Hint_FootSW_AssignProgramUpDownButton", "Hint_FootSW_FactorMenu", "Hint_FootSW_TargetMenu",
        "Hint_Routing_ModelName_AmpCabinet", "Hint_Routing_ModelName_Delay", "Hint_Routing_ModelName_Modulation",
        "Hint_Routing_ModelName_PedalFx1", "Hint_Routing_ModelName_PedalFx2", "Hint_Routing_ModelName_Reverb",
        "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "SelectAll",
    };
    // Held apart from the other keys because their values are checked as well, further down.
    const char* const urls[] = { "URL_NORBSITE", "URL_NORB_ContactUsPage", "URL_NorbFacebook", "URL_NorbTwitter",
                                 "URL_TumbraOnlineSite", "URL_TumbraOnline_FAQPage", "URL_TumbraOnline_ForumPage",
                                 "URL_TumbraOnline_MyPage", "URL_TumbraOnline_UserRegistrationPage" };
    for (const auto* url : urls)
        keys.push_back(url);

    const auto& tables = effectTables();
    // Adds the tooltip keys of every control of every model. An empty key means the control has no
    // tooltip and is skipped; a key shared by several controls is added more than once, which only
    // repeats its lookup.
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
        for (int model = 0; model < CTUEffectAttributes::GetNumModels(slot); ++model)
            for (int row = 0; row < tables.GetNumParamAttrs(model, slot); ++row)
                if (const juce::String key = tables.GetParamAttrs(row, slot, model)->m_sTooltipKey; key.isNotEmpty())
                    keys.push_back(key);

    for (const auto& key : keys)
        EXPECT_EQ(en.count(key), 1u) << key;

    // Addresses point at the maker's reserved host, never a real one.
    for (const auto* url : urls)
        EXPECT_TRUE(juce::URL(en.at(url)).getDomain().endsWith(".invalid")) << en.at(url);
    // The shortcut sheet the Help menu opens is in the bundle.
    EXPECT_TRUE(kResources.getChildFile(en.at("PDFManual_FileName_Shortcut") + ".pdf").existsAsFile());
}

// The user's language picks the table, and the table the fonts.
TEST(StringTables, TheUsersLanguageSelectsTheFontMode)
{
    // The bundle folder is two levels above its resources.
    platform::Bundle::setMainBundleFolder(kResources.getParentDirectory().getParentDirectory());
    // French stands for a language without a table of its own in this check: it must get the same
    // font mode as English, and a text must still be found.
    for (const auto& [language, mode] : { std::pair { "ja", FontManager::kModeJapanese },
                                          std::pair { "en", FontManager::kModeOther },
                                          std::pair { "fr", FontManager::kModeOther } })
    {
        // Lasts for one round and must be set before the two objects below are made, since the
        // language has to be in place when they choose their table and fonts.
        const ScopedEnvironment chosen("LANGUAGE", std::string(language));
        auto* resources = CGRVResource::CreateInstance();
        // Drops any font manager left from an earlier round or test, so that get() makes its
        // choice under the language just set.
        FontManager::release();
        EXPECT_EQ(FontManager::get().getMode(), mode) << language;
        EXPECT_EQ(resources->GetLocalizedString("AboutTumbra").isEmpty(), false) << language;
        CGRVResource::DestroyInstance();
    }
    // Both settings belong to the whole process, so they are cleared again; otherwise later tests
    // would run with the last language's fonts and with this bundle folder.
    FontManager::release();
    platform::Bundle::setMainBundleFolder({});
}

// -------------------------------------------------------------------------
// The other generated resources

TEST(GeneratedResources, ControlPositionsNameEveryModel)
{
    const auto positions = xmlAt("EffectControlPositions.xml");
    ASSERT_NE(positions, nullptr);
    const auto& tables = effectTables();
    for (int slot = 0; slot < kTUNumChainSlots; ++slot)
        for (int model = 0; model < CTUEffectAttributes::GetNumModels(slot); ++model)
        {
            // A name that could not start an XML name gets "_" in front.
            auto tag = tables.GetModelAbbrName(slot, model).removeCharacters(" '/");
            // The element name is the model's short name without spaces, apostrophes and slashes.
            // One like "1x8 Tweed" becomes "1x8Tweed", which starts with a digit, and so
            // "_1x8Tweed". The test for an empty name comes first because tag[0] is read next.
            if (tag.isNotEmpty() && !juce::CharacterFunctions::isLetter(tag[0]) && tag[0] != '_')
                tag = "_" + tag;
            const auto* element = positions->getChildByName(tag);
            ASSERT_NE(element, nullptr) << tag;
            // An amplifier and a cabinet of one name share their element.
            const int attributes = 2 * (tables.GetNumVstParams(slot, model) + tables.GetNumBypassParams(slot, model));
            // Each control has an X and a Y, so 3 parameters and 1 bypass switch need at least 2 *
            // (3 + 1) = 8 attributes. It is a lower bound because a shared element holds the
            // positions of both models.
            EXPECT_GE(element->getNumAttributes(), attributes) << tag;
            for (int n = 0; n < tables.GetNumBypassParams(slot, model); ++n)
                EXPECT_TRUE(element->hasAttribute("Power" + juce::String(n) + "_Y")) << tag;
        }
    const auto* amp = positions->getChildByName(tables.GetModelAbbrName(kTUSlotAmp, 0).removeCharacters(" '/"));
    ASSERT_NE(amp, nullptr);
    // getIntAttribute returns 0 for a missing attribute, so this fails not only when the two
    // switches sit at one place but also when neither position is there.
    EXPECT_NE(amp->getIntAttribute("Power0_X"), amp->getIntAttribute("Power1_X"));
}

TEST(GeneratedResources, ShortcutSheetAndDemoSong)
{
    juce::MemoryBlock pdf;
    ASSERT_TRUE(kResources.getChildFile("TumbraShortcuts.pdf").loadFileAsData(pdf));
    const auto text = pdf.toString();
    EXPECT_TRUE(text.startsWith("%PDF-"));
    // The bytes are searched as they stand, so the sheet's text has to be written uncompressed for
    // this to be found.
    EXPECT_TRUE(text.contains("(Ctrl+Q)"));
    // Line ends after the closing mark are allowed.
    EXPECT_TRUE(text.trimEnd().endsWith("%%EOF"));

    const auto demo = xmlAt("DemoSong.xml");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->getTagName(), "Item");
    EXPECT_EQ(demo->getStringAttribute("Type"), "Music");
    EXPECT_GT(demo->getIntAttribute("Time"), 10);

    juce::MemoryBlock mp3;
    ASSERT_TRUE(kResources.getChildFile("Tumbra Blues.mp3").loadFileAsData(mp3));
    // Also makes the reads of the first three bytes below valid.
    ASSERT_GT(mp3.getSize(), 100000u);
    const auto* bytes = static_cast<const unsigned char*>(mp3.getData());
    // An MP3 file starts either with an ID3 tag or straight with a frame, whose first 11 bits are
    // all set: 0xFF and then the top three bits of the next byte. 0xFB passes, as 0xFB & 0xE0 is
    // 0xE0.
    const bool id3 = bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
    const bool frame = bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
    EXPECT_TRUE(id3 || frame);
}

namespace
{
// The loudest sample of a shipped sound file against full scale, or -1 when
// it cannot be read: WAV and AIFF through the framework's readers, MP3
// decoded by lame, the metronome's headerless 16-bit sounds as they are.
double peakOf(const juce::File& file, const TempFolder& scratch)
{
    // The file that is measured in the end: the given one, or for an MP3 the WAV decoded into the
    // scratch folder.
    juce::File readable = file;
    if (file.hasFileExtension("mp3"))
    {
        readable = scratch.child(file.getFileNameWithoutExtension() + ".wav");
        juce::ChildProcess lame;
        // The order matters: only a process that has started can be waited for, and its exit code
        // means something only once it has ended. Any of the three failing, a wait of over a
        // minute included, gives -1.
        if (!lame.start(juce::StringArray { TUMBRA_LAME, "--quiet", "--decode", file.getFullPathName(),
                                            readable.getFullPathName() })
            || !lame.waitForProcessToFinish(60000) || lame.getExitCode() != 0)
            return -1.0;
    }
    if (file.hasFileExtension("pcm"))
    {
        juce::MemoryBlock bytes;
        if (!file.loadFileAsData(bytes))
            return -1.0;
        const auto* data = static_cast<const unsigned char*>(bytes.getData());
        // Two bytes make one sample, low byte first, and an odd byte at the end is ignored. The
        // cast to 16 bits brings back the sign, and the widening to int lets -32768 have an
        // absolute value: bytes 0x00 0x80 give 32768, a peak of exactly 1.0.
        int largest = 0;
        for (std::size_t k = 0; k + 1 < bytes.getSize(); k += 2)
            largest = std::max(largest, std::abs(static_cast<int>(static_cast<std::int16_t>(data[k] | (data[k + 1] << 8)))));
        return largest / 32768.0;
    }
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(readable));
    if (reader == nullptr)
        return -1.0;
    // One range for each of up to two channels. In a mono file the second stays at its default of
    // 0 to 0 and adds nothing to the peak.
    juce::Range<float> ranges[2];
    reader->readMaxLevels(0, reader->lengthInSamples, ranges, static_cast<int>(std::min(2u, reader->numChannels)));
    // Both ends of a range count, as the loudest sample may be a negative one: a range of -0.8 to
    // 0.5 gives 0.8.
    double peak = 0.0;
    for (const auto& range : ranges)
        peak = std::max({ peak, std::abs(static_cast<double>(range.getStart())), std::abs(static_cast<double>(range.getEnd())) });
    return peak;
}
} // namespace

// Every sound the bundle ships (the practice loops, the riffs, the
// metronome's clicks and the demo song) stays at least 1 dB below full
// scale: a shipped sound never clips the mix it is played into.
TEST(BundleSounds, EverySoundStaysOneDecibelBelowFullScale)
{
    TempFolder scratch;
    // One decibel down as a factor: 10^(-1/20) is about 0.891.
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    std::set<juce::String> seen;
    for (const auto& entry : juce::RangedDirectoryIterator(kResources, true, "*.wav;*.pcm;*.mp3;*.aif;*.aiff"))
    {
        const juce::File file = entry.getFile();
        seen.insert(file.getFileName());
        // The -1 of an unreadable file fails the first check. The lower limit of 0.1 is 20 dB
        // below full scale and catches a sound that is there but practically silent.
        const double peak = peakOf(file, scratch);
        EXPECT_GE(peak, 0.0) << file.getFullPathName() << " could not be read";
        EXPECT_GT(peak, 0.1) << file.getFullPathName() << " is all but silent";
        EXPECT_LE(peak, ceiling) << file.getFullPathName() << ": " << 20.0 * std::log10(peak) << " dBFS";
        // Writes the measured level into the test report under the file's name, with underscores
        // for spaces.
        RecordProperty(file.getFileNameWithoutExtension().replaceCharacter(' ', '_').toStdString(),
                       std::to_string(20.0 * std::log10(peak)));
    }
    // Names one known sound of several kinds, so that a folder missing from the bundle, for which
    // the loop above would find nothing to complain about, is noticed.
    for (const char* name : { "Rock1.wav", "Funk1.wav", "Riff_MetalChug.wav", "Click_acc.pcm", "Tumbra Blues.mp3" })
        EXPECT_EQ(seen.count(name), 1u) << name << " is not in the bundle";
}

// Every file of two runs, byte for byte.
TEST(GeneratedResources, TwoRunsWriteIdenticalFiles)
{
    TempFolder first, second;
    // The generator's output is kept only to be shown if a run fails.
    for (const auto* run : { &first, &second })
    {
        juce::String output;
        ASSERT_EQ(runGenerator(*run, juce::File(TUMBRA_STRING_TABLES), &output), 0u) << output;
    }
    int compared = 0;
    // The search starts at the run folder and goes down into all its folders, so the files left in
    // Work must be identical too, not only those in Resources.
    for (const auto& file : first.file().findChildFiles(juce::File::findFiles, true))
    {
        const auto relative = file.getRelativePathFrom(first.file());
        juce::MemoryBlock a, b;
        ASSERT_TRUE(file.loadFileAsData(a));
        ASSERT_TRUE(second.child(relative).loadFileAsData(b)) << relative;
        EXPECT_TRUE(a == b) << relative;
        ++compared;
    }
    // The loop starts from the first run's files and so cannot see one that only the second run
    // wrote; equal counts rule that out.
    EXPECT_EQ(compared, static_cast<int>(second.file().findChildFiles(juce::File::findFiles, true).size()));
}

// A picture's caption is its language's text: a language whose table
// changes one text gets that one picture changed and no other, and a table
// without the text stops the run, naming the key.
TEST(GeneratedResources, CaptionsComeFromEachLanguagesStringTable)
{
    TempFolder tables, run;
    const auto english = juce::File(TUMBRA_STRING_TABLES).getChildFile("en.lproj/LocalizableStrings.xml").loadFileAsString();
    // The helper below searches for this exact text and would cut at a wrong place if it were not
    // there.
    ASSERT_TRUE(english.contains("<Welcome_Folder Text=\""));
    // Returns the English table with the whole Welcome_Folder element replaced. The cut runs from
    // the start of the element to just after the next "/>", hence the 2, and so relies on the
    // element closing itself.
    const auto withFolder = [&](const juce::String& text) {
        auto changed = english;
        const auto start = changed.indexOf("<Welcome_Folder Text=\"");
        const auto end = changed.indexOf(start, "/>") + 2;
        return changed.replaceSection(start, end - start, text);
    };
    // The folder gets an English table and a French one that differs in a single text. No Japanese
    // table is written, and the check further down expects no Japanese folder in the result.
    tumbra::test::writeFile(tables.child("en.lproj/LocalizableStrings.xml"), english);
    tumbra::test::writeFile(tables.child("fr.lproj/LocalizableStrings.xml"),
                            withFolder("<Welcome_Folder Text=\"Ouvrir un fichier\"/>"));
    juce::String output;
    ASSERT_EQ(runGenerator(run, tables.file(), &output), 0u) << output;
    const auto picture = [&](const char* language, const char* name) {
        return tumbra::test::readFile(run.child("Resources").getChildFile(language).getChildFile(juce::String(name) + ".png"));
    };
    for (const auto* name : kWelcomePictures)
    {
        const auto en = picture("en.lproj", name);
        ASSERT_GT(en.getSize(), 0u) << name;
        // Compares two truths: the pictures must be equal exactly when the name is not the changed
        // one. This fails both if the folder button stayed the same and if any other picture
        // changed.
        EXPECT_EQ(en == picture("fr.lproj", name), juce::String(name) != "WelcomeButtonFolder") << name;
    }
    EXPECT_FALSE(run.child("Resources/ja.lproj").exists());

    TempFolder lacking, failed;
    // An empty replacement takes the element out altogether, so the key itself is missing, not
    // just its text. The run gets a new folder, away from the pictures of the successful one.
    tumbra::test::writeFile(lacking.child("en.lproj/LocalizableStrings.xml"), withFolder({}));
    EXPECT_NE(runGenerator(failed, lacking.file(), &output), 0u);
    EXPECT_TRUE(output.contains("Welcome_Folder")) << output;
}
} // namespace
