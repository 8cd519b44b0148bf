#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The one way the programs read and write XML.
//
// Reading: every document that comes from a file or the network goes through
// Parse, ParseBytes, Read or Load. The text is parsed by expat into the
// framework's elements, so callers keep their tree code; the framework's own
// parser is never given outside text (it loops, overflows its stack and reads
// past its buffer on a few bytes of bad input). Refused, with the reason in
// error: a document type or entity declaration (no file the programs write
// carries one, and they are the way to amplification and to reading other
// files), bytes that are not valid in the document's encoding, elements
// nested deeper than kMaxDepth, more than kMaxAttributes attributes on one
// element, names the framework cannot write back, and documents larger than
// the caller's maxBytes. Processing instructions and comments are dropped;
// text that is only white space is dropped, as the framework's parser does.
//
// Writing: characters XML 1.0 cannot carry (see IsCarriable) are dropped
// from every attribute value and text first, so that no file written here is
// one the reader refuses; then the framework's writer with the declaration "UTF-8", no document
// type, a line width of 60, no byte-order mark, and CR LF as the only line
// end (other programs of the family read these files and expect nothing
// else), saved through a temporary file beside the target that is renamed
// over it only once every byte is on the disk.
class CGRVXmlFile
{
public:
    static constexpr int kMaxDepth = 256;
    static constexpr int kMaxAttributes = 4096;
    // For callers with no tighter bound of their own.
    static constexpr std::size_t kDefaultMaxBytes = 16 * 1024 * 1024;
    // The suffix of a file moved aside because it did not parse.
    static constexpr const char* kUnreadableSuffix = ".unreadable";

    // Whether XML 1.0 can carry the character in a document at all: tab, LF,
    // CR and U+0020 to U+10FFFF but for the surrogates, U+FFFE and U+FFFF.
    // The framework writes the others as character references, which the
    // reader (and every conforming one) refuses.
    static bool IsCarriable(juce::juce_wchar c) noexcept;

    // The text without the characters XML 1.0 cannot carry. Text that comes
    // into a document from outside (tags, names, typed or downloaded text)
    // goes through this where it enters, so what the user sees is what is kept.
    static juce::String CarriableText(const juce::String& text);

    // CarriableText on every attribute value and text of the tree, in place;
    // true when anything was dropped.
    static bool MakeCarriable(juce::XmlElement& root);

    // The document's bytes for the tree, without the characters XML 1.0
    // cannot carry (the tree itself is left as it is).
    static juce::MemoryBlock Serialise(const juce::XmlElement& root);

    // Writes the document through a temporary file, as WriteBytes does.
    // False when the file could not be written, with the system's reason in
    // error; the old one then stays as it was, byte for byte.
    static bool Write(const juce::XmlElement& root, const juce::File& file, juce::String* error = nullptr);

    // Writes the bytes to a temporary beside the file (see OwnTemporary),
    // with every write, the flush to disk and the close checked, then renames
    // it over the file. On any failure the temporary is removed and false
    // returned.
    static bool WriteBytes(const void* data, std::size_t size, const juce::File& file,
                           juce::String* error = nullptr);

    // A document from text in memory (as UTF-8, whatever its declaration
    // says); null when it is refused.
    static std::unique_ptr<juce::XmlElement> Parse(const juce::String& text,
                                                   std::size_t maxBytes = kDefaultMaxBytes,
                                                   juce::String* error = nullptr);

    // A document from raw bytes: UTF-8 unless a byte-order mark or the
    // declaration names UTF-16, ISO-8859-1, US-ASCII or Windows-1252.
    static std::unique_ptr<juce::XmlElement> ParseBytes(const void* data, std::size_t size,
                                                        std::size_t maxBytes = kDefaultMaxBytes,
                                                        juce::String* error = nullptr);

    enum class ReadStatus
    {
        parsed,    // root holds the document
        missing,   // nothing by that name
        unreadable // something is there, but it could not be read or was refused
    };

    struct ReadResult
    {
        std::unique_ptr<juce::XmlElement> root;
        ReadStatus status = ReadStatus::missing;
        juce::String error;
    };

