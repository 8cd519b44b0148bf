/*
 * Checks the text helpers by feeding them small tables of inputs and comparing exact output units,
 * returned lengths and result codes. The first groups cover fixed-size copies, number parsing,
 * identifiers, Latin-1, letter folding and byte order. The later ones convert between UTF-8,
 * UTF-16, UTF-32 and wide text, first through the CTextUtil wrappers, which terminate their
 * output, and then through the underlying routines, which advance the caller's source and target
 * pointers. Expected wide values and lengths rely on a four-byte wchar_t, where one element holds
 * any character.
 */
#include "foundation/ConvertUTF.h"
#include "foundation/TextUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Turns a buffer into unsigned bytes with an explicit size, so that bytes after a zero are
// compared too and values such as 0xFF do not turn negative where char is signed.
std::vector<unsigned char> bytesOf(const char* buffer, std::size_t size)
{
    return { reinterpret_cast<const unsigned char*>(buffer),
             reinterpret_cast<const unsigned char*>(buffer) + size };
}

const UTF8* utf8(const char* text)
{
    return reinterpret_cast<const UTF8*>(text);
}
} // namespace

// ---------------------------------------------------------------------------
// Fixed-size copies and identifiers

TEST(TextUtilCopyText, FillsTerminatesAndTrims)
{
    struct Case
    {
        const char* source;
        unsigned int sourceLength;
        bool trim;
        bool terminate;
        unsigned char fill;
        std::vector<unsigned char> expected;
        // The expected return value: the number of units before the first zero in the destination,
        // or the whole field size when it holds no zero. In the third case "AB " is followed by
        // two 0xFF bytes, so the result is 5 and not 3.
        unsigned int length;
    };
    const Case cases[] = {
        // The last unit is left to the fill byte, so 0xFF leaves no terminator there.
        { "AB ", 3, true, true, 0xFF, { 'A', 'B', 0, 0xFF, 0xFF }, 2 },
        { "AB ", 3, true, true, 0x00, { 'A', 'B', 0, 0, 0 }, 2 },
        { "AB ", 3, false, true, 0xFF, { 'A', 'B', ' ', 0xFF, 0xFF }, 5 },
        // A zero in the source ends the copy and zero-fills the rest of the span.
        { "A\0CDEF", 6, false, true, 0xFF, { 'A', 0, 0, 0, 0xFF }, 1 },
        // Without a terminator a full field holds no zero: the length is the size.
        { "ABCDEFG", 7, false, false, 0xFF, { 'A', 'B', 'C', 'D', 'E' }, 5 },
        // The field width bounds the copy even when the source goes on.
        { "ABCDEFG", 2, false, true, 0x20, { 'A', 'B', ' ', ' ', ' ' }, 5 },
        // Trim goes back over every trailing space, also through a span of spaces only.
        { "    ", 4, true, true, 0x00, { 0, 0, 0, 0, 0 }, 0 },
        { "A B  ", 5, true, false, 0x00, { 'A', ' ', 'B', 0, 0 }, 3 },
    };
    for (const auto& c : cases)
    {
        // Left uninitialised on purpose: the copy has to write all five bytes itself, and the
        // comparison below covers each of them.
        char destination[5];
        const auto length = CTextUtil::CopyText(destination, 5, c.source, c.sourceLength, c.trim,
                                                c.terminate, c.fill);
        EXPECT_EQ(bytesOf(destination, 5), c.expected) << c.source;
        EXPECT_EQ(length, c.length) << c.source;
    }
}

TEST(TextUtilCopyText, WideFormFillsEveryByteOfEachCharacter)
{
    wchar_t destination[5];
    EXPECT_EQ(CTextUtil::CopyText(destination, 5, L"AB ", 3, true, true, 0xFF), 2u);
    EXPECT_EQ(destination[0], L'A');
    EXPECT_EQ(destination[1], L'B');
    EXPECT_EQ(destination[2], 0);
    // The fill value is a byte, not a character. A fill of 0xFF therefore sets all four bytes of
    // each remaining wchar_t, giving 0xFFFFFFFF rather than 0x000000FF.
    EXPECT_EQ(static_cast<unsigned int>(destination[3]), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<unsigned int>(destination[4]), 0xFFFFFFFFu);
}

TEST(TextUtilCopyText, EmptyDestinationIsLeftAlone)
{
    char destination = 'x';
    // With a size of zero there is no room even for a terminator, so the marker must survive and
    // the length is 0.
    EXPECT_EQ(CTextUtil::CopyText(&destination, 0, "AB", 2, true, true, 0), 0u);
    EXPECT_EQ(destination, 'x');
}

