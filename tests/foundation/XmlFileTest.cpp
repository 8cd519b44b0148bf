/*
 * Pins down how CGRVXmlFile reads, walks and writes XML: which input it refuses and how fast, what
 * tree it builds, and what a save leaves on disk. The reading tests feed it bytes in memory or
 * small files in a temporary folder. The walking tests use visitors that record what they are
 * told, and set that against a tree read from the same file or a list of expected tags. The
 * writing tests save a tree and read the file back. The last test is of another kind: it searches
 * the product's own sources for direct calls to the framework's parsers.
 */
#include "foundation/GRVXmlFile.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace
{
// Passes the length along with the pointer, so documents holding zero bytes, such as the UTF-16
// one, arrive whole. The size limit is the default one; tests of the limit call ParseBytes
// themselves.
std::unique_ptr<juce::XmlElement> parseBytes(const std::string& bytes, juce::String* error = nullptr)
{
    return CGRVXmlFile::ParseBytes(bytes.data(), bytes.size(), CGRVXmlFile::kDefaultMaxBytes, error);
}

// Each level costs seven bytes, so nested(2) is "<a><a></a></a>" and nested(40000) is 280,000
// bytes. The result is well formed at any depth above zero, which leaves the depth as the only
// ground for refusing it.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// Hostile documents, each once a hang, a crash or a read past the buffer in
// the framework's parser. Every one is refused, quickly, with a reason.
TEST(XmlFileRead, HostileDocumentsAreRefusedQuicklyWithAReason)
{
    // Each entity repeats the one before it several times over, so a few hundred bytes would grow
    // by a large factor at every level if they were expanded.
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\">"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                               "<l>&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;</l>";
    // The backslash in "<?\?>" keeps the compiler from seeing the trigraph for a closing brace;
    // the bytes tested are "<", two question marks and ">". A hex escape takes in every hex digit
    // after it, so the character that follows one here must not be such a digit.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "instruction then text in an element", "<t><?\?>y" },
        { "instruction then text, closed", "<t><?\?>y</t>" },
        { "40,000 nested elements", nested(40000) },
        { "nesting just past the limit", nested(CGRVXmlFile::kMaxDepth + 1) },
        { "internal entities", laughs },
        { "external document type", "<!DOCTYPE x SYSTEM \"/dev/zero\"><x/>" },
        { "character reference cut off", "<a>&#x" },
        { "invalid UTF-8 in a name", "<e\xF9" },
        { "invalid UTF-8 in text", "<a>caf\xE9</a>" },
        { "a byte-order mark alone", "\xEF\xBB\xBF" },
        { "a UTF-16 byte-order mark alone", "\xFF\xFE" },
        { "undefined entity", "<a>&nbsp;</a>" },
        { "empty", "" },
        { "two roots", "<a/><b/>" },
    };
    for (const auto& c : cases)
    {
        // Declared afresh for each case, so a reason left by the case before cannot satisfy the
        // check at the end of the loop.
        juce::String error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(parseBytes(c.bytes, &error), nullptr) << c.name;
        // The same document goes in again as a juce::String, so both entry points must refuse it.
        // The one-second limit below covers the two calls together.
        EXPECT_EQ(CGRVXmlFile::Parse(juce::String::fromUTF8(c.bytes.data(), static_cast<int>(c.bytes.size()))),
                  nullptr)
            << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
        EXPECT_TRUE(error.isNotEmpty()) << c.name;
    }

    juce::String error;
    // Only the reason matters here, as the loop has already checked the refusal. The exact text
    // shows that the depth rule, and not some other error, stopped the document.
    parseBytes(nested(40000), &error);
    EXPECT_EQ(error, "elements are nested too deeply");
    parseBytes(laughs, &error);
    EXPECT_EQ(error, "a document type is not accepted");
    // Together with the kMaxDepth + 1 case above, this fixes the limit as inclusive: kMaxDepth
    // levels pass and one more fails.
    EXPECT_NE(parseBytes(nested(CGRVXmlFile::kMaxDepth)), nullptr) << "the limit itself is allowed";
}

