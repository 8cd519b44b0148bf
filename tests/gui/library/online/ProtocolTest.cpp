/*
 * Pins down the text the online client exchanges with the service, without a service running. The
 * tests compare password hashes, signed tokens, query strings, addresses, headers and the upload
 * body with fixed expected values, then feed small XML answers to the parser. Most inputs stand in
 * tables whose rows pair an input with its result, so a new edge case is usually one more row. The
 * address tests change the process environment through scoped objects, which limits each setting
 * to its block.
 */
#include "foundation/GRVResource.h"
#include "gui/library/online/TUEncryption.h"
#include "gui/library/online/TUOnLineApiSchema.h"
#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TUTumbraNetAPIParser.h"
#include "tests/support/ScopedEnvironment.h"

#include <gmock/gmock.h>

#include <regex>

namespace
{
const juce::String kSecretHash = "e53e230f35ee1f058832fec639bce320e95a6ebf"; // SHA-1 of "secret"

TEST(OnlineEncryption, PasswordHashIsLowerCaseHexSha1OfUtf8)
{
    EXPECT_EQ(CTUEncryption::HashPassword("secret"), kSecretHash);
    EXPECT_EQ(CTUEncryption::HashPassword(""), "da65b2d789c8e4755ffccaefdd482ef14ac16e40");
    // The accented letter is given as its two UTF-8 bytes, so a hash taken over another encoding
    // of the same name would differ.
    EXPECT_EQ(CTUEncryption::HashPassword(juce::CharPointer_UTF8("Caf\xc3\xa9")),
              "7d640861339732865c0b8115ba34f943e54fd3d4");
}

TEST(OnlineEncryption, TokenSignsNonceTextCreatedAndHash)
{
    // Expected values computed independently (Python's hashlib and base64).
    struct Case
    {
        std::uint64_t nonce;
        const char* digest;
        // Base64 of the nonce's hexadecimal text, not of its eight bytes: the nonce 1 is the
        // single character "1" and gives four characters with padding, while sixteen digits give
        // 24.
        const char* nonceField;
    };
    const Case cases[] = {
        // Leading zero nibbles are dropped: 14 digits, 20 Base64 characters.
        {0x00c0ffee12345678ull, "ZjY2NTMzMGZhNjRkZTAwZjM3MTE1NTMwMjQzYmRhZTU0YTk3MzE1NQ==", "YzBmZmVlMTIzNDU2Nzg="},
        {0xfedcba9876543210ull, "OWRmMGQzYzdhN2NhMjExNzYwM2UzZjE3MzM3YTRmNGNkNzRjOTI1OQ==",
         "ZmVkY2JhOTg3NjU0MzIxMA=="},
        {1, "MGNiMDEzMTRkZDlmMzg3ZGRmMThmOWRlNjkyMzQ5NTEwZjcyZjgwZA==", "MQ=="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTUEncryption::CreateWSSEToken("alice", kSecretHash, "2026-12-27T21:05:09Z", c.nonce),
                  juce::String("UsernameToken Username=\"alice\", PasswordDigest=\"") + c.digest
                      + "\", Created=\"2026-12-27T21:05:09Z\", Nonce=\"" + c.nonceField + "\"")
            << c.nonce;
}

TEST(OnlineEncryption, TokensOfOneSecondShareCreatedButNotNonce)
{
    // The digest is Base64 over 40 hexadecimal characters, which makes 56 characters ending in two
    // padding signs, hence 54 and "==". A nonce of 1 to 16 digits takes 4 to 24 characters.
    const std::regex shape(R"re(UsernameToken Username="bob", PasswordDigest="[A-Za-z0-9+/]{54}==", )re"
                           R"re(Created="(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)", Nonce="([A-Za-z0-9+/=]{4,24})")re");
    std::set<std::string> nonces;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // Each attempt starts afresh, so the final count of 20 is about the tokens of the last
        // attempt alone.
        nonces.clear();
        std::set<std::string> created;
        for (int i = 0; i < 20; ++i)
        {
            const auto token = CTUEncryption::CreateWSSEToken("bob", kSecretHash).toStdString();
            std::smatch fields;
            ASSERT_TRUE(std::regex_match(token, fields, shape)) << token;
            created.insert(fields[1]);
            nonces.insert(fields[2]);
        }
        if (created.size() == 1) // all within one second: retry otherwise
            break;
    }
    EXPECT_EQ(nonces.size(), 20u);
}

TEST(OnlineEncryption, UserNamesThatWouldBreakTheHeaderAreNotSendable)
{
    // The name stands between double quotes in a header line, so a quote would end it early and a
    // line break would end the header. Other control characters and the empty name are refused
    // too.
    for (const char* bad : {"", "al\"ice", "al\rice", "al\nice", "tab\there", "nul\x01"})
        EXPECT_FALSE(CTUEncryption::IsSendableUsername(bad)) << bad;
    // U+2028 is the Unicode line separator, a line break that a check for ASCII control characters
    // alone would let through.
    EXPECT_FALSE(CTUEncryption::IsSendableUsername(juce::String::charToString(0x2028)));
    for (const char* good : {"alice", "A. N. Other", "o'neil", "caf\xc3\xa9"})
        EXPECT_TRUE(CTUEncryption::IsSendableUsername(juce::CharPointer_UTF8(good))) << good;
}

TEST(OnlineRequest, SearchQueryEncodesAndLeavesOutWhatItShould)
{
    using namespace Tumbra;
    struct Case
    {
        const char* words;
        const char* scope;
        int count;
        // Target and order are plain integers here so that rows can hold values outside the
        // enumerations, such as 4, 7 and -1.
        int target;
        int order;
        const char* query;
    };
    // Outer white space is trimmed but inner double spaces stay, as %20%20. Empty words, an empty
    // scope, target 0 and values out of range drop their parameter, whereas the count is sent even
    // as 0 or -1; the third row therefore leaves just "n=0". Parentheses and ~_.- pass unescaped,
    // while *, ! and ' are escaped.
    const Case cases[] = {
        {"  Caf\xc3\xa9  (live) AC/DC ", "all", 100, 1, 2, "q=Caf%C3%A9%20%20(live)%20AC%2FDC&s=all&n=100&f=fx&o=download"},
        {"two words", "artist", 5, 2, 0, "q=two%20words&s=artist&n=5&f=qxr&o=popular"},
        {"  \t ", "", 0, 0, 7, "n=0"},
        {"a+b&c=d~_.-*!'", "song", 1, 3, 1, "q=a%2Bb%26c%3Dd~_.-%2A%21%27&s=song&n=1&f=sulo&o=latest"},
        {"x", "all", -1, 4, -1, "q=x&s=all&n=-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUOnLineRequest::encodeParameters(TUOnLineRequest::searchParameters(
                      juce::CharPointer_UTF8(c.words), c.scope, c.count, static_cast<SearchTarget>(c.target),
                      static_cast<SearchOrder>(c.order))),
                  c.query)
            << c.words;
}