TEST(TextUtilText2Int, ReadsTheBoundedField)
{
    struct Case
    {
        const char* text;
        unsigned int length;
        int expected;
    };
    // Parsing skips leading blanks, takes one sign and stops at the first non-digit, at a zero or
    // at the length, whichever comes first. "12345" with length 3 gives 123, and "abc" gives 0.
    // Values too large for an int are clamped to INT_MAX or INT_MIN instead of wrapping.
    const Case cases[] = {
        { "  42  ", 6, 42 },   { "-17", 3, -17 },   { "+8", 2, 8 },
        { "12345", 3, 123 },   { "12ab", 4, 12 },   { "abc", 3, 0 },
        { "", 0, 0 },          { "7\0" "9", 3, 7 }, { "99999999999", 11, INT_MAX },
        { "-99999999999", 12, INT_MIN },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTextUtil::Text2Int(c.text, c.length), c.expected) << c.text;
}

TEST(TextUtilIdentifiers, SetAndCompareFourBytes)
{
    char id[5] = { 'x', 'x', 'x', 'x', 'x' };
    // Exactly four bytes are written: "fmt chunk" is cut after its space, and the shorter "ab"
    // below is padded with zeros. The fifth byte is a guard that must keep its 'x', because an
    // identifier carries no terminator.
    CTextUtil::SetID(id, "fmt chunk");
    EXPECT_EQ(bytesOf(id, 5), (std::vector<unsigned char> { 'f', 'm', 't', ' ', 'x' }));
    CTextUtil::SetID(id, "ab");
    EXPECT_EQ(bytesOf(id, 5), (std::vector<unsigned char> { 'a', 'b', 0, 0, 'x' }));

    EXPECT_TRUE(CTextUtil::CompID("RIFF", "RIFFxyz"));
    EXPECT_FALSE(CTextUtil::CompID("RIFF", "RIFX"));
    // The comparison ends at a zero common to both, so the differing fourth bytes do not count. In
    // the next line 'c' meets the zero of "ab" at the third byte, which makes the two differ.
    EXPECT_TRUE(CTextUtil::CompID("ab\0x", "ab\0y"));
    EXPECT_FALSE(CTextUtil::CompID("ab", "abc"));
}

// ---------------------------------------------------------------------------
// Tests and Latin-1

TEST(TextUtilClassify, AsciiAndLatin1Ranges)
{
    EXPECT_FALSE(CTextUtil::IsNonAsciiIncluded(" ~Az09"));
    // Only the printable range from space to '~' passes as ASCII here. Tab, line feed and 0x7F are
    // reported just like accented letters.
    EXPECT_TRUE(CTextUtil::IsNonAsciiIncluded("tab\there"));
    EXPECT_TRUE(CTextUtil::IsNonAsciiIncluded("caf\xc3\xa9"));
    EXPECT_TRUE(CTextUtil::IsNonAsciiIncluded("\x7f"));
    EXPECT_FALSE(CTextUtil::IsNonAsciiIncluded(L" ~Az09"));
    EXPECT_TRUE(CTextUtil::IsNonAsciiIncluded(L"caf\u00e9"));
    EXPECT_TRUE(CTextUtil::IsNonAsciiIncluded(L"line\n"));

    EXPECT_FALSE(CTextUtil::IsNonLatin1Included(L"caf\u00e9 \u00a0\u00ff"));
    // U+0085 lies below U+0100 but still counts as outside Latin-1: the C1 range and control
    // characters such as the line feed are excluded, while U+00A0 to U+00FF is accepted.
    EXPECT_TRUE(CTextUtil::IsNonLatin1Included(L"\u0085"));
    EXPECT_TRUE(CTextUtil::IsNonLatin1Included(L"\u0100"));
    EXPECT_TRUE(CTextUtil::IsNonLatin1Included(L"line\n"));
}

