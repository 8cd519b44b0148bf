/*
 * Checks how a feed document becomes the rows of the update list: first the parser's reading of
 * raw items, then the data source, which leaves out packages of another platform or no newer than
 * the installed version and keeps a tick for each row. The fixture sets up string resources,
 * version store and data source in that order and takes them down in reverse. Tests hand over a
 * feed, mostly through setFeed, and read rows back by column name and index; a new feed replaces
 * the former rows.
 */
#include "updater/feed/RssDataSource.h"

#include "foundation/GRVResource.h"
#include "foundation/Version.h"
#include "tests/support/TestSupport.h"
#include "tests/updater/FeedFixture.h"

#include <gtest/gtest.h>

using tumbra::test::FeedItem;
using tumbra::test::feedText;

namespace
{
// Gives null for text that is not well-formed XML. The caller owns the document.
std::unique_ptr<juce::XmlElement> parse(const std::string& text)
{
    return juce::parseXML(juce::String(text));
}

// The data source over a feed, with Tumbra 3.05.0 installed and the user
// interface in the given language.
class FeedModelTest : public ::testing::Test
{
protected:
    // TEST_F builds the fixture without arguments, so these tests run with French as the user's
    // language.
    explicit FeedModelTest(const juce::String& language = "fr") : m_bundle(m_temp.file())
    {
        tumbra::test::writeFile(m_bundle.resources().getChildFile("LocalizableStrings.xml"),
                                "<LocalizableStrings><Common_Language Text=\"" + language
                                    + "\"/></LocalizableStrings>");
        CGRVResource::CreateInstance();
        // The keys are the package titles without their blanks. The file has to be on disk before
        // Load below reads it.
        tumbra::test::writeInstalledVersions("Tumbra=\"3.05.0\" TumbraUSBDriver=\"1.05\"");
        auto* store = CVersion::CreateInstance();
        store->createFile("NORB", "Version");
        store->Load();
        m_source = CRssDataSource::CreateInstance();
    }
    ~FeedModelTest() override
    {
        CRssDataSource::DestroyInstance();
        CVersion::DestroyInstance();
        CGRVResource::DestroyInstance();
    }

    // The parsed document dies at the end of this statement, so the rows read afterwards must not
    // depend on it still being there.
    void setFeed(const std::vector<FeedItem>& items) { m_source->setDataSource(parse(feedText(items)).get()); }

