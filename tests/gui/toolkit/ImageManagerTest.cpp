/*
 * Checks how CTUImageManager loads, caches and refuses pictures that Images.xml lists in numbered
 * groups. Each test that needs them writes the list and its PNGs into a temporary bundle, then
 * calls manager() and asks for images. Creating the manager already loads some groups, so files
 * normally have to be in place before that call. Some tests add a picture afterwards on purpose,
 * to tell loading at start-up from loading on request.
 */
#include "gui/toolkit/TUImageManager.h"

#include "foundation/GRVResource.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using tumbra::test::ScopedMainBundle;
using tumbra::test::TempFolder;
using tumbra::test::writeFile;

namespace
{
// One Group element of Images.xml. Its index in the vector passed to writeGroups() is the group
// number the manager is asked for.
struct Group
{
    std::vector<juce::String> names;
    const char* isLoadOnlyOne = "0"; // null: no attribute
};

class ImageManagerTest : public ::testing::Test
{
protected:
    ~ImageManagerTest() override
    {
        // manager() calls CreateInstance() on every use, so DestroyInstance() is repeated until
        // the pointer is null rather than trusted to finish in one call. The next test then starts
        // with no instance left over.
        while (CTUImageManager::sm_pInstance != nullptr)
            CTUImageManager::DestroyInstance();
        while (CGRVResource::sm_pInstance != nullptr)
            CGRVResource::DestroyInstance();
    }

    void writeGroups(const std::vector<Group>& groups) const
    {
        juce::XmlElement root("Images");
        for (const auto& group : groups)
        {
            auto* element = root.createNewChildElement("Group");
            // A null pointer leaves the attribute out, which the manager treats differently from
            // "0".
            if (group.isLoadOnlyOne != nullptr)
                element->setAttribute("IsLoadOnlyOne", group.isLoadOnlyOne);
            element->createNewChildElement("Unnamed"); // ignored: no "Name"
            for (const auto& name : group.names)
                element->createNewChildElement("Image")->setAttribute("Name", name);
        }
        writeFile(resource("Images.xml"), root.toString());
    }

    // The warm-up's groups 0 to 16 with their warm-up picture each, and
    // groups 17 to 19 empty.
    static std::vector<Group> warmUpGroups()
    {
        std::vector<Group> groups(CTUImageManager::kNumGroups);
        const char* const warmUp[] = { "PanelDynamicsGain", "PanelDynamicsComp", "PanelAmpNORBKT12", "PanelCabTweed1x8",
                                       "PanelDynamicsNoiseReduction", "PanelModClassicChorus", "PanelDelayEchoPlus",
                                       "PanelReverbSlap", "ModuleDynamicsGain", "ModuleDynamicsComp",
                                       "ModuleAmpNORBKT12", "ModuleCabTweed1x8", "ModuleDynamicsNoiseReduction",
                                       "ModuleModClassicChorus", "ModuleDelayEchoPlus", "ModuleReverbSlap",
                                       "ModuleCombiNORBKT12" };
        // The position in the table is the group number: PanelCabTweed1x8 is fourth and so lands
        // in group 3. Reordering the names would move them to other groups.
        for (std::size_t g = 0; g < std::size(warmUp); ++g)
            groups[g].names.push_back(warmUp[g]);
        return groups;
    }

    juce::File resource(const juce::String& fileName) const { return bundle.resources().getChildFile(fileName); }

    // A PNG of the given size; noisy pixels do not compress, so big images
    // give big files.
    juce::int64 writePng(const juce::String& name, int width, int height, bool noisy = false) const
    {
        juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        // The fixed seed gives the same noise, and so the same file size, on every run.
        juce::Random random(42);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt(x, y, noisy ? juce::Colour(static_cast<juce::uint32>(random.nextInt())) : juce::Colours::red);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(image, out);
        writeFile(resource(name + ".png"), out.getData(), out.getDataSize());
        // The size in bytes of the written file, which a test can compare with what LoadImage()
        // reports.
        return static_cast<juce::int64>(out.getDataSize());
    }