    // Reads a file without ever blocking: anything but a regular file (a
    // FIFO, a device) is refused unopened for reading, as is a file larger
    // than maxBytes.
    static ReadResult Load(const juce::File& file, std::size_t maxBytes = kDefaultMaxBytes);

    // Load's root alone.
    static std::unique_ptr<juce::XmlElement> Read(const juce::File& file, std::size_t maxBytes = kDefaultMaxBytes);

    // Told of a document's elements as the reader meets them, for a reader
    // that needs no tree (a whole library compared, where building its
    // elements costs more than the parse). The texts are UTF-8, valid only
    // during the call.
    class Visitor
    {
    public:
        virtual ~Visitor() = default;
        // The tag, and the attributes as name and value pairs up to a null
        // name.
        virtual void startElement(const char* tag, const char* const* attributes) = 0;
        // A run of text inside the element that started last, whole, and not
        // only white space (what Read keeps as a text element).
        virtual void text(const char* text, std::size_t size) = 0;
        virtual void endElement() = 0;
        // Told just before each startElement and endElement: where the
        // markup of the event lies in the bytes read, as an offset and a
        // size (the start tag; the end tag, or nothing at the end of an
        // empty element's tag for its end).
        virtual void markup(std::size_t /*offset*/, std::size_t /*size*/) {}
    };
    // Reads the file as Load does, with the same refusals, telling the
    // visitor instead of building the tree. The visitor may have been told
    // of part of a document that is then refused: anything but parsed means
    // it must drop what it was told.
    static ReadStatus Walk(const juce::File& file, Visitor& visitor, std::size_t maxBytes = kDefaultMaxBytes,
                           juce::String* error = nullptr);

    // The file's bytes as Load reads them, with its refusals of what is not
    // a regular file or is larger than maxBytes; nothing is parsed (parsed
    // then only means read). For a caller that walks them (WalkBytes) and
    // also looks at them itself.
    static ReadStatus ReadBytes(const juce::File& file, juce::MemoryBlock& bytes,
                                std::size_t maxBytes = kDefaultMaxBytes, juce::String* error = nullptr);

    // Walk over bytes in memory, as ParseBytes reads them: true when the
    // document was read whole.
    static bool WalkBytes(const void* data, std::size_t size, Visitor& visitor,
                          std::size_t maxBytes = kDefaultMaxBytes, juce::String* error = nullptr);

    // Read for a property list, which always names its document type: a
    // document type that only names an external definition is let pass
    // (that definition is never read); one with declarations of its own is
    // refused as everywhere else.
    static std::unique_ptr<juce::XmlElement> ReadPropertyList(const juce::File& file,
                                                              std::size_t maxBytes = kDefaultMaxBytes);

    // Renames a regular file that could not be read to "<name>.unreadable" (then
    // "<name>.unreadable.2", ".3" … when taken), so that it is kept for the
    // user and a later save cannot destroy it. The new file; an invalid file
    // when it could not be moved.
    static juce::File MoveAside(const juce::File& file);

    // The copies of file that MoveAside kept.
    static juce::Array<juce::File> KeptAsideCopies(const juce::File& file);

    // Takes every attribute of that name out of a copy kept aside, by its
    // text: the document cannot be parsed, yet a secret it holds must be able
    // to leave it. Every other byte stays as it was. True when the file holds
    // no such attribute any more, false with the reason when it could not be
    // rewritten.
    static bool ForgetAttributeInText(const juce::File& file, const juce::String& attribute,
                                      juce::String* error = nullptr);

    // Appends to root a deep copy of every top-level child of the template
    // whose tag root has no child of; a section root has stays as it is,
    // even when the template's copy holds more. Nothing for a null template.
    static void AddMissingSections(juce::XmlElement& root, const juce::XmlElement* templateRoot);

    // The bytes with every CR, LF and CR LF turned into CR LF.
    static juce::MemoryBlock WithCrLfLineEnds(const void* data, std::size_t size);

private:
    static ReadResult LoadFile(const juce::File& file, std::size_t maxBytes, bool namedDocumentTypeAllowed,
                               Visitor* visitor = nullptr);
};