    // Declared before m_bundle, which is built from this folder and must be destroyed before it.
    tumbra::test::TempFolder m_temp;
    tumbra::test::ScopedMainBundle m_bundle;
    CRssDataSource* m_source = nullptr;
};

TEST(RssParser, ReadsItemsAndTreatsMissingPartsAsEmpty)
{
    // The first item has a tag nested in its title and its Japanese description before the English
    // one; the second item is empty, and the element between them is not an item.
    const auto document = parse("<rss><channel>"
                                "<item><title> Tumbra <b>Pro</b></title><category>Mac</category>"
                                "<description lang=\"ja\">J</description><description lang=\"en\">E</description>"
                                "<pubDate>2012-05-10 10:00</pubDate>"
                                "<enclosure url=\"http://h/p.dmg\" length=\"12\" sparkle:version=\"1.2\"/></item>"
                                "<other/><item/></channel></rss>");
    const CRssParser parser(document.get());
    EXPECT_EQ(parser.numItems(), 2);
    // Text inside nested tags is joined in, and the leading blank is kept.
    EXPECT_EQ(parser.itemTitleAt(0), " Tumbra Pro");
    // No language is asked for here, so the first description in document order is the answer.
    EXPECT_EQ(parser.itemDescriptionAt(0), "J");
    EXPECT_EQ(parser.itemCategoryAt(0), "Mac");
    EXPECT_EQ(parser.itemPubDateAt(0), "2012-05-10 10:00");
    EXPECT_EQ(parser.itemEnclosureUrlAt(0), "http://h/p.dmg");
    EXPECT_EQ(parser.itemEnclosureLengthAt(0), "12");
    EXPECT_EQ(parser.itemEnclosureVersionAt(0), "1.2");
    // Index 1 is the empty item, 2 lies past the end and -1 before the start; all three read as
    // empty text.
    for (int index : { 1, 2, -1 })
    {
        EXPECT_EQ(parser.itemTitleAt(index), "");
        EXPECT_EQ(parser.itemEnclosureUrlAt(index), "");
    }

    // An item that is not inside an rss channel does not count.
    EXPECT_EQ(CRssParser(parse("<feed><item/></feed>").get()).numItems(), 0);
    const CRssParser empty;
    EXPECT_EQ(empty.numItems(), 0);
    EXPECT_EQ(CRssParser::createBasicRss()->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
              "<rss version=\"2.0\"><channel/></rss>");
}

TEST_F(FeedModelTest, OffersOnlyNewerPackagesForThePlatform)
{
    struct Case
    {
        FeedItem item;
        bool offered;
    };
    const auto with = [](std::string title, std::string category, std::string version) {
        FeedItem item;
        item.title = std::move(title);
        item.category = std::move(category);
        item.version = std::move(version);
        return item;
    };
    // Category ignores case but not blanks, so "MAC" passes and " Mac" does not. Versions compare
    // by number: 3.5 is the same as the installed 3.05.0, while 1.10 beats the driver's 1.05
    // because 10 is more than 5. A title with no recorded version is not offered, even at 9.9.
    const Case cases[] = {
        { with("Tumbra", "mac", "3.05.1"), true },
        { with("Tumbra", "MAC", "3.05.1"), true },
        { with("Tumbra", " Mac", "3.05.1"), false },
        { with("Tumbra", "Windows", "3.05.1"), false },
        { with("Tumbra", "Mac", "3.05.0"), false },
        { with("Tumbra", "Mac", "3.5"), false },
        { with("Tumbra", "Mac", ""), false },
        { with("Tumbra USB Driver", "Mac", "1.10"), true },
        { with("Unknown Product", "Mac", "9.9"), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item.title + "/" + c.item.category + "/" + c.item.version);
        setFeed({ c.item });
        EXPECT_EQ(m_source->getNumItems(), c.offered ? 1 : 0);
    }
}

TEST_F(FeedModelTest, RowsSkipHiddenItemsAndGiveColumns)
{
    // Only the middle item is for another platform. Rows count the items that are shown, so row 1
    // is the third item of the feed.
    FeedItem first, hidden, third;
    first.title = "Tumbra";
    hidden.category = "Windows";
    third.title = "Tumbra USB Driver";
    third.version = "1.06";
    third.url = "http://h/driver.pkg";
    third.length = "2048";
    third.date = "Thu, 10 May 2012";
    setFeed({ first, hidden, third });

    ASSERT_EQ(m_source->getNumItems(), 2);
    EXPECT_EQ(m_source->getItemContentAt("title", 1), "Tumbra USB Driver");
    EXPECT_EQ(m_source->getItemContentAt("version", 1), "1.06");
    EXPECT_EQ(m_source->getItemContentAt("size", 1), "2048");
    EXPECT_EQ(m_source->getItemContentAt("url", 1), "http://h/driver.pkg");
    EXPECT_EQ(m_source->getItemContentAt("date", 1), "Thu, 10 May 2012");
    EXPECT_EQ(m_source->getItemContentAt("description", 1), "Fixes.");
    EXPECT_EQ(m_source->getItemAttributeAt("visible", 1), "1");

    // With two rows, -1 and 2 are just outside the range and give empty text. Column names respect
    // case, and attributes are looked up apart from columns, so "title" is not found as an
    // attribute.
    EXPECT_EQ(m_source->getItemContentAt("title", -1), "");
    EXPECT_EQ(m_source->getItemContentAt("title", 2), "");
    EXPECT_EQ(m_source->getItemContentAt("Title", 0), "");
    EXPECT_EQ(m_source->getItemAttributeAt("ticked", 2), "");
    EXPECT_EQ(m_source->getItemAttributeAt("title", 0), "");
}

TEST_F(FeedModelTest, DescriptionInTheUserLanguageFallsBackToEnglish)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> descriptions;
        const char* shown;
    };
    // The user's language is fr. Without a French text English is taken, and an empty French text
    // counts as missing. A French text wins even when it comes after the English one. Language
    // codes respect case, so "FR" does not match, and with no English to fall back on the result
    // is empty.
    const Case cases[] = {
        { { { "ja", "J" }, { "en", "E" } }, "E" },
        { { { "fr", "" }, { "en", "E" } }, "E" },
        { { { "en", "E" }, { "fr", "F" } }, "F" },
        { { { "FR", "F" } }, "" },
        { {}, "" },
    };
    for (const auto& c : cases)
    {
        FeedItem item;
        item.descriptions = c.descriptions;
        setFeed({ item });
        EXPECT_EQ(m_source->getItemContentAt("description", 0), c.shown);
    }
}