    void writeWarmUpPngs(const std::vector<Group>& groups) const
    {
        for (const auto& group : groups)
            for (const auto& name : group.names)
                writePng(name, 4, 3);
    }

    // The warm-up's groups and pictures, with one more name in a group whose
    // picture is not there at start-up.
    void writeWarmUpBundleWithout(int group, const juce::String& name) const
    {
        auto groups = warmUpGroups();
        groups[static_cast<std::size_t>(group)].names.push_back(name);
        writeGroups(groups);
        writeWarmUpPngs(groups);
        // writeWarmUpPngs() has just made a picture for the extra name as well. Deleting it leaves
        // the name listed without a file.
        resource(name + ".png").deleteFile();
    }

    // The first call in a test creates the manager and runs the warm-up, so it marks the point
    // where start-up ends.
    static CTUImageManager& manager() { return *CTUImageManager::CreateInstance(); }

    TempFolder folder;
    ScopedMainBundle bundle { folder.file() };
};

TEST_F(ImageManagerTest, WarmUpLoadsEveryGroupButTheCabinetPanelsAndStrips)
{
    auto groups = warmUpGroups();
    writeGroups(groups);
    writeWarmUpPngs(groups);

    auto& images = manager();
    for (int group = 0; group < CTUImageManager::kNumGroups; ++group)
    {
        // Group 3 waits for its first request and groups 17 to 19 are not warmed, so 2 and 4 give
        // true while 3 and 17 give false.
        const bool warmed = group != 3 && group < 17;
        EXPECT_EQ(images.IsGroupLoaded(group), warmed) << group;
    }
    const auto panel = images.GetImage(0, "PanelDynamicsGain");
    ASSERT_TRUE(panel.isValid());
    EXPECT_EQ(panel.getWidth(), 4);
    // A copy shares the cached pixels.
    EXPECT_EQ(images.GetImage(0, "PanelDynamicsGain"), panel);
}

TEST_F(ImageManagerTest, CabinetPanelsLoadAtTheirFirstRequest)
{
    writeWarmUpBundleWithout(3, "PanelCabUKVintage4x12");

    auto& images = manager();
    // Written after start-up: only a load at the request itself finds it.
    writePng("PanelCabUKVintage4x12", 5, 5);
    EXPECT_TRUE(images.GetImage(3, "PanelCabUKVintage4x12").isValid());
    EXPECT_TRUE(images.IsGroupLoaded(3));
    // One request loads the whole group: the warm-up's PanelCabTweed1x8 and the picture just
    // written make 2.
    EXPECT_EQ(images.GetNumCachedImages(3), 2);
}

TEST_F(ImageManagerTest, AFailedImageIsNotRetriedAndAnUnknownNameChangesNothing)
{
    writeWarmUpBundleWithout(5, "PanelModMissing");
    // Replaces a valid PNG from the warm-up set, so group 6 has a file that exists but cannot be
    // decoded.
    writeFile(resource("PanelDelayEchoPlus.png"), "not a picture");

    auto& images = manager();
    // The warm-up has already tried group 5 without this file. A valid picture now must not change
    // the answer, which shows that the failure sticks.
    writePng("PanelModMissing", 5, 5);
    EXPECT_FALSE(images.GetImage(5, "PanelModMissing").isValid());
    EXPECT_FALSE(images.GetImage(6, "PanelDelayEchoPlus").isValid());
    EXPECT_FALSE(images.LoadImageGroup(5)); // loaded once, never again

    EXPECT_FALSE(images.GetImage(5, "NoSuchImage").isValid());
    EXPECT_FALSE(images.GetImage(5, "panelmodclassicchorus").isValid()); // names are exact
    // Only PanelModClassicChorus counts; neither the failed picture nor the unknown names added an
    // entry.
    EXPECT_EQ(images.GetNumCachedImages(5), 1);
}

TEST_F(ImageManagerTest, GroupsOutsideTheServedRangeGiveNullImages)
{
    // One group more than the manager serves. "Extra" is listed and has a valid picture, so only
    // its group number can be the reason for refusal.
    std::vector<Group> groups(CTUImageManager::kNumGroups + 1);
    groups[CTUImageManager::kNumGroups].names.push_back("Extra");
    groups[17].names.push_back("Knob");
    writeGroups(groups);
    writePng("Extra", 2, 2);
    writePng("Knob", 2, 2);

    auto& images = manager();
    EXPECT_FALSE(images.GetImage(CTUImageManager::kNumGroups, "Extra").isValid());
    EXPECT_FALSE(images.GetImage(-1, "Knob").isValid());
    EXPECT_FALSE(images.LoadImageGroup(CTUImageManager::kNumGroups));
    EXPECT_FALSE(images.LoadImageGroup(-1));
    // The control case: a group within the range loads from the same list and folder.
    EXPECT_TRUE(images.GetImage(17, "Knob").isValid());
}

TEST_F(ImageManagerTest, OnlyAFalseIsLoadOnlyOneLoadsAGroup)
{
    const struct
    {
        const char* attribute;
        bool loads;
    } cases[] = { { "0", true }, { "false", true }, { "no", true }, { "1", false }, { "true", false },
                  { "Yes", false }, { nullptr, false } };
    std::vector<Group> groups;
    for (const auto& c : cases)
    {
        // The name is built before push_back() grows the vector, so the first row gives Image0.
        // The next line has to subtract one to reach the same name.
        groups.push_back({ { "Image" + juce::String(groups.size()) }, c.attribute });
        writePng("Image" + juce::String(groups.size() - 1), 2, 2);
    }
    writeGroups(groups);

    auto& images = manager();
    for (std::size_t g = 0; g < groups.size(); ++g)
        EXPECT_EQ(images.GetImage(static_cast<int>(g), groups[g].names[0]).isValid(), cases[g].loads)
            << (cases[g].attribute != nullptr ? cases[g].attribute : "(none)");
}

TEST_F(ImageManagerTest, ABigImageIsReadWholeInASecondPass)
{
    std::vector<Group> groups(CTUImageManager::kNumGroups);
    groups[19].names.push_back("EffectButtonStompSwitch");
    writeGroups(groups);
    const auto size = writePng("EffectButtonStompSwitch", 180, 120, true);
    // If the noise ever compressed below the first read's size, the second pass would not be
    // exercised, so the test stops here.
    ASSERT_GT(size, CTUImageManager::kFirstReadBytes);

    auto& images = manager();
    // LoadImage() returns the number of bytes read, here the full file size, and 0 when there is
    // no such picture.
    EXPECT_EQ(images.LoadImage(19, "EffectButtonStompSwitch", "png"), size);
    const auto image = images.GetImage(19, "EffectButtonStompSwitch");
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 180);
    EXPECT_EQ(image.getHeight(), 120);
    EXPECT_EQ(images.LoadImage(19, "NoSuchImage", "png"), 0);
}