TEST(TextUtilLatin1, ToWideReplacesC1AndOptionallyControls)
{
    struct Case
    {
        unsigned char byte;
        wchar_t plain;
        wchar_t withControlFlag;
    };
    // Bytes 0x80 to 0x9F become an underscore whatever the flag says. The flag extends this to the
    // control characters, so 0x0A stays a line feed without it and turns into '_' with it. From
    // 0xA0 upwards the byte value is the code point.
    const Case cases[] = {
        { 0x85, L'_', L'_' },         { 0x80, L'_', L'_' },       { 0x9F, L'_', L'_' },
        { 0xE9, 0x00E9, 0x00E9 },     { 0xA0, 0x00A0, 0x00A0 },   { 0x0A, 0x000A, L'_' },
        { 0x01, 0x0001, L'_' },       { 0x7F, 0x007F, L'_' },     { 'a', L'a', L'a' },
    };
    for (const auto& c : cases)
    {
        // The function takes no source length, so the single byte needs its own terminator.
        const char source[] = { static_cast<char>(c.byte), 0 };
        for (const bool flag : { false, true })
        {
            // Filled with ones so that a missing terminator shows up in the check of the second
            // element.
            wchar_t destination[4] = { 1, 1, 1, 1 };
            EXPECT_EQ(CTextUtil::Latin1toWChar(source, destination, 4, flag), 1u);
            EXPECT_EQ(destination[0], flag ? c.withControlFlag : c.plain) << int(c.byte);
            EXPECT_EQ(destination[1], 0);
        }
    }
}

TEST(TextUtilLatin1, ToLatin1PassesOnlyItsOwnRange)
{
    char destination[16];
    // Each wide character yields one byte, so seven go in and seven come out. U+0085, U+0100 and
    // U+30AE have no accepted Latin-1 form and become underscores, while U+00E9 keeps its value as
    // byte 0xE9.
    EXPECT_EQ(CTextUtil::WChartoLatin1(L"a\n\u007f\u0085\u00e9\u0100\u30ae", destination, 16, false), 7u);
    EXPECT_EQ(bytesOf(destination, 8),
              (std::vector<unsigned char> { 'a', '\n', 0x7F, '_', 0xE9, '_', '_', 0 }));
    EXPECT_EQ(CTextUtil::WChartoLatin1(L"a\n\u007f\u00a0", destination, 16, true), 4u);
    EXPECT_EQ(bytesOf(destination, 5), (std::vector<unsigned char> { 'a', '_', '_', 0xA0, 0 }));
}

TEST(TextUtilLatin1, CapacityBoundsBothDirections)
{
    wchar_t wide[3] = { 9, 9, 9 };
    // The capacity includes the terminator: three elements hold two characters and a zero.
    EXPECT_EQ(CTextUtil::Latin1toWChar("abcdef", wide, 3, false), 2u);
    EXPECT_EQ(std::wstring(wide), L"ab");
    EXPECT_EQ(CTextUtil::Latin1toWChar("abc", wide, 0, false), 0u);
    // Capacity zero writes nothing at all, so the 'a' from the previous call is still there.
    // Capacity one, tested below for the narrow form, does write the terminator.
    EXPECT_EQ(wide[0], L'a');

    char narrow[3] = { 9, 9, 9 };
    EXPECT_EQ(CTextUtil::WChartoLatin1(L"abcdef", narrow, 3, false), 2u);
    EXPECT_STREQ(narrow, "ab");
    EXPECT_EQ(CTextUtil::WChartoLatin1(L"abc", narrow, 1, false), 0u);
    EXPECT_EQ(narrow[0], 0);
}

// ---------------------------------------------------------------------------
// Letter forms and byte order

TEST(TextUtilLetters, ToLowerWorksInPlace)
{
    char narrow[] = "MiXeD 42.WAV";
    // Source and destination are the same buffer. This works because each character is replaced by
    // exactly one other, so writing never runs ahead of reading.
    EXPECT_EQ(CTextUtil::ToLower(narrow, narrow), 12u);
    EXPECT_STREQ(narrow, "mixed 42.wav");

    wchar_t wide[] = L"AIFF.Aif";
    wchar_t lowered[16];
    EXPECT_EQ(CTextUtil::ToLower(wide, lowered), 8u);
    EXPECT_EQ(std::wstring(lowered), L"aiff.aif");
}

