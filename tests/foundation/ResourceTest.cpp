/*
 * Checks how CGRVResource finds, reads and decodes resources against a bundle built in a temporary
 * folder. A test writes its files with addResource, then reaches the shared instance through
 * resources() and compares paths, byte counts, XML elements, images or localized strings. The
 * instance is process-wide state, so the fixture drains it when a test ends, and a test that needs
 * a new one midway calls releaseResources() itself. Failure shows in the results: a size of -1, an
 * empty path, a null element or a null image.
 */
#include "foundation/GRVResource.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using tumbra::test::ScopedEnvironment;
using tumbra::test::writeFile;

namespace
{
class ResourceTest : public ::testing::Test
{
protected:
    // This body runs before the members are destroyed, so the instance goes while the bundle and
    // its folder still exist.
    ~ResourceTest() override { releaseResources(); }

    // Calls CreateInstance on each use, so one test may call it many times; releaseResources()
    // makes up for that.
    static CGRVResource& resources() { return *CGRVResource::CreateInstance(); }

    static void releaseResources()
    {
        // Loops until the pointer is null instead of assuming that one DestroyInstance undoes
        // several CreateInstance calls.
        while (CGRVResource::sm_pInstance != nullptr)
            CGRVResource::DestroyInstance();
    }

    void addResource(const juce::String& relativePath, const juce::String& utf8Text) const
    {
        writeFile(bundle.resources().getChildFile(relativePath), utf8Text);
    }

    // Takes raw bytes so that content which is not valid UTF-8 reaches the disk unchanged, which
    // the text overload cannot promise.
    void addResource(const juce::String& relativePath, const juce::MemoryBlock& bytes) const
    {
        writeFile(bundle.resources().getChildFile(relativePath), bytes.getData(), bytes.getSize());
    }

    // Byte i holds i modulo 256, so a misplaced copy shows. From 128 on the values also stop being
    // valid UTF-8, which the shared buffer test relies on.
    static juce::MemoryBlock countingBytes(int size)
    {
        juce::MemoryBlock bytes(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i);
        return bytes;
    }

    static juce::MemoryBlock pngOf(const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(image, out);
        return out.getMemoryBlock();
    }

    // Declared before the bundle because the bundle is built from its path; members are destroyed
    // in reverse, so the folder outlives the bundle.
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle { temp.file() };
};
} // namespace

