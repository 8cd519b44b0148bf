#include "foundation/GRVXmlFile.h"

#include "platform/FileSystem.h"
#include "platform/Temporary.h"

#include <expat.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// The element being read and the children it has so far. Children are
// collected here and attached when the element ends: the framework's append
// walks the whole child list, which on a wide document costs quadratic time.
struct OpenElement
{
    juce::XmlElement* element;
    std::vector<juce::XmlElement*> children;
};

// Builds the tree, or with a visitor tells it of each element instead; the
// checks are the same either way.
class TreeBuilder
{
public:
    TreeBuilder(XML_Parser parser, bool namedDocumentTypeAllowed, CGRVXmlFile::Visitor* visitor = nullptr)
        : m_parser(parser), m_bNamedDocumentTypeAllowed(namedDocumentTypeAllowed), m_pVisitor(visitor)
    {
        m_open.push_back({ nullptr, {} }); // the document, whose one child is the root
    }

    ~TreeBuilder()
    {
        for (auto& open : m_open)
            for (auto* child : open.children)
                delete child;
    }

    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    std::unique_ptr<juce::XmlElement> takeRoot()
    {
        auto& document = m_open.front().children;
        if (m_open.size() != 1 || document.size() != 1)
            return nullptr;
        std::unique_ptr<juce::XmlElement> root(document.front());
        document.clear();
        return root;
    }

    const juce::String& refusal() const noexcept { return m_refusal; }
    // With a visitor: whether the document had its root element, whole.
    bool visitedRoot() const noexcept { return m_bRootVisited && m_open.size() == 1; }

    static void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TreeBuilder*>(data)->start(name, attributes);
    }

    static void XMLCALL endElement(void* data, const XML_Char*) { static_cast<TreeBuilder*>(data)->end(); }

    static void XMLCALL characters(void* data, const XML_Char* text, int length)
    {
        static_cast<TreeBuilder*>(data)->m_text.append(text, static_cast<std::size_t>(length));
    }

    // Comments and processing instructions end a run of text, as they do in
    // the framework's own parser.
    static void XMLCALL comment(void* data, const XML_Char*) { static_cast<TreeBuilder*>(data)->flushText(); }

    static void XMLCALL instruction(void* data, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*>(data)->flushText();
    }

    static void XMLCALL startDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                     int hasInternalSubset)
    {
        auto* builder = static_cast<TreeBuilder*>(data);
        if (!builder->m_bNamedDocumentTypeAllowed || hasInternalSubset != 0)
            builder->refuse("a document type is not accepted");
    }

    static void XMLCALL entityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                          const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*>(data)->refuse("an entity declaration is not accepted");
    }