// Full-width forms U+FF01 to U+FF5E lie 0xFEE0 above their ASCII counterparts: U+FF21 minus 0xFEE0
// is 0x41, the letter 'A'. A few others fold as well, namely U+2019 to an apostrophe, U+3000 to a
// space and U+301C to a tilde. U+FF5F is just past the range and blocks the folding of its whole
// text.
TEST(TextUtilLetters, WideLetterToNormalFoldsOnlyWholeFullWidthTexts)
{
    struct Case
    {
        const wchar_t* source;
        // When set, a group of punctuation such as the full-width colon, slash and question mark
        // stays wide. Unlike a foreign character, these do not stop the rest from folding: U+FF21
        // U+FF1A becomes 'A' followed by the unchanged U+FF1A. The full-width equals sign is not
        // in the group and still folds.
        bool keepFileCharacters;
        const wchar_t* expected;
    };
    const Case cases[] = {
        { L"\uff21\uff22\uff11", false, L"AB1" },
        { L"Rock\u2019n\u3000Roll\u301c", false, L"Rock'n Roll~" },
        { L"\uff01\uff5e", false, L"!~" },
        // One character outside the foldable set leaves the whole text as it is.
        { L"\uff21\u30ae\uff11", false, L"\uff21\u30ae\uff11" },
        { L"\uff21\uff5f", false, L"\uff21\uff5f" },
        { L"\uff21\uff1a", false, L"A:" },
        { L"\uff21\uff1a", true, L"A\uff1a" },
        { L"\uff02\uff03\uff0a\uff0c\uff0f\uff1a\uff1b\uff1c\uff1e\uff1f\uff20\uff3e\uff5c\uff1d", true,
          L"\uff02\uff03\uff0a\uff0c\uff0f\uff1a\uff1b\uff1c\uff1e\uff1f\uff20\uff3e\uff5c=" },
        { L"", false, L"" },
    };
    for (const auto& c : cases)
    {
        wchar_t destination[32];
        // The marker makes a missing terminator visible, since the string built from the buffer
        // would then carry '#' characters. For the empty source this is the only thing that proves
        // a write took place.
        std::fill(std::begin(destination), std::end(destination), L'#');
        const auto length = CTextUtil::WideLetterToNormal(c.source, destination, c.keepFileCharacters);
        EXPECT_EQ(std::wstring(destination), c.expected);
        EXPECT_EQ(length, std::wcslen(c.expected));
    }
}

TEST(TextUtilByteOrder, ReverseEndianSwapsInPlace)
{
    UTF16 units16[] = { 0x1234, 0xFF00 };
    // The same array serves as source and target, so each unit must be read completely before it
    // is overwritten. The return value counts units, not bytes.
    EXPECT_EQ(CTextUtil::UTF16ReverseEndian(units16, units16, 2), 2u);
    EXPECT_EQ(units16[0], 0x3412);
    EXPECT_EQ(units16[1], 0x00FF);

    const UTF32 source32[] = { 0x12345678u, 0x000000FFu };
    UTF32 units32[2] = {};
    EXPECT_EQ(CTextUtil::UTF32ReverseEndian(source32, units32, 2), 2u);
    EXPECT_EQ(units32[0], 0x78563412u);
    // The low byte 0xFF moves to the top, and the result has to stay unsigned: 0x000000FF becomes
    // 0xFF000000.
    EXPECT_EQ(units32[1], 0xFF000000u);
}

// ---------------------------------------------------------------------------
// Encoding conversions through CTextUtil

// Runs one conversion into a single-unit buffer holding a marker; the
// conversion must clear it and write nothing else.
template <typename Out, typename Convert>
void expectOnlyTerminator(const char* name, Convert convert)
{
    // The buffer is exactly one element long, so a converter that miscounts its capacity writes
    // outside the array. The marker tells a cleared buffer from an untouched one.
    Out destination[1] = { Out('#') };
    convert(destination);
    EXPECT_EQ(destination[0], Out(0)) << name;
}

