/*
 * Finds frames of an ID3v2 tag in an open file and turns their content into wide text or picture
 * bytes. OpenFile must succeed first: it runs the virtual ReadID3v2Header, which fixes the frame
 * area between m_llFrameStart and m_llFrameEnd. A question then walks that area with FindFrame,
 * reads the header it stopped at and decodes the data up to dataEnd. Frames are not cached, and
 * the file position is the state these steps share, so their order matters. Version differences
 * come in through the virtual PickID, ReadFrameHeader, DecodeFrameSize and IsTagUnreadable.
 */
#include "media/ID3v2Read.h"

#include "foundation/TextUtil.h"
#include "media/ID3v1.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <vector>

namespace
{
constexpr unsigned kScratchSize = 512; // at most 511 bytes of text a frame
constexpr unsigned kDescriptionCapacity = 128;
// A longer address is cut to this many bytes.
constexpr unsigned kMaxUrlBytes = 1023;

void clearText(wchar_t* buffer, unsigned capacity)
{
    // Null or zero capacity is accepted because size queries, such as lyrics with a null buffer,
    // pass through here too.
    if (buffer != nullptr && capacity > 0)
        std::wmemset(buffer, 0, capacity);
}

// The search stops at capacity, so a buffer without a terminator yields capacity instead of a read
// past its end.
unsigned textLength(const wchar_t* buffer, unsigned capacity)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    return static_cast<unsigned>(std::find(buffer, buffer + capacity, L'\0') - buffer);
}

// UTF-16 bytes to wide text up to the first 0 unit, in the byte order given.
unsigned utf16ToWide(const unsigned char* bytes, unsigned byteCount, bool bigEndian, wchar_t* buffer,
                     unsigned capacity)
{
    std::vector<UTF16> units;
    units.reserve(byteCount / 2);
    // Stops before an odd last byte: 5 bytes give 2 units.
    for (unsigned i = 0; i + 1 < byteCount; i += 2)
    {
        // The bytes 00 41 give 0x0041 in big-endian order, and 41 00 gives the same unit in
        // little-endian order.
        const UTF16 unit = bigEndian ? static_cast<UTF16>(bytes[i] << 8 | bytes[i + 1])
                                     : static_cast<UTF16>(bytes[i] | bytes[i + 1] << 8);
        // When a frame holds several texts separated by 0 units, the first one is the result.
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    // Without units there is nothing to hand to the converter, and data() of an empty vector may
    // be null.
    if (units.empty())
    {
        clearText(buffer, capacity);
        return 0;
    }
    CTextUtil::UTF16toWChar(units.data(), static_cast<unsigned>(units.size()), buffer, capacity);
    return textLength(buffer, capacity);
}

// Bytes of one encoding (0 ISO-8859-1, 1 UTF-16 with mark, 2 UTF-16 big-endian,
// 3 UTF-8) to wide text. The first two bytes of encoding 1 are its mark: FE FF
// is big-endian, anything else is taken as little-endian.
unsigned decodeText(int encoding, const unsigned char* bytes, unsigned count, bool replaceControls,
                    wchar_t* buffer, unsigned capacity)
{
    // Clearing first means that the early returns below leave an empty text behind.
    clearText(buffer, capacity);
    switch (encoding)
    {
    case 0:
    {
        // The stored bytes need not end in 0 and Latin1toWChar gets no length, so the copy
        // supplies the terminator. A 0 byte inside the text ends it.
        std::string text(reinterpret_cast<const char*>(bytes), count);
        CTextUtil::Latin1toWChar(text.c_str(), buffer, capacity, replaceControls);
        return textLength(buffer, capacity);
    }
    case 1:
    {
        if (count < 2)
            return 0;
        const bool bigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;
        return utf16ToWide(bytes + 2, count - 2, bigEndian, buffer, capacity);
    }
    case 2: return utf16ToWide(bytes, count, true, buffer, capacity);
    case 3:
    {
        // The converter gets an explicit length, so the text is cut at its first 0 byte here, or
        // at count when there is none.
        const auto length = static_cast<unsigned>(std::find(bytes, bytes + count, 0) - bytes);
        CTextUtil::UTF8toWChar(reinterpret_cast<const char*>(bytes), length, buffer, capacity);
        return textLength(buffer, capacity);
    }
    default: return 0;
    }
}

// The first count characters of text, or fewer when it is shorter.
void copyField(wchar_t* target, const wchar_t* source, size_t count)
{
    // No terminator is written, so the rest of the target keeps its blanks: the year "19" in "
    // -  -  " gives "19  -  -  ". Testing i before source[i] lets a source point into the middle
    // of a longer text.
    for (size_t i = 0; i < count && source[i] != 0; ++i)
        target[i] = source[i];
}

// The buffer is cleared before text is read, so text must not lie inside buffer. Callers pass
// literals, a local shape or a temporary string.
unsigned copyTemplate(wchar_t* buffer, unsigned capacity, const wchar_t* text)
{
    clearText(buffer, capacity);
    if (buffer == nullptr || capacity == 0)
        return 0;
    // At most capacity - 1 characters are copied; the terminator is a zero left by clearText.
    const unsigned count = std::min<unsigned>(capacity - 1, static_cast<unsigned>(std::wcslen(text)));
    std::wmemcpy(buffer, text, count);
    return count;
}
} // namespace