// For the documents the programs write and read, the tree is the one the
// framework's parser gives, so no caller notices the change of reader.
TEST(XmlFileRead, OrdinaryDocumentsGiveTheFrameworksTree)
{
    const char* const documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Item A=\"&amp;1\" B=\"&lt;&gt;&quot;&apos;\"><B/></Item>",
        "<Lib>\r\n  <Song Name=\"x\"/>\r\n  <!-- a comment -->\r\n  <Program/>\r\n</Lib>\r\n",
        "<a>text &#233;&#x65E5; more<b/>tail</a>",
        "<a><![CDATA[<raw> & ]]></a>",
        "<a x=\"line&#13;&#10;break\">   </a>",
        "<Version Tumbra=\"3.05.0\" TumbraSoftware=\"3.05.0\"/>",
    };
    // (The framework's parser loops for ever on an instruction followed by
    // text, so that case is checked on its own.)
    const auto instruction = CGRVXmlFile::Parse("<a><?pi data?>y</a>");
    // An ASSERT ends the test here, since the next line would otherwise follow a null pointer.
    ASSERT_NE(instruction, nullptr);
    // The instruction itself leaves nothing in the tree, while the text after it is kept.
    EXPECT_EQ(instruction->getAllSubText(), "y");

    // Names the reader keeps from one element to the next, with values that
    // repeat or change, in one order or another, and more distinct names
    // than it keeps.
    std::vector<std::string> texts(std::begin(documents), std::end(documents));
    // In turn: the same names with one value changed, the names in swapped order with an empty
    // value, another tag sharing an attribute name, and a tag with no attributes. A value or name
    // wrongly carried over from the element before would show up in the comparison.
    texts.push_back("<L><I T=\"M\" N=\"a\"/><I T=\"M\" N=\"b\"/><I N=\"b\" T=\"\"/><J T=\"M\"/><I/></L>");
    std::string wide = "<L>";
    for (int element = 0; element < 3; ++element)
    {
        wide += "<E";
        // Since 7 and 100 share no factor, n * 7 runs through all 100 remainders, so no element
        // repeats an attribute name, which XML forbids. Element 0 starts a0, a7, a14 and element 1
        // starts a1, a8, a15, so the same names come in a shifted order. The values cycle through
        // 2, 3 and 4 different numbers.
        for (int n = 0; n < 100; ++n)
            wide += " a" + std::to_string((n * 7 + element) % 100) + "=\"" + std::to_string(n % (element + 2)) + "\"";
        wide += "/>";
    }
    texts.push_back(wide + "</L>");

    for (const auto& bytes : texts)
    {
        const char* const text = bytes.c_str();
        const auto ours = CGRVXmlFile::Parse(juce::String::fromUTF8(text));
        // The framework's parser serves as the reference, so a text added to this list must be one
        // it can handle.
        const auto theirs = juce::parseXML(juce::String::fromUTF8(text));
        ASSERT_NE(ours, nullptr) << text;
        ASSERT_NE(theirs, nullptr) << text;
        // The false means that attribute order counts: the same attributes in another order would
        // be a difference.
        EXPECT_TRUE(ours->isEquivalentTo(theirs.get(), false))
            << text << "\n" << ours->toString() << "\n" << theirs->toString();
    }
}