private:
    void refuse(const char* reason)
    {
        if (m_refusal.isEmpty())
            m_refusal = reason;
        XML_StopParser(m_parser, XML_FALSE);
    }

    void start(const XML_Char* name, const XML_Char** attributes)
    {
        if (m_refusal.isNotEmpty())
            return;
        flushText();
        if (static_cast<int>(m_open.size()) > CGRVXmlFile::kMaxDepth)
            return refuse("elements are nested too deeply");

        auto* tag = findName(name);
        if (tag == nullptr)
            return refuse("an element name cannot be written back");
        if (m_pVisitor != nullptr)
            return visitStart(name, attributes);
        auto* element = new juce::XmlElement(tag->id);
        m_open.back().children.push_back(element);
        m_open.push_back({ element, {} });

        int count = 0;
        for (auto** pair = attributes; pair[0] != nullptr; pair += 2)
        {
            if (++count > CGRVXmlFile::kMaxAttributes)
                return refuse("an element has too many attributes");
            auto* attribute = findName(pair[0]);
            if (attribute == nullptr)
                return refuse("an attribute name cannot be written back");
            // The parser has already refused repeated names, so the
            // framework's search for one finds nothing to replace.
            if (std::strcmp(attribute->lastValue.toRawUTF8(), pair[1]) != 0)
                attribute->lastValue = juce::String::fromUTF8(pair[1]);
            element->setAttribute(attribute->id, attribute->lastValue);
        }
    }

    void visitStart(const XML_Char* name, const XML_Char** attributes)
    {
        if (m_open.size() == 1)
        {
            if (m_bRootVisited)
                return refuse("the document has more than one root element");
            m_bRootVisited = true;
        }
        int count = 0;
        for (auto** pair = attributes; pair[0] != nullptr; pair += 2)
        {
            if (++count > CGRVXmlFile::kMaxAttributes)
                return refuse("an element has too many attributes");
            if (findName(pair[0]) == nullptr)
                return refuse("an attribute name cannot be written back");
        }
        m_open.push_back({ nullptr, {} }); // for the depth alone
        tellMarkup();
        m_pVisitor->startElement(name, attributes);
    }

    void tellMarkup()
    {
        const auto offset = XML_GetCurrentByteIndex(m_parser);
        if (offset >= 0)
            m_pVisitor->markup(static_cast<std::size_t>(offset),
                               static_cast<std::size_t>(std::max(0, XML_GetCurrentByteCount(m_parser))));
    }

    // A name as read, checked and pooled once however often it stands in
    // the document, with the last value read for it: on a large library
    // most elements repeat the names and many values of the one before.
    struct Name
    {
        std::string text;
        juce::Identifier id;
        juce::String lastValue;
        // The kept name looked up after this one the last time.
        std::size_t next = 0;
    };

    // Null for a name that could not be written back. Only the first few
    // distinct names are kept, so that a document made of ever new names
    // costs no more than before; the others pass through one spare entry,
    // valid until the next call. The elements of a list repeat one order of
    // tags and attributes, so the search starts at the name that came after
    // the one found last the time before.
    Name* findName(const XML_Char* text)
    {
        const std::size_t kept = m_names.size();
        const std::size_t from = kept == 0 ? 0 : m_names[m_lastName].next;
        for (std::size_t n = 0; n < kept; ++n)
        {
            const std::size_t i = (from + n) % kept;
            if (std::strcmp(m_names[i].text.c_str(), text) == 0)
                return &keptName(i);
        }
        const auto name = juce::String::fromUTF8(text);
        if (!juce::XmlElement::isValidXmlName(name))
            return nullptr;
        if (kept < kKeptNames)
        {
            m_names.emplace_back(Name { text, juce::Identifier(name), {}, kept + 1 });
            return &keptName(kept);
        }
        m_spareName = Name { {}, juce::Identifier(name), {}, 0 };
        return &m_spareName;
    }

    Name& keptName(std::size_t i)
    {
        if (m_names.size() > 1)
            m_names[m_lastName].next = i;
        m_lastName = i;
        return m_names[i];
    }

    static constexpr std::size_t kKeptNames = 64;

    void end()
    {
        if (m_refusal.isNotEmpty() || m_open.size() < 2)
            return;
        flushText();
        auto open = std::move(m_open.back());
        m_open.pop_back();
        if (m_pVisitor != nullptr)
        {
            tellMarkup();
            return m_pVisitor->endElement();
        }
        for (auto child = open.children.rbegin(); child != open.children.rend(); ++child)
            open.element->prependChildElement(*child);
    }

    void flushText()
    {
        if (m_text.empty())
            return;
        const bool onlyWhiteSpace = m_text.find_first_not_of(" \t\r\n") == std::string::npos;
        if (!onlyWhiteSpace && m_open.size() > 1 && m_pVisitor != nullptr)
            m_pVisitor->text(m_text.data(), m_text.size());
        else if (!onlyWhiteSpace && m_open.size() > 1)
            m_open.back().children.push_back(
                juce::XmlElement::createTextElement(juce::String::fromUTF8(m_text.data(), static_cast<int>(m_text.size()))));
        m_text.clear();
    }

    XML_Parser m_parser;
    const bool m_bNamedDocumentTypeAllowed;
    CGRVXmlFile::Visitor* const m_pVisitor;
    bool m_bRootVisited = false;
    std::vector<OpenElement> m_open;
    std::deque<Name> m_names; // stays put as it grows
    Name m_spareName;
    std::size_t m_lastName = 0;
    std::string m_text;
    juce::String m_refusal;
};

