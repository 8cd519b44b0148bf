/*
 * Checks the text record on its own and on its way through ID3v2 tags. The first tests cover
 * default values, trimming and the date check. The later ones export a record into a version 2.3
 * tag builder, write the bytes to a temporary file, open that with a reader and import it into a
 * second record. A version 2.2 tag, assembled by hand from byte helpers, shows what an older tag
 * may change in a record.
 */
#include "media/ID3v2Read.h"
#include "media/ID3v2_3Create.h"
#include "media/MetadataTag.h"
#include "media/TarnbyFileUtil.h"
#include "tests/media/TagBytes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tumbra::test;

TEST(MetadataTag, StartsWithTheBlankDateAndTime)
{
    MetadataTag record;
    EXPECT_EQ(record.GetMetadataText(MetadataTag::RecDate), "    -  -  ");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::RecTime), "  :  :  ");
    // The blank pattern counts as an available date although it holds no digit.
    EXPECT_TRUE(record.IsRecDateAvailable());
    record.SetMetadataText(MetadataTag::Title, "x", false);
    // Clear goes back to the state after construction: the title becomes empty, but the date gets
    // its ten-character pattern again.
    record.Clear();
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Title), "");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::RecDate), "    -  -  ");
}

TEST(MetadataTag, TrimRemovesTrailingBlanksOnly)
{
    MetadataTag record;
    record.SetMetadataText(MetadataTag::Title, "  Word   ", true);
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Title), "  Word");
    record.SetMetadataText(MetadataTag::Title, "  Word   ", false);
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Title), "  Word   ");
    // Only the space behind the tab goes. The tab itself stays, so trimming stops at the first
    // character that is not a space. The narrow getter returns UTF-8, where the accented letter
    // takes two bytes.
    record.SetMetadataTextW(MetadataTag::Artist, L"Caf\u00e9\t ", true);
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Artist), "Caf\xc3\xa9\t");
    record.SetMetadataText(MetadataTag::Album, "   ", true);
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Album), "");
}

TEST(MetadataTag, RecordingDateAvailability)
{
    // The form of the text decides, not the calendar: zeros and the blank pattern pass, while a
    // text of three characters or one that starts with a hyphen does not.
    const std::pair<const char*, bool> cases[] = {
        { "2019-07-01", true }, { "0000-00-00", true }, { "", false },
        { "201", false },       { "-5-01-01", false },  { "    -  -  ", true },
    };
    for (const auto& [date, available] : cases)
    {
        MetadataTag record;
        record.SetMetadataText(MetadataTag::RecDate, date, false);
        EXPECT_EQ(record.IsRecDateAvailable(), available) << '"' << date << '"';
    }
}

TEST(MetadataTag, ExportSkipsEmptyTextsButNotTheDateAndTime)
{
    MetadataTag record;
    record.SetMetadataText(MetadataTag::Title, "Song", false);
    record.SetMetadataText(MetadataTag::PublisherOfficialWebsite, "http://example.org/", false);
    CID3v2_3Create builder;
    record.ExportID3v2TextFrames(builder);
    record.ExportID3v2URLLinkFrames(builder);
    // Built with an explicit length, because the tag contains zero bytes that would end a C string
    // early.
    const std::string tag(reinterpret_cast<const char*>(builder.GetBufferPtr()), builder.GetBufFilledSize());
    EXPECT_NE(tag.find("TIT2"), std::string::npos);
    // Date and time were never set here. Their frames appear because the blank patterns are not
    // empty texts.
    EXPECT_NE(tag.find("TYER"), std::string::npos);
    EXPECT_NE(tag.find("TDAT"), std::string::npos);
    EXPECT_NE(tag.find("TIME"), std::string::npos);
    EXPECT_NE(tag.find("WPUB"), std::string::npos);
    for (const char* absent : { "TPE1", "TALB", "TCON", "TSRC", "TPUB", "TXXX" })
        EXPECT_EQ(tag.find(absent), std::string::npos) << absent;
}

TEST(MetadataTag, ImportFromATagWrittenByTheBuilder)
{
    MetadataTag source;
    source.SetMetadataText(MetadataTag::Title, "Song", false);
    source.SetMetadataTextW(MetadataTag::Artist, L"J\u00f6rg", false);
    // Version 2.3 has no single frame for this: the year goes into TYER as "2019", day and month
    // into TDAT as "0407".
    source.SetMetadataText(MetadataTag::RecDate, "2019-07-04", false);
    source.SetMetadataText(MetadataTag::RecTime, "21:30:15", false);
    source.SetMetadataText(MetadataTag::TrackReplayGain, "-6.5 dB", false);
    source.SetMetadataText(MetadataTag::ISRC, "USRC17607839", false);
    source.SetMetadataText(MetadataTag::PublisherOfficialWebsite, "http://example.org/", false);
    CID3v2_3Create builder;
    source.ExportID3v2TextFrames(builder);
    source.ExportID3v2URLLinkFrames(builder);
    TempFolder folder;
    const std::wstring path = writeTemp(
        folder, "tag.id3", Bytes(builder.GetBufferPtr(), builder.GetBufferPtr() + builder.GetBufFilledSize()));

    // The factory hands over a raw pointer that the caller owns. The null check has to stop the
    // test, since the reader is dereferenced below.
    std::unique_ptr<CID3v2Read> reader(TarnbyFileUtil::CreateID3v2ReadObject(path.c_str(), 0));
    ASSERT_NE(reader, nullptr);
    MetadataTag record;
    // The tag holds no composer, so this value shows that an import leaves fields alone for which
    // it finds no frame.
    record.SetMetadataText(MetadataTag::Composer, "kept", false);
    record.ImportID3v2TextFrames(*reader);
    record.ImportID3v2URLLinkFrames(*reader);
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Title), "Song");
    EXPECT_EQ(record.GetMetadataTextW(MetadataTag::Artist), L"J\u00f6rg");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::RecDate), "2019-07-04");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::RecTime), "21:30:00"); // seconds are not stored
    EXPECT_EQ(record.GetMetadataText(MetadataTag::TrackReplayGain), "-6.5 dB");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::ISRC), "USRC17607839");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::PublisherOfficialWebsite), "http://example.org/");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Composer), "kept");
}

TEST(MetadataTag, ImportFromVersion22LeavesTheLaterFramesAlone)
{
    TempFolder folder;
    // Version 2.2 frames have three-letter identifiers. This tag carries a title and a year,
    // nothing for the three fields filled in below.
    const Bytes tag = id3Tag(2, join({ id3Text(2, "TT2", "Old Song"), id3Text(2, "TYE", "1999") }));
    std::unique_ptr<CID3v2Read> reader(TarnbyFileUtil::CreateID3v2ReadObject(writeTemp(folder, "v22", tag).c_str(), 0));
    ASSERT_NE(reader, nullptr);
    MetadataTag record;
    record.SetMetadataText(MetadataTag::ISRC, "isrc", false);
    record.SetMetadataText(MetadataTag::Publisher, "pub", false);
    record.SetMetadataText(MetadataTag::PublisherOfficialWebsite, "web", false);
    record.ImportID3v2TextFrames(*reader);
    record.ImportID3v2URLLinkFrames(*reader);
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Title), "Old Song");
    // The year takes the first four places and month and day stay blank. The text ends at the
    // second hyphen, so it has eight characters instead of the pattern's ten.
    EXPECT_EQ(record.GetMetadataText(MetadataTag::RecDate), "1999-  -");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::ISRC), "isrc");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::Publisher), "pub");
    EXPECT_EQ(record.GetMetadataText(MetadataTag::PublisherOfficialWebsite), "web");
}