// Every accepted case must come out as the same Unicode text whatever bytes carried it: é is C3 A9
// in UTF-8, E9 00 in UTF-16LE and the single byte E9 in Latin-1. Byte 80 in Windows-1252 is the
// euro sign, which Latin-1 does not have there, so the two encodings cannot be treated as one.
TEST(XmlFileRead, EncodingsComeFromTheByteOrderMarkOrTheDeclaration)
{
    // The UTF-16 case gives its length because the string would otherwise end at the first zero
    // byte: 2 bytes of mark and 10 characters of 2 bytes make 22.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* title; // UTF-8
    } cases[] = {
        { "UTF-8 with mark", "\xEF\xBB\xBF<a t=\"\xC3\xA9\"/>", "\xC3\xA9" },
        { "UTF-16LE with mark", std::string("\xFF\xFE<\0a\0 \0t\0=\0\"\0\xE9\0\"\0/\0>\0", 22), "\xC3\xA9" },
        { "Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t=\"\xE9\"/>", "\xC3\xA9" },
        { "Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a t=\"\x80\"/>", "\xE2\x82\xAC" },
    };
    for (const auto& c : cases)
    {
        const auto root = parseBytes(c.bytes);
        ASSERT_NE(root, nullptr) << c.name;
        EXPECT_EQ(root->getStringAttribute("t"), juce::String::fromUTF8(c.title)) << c.name;
    }
    EXPECT_EQ(parseBytes("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a t=\"\x81\"/>"), nullptr)
        << "an unassigned byte";
    // The document is plain ASCII and would read the same either way, so it is the declared
    // encoding name alone that gets it refused.
    EXPECT_EQ(parseBytes("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>"), nullptr);
}

TEST(XmlFileRead, LimitsOfSizeAndWidth)
{
    // 3 + 1000 + 4 = 1007 bytes. A limit of 1006 refuses the document and a limit of 1007 accepts
    // it, so the limit is the largest size allowed.
    const std::string document = "<a>" + std::string(1000, 'x') + "</a>";
    EXPECT_EQ(CGRVXmlFile::ParseBytes(document.data(), document.size(), document.size() - 1), nullptr);
    EXPECT_NE(CGRVXmlFile::ParseBytes(document.data(), document.size(), document.size()), nullptr);

    // Wide documents take linear time.
    std::string wide = "<list>";
    // 300,000 siblings at depth two stay clear of the depth limit, and about 1.2 MB has to stay
    // below the default size limit for the parse to succeed.
    for (int i = 0; i < 300000; ++i)
        wide += "<i/>";
    wide += "</list>";
    const auto start = std::chrono::steady_clock::now();
    const auto root = parseBytes(wide);
    // The time is taken before the children are counted, because JUCE keeps them in a linked list
    // and walking it is not part of the parse.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getNumChildElements(), 300000);
    EXPECT_NE(root->getChildElement(299999), nullptr);

    std::string attributes = "<a";
    // The <= makes one attribute more than kMaxAttributes. Their names all differ, so the refusal
    // cannot come from a repeated name.
    for (int i = 0; i <= CGRVXmlFile::kMaxAttributes; ++i)
        attributes += " a" + std::to_string(i) + "=\"\"";
    EXPECT_EQ(parseBytes(attributes + "/>"), nullptr);
}

TEST(XmlFileRead, FilesAreReadWithoutBlockingAndTellMissingFromUnreadable)
{
    tumbra::test::TempFolder folder;
    const auto fifo = folder.child("fifo.xml");
    // Nothing ever opens this FIFO for writing. A plain blocking open for reading would wait for a
    // writer, and the test would hang and not merely fail.
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto big = folder.child("big.xml");
    tumbra::test::writeFile(big, "<a>" + juce::String::repeatedString("x", 2000) + "</a>");
    const auto good = folder.child("good.xml");
    tumbra::test::writeFile(good, "<a/>");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CGRVXmlFile::Load(fifo).status, CGRVXmlFile::ReadStatus::unreadable);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The file holds 2007 bytes, so the limit of 1000 given here refuses it although its XML is
    // well formed.
    EXPECT_EQ(CGRVXmlFile::Load(big, 1000).status, CGRVXmlFile::ReadStatus::unreadable);
    EXPECT_EQ(CGRVXmlFile::Load(folder.file()).status, CGRVXmlFile::ReadStatus::unreadable);
    EXPECT_EQ(CGRVXmlFile::Load(folder.child("absent.xml")).status, CGRVXmlFile::ReadStatus::missing);
    // A path whose parent folder does not exist counts as missing too, not as unreadable.
    EXPECT_EQ(CGRVXmlFile::Load(folder.child("absent/deeper.xml")).status, CGRVXmlFile::ReadStatus::missing);
    EXPECT_EQ(CGRVXmlFile::Load(good).status, CGRVXmlFile::ReadStatus::parsed);

    // A FIFO or folder is not moved aside; a file is, under a free name.
    EXPECT_EQ(CGRVXmlFile::MoveAside(fifo), juce::File());
    EXPECT_EQ(CGRVXmlFile::MoveAside(big), folder.child("big.xml.unreadable"));
    // Puts a new file at the old path while big.xml.unreadable still exists, so the second move
    // has to find another name and must not overwrite the first file put aside.
    tumbra::test::writeFile(big, "<a");
    EXPECT_EQ(CGRVXmlFile::MoveAside(big), folder.child("big.xml.unreadable.2"));
    EXPECT_FALSE(big.exists());
}