CID3v2Read::CID3v2Read() { Reset(); }

CID3v2Read::~CID3v2Read() = default;

void CID3v2Read::Reset()
{
    std::memcpy(m_acID, "ID3", 3);
    m_usVersion = 0;
    m_ucFlags = 0;
    m_uiTagSize = 0;
    // Start equal to end is an empty frame area, in which FindFrame finds nothing.
    m_llFrameStart = m_llFrameEnd = m_llTagOffset = 0;
}

// Each byte carries seven bits and its top bit is ignored: 00 00 02 01 is 2 * 128 + 1 = 257. The
// largest result is 0x0FFFFFFF, so the sum cannot overflow.
unsigned CID3v2Read::DecodeSize4x7bit(const unsigned char* bytes)
{
    return static_cast<unsigned>(bytes[0] & 0x7F) << 21 | static_cast<unsigned>(bytes[1] & 0x7F) << 14
           | static_cast<unsigned>(bytes[2] & 0x7F) << 7 | static_cast<unsigned>(bytes[3] & 0x7F);
}

int CID3v2Read::OpenFile(const wchar_t* path, long long offset)
{
    // One reader can be used for several files in turn; the earlier one is closed before its state
    // is cleared.
    if (IsFileOpen())
        Close();
    Reset();
    if (Open(path) == -1)
        return 2;
    // Set after Reset, which would zero it, and before ReadID3v2Header, which seeks to it.
    m_llTagOffset = offset;
    if (offset >= 0 && ReadID3v2Header())
        return 0;
    // With the file closed, FindFrame refuses later questions, so they come back empty instead of
    // using a half-read tag.
    Close();
    Reset();
    return 2;
}

bool CID3v2Read::ReadID3v2Header()
{
    unsigned char header[10];
    if (Seek(m_llTagOffset, 0) != m_llTagOffset || Read(header, 10) != 10 || std::memcmp(header, "ID3", 3) != 0)
        return false;
    // The major version is the high byte: 03 00 gives 0x0300. Tests such as m_usVersion < 0x0300
    // rely on this to recognise 2.2.
    m_usVersion = static_cast<unsigned short>(header[3] << 8 | header[4]);
    m_ucFlags = header[5];
    m_uiTagSize = DecodeSize4x7bit(header + 6);
    // The stored tag size leaves out these ten header bytes. With the tag at offset 0 and a size
    // of 257, frames lie from 10 to 267; in a file of 200 bytes the area ends at 200.
    m_llFrameStart = m_llTagOffset + 10;
    m_llFrameEnd = std::min(m_llFrameStart + m_uiTagSize, GetFileSize());
    return true;
}