TEST_F(ImageManagerTest, NoGroupsWithoutTheImagesResource)
{
    // The picture itself exists, so the null image comes from the missing list alone.
    writePng("PanelDynamicsGain", 2, 2);
    auto& images = manager();
    EXPECT_FALSE(images.GetImage(0, "PanelDynamicsGain").isValid());
    EXPECT_FALSE(images.LoadImageGroup(0));
}

TEST_F(ImageManagerTest, SlotsMapToTheirFamiliesGroups)
{
    // Slots 1 and 2 share group 1, so every later slot is one ahead of its group: slot 8 maps to
    // body group 7 and module group 15.
    const int fxBody[] = { 0, 1, 1, 2, 3, 4, 5, 6, 7 };
    for (int slot = 0; slot < 9; ++slot)
    {
        EXPECT_EQ(CTUImageManager::GetGroupFxBody(slot), fxBody[slot]);
        EXPECT_EQ(CTUImageManager::GetGroupModule(slot), fxBody[slot] + 8);
    }
    // Slots just outside 0 to 8 fall back to the groups of slot 0.
    for (const int outside : { -1, 9 })
    {
        EXPECT_EQ(CTUImageManager::GetGroupFxBody(outside), 0);
        EXPECT_EQ(CTUImageManager::GetGroupModule(outside), 8);
    }
}
} // namespace