TEST(OnlineRequest, AddressesComeFromTheEnvironmentAndSecureOneMustBeHttps)
{
    using tumbra::test::ScopedEnvironment;
    {
        // The trailing slash is dropped, so a path that begins with a slash can be appended
        // without doubling it.
        ScopedEnvironment plain(TUOnLineRequest::kAddressVariable, "http://127.0.0.1:8080/");
        ScopedEnvironment secure(TUOnLineRequest::kSecureAddressVariable, "https://127.0.0.1:8443");
        EXPECT_EQ(TUOnLineRequest::serviceAddress(), "http://127.0.0.1:8080");
        EXPECT_EQ(TUOnLineRequest::secureServiceAddress(), "https://127.0.0.1:8443");
    }
    // In turn: the wrong scheme twice, no host, a path after the host, and no scheme. Each gives
    // an empty address instead of falling back to another one.
    for (const char* bad : {"http://127.0.0.1:8443", "ftp://host", "https://", "https://host/path", "host"})
    {
        ScopedEnvironment secure(TUOnLineRequest::kSecureAddressVariable, std::string(bad));
        EXPECT_EQ(TUOnLineRequest::secureServiceAddress(), "") << bad;
    }
}

TEST(OnlineRequest, AddressesDefaultToTheBundlesServiceSetting)
{
    using tumbra::test::ScopedEnvironment;
    ScopedEnvironment plain(TUOnLineRequest::kAddressVariable, std::nullopt);
    ScopedEnvironment secure(TUOnLineRequest::kSecureAddressVariable, std::nullopt);
    EXPECT_EQ(TUOnLineRequest::serviceAddress(), ""); // no resources at all

    // The default can be read only with the bundle folder set and the resource object created.
    // Both are undone at the end, so that tests which run later find no resources again.
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    EXPECT_EQ(TUOnLineRequest::serviceAddress(), "http://online.norb.example");
    EXPECT_EQ(TUOnLineRequest::secureServiceAddress(), "https://online.norb.example");
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}