bool CID3v2_3Read::ReadID3v2Header()
{
    if (!CID3v2Read::ReadID3v2Header())
        return false;
    // The base method has read exactly ten bytes, so the position is now at the extended header's
    // size field.
    if (m_ucFlags & 0x40)
    {
        // The extended header's size does not count its own four bytes.
        const long long size = static_cast<long long>(ReadDataBigEndian(4));
        // A size of 6 moves the start from 10 to 20. An oversized value is held at the end of the
        // area, which leaves the area empty.
        m_llFrameStart = std::min(m_llFrameStart + 4 + size, m_llFrameEnd);
    }
    return true;
}

bool CID3v2_4Read::ReadID3v2Header()
{
    if (!CID3v2Read::ReadID3v2Header())
        return false;
    if (m_ucFlags & 0x40)
    {
        unsigned char size[4] = {};
        Read(size, 4);
        // Here the size includes its own four bytes, so 6 moves the start from 10 to 16. The
        // minimum of 4 steps over the size field even when the size is 0 or could not be read.
        m_llFrameStart = std::min(m_llFrameStart + std::max<long long>(DecodeSize4x7bit(size), 4), m_llFrameEnd);
    }
    if (m_ucFlags & 0x10)
        m_llFrameEnd = std::max(m_llFrameEnd - 10, m_llFrameStart);
    return true;
}

// Reads one header at the current position and leaves the position at the frame's data. False
// means that no whole header fits before the end of the frame area, or that the file gave too few
// bytes.
bool CID3v2Read::ReadFrameHeaderOf(FrameHeader& header, int idLength, bool hasFlags)
{
    // Identifier, size of as many bytes, and in 2.3 and later two flag bytes.
    unsigned char bytes[10] = {};
    // Gives 3 * 2 = 6 bytes for 2.2 and 4 * 2 + 2 = 10 for later versions, which is the size of
    // the array above.
    const int length = idLength * 2 + (hasFlags ? 2 : 0);
    const long long at = Tell();
    if (at + length > m_llFrameEnd || Read(bytes, static_cast<unsigned>(length)) != static_cast<unsigned>(length))
        return false;
    std::memcpy(header.id, bytes, static_cast<size_t>(idLength));
    header.id[idLength] = 0;
    header.size = DecodeFrameSize(bytes + idLength, idLength);
    // The second flag byte tells how the data is stored, for example compressed or encrypted. The
    // readers pass over or refuse a frame where it is not 0, since they decode plain data.
    header.formatFlags = hasFlags ? bytes[length - 1] : 0;
    header.dataStart = at + length;
    // header.size keeps the claimed value while dataEnd is cut to the area. FindFrame needs the
    // claim to step on; the readers need the cut end as their limit.
    header.dataEnd = std::min(header.dataStart + header.size, m_llFrameEnd);
    return true;
}

// The bytes 00 01 02 give 258. The 64-bit result keeps a four-byte size with its top bit set
// positive. The 2.4 reader overrides this with the seven-bit form.
long long CID3v2Read::DecodeFrameSize(const unsigned char* bytes, int count) const
{
    long long size = 0;
    for (int i = 0; i < count; ++i)
        size = size << 8 | bytes[i];
    return size;
}

// With fromStart false the position must already be at a frame header, so callers seek to
// m_llFrameStart or to the end of the previous frame first. A frame of size 0 ends the search,
// since zero bytes after the last frame read as such a header.
bool CID3v2Read::FindFrame(const char* id, bool fromStart)
{
    if (!IsFileOpen() || IsTagUnreadable())
        return false;
    if (fromStart)
        Seek(m_llFrameStart, 0);
    const size_t idLength = std::strlen(id);
    FrameHeader header;
    while (Tell() < m_llFrameEnd)
    {
        const long long at = Tell();
        if (!ReadFrameHeader(header) || header.size == 0)
            return false; // padding, or no room for another frame
        if (std::strncmp(header.id, id, idLength) == 0)
        {
            // Goes back to the header, because callers read it again with ReadFrameHeader to get
            // the size, flags and data end.
            Seek(at, 0);
            return true;
        }
        // The size covers whatever the format flags add to the frame.
        if (header.dataStart + header.size >= m_llFrameEnd)
            return false;
        // Steps by the claimed size to the next header. A claim that reaches or passes the end of
        // the area has already ended the search above.
        Seek(header.dataStart + header.size, 0);
    }
    return false;
}