TEST_F(FeedModelTest, TicksFollowTheLeadingIntegerAndResetWithANewFeed)
{
    setFeed({ FeedItem{}, FeedItem{} });
    EXPECT_EQ(m_source->getItemAttributeAt("ticked", 0), "1");

    // The digits at the start are read as a number and anything but zero becomes "1": "2" and
    // "1abc" tick the row, while "abc" reads as 0 and unticks it.
    const std::pair<const char*, const char*> cases[] = { { "0", "0" }, { "2", "1" }, { "1abc", "1" }, { "abc", "0" } };
    for (const auto& [value, ticked] : cases)
    {
        m_source->setAdditionalItemAttribute(0, "ticked", value);
        EXPECT_EQ(m_source->getItemAttributeAt("ticked", 0), ticked) << value;
    }
    // Neither call may change the list: "visible" cannot be used to hide a row from outside, and
    // row 5 does not exist.
    m_source->setAdditionalItemAttribute(0, "visible", "0");
    m_source->setAdditionalItemAttribute(5, "ticked", "0");
    EXPECT_EQ(m_source->getNumItems(), 2);
    EXPECT_EQ(m_source->getItemAttributeAt("ticked", 1), "1");

    // The last case above left row 0 unticked, so a "1" here can only come from the new feed.
    setFeed({ FeedItem{}, FeedItem{} });
    EXPECT_EQ(m_source->getItemAttributeAt("ticked", 0), "1");
}

TEST_F(FeedModelTest, FlagsCarriedByTheFeedAreIgnored)
{
    // The attributes carry the names of the model's own flags. Both packages are newer than
    // 3.05.0, so if the flags were taken from the feed the first row would be missing or unticked.
    const auto document = parse("<rss><channel>"
                                "<item visible=\"0\" ticked=\"0\"><title>Tumbra</title><category>Mac</category>"
                                "<enclosure sparkle:version=\"3.06\"/></item>"
                                "<item visible=\"7\"><title>Tumbra</title><category>Mac</category>"
                                "<enclosure sparkle:version=\"3.06\"/></item>"
                                "</channel></rss>");
    m_source->setDataSource(document.get());
    EXPECT_EQ(m_source->getNumItems(), 2);
    EXPECT_EQ(m_source->getItemAttributeAt("ticked", 0), "1");
    EXPECT_EQ(m_source->getItemContentAt("version", 1), "3.06");
}

TEST_F(FeedModelTest, DocumentsWithoutItemsGiveNoRows)
{
    // In turn: no channel, a web page in place of a feed, and a channel without items.
    for (const char* text : { "<rss version=\"2.0\"/>", "<html><body>Not found</body></html>", "<rss><channel/></rss>" })
    {
        m_source->setDataSource(parse(text).get());
        EXPECT_EQ(m_source->getNumItems(), 0) << text;
        EXPECT_EQ(m_source->getItemContentAt("title", 0), "");
    }
    // Null is what parse returns for broken text, so the data source has to take it as a feed
    // without rows.
    m_source->setDataSource(nullptr);
    EXPECT_EQ(m_source->getNumItems(), 0);
}
} // namespace