// The walk builds no tree but must refuse what Read refuses and tell
// exactly what Read keeps: a tree made again from what the visitor is told
// equals Read's, for the ordinary documents and a hostile one alike.
TEST(XmlFileRead, AWalkTellsWhatReadKeepsAndRefusesWhatReadRefuses)
{
    // Builds a tree from the walk's calls, with open as the stack of elements not yet ended. The
    // root pointer owns the first element and each parent owns its children, so the pointers in
    // open own nothing. Text and end calls use open.back(), which needs the walk to make them only
    // while an element is open.
    struct Rebuilder : CGRVXmlFile::Visitor
    {
        std::unique_ptr<juce::XmlElement> root;
        std::vector<juce::XmlElement*> open;
        void startElement(const char* tag, const char* const* attributes) override
        {
            auto* element = new juce::XmlElement(juce::String::fromUTF8(tag));
            // The attributes come as one flat array of name, value, name, value, closed by a null
            // in a name's place, hence the step of two. An element with no attributes gives an
            // array that starts with the null.
            for (auto* pair = attributes; pair[0] != nullptr; pair += 2)
                element->setAttribute(juce::String::fromUTF8(pair[0]), juce::String::fromUTF8(pair[1]));
            // An empty stack means this element is the outermost one. It must still be pushed
            // below, so that what follows is attached to it.
            if (open.empty())
                root.reset(element);
            else
                open.back()->addChildElement(element);
            open.push_back(element);
        }
        // The text is used by its size, so the visitor does not count on a terminating zero.
        void text(const char* text, std::size_t size) override
        {
            open.back()->addChildElement(
                juce::XmlElement::createTextElement(juce::String::fromUTF8(text, static_cast<int>(size))));
        }
        void endElement() override { open.pop_back(); }
    };
    // These include the deepest nesting allowed and a Latin-1 file, so the walk has to share the
    // reader's limit and its decoding, not just its grammar.
    const std::string documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Item A=\"&amp;1\" B=\"&lt;&gt;\"><B/></Item>",
        "<Lib>\r\n  <Song Name=\"x\"/>\r\n  <!-- a comment -->\r\n  <Program/>\r\n</Lib>\r\n",
        "<a>text &#233;&#x65E5; more<b/>tail<?pi data?>after</a>",
        "<a><![CDATA[<raw> & ]]></a>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"caf\xE9\"/>",
        nested(CGRVXmlFile::kMaxDepth),
    };
    // One document for each ground of refusal: too deep, a document type, a bad byte in UTF-8, a
    // second root, and an element never closed.
    const std::string refused[] = { nested(CGRVXmlFile::kMaxDepth + 1), "<!DOCTYPE x SYSTEM \"/dev/zero\"><x/>",
                                    "<a>caf\xE9</a>", "<a/><b/>", "<a>" };
    tumbra::test::TempFolder folder;
    const auto file = folder.child("walked.xml");
    for (const auto& bytes : documents)
    {
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        // Each document gets a new visitor, as elements left open by one walk would become parents
        // in the next.
        Rebuilder walked;
        ASSERT_EQ(CGRVXmlFile::Walk(file, walked), CGRVXmlFile::ReadStatus::parsed) << bytes;
        const auto read = CGRVXmlFile::Read(file);
        ASSERT_NE(read, nullptr);
        ASSERT_NE(walked.root, nullptr);
        EXPECT_TRUE(walked.root->isEquivalentTo(read.get(), false)) << walked.root->toString() << read->toString();
    }
    for (const auto& bytes : refused)
    {
        ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
        Rebuilder walked;
        juce::String error;
        // Some refusals can only be known late, such as the missing end tag of "<a>". The test
        // therefore checks the status and the reason, and says nothing about what the visitor was
        // told before them.
        EXPECT_EQ(CGRVXmlFile::Walk(file, walked, CGRVXmlFile::kDefaultMaxBytes, &error),
                  CGRVXmlFile::ReadStatus::unreadable)
            << bytes.substr(0, 40);
        EXPECT_TRUE(error.isNotEmpty());
    }
    Rebuilder none;
    EXPECT_EQ(CGRVXmlFile::Walk(folder.child("absent.xml"), none), CGRVXmlFile::ReadStatus::missing);
}