TEST(TextUtilConvert, CapacityOneWritesOnlyTheTerminator)
{
    const UTF16 in16[] = { 'a', 'b' };
    const UTF32 in32[] = { 'a', 'b' };
    // The converters report in two ways. Those with WChar or Char in their name return the number
    // of units written, here 0, while those between the UTF forms return a ConversionResult, here
    // targetExhausted because not even the first character fits.
    expectOnlyTerminator<wchar_t>("UTF8toWChar", [](wchar_t* out) { EXPECT_EQ(CTextUtil::UTF8toWChar("abc", 3, out, 1), 0u); });
    expectOnlyTerminator<wchar_t>("ChartoWChar", [](wchar_t* out) { EXPECT_EQ(CTextUtil::ChartoWChar("abc", out, 1), 0u); });
    expectOnlyTerminator<char>("WChartoUTF8", [](char* out) { EXPECT_EQ(CTextUtil::WChartoUTF8(L"abc", out, 1), 0u); });
    expectOnlyTerminator<char>("WChartoChar", [](char* out) { EXPECT_EQ(CTextUtil::WChartoChar(L"abc", out, 1), 0u); });
    expectOnlyTerminator<UTF16>("WChartoUTF16", [](UTF16* out) { EXPECT_EQ(CTextUtil::WChartoUTF16(L"abc", out, 1), 0u); });
    expectOnlyTerminator<wchar_t>("UTF16toWChar", [&](wchar_t* out) { EXPECT_EQ(CTextUtil::UTF16toWChar(in16, 2, out, 1), 0u); });
    expectOnlyTerminator<UTF32>("UTF8toUTF32", [](UTF32* out) { EXPECT_EQ(CTextUtil::UTF8toUTF32(utf8("ab"), 2, out, 1), targetExhausted); });
    expectOnlyTerminator<UTF8>("UTF32toUTF8", [&](UTF8* out) { EXPECT_EQ(CTextUtil::UTF32toUTF8(in32, 2, out, 1), targetExhausted); });
    expectOnlyTerminator<UTF16>("UTF32toUTF16", [&](UTF16* out) { EXPECT_EQ(CTextUtil::UTF32toUTF16(in32, 2, out, 1), targetExhausted); });
    expectOnlyTerminator<UTF32>("UTF16toUTF32", [&](UTF32* out) { EXPECT_EQ(CTextUtil::UTF16toUTF32(in16, 2, out, 1), targetExhausted); });
    expectOnlyTerminator<UTF16>("UTF8toUTF16", [](UTF16* out) { EXPECT_EQ(CTextUtil::UTF8toUTF16(utf8("ab"), 2, out, 1), targetExhausted); });
    expectOnlyTerminator<UTF8>("UTF16toUTF8", [&](UTF8* out) { EXPECT_EQ(CTextUtil::UTF16toUTF8(in16, 2, out, 1), targetExhausted); });
}

TEST(TextUtilConvert, RoundTripsThroughEveryForm)
{
    // ASCII, two-, three- and four-byte characters.
    const char* const text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8";
    const std::wstring wide = L"a\u00e9\u20ac\U0001F3B8";

    wchar_t wideOut[16];
    // The same four characters have a different length in each form: 4 wide elements or UTF-32
    // units, 1 + 2 + 3 + 4 = 10 bytes of UTF-8, and 1 + 1 + 1 + 2 = 5 units of UTF-16, where the
    // last one needs a surrogate pair.
    EXPECT_EQ(CTextUtil::ChartoWChar(text, wideOut, 16), 4u);
    EXPECT_EQ(std::wstring(wideOut), wide);

    char narrowOut[16];
    EXPECT_EQ(CTextUtil::WChartoChar(wide.c_str(), narrowOut, 16), 10u);
    EXPECT_STREQ(narrowOut, text);

    UTF32 units32[8];
    EXPECT_EQ(CTextUtil::UTF8toUTF32(utf8(text), 10, units32, 8), conversionOK);
    UTF16 units16[8];
    EXPECT_EQ(CTextUtil::UTF32toUTF16(units32, 4, units16, 8), conversionOK);
    // Counts up to the zero, so this also shows that the conversion before it terminated its
    // output.
    EXPECT_EQ(CTextUtil::GetUTF16Length(units16), 5u);
    UTF8 bytes[16];
    EXPECT_EQ(CTextUtil::UTF16toUTF8(units16, 5, bytes, 16), conversionOK);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), text);
    // From here the chain runs the other way, starting from the bytes just produced, so that each
    // direction between the three UTF forms is used once.
    EXPECT_EQ(CTextUtil::UTF8toUTF16(bytes, 10, units16, 8), conversionOK);
    EXPECT_EQ(CTextUtil::UTF16toUTF32(units16, 5, units32, 8), conversionOK);
    EXPECT_EQ(CTextUtil::UTF32toUTF8(units32, 4, bytes, 16), conversionOK);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), text);

    EXPECT_EQ(CTextUtil::ConvertToString(wide), text);
    EXPECT_EQ(CTextUtil::ConvertToWString(text), wide);
}