TEST_F(ResourceTest, LocalizedStringsComeFromTheEnglishTableWithLeadingWhiteSpaceRemoved)
{
    // No folder for the preferred language: the English table answers.
    const ScopedEnvironment language { "LANGUAGE", std::nullopt };
    // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can override them for
    // messages. All three are unset so that German from LANG is the preference whatever the
    // machine running the test has set.
    const ScopedEnvironment all { "LC_ALL", std::nullopt };
    const ScopedEnvironment messages { "LC_MESSAGES", std::nullopt };
    const ScopedEnvironment lang { "LANG", "de_DE.UTF-8" };

    // The entries cover white space on both sides of a text, a key that appears twice, an entry
    // without a Text attribute, a ## sequence and text outside ASCII.
    addResource("en.lproj/LocalizableStrings.xml", juce::String::fromUTF8(R"(<?xml version="1.0"?>
<LocalizableStrings>
  <Common_Action_Retry Text=" &#9; Retry &#9; "/>
  <Common_Action_Cancel Text="Cancel"/>
  <Common_Action_Cancel Text="Second entry"/>
  <Hint_ExpPedal_MinKnob Caption="no text attribute"/>
  <Hint_TwoLines Text="One##Two"/>
  <ImportCD_CDTitle Text="Größe 日本語"/>
</LocalizableStrings>
)"));

    // Only leading white space goes: space, tab, space before Retry are dropped, while the space,
    // tab, space after it stay. The first of two equal keys wins, keys are case-sensitive, and ##
    // comes back as it stands. A missing key, an empty key and a missing Text attribute all give
    // the empty string.
    const struct
    {
        const char* key;
        juce::String text;
    } cases[] = {
        { "Common_Action_Retry", "Retry \t " },
        { "Common_Action_Cancel", "Cancel" },
        { "common_action_cancel", "" },
        { "Hint_ExpPedal_MinKnob", "" },
        { "Hint_TwoLines", "One##Two" },
        { "ImportCD_CDTitle", juce::String::fromUTF8("Größe 日本語") },
        { "Missing_Key", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resources().GetLocalizedString(c.key), c.text) << "key " << c.key;
}

TEST_F(ResourceTest, WithoutAUsableTableEveryKeyGivesTheEmptyString)
{
    // The first round writes no table at all; the second writes one whose elements are never
    // closed, so parsing fails.
    const std::optional<juce::String> tables[] = {
        std::nullopt,
        juce::String("<LocalizableStrings><Retry Text=\"Retry\">"),
    };
    for (const auto& table : tables)
    {
        SCOPED_TRACE(table ? "table does not parse" : "no table");
        if (table)
            addResource("LocalizableStrings.xml", *table);
        EXPECT_EQ(resources().GetLocalizedString("Retry"), "");
        // The next round must start with a new instance, not one that has already looked for a
        // table and found none.
        releaseResources();
    }
}

TEST_F(ResourceTest, LoadReadsUpToTheCapacityAndReportsTheFullSize)
{
    // Ten times the capacity of the first read, so the returned count (10) and the reported size
    // (100) cannot be confused.
    addResource("Blob.bin", countingBytes(100));
    auto& res = resources();

    // Twice the capacity passed to Load, filled with 'x' (120). The bytes expected are 0 to 9, so
    // an overrun into index 10 would replace the marker.
    std::vector<char> buffer(20, 'x');
    int size = 0;
    EXPECT_EQ(res.Load("Blob", "bin", buffer.data(), 10, &size), 10);
    EXPECT_EQ(size, 100);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(buffer[static_cast<std::size_t>(i)], static_cast<char>(i));
    EXPECT_EQ(buffer[10], 'x') << "wrote past the capacity";

    size = 0;
    // A null buffer with capacity 0 is a pure size query: nothing is copied, yet the full size is
    // reported.
    EXPECT_EQ(res.Load("Blob", "bin", nullptr, 0, &size), 0);
    EXPECT_EQ(size, 100);

    std::vector<char> large(200);
    // The size pointer may be left out, and a capacity above the resource's size returns just the
    // 100 bytes there are.
    EXPECT_EQ(res.Load("Blob", "bin", large.data(), 200), 100);
}

// Load returns 0 in all three situations; only the reported size separates them: 0 for an empty
// file, -1 for a missing resource or a folder.
TEST_F(ResourceTest, MissingEmptyAndFolderResources)
{
    ASSERT_TRUE(bundle.resources().getChildFile("Empty.xml").create());
    bundle.resources().getChildFile("Presets").createDirectory();
    auto& res = resources();
    char buffer[8] {};

    // Starts at a value that is neither 0 nor -1, so the check proves that Load wrote to it.
    int size = 7;
    EXPECT_EQ(res.Load("Empty", "xml", buffer, 8, &size), 0);
    EXPECT_EQ(size, 0);
    // LoadXml hands over a raw pointer that the caller owns; the unique_ptr frees the element
    // should one come back unexpectedly.
    EXPECT_EQ(std::unique_ptr<juce::XmlElement>(res.LoadXml("Empty", "xml")), nullptr);
    EXPECT_TRUE(res.LoadImage("Empty", "xml").isNull());

    size = 7;
    EXPECT_EQ(res.Load("Missing", "xml", buffer, 8, &size), 0);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(std::unique_ptr<juce::XmlElement>(res.LoadXml("Missing", "xml")), nullptr);
    EXPECT_TRUE(res.LoadImage("Missing", "png").isNull());
    EXPECT_EQ(res.GetFullPath("Missing", "xml"), "");

    // A folder has a path but no bytes.
    EXPECT_EQ(res.GetFullPath("Presets", ""), bundle.resources().getChildFile("Presets").getFullPathName());
    size = 7;
    EXPECT_EQ(res.Load("Presets", "", buffer, 8, &size), 0);
    EXPECT_EQ(size, -1);
}

// The caller names no language folder: Shortcuts is asked for like a global resource and found
// inside en.lproj.
TEST_F(ResourceTest, GetFullPathFindsGlobalAndLocalizedResources)
{
    addResource("DemoSong.mp3", "mp3");
    addResource("en.lproj/Shortcuts.pdf", "pdf");
    auto& res = resources();

    EXPECT_EQ(res.GetFullPath("DemoSong", "mp3"),
              bundle.resources().getChildFile("DemoSong.mp3").getFullPathName());
    EXPECT_EQ(res.GetFullPath("Shortcuts", "pdf"),
              bundle.resources().getChildFile("en.lproj/Shortcuts.pdf").getFullPathName());
}

TEST_F(ResourceTest, LoadXmlDecodesUtf8AndRejectsWhatDoesNotParse)
{
    const struct
    {
        const char* name;
        juce::String content;
        // The BOM case must parse as if the three bytes EF BB BF were not there, while unclosed
        // elements and plain text give null and not a partial tree.
        const char* rootTag; // null: no element
    } cases[] = {
        { "Plain", "<MenuBar><Menu Name=\"File\"/></MenuBar>", "MenuBar" },
        { "WithBom", juce::String::fromUTF8("\xef\xbb\xbf<Images/>"), "Images" },
        { "Unclosed", "<MenuBar><Menu>", nullptr },
        { "NotXml", "just some text", nullptr },
    };
    for (const auto& c : cases)
        addResource(juce::String(c.name) + ".xml", c.content);
    addResource("Accented.xml", juce::String::fromUTF8("<List Title=\"Größe 日本語\"/>"));
    // C3 opens a two-byte UTF-8 sequence, but 28 is an ordinary '(' and not a continuation byte,
    // so the XML is well formed apart from its encoding. The size less one leaves out the
    // terminating null.
    const char badUtf8[] = "<List Title=\"\xc3\x28\"/>";
    addResource("BadUtf8.xml", juce::MemoryBlock(badUtf8, sizeof(badUtf8) - 1));
    auto& res = resources();

    for (const auto& c : cases)
    {
        const std::unique_ptr<juce::XmlElement> root(res.LoadXml(c.name, "xml"));
        if (c.rootTag == nullptr)
            EXPECT_EQ(root, nullptr) << c.name;
        else
            EXPECT_TRUE(root != nullptr && root->getTagName() == c.rootTag) << c.name;
    }

    const std::unique_ptr<juce::XmlElement> accented(res.LoadXml("Accented", "xml"));
    ASSERT_NE(accented, nullptr);
    EXPECT_EQ(accented->getStringAttribute("Title"), juce::String::fromUTF8("Größe 日本語"));
    EXPECT_EQ(std::unique_ptr<juce::XmlElement>(res.LoadXml("BadUtf8", "xml")), nullptr);
}

TEST_F(ResourceTest, ImagesAreDecodedByContent)
{
    // The last argument clears the image, so every pixel but the one set below stays fully
    // transparent.
    juce::Image image(juce::Image::ARGB, 3, 2, true);
    image.setPixelAt(1, 1, juce::Colour(0xff20a040));
    const auto png = pngOf(image);
    addResource("Knob.png", png);
    // The extension says PNG but the bytes do not, so decoding has to fail on the content.
    addResource("Broken.png", countingBytes(100));
    auto& res = resources();

    EXPECT_TRUE(res.LoadImage("Broken", "png").isNull());
    // Both loaders must give the same picture. Size, one opaque pixel and one transparent pixel
    // together show that colour and alpha survive.
    for (const auto& loaded : { res.LoadImage("Knob", "png"), res.LoadImageGRV("Knob", "png") })
    {
        ASSERT_TRUE(loaded.isValid());
        EXPECT_EQ(loaded.getWidth(), 3);
        EXPECT_EQ(loaded.getHeight(), 2);
        EXPECT_EQ(loaded.getPixelAt(1, 1).getARGB(), 0xff20a040u);
        EXPECT_EQ(loaded.getPixelAt(0, 0).getAlpha(), 0);
    }
}

TEST_F(ResourceTest, SharedBufferOnlyGrows)
{
    // Neither file is a decodable image. Only their sizes matter, since loading has to make room
    // for the bytes before decoding can fail.
    addResource("Big.png", countingBytes(5000));
    addResource("Small.png", countingBytes(1000));
    addResource("Small.xml", "<Small/>");
    auto& res = resources();
    EXPECT_EQ(res.GetBufferCapacity(), 0);

    res.LoadImage("Big", "png");
    EXPECT_EQ(res.GetBufferCapacity(), 5000);
    // 1000 bytes fit in the 5000 already there, so the capacity must not shrink. The XML loaded
    // next overwrites just the first 8 bytes, leaving counting bytes behind it.
    res.LoadImage("Small", "png");
    // Only the resource's own bytes are parsed, not the rest of the buffer
    // (which holds bytes that are not UTF-8).
    EXPECT_NE(std::unique_ptr<juce::XmlElement>(res.LoadXml("Small", "xml")), nullptr);
    EXPECT_EQ(res.GetBufferCapacity(), 5000);

    res.DisposeBuffer();
    EXPECT_EQ(res.GetBufferCapacity(), 0);
    // A request for 10 after one for 1000 keeps 1000; only DisposeBuffer brings the capacity back
    // to 0.
    res.AllocateBuffer(1000);
    res.AllocateBuffer(10);
    EXPECT_EQ(res.GetBufferCapacity(), 1000);
}

TEST_F(ResourceTest, ResourcesWithPathsLongerThanTheLimitAreNotFound)
{
    // Deep folders so that the resource's name can bring its path to the limit.
    auto parent = temp.file();
    // A step adds 101 characters, a separator and 100 letters, so no single folder name gets too
    // long for the file system.
    while (parent.getChildFile("Deep.app/Contents/Resources").getFullPathName().length() < 800)
        parent = parent.getChildFile(juce::String::repeatedString("d", 100));
    const tumbra::test::ScopedMainBundle deep(parent, "Deep");
    const auto folderLength = deep.resources().getFullPathName().length();

    const int separatorAndType = static_cast<int>(sizeof("/.bin") - 1);
    // Solves for the name that gives the wanted full path. With a folder path of 850, a path of
    // 1000 needs 1000 - 850 - 5 = 145 letters, the 5 being "/.bin".
    const auto nameOfPathLength = [&](int pathLength) {
        return juce::String::repeatedString("n", pathLength - folderLength - separatorAndType);
    };
    // Both files really exist, so the longer one can only be refused for its length. The limit
    // itself is still allowed.
    for (const int length : { CGRVResource::kMaxPathBytes, CGRVResource::kMaxPathBytes + 1 })
        writeFile(deep.resources().getChildFile(nameOfPathLength(length) + ".bin"), "bytes");
    auto& res = resources();

    int size = 0;
    res.Load(nameOfPathLength(CGRVResource::kMaxPathBytes), "bin", nullptr, 0, &size);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(res.GetFullPath(nameOfPathLength(CGRVResource::kMaxPathBytes), "bin").length(),
              CGRVResource::kMaxPathBytes);

    // size still holds 5 from the call before, so -1 shows that Load set it.
    res.Load(nameOfPathLength(CGRVResource::kMaxPathBytes + 1), "bin", nullptr, 0, &size);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(res.GetFullPath(nameOfPathLength(CGRVResource::kMaxPathBytes + 1), "bin"), "");
}