// Expects the position at the encoding byte, as ReadFrameHeader leaves it. The terminator need not
// be stored, because the number of bytes read limits the decoding.
unsigned CID3v2Read::ReadTextWithEncoding(wchar_t* buffer, unsigned capacity, long long end)
{
    clearText(buffer, capacity);
    unsigned char scratch[kScratchSize] = {};
    unsigned char encoding = 0;
    if (Tell() >= end || Read(&encoding, 1) != 1)
        return 0;
    // UTF-16 with a mark: the mark comes first, then up to the whole scratch.
    unsigned char mark[2] = {};
    if (encoding == 1 && (end - Tell() < 2 || Read(mark, 2) != 2))
        return 0;
    const long long left = end - Tell();
    // When the limit cuts a UTF-16 text, 511 bytes give 255 units and the odd byte is dropped.
    const unsigned count = Read(scratch, static_cast<unsigned>(std::clamp<long long>(left, 0, kScratchSize - 1)));
    // The mark has been consumed, so this bypasses decodeText, which would take the first two
    // bytes of the text for a mark.
    if (encoding == 1)
        return utf16ToWide(scratch, count, mark[0] == 0xFE && mark[1] == 0xFF, buffer, capacity);
    return decodeText(encoding, scratch, count, true, buffer, capacity);
}

unsigned CID3v2Read::ReadStandardTextFrame(wchar_t* buffer, unsigned capacity, const char* id)
{
    clearText(buffer, capacity);
    FrameHeader header;
    // The order counts: FindFrame moves to the header, and ReadFrameHeader moves on to the data.
    // The first frame with the id decides; when its format flags are set, no later one is tried.
    if (!FindFrame(id, true) || !ReadFrameHeader(header) || header.formatFlags != 0)
        return 0;
    return ReadTextWithEncoding(buffer, capacity, header.dataEnd);
}

bool CID3v2Read::ReadTextWithEncodingAndDescription(wchar_t* buffer, unsigned capacity, long long end,
                                                    wchar_t* description, unsigned descriptionCapacity)
{
    unsigned char encoding = 0;
    if (Tell() >= end || Read(&encoding, 1) != 1 || encoding != 0)
        return false;
    unsigned char scratch[kScratchSize] = {};
    // Reads description, 0 byte and value in one go, so together they share the 511 bytes.
    const unsigned count = Read(scratch, static_cast<unsigned>(std::clamp<long long>(end - Tell(), 0, kScratchSize - 1)));
    const auto descriptionLength = static_cast<unsigned>(std::find(scratch, scratch + count, 0) - scratch);
    decodeText(0, scratch, descriptionLength, true, description, descriptionCapacity);
    // For "REPLAYGAIN_TRACK_GAIN", a 0 byte and "-6.5 dB", count is 29 and the description length
    // 21, so the value starts at 22 and has 7 bytes. Without a 0 byte the start equals count and
    // the value is empty.
    const unsigned valueStart = std::min(descriptionLength + 1, count);
    decodeText(0, scratch + valueStart, count - valueStart, true, buffer, capacity);
    return true;
}

// A tag may hold several frames with the same id, told apart by their descriptions, so this walks
// through them until one matches.
unsigned CID3v2Read::ReadTextFrameWithDescription(wchar_t* buffer, unsigned capacity, const char* id,
                                                  const char* description)
{
    clearText(buffer, capacity);
    // Widened character by character, which suits the plain ASCII descriptions passed in this
    // code. The comparison below is exact, including case.
    const std::wstring wanted(description, description + std::strlen(description));
    Seek(m_llFrameStart, 0);
    FrameHeader header;
    while (FindFrame(id, false) && ReadFrameHeader(header))
    {
        clearText(buffer, capacity);
        wchar_t found[kDescriptionCapacity] = {};
        if (header.formatFlags == 0
            && ReadTextWithEncodingAndDescription(buffer, capacity, header.dataEnd, found, kDescriptionCapacity)
            && wanted == found)
            return textLength(buffer, capacity);
        // The buffer may hold the value of a frame with another description, which must not remain
        // when the search ends without a match.
        clearText(buffer, capacity);
        if (header.dataEnd >= m_llFrameEnd)
            break;
        // A reader may have stopped anywhere in the frame, so the position is set to the next
        // header before FindFrame continues.
        Seek(header.dataEnd, 0);
    }
    return 0;
}