TEST(OnlineRequest, HeadersPutUserAgentFirstAndSignOnlyWhenAsked)
{
    const auto plain = TUOnLineRequest::requiredHeaders(false);
    ASSERT_TRUE(plain);
    EXPECT_THAT(*plain, testing::ElementsAre(testing::Pair("User-Agent", "Tumbra / 3.05.0")));

    const auto signedHeaders = TUOnLineRequest::requiredHeaders(true, "alice", kSecretHash);
    ASSERT_TRUE(signedHeaders);
    ASSERT_EQ(signedHeaders->size(), 2u);
    // The headers are an ordered sequence, so their position is checked as well as their presence.
    EXPECT_EQ((*signedHeaders)[0].first, "User-Agent");
    EXPECT_EQ((*signedHeaders)[1].first, "X-WSSE");
    EXPECT_THAT((*signedHeaders)[1].second, testing::StartsWith("UsernameToken Username=\"alice\", "));

    // A name that cannot be sent yields no headers at all, not an unsigned set. The second name
    // would otherwise add a header line of its own.
    EXPECT_FALSE(TUOnLineRequest::requiredHeaders(true, "ev\"il", kSecretHash));
    EXPECT_FALSE(TUOnLineRequest::requiredHeaders(true, "evil\r\nX-Other: 1", kSecretHash));
}

TEST(OnlineRequest, EmptyUploadStillSendsTheApiRoot)
{
    const std::unique_ptr<juce::XmlElement> root(CTUOnLineApiSchema::CreateTumbraApiXmlConstructure());
    EXPECT_EQ(root->getTagName(), "tumbra_api");
    EXPECT_EQ(root->getStringAttribute("version"), "1.0.0.0");
    // The body is a single form parameter p holding the whole document percent-encoded: the XML
    // declaration, a blank line, the self-closed root and a final line break, with each break
    // written as CR LF.
    EXPECT_EQ(TUOnLineRequest::postBody(*root),
              "p=%3C%3Fxml%20version%3D%221.0%22%20encoding%3D%22UTF-8%22%3F%3E%0D%0A%0D%0A"
              "%3Ctumbra_api%20version%3D%221.0.0.0%22%2F%3E%0D%0A");
}

TEST(OnlineAnswer, StatusesMessagesAndResults)
{
    struct Case
    {
        const char* answer; // null: no answer at all
        int auth;
        int post;
        const char* authMessage;
        bool results;
    };
    // A missing auth or post element reads as 403, but one that is present with an absent,
    // non-numeric or too large status reads as 0. Spaces around a number are accepted, "12x" is
    // not. The root's name plays no part, and an empty results element counts as no results.
    const Case cases[] = {
        {"<whatever version='2'><auth status='202' message='ok'/></whatever>", 202, 403, "ok", false},
        {"<r><auth/><post status='0'/></r>", 0, 0, "", false},
        {"<r><auth status='twelve'/><post status=' 201 '/></r>", 0, 201, "", false},
        {"<r><auth status='12x'/><post status='99999999999'/></r>", 0, 0, "", false},
        {"<r><post status='400' message='bad'/></r>", 403, 400, "", false},
        {"<r><search><results><items/></results></search></r>", 403, 403, "", true},
        {"<r><search><results/></search></r>", 403, 403, "", false},
        {nullptr, 403, 403, "", false},
    };
    for (const auto& c : cases)
    {
        // Owns the tree for the whole round, since the parser is handed only a plain pointer to
        // it.
        const auto root = c.answer != nullptr ? juce::parseXML(c.answer) : nullptr;
        CTUTumbraNetAPIParser parser(root.get());
        EXPECT_EQ(parser.authStatus(), c.auth) << (c.answer ? c.answer : "none");
        EXPECT_EQ(parser.postStatus(), c.post) << (c.answer ? c.answer : "none");
        EXPECT_EQ(parser.authMessage(), c.authMessage);
        EXPECT_EQ(parser.searchResults() != nullptr, c.results);
    }
    const auto versioned = juce::parseXML("<x version='1.0.0.0'/>");
    EXPECT_EQ(CTUTumbraNetAPIParser(versioned.get()).apiVersion(), "1.0.0.0");
    EXPECT_EQ(CTUTumbraNetAPIParser(nullptr).apiVersion(), "");
}
} // namespace