// The library's comparison reads only where two files differ, cut at the
// tags the walk says it met: the bytes of each start and end tag, nothing
// at the end of an empty element's tag for its end, for a file and for
// the same bytes in memory alike; refused in memory as from a file.
TEST(XmlFileRead, AWalkTellsWhereEachTagLies)
{
    // Notes the source bytes of each tag in the order the walk reports them. It keeps a reference
    // to the document and not a copy, so the string must outlive the visitor and hold the very
    // bytes being walked, or the offsets would cut out the wrong text.
    struct Markups : CGRVXmlFile::Visitor
    {
        explicit Markups(const std::string& walked) : bytes(walked) {}
        const std::string& bytes;
        std::vector<std::string> told;
        std::size_t offset = 0;
        void markup(std::size_t from, std::size_t size) override
        {
            offset = from;
            told.push_back(bytes.substr(from, size));
        }
        void startElement(const char*, const char* const*) override {}
        void text(const char*, std::size_t) override {}
        // Relies on markup() being called before endElement() for the same tag. A real end tag has
        // left its bytes in told and stays as it is. An empty element reports size zero, which
        // left an empty string, and this replaces it with the position so that the test can check
        // it.
        void endElement() override
        {
            if (told.back().empty())
                told.back() = "end at " + std::to_string(offset);
        }
    };
    const std::string bytes = "<?xml version=\"1.0\"?>\r\n<Lib ID=\"1\">\r\n  <Song Name=\"a &amp; b\"/>"
                              "<!-- c --><Seq >t</Seq ></Lib>";
    // Offsets count from the first byte of the document: declaration and line break 23, the Lib
    // tag 12, line break and indent 4, the Song tag 24, together 63. Tags are raw source, with
    // "&amp;" undecoded and the space in "<Seq >" kept. The declaration and the comment are not
    // reported.
    const std::vector<std::string> expected = { "<Lib ID=\"1\">", "<Song Name=\"a &amp; b\"/>", "end at 63",
                                                "<Seq >", "</Seq >", "</Lib>" };
    tumbra::test::TempFolder folder;
    const auto file = folder.child("walked.xml");
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    Markups fromFile(bytes), inMemory(bytes);
    ASSERT_EQ(CGRVXmlFile::Walk(file, fromFile), CGRVXmlFile::ReadStatus::parsed);
    ASSERT_TRUE(CGRVXmlFile::WalkBytes(bytes.data(), bytes.size(), inMemory));
    EXPECT_EQ(fromFile.told, expected);
    EXPECT_EQ(inMemory.told, expected);

    // The entity is harmless and one character long, so it is the document type that is refused,
    // not the size of what it expands to.
    const std::string refused = "<!DOCTYPE x [<!ENTITY e \"e\">]><x>&e;</x>";
    Markups none(refused);
    juce::String error;
    EXPECT_FALSE(CGRVXmlFile::WalkBytes(refused.data(), refused.size(), none, CGRVXmlFile::kDefaultMaxBytes, &error));
    EXPECT_TRUE(error.isNotEmpty());
}