// On success the position is just after the terminator, where the next field starts.
bool CID3v2Read::IgnoreCurrentText(int encoding, long long end)
{
    const bool wide = encoding == 1 || encoding == 2;
    if (encoding < 0 || encoding > 3)
        return false;
    unsigned char unit[2];
    const unsigned width = wide ? 2 : 1;
    // Reading whole units keeps UTF-16 aligned: in 41 00 00 00 the text ends after the second
    // pair, not at the first 0 byte. A unit that would cross end is not read.
    while (Tell() + width <= end)
    {
        if (Read(unit, width) != width)
            return false;
        if (unit[0] == 0 && (!wide || unit[1] == 0))
            return true;
    }
    return false;
}

// Walks the picture frames until one has the wanted type. The fields come in a fixed order:
// encoding, image format or MIME type, picture type, description, picture data.
unsigned CID3v2Read::ReadAttachedPictureFrame(unsigned char* buffer, unsigned size, eID3v2PictureType type)
{
    // A 2.2 frame names the image format in three characters, where later versions store a
    // terminated MIME type.
    const bool version22 = m_usVersion < 0x0300;
    const char* id = PickID("PIC", "APIC");
    Seek(m_llFrameStart, 0);
    FrameHeader header;
    while (FindFrame(id, false) && ReadFrameHeader(header))
    {
        const long long end = header.dataEnd;
        bool taken = false;
        unsigned char encoding = 0, pictureType = 0;
        if (header.formatFlags == 0 && Read(&encoding, 1) == 1)
        {
            if (version22)
            {
                char imageFormat[3] = {};
                // Other formats, such as a link in place of a picture, are passed over and the
                // search goes on.
                taken = Read(imageFormat, 3) == 3
                        && (std::memcmp(imageFormat, "JPG", 3) == 0 || std::memcmp(imageFormat, "PNG", 3) == 0);
            }
            else
                taken = IgnoreCurrentText(0, end); // the MIME type
            taken = taken && Tell() < end && Read(&pictureType, 1) == 1 && (type == -1 || pictureType == type);
        }
        if (taken)
        {
            // The description uses the frame's own encoding. If it has no end, the start of the
            // picture is unknown and the search stops.
            if (!IgnoreCurrentText(encoding, end))
                break;
            // The picture is the rest of the frame, as far as the file holds it.
            const long long pictureSize = std::max(end - Tell(), 0LL);
            // A caller can ask for the size first and then call again with a buffer; the second
            // call starts from the beginning of the frame area.
            if (buffer == nullptr)
                return static_cast<unsigned>(pictureSize);
            if (size >= pictureSize)
            {
                const unsigned got = Read(buffer, static_cast<unsigned>(pictureSize));
                if (got == pictureSize)
                    return got;
            }
            // A buffer that is too small or a short read leaves no partial picture. Later frames
            // are not tried.
            std::memset(buffer, 0, size);
            return 0;
        }
        if (end >= m_llFrameEnd)
            break;
        Seek(end, 0);
    }
    if (buffer != nullptr)
        std::memset(buffer, 0, size);
    return 0;
}