TEST(TextUtilConvert, TruncatesToTheWholeCharactersThatFit)
{
    wchar_t wide[3];
    // Three elements leave room for two characters, so the euro sign is dropped and the returned
    // length tells the caller where the text was cut.
    EXPECT_EQ(CTextUtil::ChartoWChar("a\xc3\xa9\xe2\x82\xac", wide, 3), 2u);
    EXPECT_EQ(std::wstring(wide), L"a\u00e9");

    // Two bytes fit before the terminator, the two-byte character after 'a' does not.
    char narrow[3];
    EXPECT_EQ(CTextUtil::WChartoUTF8(L"a\u00e9", narrow, 3), 1u);
    EXPECT_EQ(bytesOf(narrow, 3), (std::vector<unsigned char> { 'a', 0, 0 }));

    UTF8 bytes[4];
    const UTF32 units[] = { 'x', 0x20AC };
    // Four bytes leave three for text. After 'x' two remain, but U+20AC needs three, so nothing of
    // it is written and the rest of the buffer is zero.
    EXPECT_EQ(CTextUtil::UTF32toUTF8(units, 2, bytes, 4), targetExhausted);
    EXPECT_EQ(bytesOf(reinterpret_cast<const char*>(bytes), 4), (std::vector<unsigned char> { 'x', 0, 0, 0 }));
}

TEST(TextUtilConvert, IllegalUtf8KeepsWhatCameBefore)
{
    struct Case
    {
        const char* bytes;
        unsigned int count;
        ConversionResult result;
    };
    // Each input starts with "ab", so 2 is the length that must survive. Some literals are split
    // in two because a hexadecimal escape takes in every hex digit that follows: without the
    // split, the "cd" after \xaf would become part of the escape.
    const Case cases[] = {
        { "ab\xc0\xaf" "cd", 6, sourceIllegal },     // overlong '/'
        { "ab\xed\xa0\x80" "cd", 7, sourceIllegal }, // an encoded surrogate
        { "ab\x80" "cd", 5, sourceIllegal },         // a stray trail byte
        { "ab\xf4\x90\x80\x80", 6, sourceIllegal },  // beyond U+10FFFF
        { "ab\xe2\x28\xa1" "cd", 7, sourceIllegal }, // a missing trail byte
        { "ab\xe2\x82", 4, sourceExhausted },        // cut off at the end
    };
    for (const auto& c : cases)
    {
        wchar_t wide[8];
        // This form returns only a length, so a caller cannot tell an illegal byte from a sequence
        // cut off at the end. The UTF-16 form below separates the two through its result code.
        EXPECT_EQ(CTextUtil::UTF8toWChar(c.bytes, c.count, wide, 8), 2u) << c.bytes;
        EXPECT_EQ(std::wstring(wide), L"ab");

        UTF16 units[8];
        EXPECT_EQ(CTextUtil::UTF8toUTF16(utf8(c.bytes), c.count, units, 8), c.result) << c.bytes;
        EXPECT_EQ(CTextUtil::GetUTF16Length(units), 2u);
    }
    // The string form has no error result either: everything from the illegal byte onwards is
    // dropped without notice.
    EXPECT_EQ(CTextUtil::ConvertToWString("ok\xff" "gone"), L"ok");
}

TEST(TextUtilConvert, SurrogatePairs)
{
    UTF16 units[8];
    // A pair is formed by subtracting 0x10000 and splitting the remaining 20 bits. For U+1F3B8
    // that leaves 0xF3B8, whose upper ten bits 0x3C give 0xD83C and whose lower ten bits 0x3B8
    // give 0xDFB8. U+10FFFF yields the last possible pair.
    EXPECT_EQ(CTextUtil::WChartoUTF16(L"a\U0001F3B8\U0010FFFF", units, 8), 5u);
    EXPECT_EQ((std::vector<UTF16>(units, units + 6)),
              (std::vector<UTF16> { 'a', 0xD83C, 0xDFB8, 0xDBFF, 0xDFFF, 0 }));

    // A pair is written whole or not at all.
    UTF16 small[3] = { 9, 9, 9 };
    // Three units leave two for text. 'a' takes one, and the pair would need two more, so the
    // conversion stops after 'a' and zeroes the rest.
    EXPECT_EQ(CTextUtil::WChartoUTF16(L"a\U0001F3B8", small, 3), 1u);
    EXPECT_EQ((std::vector<UTF16>(small, small + 3)), (std::vector<UTF16> { 'a', 0, 0 }));

    wchar_t wide[8];
    const UTF16 pair[] = { 'a', 0xD83C, 0xDFB8, 'b' };
    EXPECT_EQ(CTextUtil::UTF16toWChar(pair, 4, wide, 8), 3u);
    EXPECT_EQ(std::wstring(wide), L"a\U0001F3B8b");

    // A high surrogate as the last unit is incomplete and dropped.
    EXPECT_EQ(CTextUtil::UTF16toWChar(pair, 2, wide, 8), 1u);
    EXPECT_EQ(std::wstring(wide), L"a");
}