// Windows-1252, which older files of the family declare: Latin-1 but for
// the printable characters in 0x80-0x9F. Its five unassigned bytes are
// malformed.
int XMLCALL unknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    if (!juce::String::fromUTF8(name).equalsIgnoreCase("windows-1252"))
        return XML_STATUS_ERROR;
    static constexpr int high[32] = { 0x20AC, -1,     0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, -1,     0x017D, -1,
                                      -1,     0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, -1,     0x017E, 0x0178 };
    for (int i = 0; i < 256; ++i)
        info->map[i] = i >= 0x80 && i < 0xA0 ? high[i - 0x80] : i;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// With a visitor the tree is not built: a document that passes gives an
// empty element in its place.
std::unique_ptr<juce::XmlElement> parseWithExpat(const void* data, std::size_t size, const char* encoding,
                                                 std::size_t maxBytes, juce::String* error,
                                                 bool namedDocumentTypeAllowed = false,
                                                 CGRVXmlFile::Visitor* visitor = nullptr)
{
    const auto fail = [error](const juce::String& reason) -> std::unique_ptr<juce::XmlElement> {
        if (error != nullptr)
            *error = reason;
        return nullptr;
    };
    if (size > maxBytes || size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("the document is larger than " + juce::String(static_cast<juce::int64>(maxBytes)) + " bytes");
    if (size == 0)
        return fail("the document is empty");

    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(encoding), &XML_ParserFree);
    if (parser == nullptr)
        return fail("out of memory");

    TreeBuilder builder(parser.get(), namedDocumentTypeAllowed, visitor);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &TreeBuilder::startElement, &TreeBuilder::endElement);
    XML_SetCharacterDataHandler(parser.get(), &TreeBuilder::characters);
    XML_SetCommentHandler(parser.get(), &TreeBuilder::comment);
    XML_SetProcessingInstructionHandler(parser.get(), &TreeBuilder::instruction);
    XML_SetStartDoctypeDeclHandler(parser.get(), &TreeBuilder::startDoctype);
    XML_SetEntityDeclHandler(parser.get(), &TreeBuilder::entityDeclaration);
    XML_SetUnknownEncodingHandler(parser.get(), &unknownEncoding, nullptr);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    const auto status = XML_Parse(parser.get(), static_cast<const char*>(data), static_cast<int>(size), XML_TRUE);
    if (builder.refusal().isNotEmpty())
        return fail(builder.refusal());
    if (status != XML_STATUS_OK)
        return fail("line " + juce::String(static_cast<juce::int64>(XML_GetCurrentLineNumber(parser.get())))
                    + ", column " + juce::String(static_cast<juce::int64>(XML_GetCurrentColumnNumber(parser.get())))
                    + ": " + XML_ErrorString(XML_GetErrorCode(parser.get())));
    if (visitor != nullptr)
        return builder.visitedRoot() ? std::make_unique<juce::XmlElement>("Visited")
                                     : fail("the document has no root element");
    auto root = builder.takeRoot();
    return root != nullptr ? std::move(root) : fail("the document has no root element");
}

bool isCarriableText(const juce::String& text)
{
    for (auto t = text.getCharPointer(); !t.isEmpty();)
        if (!CGRVXmlFile::IsCarriable(t.getAndAdvance()))
            return false;
    return true;
}

// The framework writes every character outside its few plain ASCII ones as
// a decimal character reference ("&#4;", "&#12354;"), and "&" itself as
// "&amp;": so the written bytes hold a character XML cannot carry exactly
// when one of their references names one. One pass over the bytes, where a
// walk of the tree would cost far more on a large library.
bool writesUncarriable(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i + 2 < size; ++i)
    {
        if (bytes[i] != '&' || bytes[i + 1] != '#')
            continue;
        std::uint32_t code = 0;
        std::size_t j = i + 2;
        for (; j < size && bytes[j] >= '0' && bytes[j] <= '9' && code <= 0x10FFFF; ++j)
            code = code * 10 + static_cast<std::uint32_t>(bytes[j] - '0');
        if (!CGRVXmlFile::IsCarriable(static_cast<juce::juce_wchar>(code)))
            return true;
        i = j;
    }
    return false;
}