// Takes the first lyrics frame without format flags, whatever its language. Its text is not held
// to the 511 bytes of the other text frames.
unsigned CID3v2Read::ReadUnsynchronisedLyricsFrame(wchar_t* buffer, unsigned capacity)
{
    clearText(buffer, capacity);
    const char* id = PickID("ULT", "USLT");
    Seek(m_llFrameStart, 0);
    FrameHeader header;
    while (FindFrame(id, false) && ReadFrameHeader(header))
    {
        if (header.formatFlags != 0)
        {
            if (header.dataEnd >= m_llFrameEnd)
                break;
            Seek(header.dataEnd, 0);
            continue;
        }
        unsigned char encoding = 0;
        char language[3];
        // Passing the language and the terminated description brings the position to the lyrics.
        // When one of them is cut short, the answer is 0.
        if (Read(&encoding, 1) != 1 || Read(language, 3) != 3 || !IgnoreCurrentText(encoding, header.dataEnd))
            return 0;
        const long long textSize = std::max(header.dataEnd - Tell(), 0LL);
        // This is a count of stored bytes, not characters, and includes a UTF-16 mark when there
        // is one.
        if (buffer == nullptr)
            return static_cast<unsigned>(textSize);
        // Bounded by the frame, which is bounded by the bytes in the file.
        std::vector<unsigned char> text(static_cast<size_t>(textSize));
        const unsigned got = Read(text.data(), static_cast<unsigned>(textSize));
        // The lyrics carry their own mark in encoding 1, which decodeText takes from the first two
        // bytes. Unlike the other readers this passes false for replaceControls, which has an
        // effect in encoding 0.
        return decodeText(encoding, text.data(), got, false, buffer, capacity);
    }
    return 0;
}

// Works in place and returns the length of the text now in the buffer. "(17)" becomes "Rock", and
// text that does not start with a parenthesis stays as it is.
unsigned CID3v2Read::TranslateGenreIndex(wchar_t* text, unsigned capacity)
{
    const unsigned length = textLength(text, capacity);
    // A doubled parenthesis is the tag's way of writing a literal one, so such text is not a genre
    // reference.
    if (length < 3 || text[0] != L'(' || text[1] == L'(')
        return length;
    if (std::wcsncmp(text + 1, L"RX", 2) == 0)
        return copyTemplate(text, capacity, L"Remix");
    if (std::wcsncmp(text + 1, L"CR", 2) == 0)
        return copyTemplate(text, capacity, L"Cover");
    int number = 0;
    // The limit stops the number from overflowing: "(99999)" ends at 9999, which the range check
    // below rejects, so the text stays unchanged.
    for (unsigned i = 1; i < length && text[i] >= L'0' && text[i] <= L'9' && number < 1000; ++i)
        number = number * 10 + static_cast<int>(text[i] - L'0');
    // Keeps the index inside the table: 125 is the last entry, and 126 leaves the text as stored.
    if (number < 0 || number >= CID3v1::kGenreCount)
        return length;
    const char* name = CID3v1::sm_ID3v1GenreList[number];
    // The name is built in a temporary string, which copyTemplate needs since it clears text
    // first. A small capacity cuts the name.
    return copyTemplate(text, capacity, std::wstring(name, name + std::strlen(name)).c_str());
}

// Link frames have no encoding byte: the address starts right after the header and is decoded as
// ISO-8859-1, so ReadTextWithEncoding would lose its first character.
unsigned CID3v2Read::ReadURLFrame(wchar_t* buffer, unsigned capacity, const char* id)
{
    clearText(buffer, capacity);
    FrameHeader header;
    if (!FindFrame(id, true) || !ReadFrameHeader(header) || header.formatFlags != 0)
        return 0;
    unsigned char url[kMaxUrlBytes] = {};
    const unsigned got = Read(url, static_cast<unsigned>(std::clamp<long long>(header.dataEnd - header.dataStart, 0, kMaxUrlBytes)));
    return decodeText(0, url, got, true, buffer, capacity);
}

namespace
{
// A blank shape with some of its fields filled: each field at its place,
// with at most its width of characters from its text (none when null).
struct ShapeField
{
    // Place plus width must stay within the 15 characters of a shape; the date's day field reaches
    // 10.
    size_t place;
    size_t width;
    const wchar_t* text;
};

// The separators come from the blank, so a missing field keeps its width: year "1999" and day "05"
// without a month give "1999-  -05".
unsigned formatShape(wchar_t* buffer, unsigned capacity, const wchar_t* blank, std::initializer_list<ShapeField> fields)
{
    wchar_t shape[16] = {};
    // Copying at most 15 characters leaves the last element 0, so the shape stays terminated.
    std::wcsncpy(shape, blank, 15);
    for (const auto& field : fields)
        if (field.text != nullptr)
            copyField(shape + field.place, field.text, field.width);
    return copyTemplate(buffer, capacity, shape);
}
} // namespace