using tumbra::test::FileSizeLimit;

TEST(XmlFileWrite, ASaveThatRunsOutOfSpaceLeavesTheOldFileAndSaysSo)
{
    tumbra::test::TempFolder folder;
    const auto file = folder.child("Preferences3.xml");
    tumbra::test::writeFile(file, "<Preferences Old=\"1\"/>");
    ::chmod(file.getFullPathName().toRawUTF8(), 0640);
    const auto before = tumbra::test::readFile(file);

    juce::XmlElement big("Preferences");
    big.setAttribute("Data", juce::String::repeatedString("d", 100000));
    {
        // The limit lasts only for this block. The value to be written is 100,000 characters, far
        // more than 4096 bytes, so the write must fail partway.
        const FileSizeLimit limit(4096);
        EXPECT_FALSE(CGRVXmlFile::Write(big, file));
    }
    EXPECT_EQ(tumbra::test::readFile(file), before);
    EXPECT_EQ(folder.file().getNumberOfChildFiles(juce::File::findFiles), 1) << "the temporary is gone";

    // The same tree and the same path succeed once the limit is gone, which shows that the limit
    // alone caused the failure.
    ASSERT_TRUE(CGRVXmlFile::Write(big, file));
    EXPECT_EQ(CGRVXmlFile::Read(file)->getStringAttribute("Data").length(), 100000);
    struct stat status {};
    ::stat(file.getFullPathName().toRawUTF8(), &status);
    // The mask leaves only the permission bits, as st_mode holds the file type as well. The mode
    // was set to 0640 before the first save.
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
    EXPECT_EQ(folder.file().getNumberOfChildFiles(juce::File::findFiles), 1);

    // Write does not create a missing parent folder; it reports failure.
    EXPECT_FALSE(CGRVXmlFile::Write(big, folder.child("absent/file.xml")));
}

