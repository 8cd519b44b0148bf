/*
 * Fixes the text forms in which numbers and flags are written and read, and what the XML reader
 * accepts. Reals are written in a short scientific form that reads back; reading takes the leading
 * part that makes sense and falls back to zero or false. A real that isn't finite is the exception
 * and yields no value. The XML tests cover refused declarations as well as a round trip through a
 * file.
 */
#include "foundation/GRVNumberText.h"
#include "foundation/GRVXmlFile.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(NumberTextFormatReal, WritesTheShortestScientificForm)
{
    const struct
    {
        double value;
        // Values from 1 up to 10 go without an exponent, others are scaled into that range, as
        // 12.5 becomes 1.25e1. At least one digit follows the point.
        const char* text;
    } cases[] = {
        { 0.0, "0.0" },      { 1.0, "1.0" },        { 2.25, "2.25" },      { 0.5, "5.0e-1" },
        { 10.0, "1.0e1" },   { 12.5, "1.25e1" },    { 100.0, "1.0e2" },    { -10.0, "-1.0e1" },
        { 80.0, "8.0e1" },   { 0.4, "4.0e-1" },     { 1.0e-10, "1.0e-10" }, { 1.0e300, "1.0e300" },
        { 0.1 + 0.2, "3.0e-1" }, // sixteen digits at most: the seventeenth goes
        { 123456.789, "1.23456789e5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGRVNumberText::FormatReal(c.value), c.text) << c.value;
}

TEST(NumberTextFormatReal, NonFiniteValuesAreWrittenAsZero)
{
    EXPECT_EQ(CGRVNumberText::FormatReal(std::numeric_limits<double>::quiet_NaN()), "0.0");
    EXPECT_EQ(CGRVNumberText::FormatReal(-std::numeric_limits<double>::infinity()), "0.0");
}

// Text without a number gives 0.0, and so does 1e-400, which is too small for a double. Overflow
// such as 1e400 gives no value, so a caller can tell it from a real zero.
TEST(NumberTextReadReal, ReadsScientificAndPlainFormsAndTreatsNonFiniteAsMissing)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        { "1.0e2", 100.0 }, { "5.0E-1", 0.5 }, { "100", 100.0 }, { "0.25", 0.25 },
        { "  -1.25e1", -12.5 }, { "+3", 3.0 }, { ".5", 0.5 }, { "2.5abc", 2.5 },
        { "abc", 0.0 }, { "", 0.0 }, { "-", 0.0 }, { "+-1", 0.0 }, { "1e-400", 0.0 },
    };
    for (const auto& c : cases)
    {
        const auto value = CGRVNumberText::ReadReal(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
    for (const char* text : { "nan", "NaN", "-inf", "Infinity", "1e400", "-1e999" })
        EXPECT_FALSE(CGRVNumberText::ReadReal(text).has_value()) << text;
}

TEST(NumberTextReadReal, EveryWrittenValueReadsBack)
{
    for (const double value : { 0.0, 1.0, -2.25, 0.5, 1.0e2, 3.5e-7, 440.0, 20000.0, 0.125 })
        EXPECT_EQ(CGRVNumberText::ReadReal(CGRVNumberText::FormatReal(value)), value);

    // The largest doubles would round past the largest double and read back
    // as no value; they are written as the largest text that reads.
    for (const double value : { std::numeric_limits<double>::max(), -std::numeric_limits<double>::max() })
    {
        // At sixteen digits the largest double, 1.7976931348623157e308, would round up to
        // 1.797693134862316e308, which is out of range.
        const auto back = CGRVNumberText::ReadReal(CGRVNumberText::FormatReal(value));
        ASSERT_TRUE(back.has_value()) << value;
        EXPECT_NEAR(*back / value, 1.0, 1.0e-15);
    }
}

TEST(NumberTextReadInteger, ReadsLeadingDigitsAndSaturates)
{
    // Reading stops at the first character that isn't a digit, so "1e9" is 1, not a billion. A
    // leading minus is taken but a plus is not, unlike in ReadReal. Too many digits end at the
    // nearest limit.
    const struct
    {
        const char* text;
        int value;
    } cases[] = {
        { "42", 42 }, { "  -1", -1 }, { "1.5", 1 }, { "1.0e1", 1 }, { "1e9", 1 }, { "+5", 0 },
        { "x7", 0 }, { "", 0 }, { "99999999999999999999", std::numeric_limits<int>::max() },
        { "-99999999999999999999", std::numeric_limits<int>::min() },
        { "-2147483648", std::numeric_limits<int>::min() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGRVNumberText::ReadInteger(c.text), c.value) << c.text;

    using Large = std::numeric_limits<juce::int64>;
    EXPECT_EQ(CGRVNumberText::ReadLargeInteger("1536000 bytes"), 1536000);
    EXPECT_EQ(CGRVNumberText::ReadLargeInteger("99999999999999999999999"), Large::max());
    EXPECT_EQ(CGRVNumberText::ReadLargeInteger("-9223372036854775808"), Large::min());
    // One above the minimum must come back unchanged, which shows that clamping doesn't start too
    // early.
    EXPECT_EQ(CGRVNumberText::ReadLargeInteger("-9223372036854775807"), Large::min() + 1);
}

// Leading space is skipped, then 1, t or y in either case means true. "on" and "2" therefore read
// as false.
TEST(NumberTextReadBool, FirstCharacterDecides)
{
    for (const char* text : { "1", " true", "T", "yes", "Y" })
        EXPECT_TRUE(CGRVNumberText::ReadBool(text)) << text;
    for (const char* text : { "0", "false", "no", "", "2", "on" })
        EXPECT_FALSE(CGRVNumberText::ReadBool(text)) << text;
}

TEST(XmlFileParse, RefusesDocumentTypesAndEntityDeclarations)
{
    tumbra::test::TempFolder folder;
    const auto secret = folder.child("secret.txt");
    tumbra::test::writeFile(secret, "hidden");

    // If the entity were resolved, the Name attribute would carry the other file's text.
    const juce::String external = "<?xml version=\"1.0\"?><!DOCTYPE Item [<!ENTITY x SYSTEM \""
        + secret.getFullPathName() + "\">]><Item Name=\"&x;\"/>";
    EXPECT_EQ(CGRVXmlFile::Parse(external), nullptr);
    // A document type is refused even in lower case and with no declarations in it, which is
    // stricter than the property list reader.
    EXPECT_EQ(CGRVXmlFile::Parse("<!doctype Item><Item/>"), nullptr);
    EXPECT_EQ(CGRVXmlFile::Parse("<Item><!ENTITY y \"z\"></Item>"), nullptr);

    const auto file = folder.child("item.xml");
    tumbra::test::writeFile(file, external);
    EXPECT_EQ(CGRVXmlFile::Read(file), nullptr);
}

TEST(XmlFileParse, ReadsOrdinaryDocumentsFromTextAndFiles)
{
    const auto root = CGRVXmlFile::Parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Item A=\"&amp;1\"><B/></Item>");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getStringAttribute("A"), "&1");
    EXPECT_NE(root->getChildByName("B"), nullptr);
    EXPECT_EQ(CGRVXmlFile::Parse("not xml"), nullptr);

    tumbra::test::TempFolder folder;
    const auto file = folder.child("written.xml");
    ASSERT_TRUE(CGRVXmlFile::Write(*root, file));
    const auto back = CGRVXmlFile::Read(file);
    ASSERT_NE(back, nullptr);
    // The false makes the order of the attributes count too.
    EXPECT_TRUE(back->isEquivalentTo(root.get(), false));
    EXPECT_EQ(CGRVXmlFile::Read(folder.child("absent.xml")), nullptr);
}