juce::String errnoText()
{
    return juce::String::fromUTF8(std::strerror(errno));
}

} // namespace

juce::MemoryBlock CGRVXmlFile::WithCrLfLineEnds(const void* data, std::size_t size)
{
    juce::MemoryOutputStream out(size + 64);
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        const char c = bytes[i];
        if (c == '\r' || c == '\n')
        {
            out.write("\r\n", 2);
            if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
                ++i;
        }
        else
        {
            out.writeByte(c);
        }
    }
    return out.getMemoryBlock();
}

bool CGRVXmlFile::IsCarriable(juce::juce_wchar c) noexcept
{
    const auto u = static_cast<std::uint32_t>(c);
    if (u < 0x20)
        return u == 0x09 || u == 0x0A || u == 0x0D;
    if (u >= 0xD800 && u <= 0xDFFF)
        return false;
    return u != 0xFFFE && u != 0xFFFF && u <= 0x10FFFF;
}

juce::String CGRVXmlFile::CarriableText(const juce::String& text)
{
    if (isCarriableText(text))
        return text;
    juce::String kept;
    kept.preallocateBytes(text.getNumBytesAsUTF8());
    for (auto t = text.getCharPointer(); !t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        if (IsCarriable(c))
            kept += c;
    }
    return kept;
}

bool CGRVXmlFile::MakeCarriable(juce::XmlElement& root)
{
    bool changed = false;
    if (root.isTextElement())
    {
        const auto text = root.getText();
        if (!isCarriableText(text))
        {
            root.setText(CarriableText(text));
            changed = true;
        }
        return changed;
    }
    for (int i = 0; i < root.getNumAttributes(); ++i)
    {
        const auto value = root.getAttributeValue(i);
        if (!isCarriableText(value))
        {
            root.setAttribute(root.getAttributeName(i), CarriableText(value));
            changed = true;
        }
    }
    for (auto* child : root.getChildIterator())
        changed = MakeCarriable(*child) || changed;
    return changed;
}

juce::MemoryBlock CGRVXmlFile::Serialise(const juce::XmlElement& root)
{

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";

    // The writer ends its own lines with CR LF but copies line breaks inside
    // text content as they are.
    juce::MemoryOutputStream out;
    root.writeTo(out, format);
    // The last guard: whatever reached the tree unfiltered is not written in
    // a form that makes the whole file unreadable at the next start.
    if (writesUncarriable(static_cast<const char*>(out.getData()), out.getDataSize()))
    {
        juce::XmlElement carriable(root);
        MakeCarriable(carriable);
        return Serialise(carriable);
    }
    return WithCrLfLineEnds(out.getData(), out.getDataSize());
}

bool CGRVXmlFile::Write(const juce::XmlElement& root, const juce::File& file, juce::String* error)
{
    if (file == juce::File())
        return WriteBytes(nullptr, 0, file, error);
    const auto bytes = Serialise(root);
    return WriteBytes(bytes.getData(), bytes.getSize(), file, error);
}