unsigned CID3v2Read::FormatRecDate(wchar_t* buffer, unsigned capacity, const wchar_t* year, const wchar_t* month,
                                   const wchar_t* day)
{
    return formatShape(buffer, capacity, L"    -  -  ", { { 0, 4, year }, { 5, 2, month }, { 8, 2, day } });
}

unsigned CID3v2Read::FormatRecTime(wchar_t* buffer, unsigned capacity, const wchar_t* hours, const wchar_t* minutes,
                                   const wchar_t* seconds)
{
    return formatShape(buffer, capacity, L"  :  :  ", { { 0, 2, hours }, { 3, 2, minutes }, { 6, 2, seconds } });
}

unsigned CID3v2Read::ReadRecDateFormatted(wchar_t* buffer, unsigned capacity)
{
    // Five elements hold four characters and the terminator, which also cuts a longer date stamp
    // used as the year to "2004". The readers clear both arrays, so they are valid even when a
    // frame is missing.
    wchar_t year[5], dayMonth[5];
    ReadRecYear(year, 5);
    const unsigned length = ReadRecDate(dayMonth, 5);
    // The date frame stores the day before the month: "2512" gives month "12" and day "25". The
    // field width of 2 keeps the month out of the day.
    return FormatRecDate(buffer, capacity, year, length > 2 ? dayMonth + 2 : nullptr, dayMonth);
}

unsigned CID3v2Read::ReadRecTimeFormatted(wchar_t* buffer, unsigned capacity)
{
    wchar_t time[5];
    // Without this case a tag with no time would show blanks followed by the fixed seconds "00".
    if (ReadRecTime(time, 5) == 0)
        return FormatRecTime(buffer, capacity, nullptr, nullptr, nullptr);
    // The frame holds hours and minutes only, so "2130" becomes "21:30:00".
    return FormatRecTime(buffer, capacity, time, std::wcslen(time) >= 3 ? time + 2 : nullptr, L"00");
}

unsigned CID3v2_4Read::ReadRecDateFormatted(wchar_t* buffer, unsigned capacity)
{
    wchar_t stamp[24];
    const unsigned length = ReadStandardTextFrame(stamp, 24, "TDRC");
    // The stamp may stop at any precision. Each length test makes sure that its field is complete
    // before pointing at it: "2004-05" has 7 characters and gives "2004-05-  ".
    return FormatRecDate(buffer, capacity, length >= 4 ? stamp : nullptr, length >= 7 ? stamp + 5 : nullptr,
                         length >= 10 ? stamp + 8 : nullptr);
}

unsigned CID3v2_4Read::ReadRecTimeFormatted(wchar_t* buffer, unsigned capacity)
{
    wchar_t stamp[24];
    const unsigned length = ReadStandardTextFrame(stamp, 24, "TDRC");
    // In "2004-05-06T21:30:00" the hours start at 11, the minutes at 14 and the seconds at 17. A
    // stamp that ends after the minutes has 16 characters and gives "21:30:  ".
    return FormatRecTime(buffer, capacity, length >= 13 ? stamp + 11 : nullptr, length >= 16 ? stamp + 14 : nullptr,
                         length >= 19 ? stamp + 17 : nullptr);
}