// A name with one control character once made the whole saved library
// unreadable at the next start: the writer put out "&#4;", which XML 1.0
// forbids. Every class of code point goes through a file and back; what XML
// cannot carry is dropped, everything else comes back as it was.
TEST(XmlFileWrite, EveryCodePointClassSurvivesTheRoundTripOrIsDropped)
{
    // The values sit on both sides of each edge: U+D7FF is carried and U+D800 is not, U+E000 is
    // carried again, and U+FFFD is carried while U+FFFE is not.
    const struct
    {
        const char* name;
        juce::juce_wchar c;
        bool carried;
    } cases[] = {
        { "tab", 0x09, true },           { "line feed", 0x0A, true },
        { "carriage return", 0x0D, true }, { "U+0001", 0x01, false },
        { "U+0004", 0x04, false },       { "backspace", 0x08, false },
        { "vertical tab", 0x0B, false }, { "form feed", 0x0C, false },
        { "escape", 0x1B, false },       { "U+001F", 0x1F, false },
        { "space", 0x20, true },         { "delete", 0x7F, true },
        { "C1 control", 0x85, true },    { "U+D7FF", 0xD7FF, true },
        { "high surrogate", 0xD800, false }, { "low surrogate", 0xDFFF, false },
        { "U+E000", 0xE000, true },      { "U+FFFD", 0xFFFD, true },
        { "U+FFFE", 0xFFFE, false },     { "U+FFFF", 0xFFFF, false },
        { "U+10000", 0x10000, true },    { "U+10FFFF", 0x10FFFF, true },
    };
    tumbra::test::TempFolder folder;
    const auto file = folder.child("Libraries3.xml");
    for (const auto& c : cases)
    {
        EXPECT_EQ(CGRVXmlFile::IsCarriable(c.c), c.carried) << c.name;
        juce::String text("a");
        text += c.c;
        text += "b";
        // The letters on either side show that only the one character goes: "a", U+0004, "b" must
        // become "ab", not "a" and not an empty text.
        const juce::String expected = c.carried ? text : juce::String("ab");
        EXPECT_EQ(CGRVXmlFile::CarriableText(text), expected) << c.name;

        juce::XmlElement root("Libraries");
        auto* item = root.createNewChildElement("Item");
        // The same text is stored as an attribute and as element text, because XML treats white
        // space differently in the two.
        item->setAttribute("Name", text);
        item->addTextElement(text);
        ASSERT_TRUE(CGRVXmlFile::Write(root, file)) << c.name;
        EXPECT_EQ(item->getStringAttribute("Name"), text) << "the writer leaves the caller's tree alone";

        const auto read = CGRVXmlFile::Load(file);
        ASSERT_NE(read.root, nullptr) << c.name << ": " << read.error;
        const auto* back = read.root->getChildByName("Item");
        ASSERT_NE(back, nullptr) << c.name;
        // Tab, line feed and carriage return must come back unchanged here, although XML turns raw
        // ones inside an attribute into spaces.
        EXPECT_EQ(back->getStringAttribute("Name"), expected) << c.name;
        // Inside text a line break reads back as LF, as it does in any XML.
        EXPECT_EQ(back->getAllSubText(), expected.replace("\r", "\n")) << c.name;
    }

    juce::XmlElement tree("Libraries");
    tree.createNewChildElement("Item")->setAttribute("Name", juce::String("Tone") + juce::juce_wchar(1) + "X");
    tree.createNewChildElement("Item")->addTextElement("plain");
    // Unlike Write, MakeCarriable changes the tree it is given, and it returns whether it dropped
    // anything. A second call on the cleaned tree therefore returns false.
    EXPECT_TRUE(CGRVXmlFile::MakeCarriable(tree));
    EXPECT_EQ(tree.getChildElement(0)->getStringAttribute("Name"), "ToneX");
    EXPECT_FALSE(CGRVXmlFile::MakeCarriable(tree)) << "nothing left to drop";
}
} // namespace

namespace
{
// Outside input reaches the framework's XML parser and image readers only
// through the hardened readers: no product source calls them directly.
TEST(OutsideInput, NoSourceCallsTheFrameworksParserOrImageReaders)
{
    const juce::File root(TUMBRA_SOURCE_DIR);
    // These are matched as plain substrings, so a name counts even in a comment or inside a longer
    // identifier.
    const char* const forbidden[] = { "parseXML",        "XmlDocument",  "ImageFileFormat::loadFrom",
                                      "ImageCache::getFrom", "decodeImage", "createStringFromData" };
    juce::StringArray offenders;
    for (const auto& entry : juce::RangedDirectoryIterator(root, true, "*.cpp;*.h;*.mm", juce::File::findFiles))
    {
        // Paths are taken relative to the source folder, so the prefixes below match only at its
        // top level. "build" has no slash and so covers names such as build-debug too.
        const auto path = entry.getFile().getRelativePathFrom(root);
        // Tests parse their own literal text; the build, its tools (which
        // read only the project's own sources) and the fuzz drivers are not
        // the product.
        if (path.startsWith("tests/") || path.startsWith("build") || path.startsWith("fuzz/")
            || path.startsWith("resources/tools/") || path.startsWith("."))
            continue;
        const auto text = entry.getFile().loadFileAsString();
        for (const char* name : forbidden)
            if (text.contains(name))
                offenders.add(path + ": " + name);
    }
    // All matches are gathered first, so one failing run lists every file and name.
    EXPECT_TRUE(offenders.isEmpty()) << offenders.joinIntoString("\n");
}
} // namespace