TEST(TextUtilConvert, LenientHandlingOfUnpairedSurrogatesAndOutOfRange)
{
    // Written as UTF-16, unpaired surrogates and values past U+10FFFF become U+FFFD.
    UTF16 units[8];
    // The surrogate is written as a hexadecimal escape because C++ does not accept it as a
    // universal character name. The literal is split so that 'b' is not read as another hex digit.
    EXPECT_EQ(CTextUtil::WChartoUTF16(L"a\xD800" L"b", units, 8), 3u);
    EXPECT_EQ(units[1], 0xFFFD);
    const UTF32 outOfRange[] = { 0x110000, 'z' };
    // The UTF-16 form replaces 0x110000 and still reports conversionOK. The UTF-8 form below makes
    // the same replacement but returns sourceIllegal.
    EXPECT_EQ(CTextUtil::UTF32toUTF16(outOfRange, 2, units, 8), conversionOK);
    EXPECT_EQ((std::vector<UTF16>(units, units + 3)), (std::vector<UTF16> { 0xFFFD, 'z', 0 }));

    // UTF-8 output keeps the surrogate as a three-byte form, but replaces
    // (and reports) a value past U+10FFFF.
    UTF8 bytes[8];
    // Here sourceIllegal does not mean that the output was cut: the conversion carries on after
    // the replacement and 'z' is still written.
    EXPECT_EQ(CTextUtil::UTF32toUTF8(outOfRange, 2, bytes, 8), sourceIllegal);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), "\xef\xbf\xbd" "z");
    const UTF16 lone[] = { 0xDC00, 'x' };
    // 0xDC00 is encoded like any other value of three bytes, as ED B0 80. Such bytes are not legal
    // UTF-8, so the strict checks tested above would reject them on the way back.
    EXPECT_EQ(CTextUtil::UTF16toUTF8(lone, 2, bytes, 8), conversionOK);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), "\xed\xb0\x80" "x");

    // To UTF-32 an unpaired surrogate passes unchanged.
    UTF32 units32[4];
    EXPECT_EQ(CTextUtil::UTF16toUTF32(lone, 2, units32, 4), conversionOK);
    EXPECT_EQ(units32[0], 0xDC00u);
}

TEST(TextUtilConvert, StringFormsEndAtTheFirstZero)
{
    // The explicit length keeps the embedded zero and the "cd" after it inside the source string.
    // The conversion still ends at the zero, so the string's own size does not decide how much is
    // converted.
    EXPECT_EQ(CTextUtil::ConvertToString(std::wstring(L"ab\0cd", 5)), "ab");
    EXPECT_EQ(CTextUtil::ConvertToWString(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(CTextUtil::ConvertToString(L""), "");
    // Four bytes per character is enough for the longest form.
    EXPECT_EQ(CTextUtil::ConvertToString(L"\U0001F3B8\U0001F3B8"), "\xf0\x9f\x8e\xb8\xf0\x9f\x8e\xb8");
}

// ---------------------------------------------------------------------------
// The reference routines themselves

TEST(TextUtilConvertUTF, TargetExhaustedLeavesSourceAtTheCharacterThatDidNotFit)
{
    const UTF8 text[] = { 'a', 0xE2, 0x82, 0xAC, 'b' };
    const UTF8* source = text;
    UTF16 units[1];
    UTF16* target = units;
    // 'a' fills the only unit. The routine then has to leave the source at the first byte of the
    // euro sign, not somewhere within its three bytes, or the conversion could not be resumed.
    EXPECT_EQ(ConvertUTF8toUTF16(&source, text + 5, &target, units + 1, strictConversion), targetExhausted);
    EXPECT_EQ(source, text + 1);
    EXPECT_EQ(target, units + 1);

    // Resuming from there with room goes on where it stopped.
    UTF16 more[4];
    target = more;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, text + 5, &target, more + 4, strictConversion), conversionOK);
    EXPECT_EQ(source, text + 5);
    // These routines write no terminator, so the output length is the distance the target pointer
    // moved: one unit for the euro sign and one for 'b'.
    EXPECT_EQ(target - more, 2);
    EXPECT_EQ(more[0], 0x20AC);
}