bool CGRVXmlFile::WriteBytes(const void* data, std::size_t size, const juce::File& file, juce::String* error)
{
    const auto fail = [error](int errorNumber) {
        if (error != nullptr)
            *error = juce::String::fromUTF8(std::strerror(errorNumber != 0 ? errorNumber : EIO));
        return false;
    };
    if (file == juce::File())
        return fail(ENOENT);
    platform::OwnTemporary temporary(file.getParentDirectory());
    if (!temporary.made())
        return fail(temporary.error());
    const int descriptor = temporary.descriptor();

    // A file that is replaced keeps its permissions; a new one is readable by
    // every program of the family.
    struct stat existing {};
    const auto mode = ::stat(file.getFullPathName().toRawUTF8(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;

    int reason = 0;
    const auto step = [&reason](bool done) {
        if (!done && reason == 0)
            reason = errno != 0 ? errno : EIO;
        return done;
    };
    bool ok = step(::fchmod(descriptor, mode) == 0);
    ok = ok && step(platform::writeWhole(descriptor, data, size));
    ok = ok && step(::fsync(descriptor) == 0);
    ok = step(temporary.close()) && ok;
    ok = ok && step(temporary.replace(file));
    if (!ok)
        return fail(reason); // the temporary goes with its object

    // The rename itself reaches the disk with the folder; should that fail
    // the new file is in place all the same.
    const int folder = ::open(file.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

std::unique_ptr<juce::XmlElement> CGRVXmlFile::Parse(const juce::String& text, std::size_t maxBytes,
                                                     juce::String* error)
{
    return parseWithExpat(text.toRawUTF8(), text.getNumBytesAsUTF8(), "UTF-8", maxBytes, error);
}

std::unique_ptr<juce::XmlElement> CGRVXmlFile::ParseBytes(const void* data, std::size_t size, std::size_t maxBytes,
                                                          juce::String* error)
{
    return parseWithExpat(data, size, nullptr, maxBytes, error);
}

CGRVXmlFile::ReadResult CGRVXmlFile::Load(const juce::File& file, std::size_t maxBytes)
{
    return LoadFile(file, maxBytes, false);
}

std::unique_ptr<juce::XmlElement> CGRVXmlFile::ReadPropertyList(const juce::File& file, std::size_t maxBytes)
{
    return LoadFile(file, maxBytes, true).root;
}

CGRVXmlFile::ReadStatus CGRVXmlFile::Walk(const juce::File& file, Visitor& visitor, std::size_t maxBytes,
                                          juce::String* error)
{
    auto result = LoadFile(file, maxBytes, false, &visitor);
    if (error != nullptr)
        *error = result.error;
    return result.status;
}

bool CGRVXmlFile::WalkBytes(const void* data, std::size_t size, Visitor& visitor, std::size_t maxBytes,
                            juce::String* error)
{
    return parseWithExpat(data, size, nullptr, maxBytes, error, false, &visitor) != nullptr;
}

CGRVXmlFile::ReadStatus CGRVXmlFile::ReadBytes(const juce::File& file, juce::MemoryBlock& bytes,
                                               std::size_t maxBytes, juce::String* error)
{
    bytes.reset();
    const auto fail = [error](ReadStatus status, const juce::String& reason) {
        if (error != nullptr)
            *error = reason;
        return status;
    };
    const auto path = file.getFullPathName();
    struct stat status {};
    if (path.isEmpty() || ::lstat(path.toRawUTF8(), &status) != 0)
        return fail(errno == ENOENT || errno == ENOTDIR || path.isEmpty() ? ReadStatus::missing
                                                                          : ReadStatus::unreadable,
                    path.isEmpty() ? juce::String("no file") : errnoText());

    // Opened without blocking, so that a FIFO under the name cannot hold the
    // program; whatever it turns out to be must be a regular file.
    const int descriptor = ::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return fail(ReadStatus::unreadable, errnoText());
    juce::String reason;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        reason = "not a regular file";
    else if (static_cast<std::uint64_t>(status.st_size) > maxBytes)
        reason = "the file is larger than " + juce::String(static_cast<juce::int64>(maxBytes)) + " bytes";
    else
    {
        // Not cleared first: every byte is read over.
        bytes.setSize(static_cast<std::size_t>(status.st_size), false);
        auto* data = static_cast<char*>(bytes.getData());
        std::size_t done = 0;
        while (done < bytes.getSize())
        {
            const auto got = ::read(descriptor, data + done, bytes.getSize() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        if (done != bytes.getSize())
            reason = "the file changed while it was read";
    }
    ::close(descriptor);
    if (reason.isNotEmpty())
    {
        bytes.reset();
        return fail(ReadStatus::unreadable, reason);
    }
    return ReadStatus::parsed;
}

CGRVXmlFile::ReadResult CGRVXmlFile::LoadFile(const juce::File& file, std::size_t maxBytes,
                                              bool namedDocumentTypeAllowed, Visitor* visitor)
{
    ReadResult result;
    juce::MemoryBlock bytes;
    result.status = ReadBytes(file, bytes, maxBytes, &result.error);
    if (result.status != ReadStatus::parsed)
        return result;
    result.status = ReadStatus::unreadable;
    result.root = parseWithExpat(bytes.getData(), bytes.getSize(), nullptr, maxBytes, &result.error,
                                 namedDocumentTypeAllowed, visitor);
    if (result.root != nullptr)
        result.status = ReadStatus::parsed;
    return result;
}

std::unique_ptr<juce::XmlElement> CGRVXmlFile::Read(const juce::File& file, std::size_t maxBytes)
{
    return Load(file, maxBytes).root;
}

juce::File CGRVXmlFile::MoveAside(const juce::File& file)
{
    // Only a file is moved: a folder or device under the name is no damaged
    // document, and saves fail on it anyway.
    struct stat status {};
    if (::lstat(file.getFullPathName().toRawUTF8(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    auto target = file.getSiblingFile(file.getFileName() + kUnreadableSuffix);
    for (int n = 2; target.exists() || target.isSymbolicLink(); ++n)
    {
        if (n > 1000)
            return {};
        target = file.getSiblingFile(file.getFileName() + kUnreadableSuffix + "." + juce::String(n));
    }
    return std::rename(file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0 ? target
                                                                                                       : juce::File();
}

juce::Array<juce::File> CGRVXmlFile::KeptAsideCopies(const juce::File& file)
{
    juce::Array<juce::File> copies;
    const auto first = file.getFileName() + kUnreadableSuffix;
    for (const auto& entry : juce::RangedDirectoryIterator(file.getParentDirectory(), false, first + "*",
                                                           juce::File::findFiles))
    {
        const auto name = entry.getFile().getFileName();
        const auto rest = name.substring(first.length());
        if (rest.isEmpty() || (rest.startsWithChar('.') && rest.length() > 1 && rest.substring(1).containsOnly("0123456789")))
            copies.add(entry.getFile());
    }
    return copies;
}

namespace
{
bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The bytes with every attribute of the name taken out: the space before
// it, the name, the equals sign and the quoted value (to the end of the text
// when its closing quote is missing).
std::string withoutAttribute(const std::string& text, const std::string& name)
{
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    {
        if (at == 0 || at < from || !isXmlSpace(text[at - 1]))
            continue;
        std::size_t i = at + name.size();
        while (i < text.size() && isXmlSpace(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '=')
            continue;
        ++i;
        while (i < text.size() && isXmlSpace(text[i]))
            ++i;
        std::size_t end;
        if (i < text.size() && (text[i] == '"' || text[i] == '\''))
        {
            end = text.find(text[i], i + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        }
        else
        {
            end = i;
            while (end < text.size() && !isXmlSpace(text[end]) && text[end] != '>' && text[end] != '/')
                ++end;
        }
        std::size_t start = at;
        while (start > from && isXmlSpace(text[start - 1]))
            --start;
        out.append(text, from, start - from);
        from = end;
        at = end - 1;
    }
    out.append(text, from, std::string::npos);
    return out;
}
} // namespace

bool CGRVXmlFile::ForgetAttributeInText(const juce::File& file, const juce::String& attribute, juce::String* error)
{
    juce::MemoryBlock bytes;
    if (!file.existsAsFile())
        return true;
    if (!file.loadFileAsData(bytes))
    {
        if (error != nullptr)
            *error = "the file could not be read";
        return false;
    }
    const std::string text(static_cast<const char*>(bytes.getData()), bytes.getSize());
    const auto kept = withoutAttribute(text, attribute.toStdString());
    if (kept.size() == text.size())
        return true;
    return WriteBytes(kept.data(), kept.size(), file, error);
}

void CGRVXmlFile::AddMissingSections(juce::XmlElement& root, const juce::XmlElement* templateRoot)
{
    if (templateRoot == nullptr)
        return;
    for (const auto* section : templateRoot->getChildIterator())
        if (root.getChildByName(section->getTagName()) == nullptr)
            root.addChildElement(new juce::XmlElement(*section));
}