// In this and the similar questions below, PickID chooses the three-character id in a 2.2 reader
// and the four-character one in the later readers.
unsigned CID3v2Read::ReadAlbum(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TAL", "TALB")); }
unsigned CID3v2Read::ReadAlbumArtist(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TP2", "TPE2")); }
unsigned CID3v2Read::ReadTitle(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TT2", "TIT2")); }
unsigned CID3v2Read::ReadArtist(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TP1", "TPE1")); }
unsigned CID3v2Read::ReadComposer(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TCM", "TCOM")); }
unsigned CID3v2Read::ReadBPM(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TBP", "TBPM")); }
unsigned CID3v2Read::ReadGrouping(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TT1", "TIT1")); }
unsigned CID3v2Read::ReadTrackNumber(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TRK", "TRCK")); }
unsigned CID3v2Read::ReadDiscNumber(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TPA", "TPOS")); }
unsigned CID3v2Read::ReadCompilation(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TCP", "TCMP")); }
unsigned CID3v2Read::ReadSortArtist(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TSP", "TSOP")); }
unsigned CID3v2Read::ReadSortAlbum(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TSA", "TSOA")); }
unsigned CID3v2Read::ReadSortAlbumArtist(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TS2", "TSO2")); }
unsigned CID3v2Read::ReadSortTitle(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TST", "TSOT")); }
unsigned CID3v2Read::ReadSortComposer(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TSC", "TSOC")); }
unsigned CID3v2Read::ReadRecDate(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TDA", "TDAT")); }
unsigned CID3v2Read::ReadRecTime(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, PickID("TIM", "TIME")); }
unsigned CID3v2Read::ReadLyrics(wchar_t* b, unsigned c) { return ReadUnsynchronisedLyricsFrame(b, c); }

unsigned CID3v2Read::ReadEncodingDevice(wchar_t* b, unsigned c)
{
    const unsigned length = ReadStandardTextFrame(b, c, PickID("TSS", "TSSE"));
    // The second read clears the buffer again, so the result comes wholly from one frame.
    return length > 0 ? length : ReadStandardTextFrame(b, c, PickID("TEN", "TENC"));
}

unsigned CID3v2Read::ReadRecYear(wchar_t* b, unsigned c)
{
    const unsigned length = ReadStandardTextFrame(b, c, PickID("TYE", "TYER"));
    if (length > 0 || m_usVersion < 0x0300)
        return length;
    // Newer tags keep the year at the start of the date stamp. The text comes back as stored, so a
    // large buffer may receive a full date.
    return ReadStandardTextFrame(b, c, "TDRC");
}

unsigned CID3v2Read::ReadGenre(wchar_t* b, unsigned c)
{
    // The length is not needed here, since TranslateGenreIndex measures the buffer itself; a
    // missing frame leaves it empty and gives 0.
    ReadStandardTextFrame(b, c, PickID("TCO", "TCON"));
    return TranslateGenreIndex(b, c);
}

unsigned CID3v2Read::ReadUserText(wchar_t* b, unsigned c, const char* description)
{
    return ReadTextFrameWithDescription(b, c, PickID("TXX", "TXXX"), description);
}
// These descriptions are matched exactly, so a change of case or spelling here stops existing tags
// from being found.
unsigned CID3v2Read::ReadGuitarist(wchar_t* b, unsigned c) { return ReadUserText(b, c, "guitarist"); }
unsigned CID3v2Read::ReadSortGuitarist(wchar_t* b, unsigned c) { return ReadUserText(b, c, "sort guitarist"); }
unsigned CID3v2Read::ReadTrackReplayGain(wchar_t* b, unsigned c) { return ReadUserText(b, c, "REPLAYGAIN_TRACK_GAIN"); }
unsigned CID3v2Read::ReadAlbumReplayGain(wchar_t* b, unsigned c) { return ReadUserText(b, c, "REPLAYGAIN_ALBUM_GAIN"); }
unsigned CID3v2Read::ReadPeakTrackAmplitude(wchar_t* b, unsigned c) { return ReadUserText(b, c, "REPLAYGAIN_TRACK_PEAK"); }
unsigned CID3v2Read::ReadPeakAlbumAmplitude(wchar_t* b, unsigned c) { return ReadUserText(b, c, "REPLAYGAIN_ALBUM_PEAK"); }

// The ids are written out without PickID because this class and the 2.4 reader derived from it
// both use four-character ids.
unsigned CID3v2_3Read::ReadPublisher(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, "TPUB"); }
unsigned CID3v2_3Read::ReadISRC(wchar_t* b, unsigned c) { return ReadStandardTextFrame(b, c, "TSRC"); }
unsigned CID3v2_3Read::ReadAudioFileOfficialWebsite(wchar_t* b, unsigned c) { return ReadURLFrame(b, c, "WOAF"); }
unsigned CID3v2_3Read::ReadArtistOfficialWebsite(wchar_t* b, unsigned c) { return ReadURLFrame(b, c, "WOAR"); }
unsigned CID3v2_3Read::ReadPublisherOfficialWebsite(wchar_t* b, unsigned c) { return ReadURLFrame(b, c, "WPUB"); }
