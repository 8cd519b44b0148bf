/*
 * Runs the plugin settings store against a temporary bundle and checks the file it leaves in the
 * product folder. A test installs a template as a bundle resource, may put a settings file in
 * place, then loads and saves the store and reads the result back as text or XML. The store and
 * the resource object are process-wide singletons and the folder is shared between tests, so the
 * fixture clears them around each one.
 */
#include "gui/dialogs/preferences/TUPluginPreferences.h"

#include "app/core/TUUtilities.h"
#include "foundation/GRVResource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using tumbra::test::readFile;
using tumbra::test::writeFile;

namespace
{
class PluginPreferencesTest : public ::testing::Test
{
protected:
    PluginPreferencesTest() { productFolder().deleteRecursively(); }

    ~PluginPreferencesTest() override
    {
        // Two CreateInstance calls need two releases, and a test stopped by an ASSERT may leave
        // some open, hence the loops. The folder goes last because the final release of a loaded
        // store writes the file again.
        while (CTUPluginPreferences::sm_pInstance != nullptr)
            CTUPluginPreferences::DestroyInstance();
        while (CGRVResource::sm_pInstance != nullptr)
            CGRVResource::DestroyInstance();
        productFolder().deleteRecursively();
    }

    // Has to run before the store loads, since the sections of this text are what the load merges
    // in.
    void useTemplate(const juce::String& text)
    {
        writeFile(bundle.resources().getChildFile("PluginPrefs_Template.xml"), text);
    }

    // Whatever stands here is deleted before and after each test, so XDG_DATA_HOME has to name a
    // scratch location.
    static juce::File productFolder()
    {
        const juce::File dataHome(juce::SystemStats::getEnvironmentVariable("XDG_DATA_HOME", {}));
        return dataHome.getChildFile("NORB/Tumbra");
    }

    static juce::File file() { return productFolder().getChildFile("PluginPreferences.xml"); }

    // Loads, saves and releases the store, as one run of the application does.
    static void run()
    {
        CGRVResource::CreateInstance();
        auto* store = CTUPluginPreferences::CreateInstance();
        store->Load();
        EXPECT_TRUE(store->Save());
        CTUPluginPreferences::DestroyInstance();
        CGRVResource::DestroyInstance();
    }

    // Decodes the raw bytes, so the \r\n line ends reach the comparison as they were written.
    static juce::String fileText(const juce::File& which = file())
    {
        const auto bytes = readFile(which);
        return juce::String::fromUTF8(static_cast<const char*>(bytes.getData()), static_cast<int>(bytes.getSize()));
    }

    // Declared before the bundle, which is built inside it and has to be destroyed first.
    tumbra::test::TempFolder temp;
    tumbra::test::ScopedMainBundle bundle { temp.file() };
};

TEST_F(PluginPreferencesTest, WithoutAFileTheSaveHoldsTheTemplateAndTheVersionInCrLfBytes)
{
    const auto version = CTUGetVersion::getVersion(true);
    struct Case
    {
        const char* templateBody;
        juce::String expectedBody;
    };
    const Case cases[] = {
        // The template's own "Version" keeps its place.
        { "<A X=\"1\"/><Version Version=\"1.0\"/><B><C/></B>",
          "  <A X=\"1\"/>\r\n  <Version Version=\"" + version + "\"/>\r\n  <B>\r\n    <C/>\r\n  </B>\r\n" },
        // Without one, a new one comes last.
        { "<A/><B/>", "  <A/>\r\n  <B/>\r\n  <Version Version=\"" + version + "\"/>\r\n" },
        // An empty template adds nothing but the version.
        { "", "  <Version Version=\"" + version + "\"/>\r\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.templateBody);
        // Without this the second case would load the first one's output and keep its A with
        // X="1".
        file().deleteFile();
        // The template has bare \n line ends, so the \r\n expected below can come only from the
        // save.
        useTemplate(juce::String("<PluginPrefs>\n") + c.templateBody + "\n</PluginPrefs>\n");
        run();
        EXPECT_EQ(fileText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PluginPrefs>\r\n"
                                  + c.expectedBody + "</PluginPrefs>\r\n");
    }
}

TEST_F(PluginPreferencesTest, AFileKeepsItsSectionsGetsTheMissingOnesAndTheCurrentVersion)
{
    useTemplate("<PluginPrefs><Version Version=\"\"/><Shared Level=\"1\" Extra=\"2\"/><New><Deep A=\"b\"/></New>"
                "</PluginPrefs>");
    productFolder().createDirectory();
    writeFile(file(), "<?xml version=\"1.0\"?><PluginPrefs><Own Keep=\"yes\"><X/></Own>"
                      "<Version Version=\"2.00.0\"/><Shared Level=\"7\"/></PluginPrefs>");
    run();

    const auto root = juce::parseXML(file());
    ASSERT_NE(root, nullptr);
    juce::StringArray tags;
    for (const auto* child : root->getChildIterator())
        tags.add(child->getTagName());
    // The file's three sections keep their order. Of the template's Version, Shared and New, only
    // New is missing from the file, so it alone is appended.
    EXPECT_EQ(tags.joinIntoString(","), "Own,Version,Shared,New");
    EXPECT_EQ(root->getChildByName("Version")->getStringAttribute("Version"), CTUGetVersion::getVersion(true));
    EXPECT_EQ(root->getChildByName("Own")->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
              "<Own Keep=\"yes\"><X/></Own>");
    // The file's own copy of a section stays, although the template's has more.
    const auto* shared = root->getChildByName("Shared");
    EXPECT_EQ(shared->getStringAttribute("Level"), "7");
    EXPECT_FALSE(shared->hasAttribute("Extra"));
    EXPECT_EQ(root->getChildByName("New")->getChildByName("Deep")->getStringAttribute("A"), "b");
}

TEST_F(PluginPreferencesTest, AnUnreadableFileIsKeptAsideAndAFreshFileIsWritten)
{
    useTemplate("<PluginPrefs><Section/></PluginPrefs>");
    productFolder().createDirectory();
    // The second round finds the first aside name taken and must move on to ".2". It also
    // overwrites the good file left by the first round with a broken one.
    for (const char* aside : { "PluginPreferences.xml.unreadable", "PluginPreferences.xml.unreadable.2" })
    {
        SCOPED_TRACE(aside);
        writeFile(file(), "<PluginPrefs><Open>");
        run();
        EXPECT_EQ(fileText(productFolder().getChildFile(aside)), "<PluginPrefs><Open>");
        const auto root = juce::parseXML(file());
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->getChildByName("Section"), nullptr);
    }
}

TEST_F(PluginPreferencesTest, ReleasingTheStoreSavesAndTheSecondReleaseOfTwoOnly)
{
    useTemplate("<PluginPrefs/>");
    CGRVResource::CreateInstance();
    CTUPluginPreferences::CreateInstance();
    // Returns the same object and adds a second user to it, so two releases are due.
    auto* store = CTUPluginPreferences::CreateInstance();
    // Created, but nothing loaded: nothing to save.
    EXPECT_FALSE(store->Save());
    store->Load();
    CTUPluginPreferences::DestroyInstance();
    // One user is left after the first release, so nothing has been written; the release below is
    // the last and saves.
    EXPECT_FALSE(file().exists());
    CTUPluginPreferences::DestroyInstance();
    EXPECT_EQ(CTUPluginPreferences::sm_pInstance, nullptr);
    const auto root = juce::parseXML(file());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByName("Version")->getStringAttribute("Version"), CTUGetVersion::getVersion(true));
}
} // namespace
