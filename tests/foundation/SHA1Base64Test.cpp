/*
 * Checks CGRVSHA1 and CGRVBase64 against known results. The digest cases are shared by the hex and
 * Base64 forms of ToHexString, while the encoder is tested on raw bytes and on whole strings, the
 * latter also by decoding with JUCE.
 */
#include "foundation/GRVBase64.h"
#include "foundation/GRVSHA1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Published FIPS 180 vectors, plus a text outside ASCII that only matches
// when its UTF-8 bytes are digested.
struct DigestCase
{
    const char* utf8Text;
    const char* hex;
};

// The last text is split after \x9f because a hex escape would otherwise take in the following
// letter e.
const DigestCase kDigestCases[] = {
    { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
    { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
    { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
      "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
    { "Gr\xc3\xbc\xc3\x9f" "e, \xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc", "52e9f06d884fbf74c9029a63e901d49ede2263af" },
};

// A juce::String built directly from a char pointer expects ASCII, so texts outside it have to go
// through fromUTF8.
juce::String fromUtf8(const char* text)
{
    return juce::String::fromUTF8(text);
}

std::string toBase64(const std::vector<unsigned char>& bytes)
{
    // ToBase64 returns a null-terminated array that the caller owns. The text is copied into the
    // std::string before unique_ptr releases it with delete[].
    const std::unique_ptr<char[]> text(CGRVBase64::ToBase64(bytes.data(), bytes.size()));
    return text.get();
}
} // namespace

TEST(SHA1, DigestsTheUtf8BytesOfTheText)
{
    for (const auto& c : kDigestCases)
    {
        const CGRVSHA1 sha(fromUtf8(c.utf8Text));
        EXPECT_EQ(sha.ToHexString(false), c.hex) << c.utf8Text;
        EXPECT_TRUE(sha.getErrorMessage().isEmpty());
    }
}

TEST(SHA1, Base64FormEncodesTheHexTextNotTheDigest)
{
    EXPECT_EQ(CGRVSHA1("abc").ToHexString(true),
              "YTk5OTNlMzY0NzA2ODE2YWJhM2UyNTcxNzg1MGMyNmM5Y2QwZDg5ZA==");
    for (const auto& c : kDigestCases)
    {
        const auto encoded = CGRVSHA1(fromUtf8(c.utf8Text)).ToHexString(true);
        // The input is the 40 hex characters: 13 full groups of three and one character left, so
        // 14 groups of four, or 56 characters ending in two pads. The 20 digest bytes alone would
        // give 28.
        EXPECT_EQ(encoded.length(), 56);
        EXPECT_TRUE(encoded.endsWith("=="));
    }
}

TEST(Base64, PadsTheLastGroup)
{
    // RFC 4648 test vectors: one to four bytes give 4, 4, 4 and 8 characters.
    EXPECT_EQ(toBase64({}), "");
    EXPECT_EQ(toBase64({ 'f' }), "Zg==");
    EXPECT_EQ(toBase64({ 'f', 'o' }), "Zm8=");
    EXPECT_EQ(toBase64({ 'f', 'o', 'o' }), "Zm9v");
    EXPECT_EQ(toBase64({ 'f', 'o', 'o', 'b' }), "Zm9vYg==");
    EXPECT_EQ(toBase64({ 'f', 'o', 'o', 'b', 'a', 'r' }), "Zm9vYmFy");
}

TEST(Base64, UsesTheStandardAlphabetForHighValues)
{
    // FB FF splits into the six-bit values 62, 63 and 60, giving '+', '/' and '8', then one pad.
    // Bytes above 127 also show whether they are handled as unsigned.
    EXPECT_EQ(toBase64({ 0xFB, 0xFF }), "+/8=");
    EXPECT_EQ(toBase64({ 0xFB, 0xEF, 0xBE }), "++++");
    EXPECT_EQ(toBase64({ 0x00, 0x00, 0x00 }), "AAAA");
}

TEST(Base64, EncodeStringTakesEveryUtf8Byte)
{
    const auto text = fromUtf8("Gr\xc3\xbc\xc3\x9f" "e, \xe3\x82\xae\xe3\x82\xbf\xe3\x83\xbc");
    const auto encoded = CGRVBase64::EncodeString(text);
    // The 12 characters take 18 bytes in UTF-8, which makes 24 Base64 characters without padding.
    // Counting characters instead of bytes would cut the text short.
    EXPECT_EQ(encoded, "R3LDvMOfZSwg44Ku44K/44O8");

    juce::MemoryOutputStream decoded;
    ASSERT_TRUE(juce::Base64::convertFromBase64(decoded, encoded));
    EXPECT_EQ(decoded.getDataSize(), text.getNumBytesAsUTF8());
    EXPECT_EQ(decoded.toUTF8(), text);
}

TEST(Base64, DecodeStringIsNotProvided)
{
    EXPECT_EQ(CGRVBase64::DecodeString("Zm9v"),
              "CGRVBase64::DecodeString - sorry, this function is not implemented now.\n");
}