TEST(TextUtilConvertUTF, StrictStopsAtSurrogatesLenientDoesNot)
{
    struct Case
    {
        std::vector<UTF16> source;
        std::ptrdiff_t strictStop; // where the source is left in strict mode
    };
    const std::vector<Case> cases = {
        { { 'a', 0xDC00, 'b' }, 1 }, // low surrogate alone
        { { 'a', 0xD800, 'b' }, 1 }, // high surrogate not followed by a low one
    };
    for (const auto& c : cases)
    {
        for (const auto flags : { strictConversion, lenientConversion })
        {
            const UTF16* source = c.source.data();
            UTF32 units[4] = {};
            UTF32* target = units;
            // Both pointers are passed by address and moved by the call, which is why source and
            // target are set up afresh for each mode.
            const auto result = ConvertUTF16toUTF32(&source, c.source.data() + c.source.size(), &target,
                                                    units + 4, flags);
            if (flags == strictConversion)
            {
                EXPECT_EQ(result, sourceIllegal);
                EXPECT_EQ(source - c.source.data(), c.strictStop);
            }
            else
            {
                EXPECT_EQ(result, conversionOK);
                // In lenient mode the lone surrogate passes through with its value unchanged, so
                // three units go in and three come out.
                EXPECT_EQ(target - units, 3);
                EXPECT_EQ(units[1], c.source[1]);
            }
        }
    }

    const UTF32 surrogate[] = { 'a', 0xDFFF };
    const UTF32* source = surrogate;
    UTF8 bytes[8];
    UTF8* target = bytes;
    // In strict mode the source stops on the offending unit and not after it, while the 'a' before
    // it has already been written.
    EXPECT_EQ(ConvertUTF32toUTF8(&source, surrogate + 2, &target, bytes + 8, strictConversion), sourceIllegal);
    EXPECT_EQ(source, surrogate + 1);
    EXPECT_EQ(target, bytes + 1);
}

TEST(TextUtilConvertUTF, Utf8Legality)
{
    struct Case
    {
        std::vector<UTF8> bytes;
        bool legal;
    };
    // The cases sit on both sides of each limit. C1 BF would decode to 0x7F, E0 9F BF to 0x7FF and
    // F0 8F BF BF to 0xFFFF, all of which fit a shorter form. F4 8F BF BF is U+10FFFF, the last
    // legal value, and F4 90 80 80 would be 0x110000.
    const std::vector<Case> cases = {
        { { 0x41 }, true },
        { { 0x7F }, true },
        { { 0x80 }, false },
        { { 0xC2, 0x80 }, true },
        { { 0xC1, 0xBF }, false },            // overlong
        { { 0xC3 }, false },                  // length does not match the lead byte
        { { 0xE0, 0xA0, 0x80 }, true },
        { { 0xE0, 0x9F, 0xBF }, false },      // overlong
        { { 0xED, 0x9F, 0xBF }, true },
        { { 0xED, 0xA0, 0x80 }, false },      // surrogate
        { { 0xEF, 0xBF, 0xBF }, true },
        { { 0xE2, 0x82, 0x41 }, false },      // bad trail byte
        { { 0xF0, 0x90, 0x80, 0x80 }, true },
        { { 0xF0, 0x8F, 0xBF, 0xBF }, false }, // overlong
        { { 0xF4, 0x8F, 0xBF, 0xBF }, true },
        { { 0xF4, 0x90, 0x80, 0x80 }, false }, // beyond U+10FFFF
        { { 0xF5, 0x80, 0x80, 0x80 }, false },
        { { 0xF8, 0x88, 0x80, 0x80, 0x80 }, false },
    };
    for (const auto& c : cases)
    {
        const auto size = static_cast<int>(c.bytes.size());
        EXPECT_EQ(isLegalUTF8(c.bytes.data(), size), c.legal) << int(c.bytes[0]) << " " << size;
        // The first function is told the length, whereas this one works it out from the lead byte
        // and compares it with the end pointer. A lone 0xC3 fails because it announces two bytes.
        EXPECT_EQ(isLegalUTF8Sequence(c.bytes.data(), c.bytes.data() + size), c.legal) << int(c.bytes[0]);
    }
    const UTF8 cut[] = { 0xE2, 0x82 };
    // 0xE2 announces three bytes but the range ends after two, so the answer has to be false
    // without reading the third.
    EXPECT_FALSE(isLegalUTF8Sequence(cut, cut + 2));
}
