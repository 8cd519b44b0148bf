/*
 * Appends frames to an in-memory tag whose sizes are known only afterwards. Each Create method
 * first rejects unusable input, then BeginFrame writes a frame header with a zero size, the body
 * follows, and EndFrame goes back to fill in the frame's size and the tag's. The base class's
 * single write position is shared by all of this, so the methods move to the end before appending
 * and leave it there.
 */
#include "media/ID3v2_3Create.h"

#include "app/core/FileUtil.h"
#include "foundation/TextUtil.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Longer texts are cut to this many units; the terminating zero comes on top, hence buffers of
// 512.
constexpr unsigned kMaxTextUnits = 511;

// Decides between one byte a character and UTF-16. The test is just what IsNonAsciiIncluded
// reports.
bool isPrintableAscii(const std::wstring& text)
{
    return !CTextUtil::IsNonAsciiIncluded(text.c_str());
}
} // namespace

CID3v2_3Create::CID3v2_3Create() { WriteHeader(); }

// The header has to be written again at once, because EndFrame patches the tag size at fixed
// offset 6.
void CID3v2_3Create::Clear()
{
    CBinaryFileWriteBuffer::Clear();
    WriteHeader();
}

void CID3v2_3Create::WriteHeader()
{
    const unsigned char header[kHeaderSize] = { 'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0 };
    Write(header, kHeaderSize);
}

// A buffer of 10 bytes holds no frame and counts as 0; with one 14-byte frame the result is 24,
// header included.
unsigned CID3v2_3Create::GetBufFilledSize() const
{
    const unsigned size = CBinaryFileWriteBuffer::GetBufFilledSize();
    return size <= kHeaderSize ? 0 : size;
}

// Returns the frame's offset, which EndFrame needs to find the size field. The id must supply four
// characters; its terminator is not written.
unsigned CID3v2_3Create::BeginFrame(const char* id, unsigned char statusFlags)
{
    const unsigned start = MoveToEnd();
    Write(id, 4);
    // Holds the place of the size until EndFrame knows it.
    WriteData(0, 4);
    const unsigned char flags[2] = { statusFlags, 0 };
    Write(flags, 2);
    return start;
}

// kHeaderSize serves twice, as tag header and frame header are both 10 bytes long. Title "Hi" as
// first frame: start 10, end 24, frame size 24 - 10 - 10 = 4 (encoding byte, two letters, zero),
// tag size 14, result 14.
unsigned CID3v2_3Create::EndFrame(unsigned frameStart)
{
    const unsigned end = MoveToEnd();
    const unsigned frameSize = end - frameStart - kHeaderSize;
    Seek(frameStart + 4);
    WriteData(frameSize, 4);
    // The tag size in the header, seven bits a byte.
    const unsigned tagSize = end - kHeaderSize;
    // Unlike the frame size, which is plain big-endian, this leaves each top bit clear: 257
    // becomes 0, 0, 2, 1.
    const unsigned char syncsafe[4] = { static_cast<unsigned char>((tagSize >> 21) & 0x7F),
                                        static_cast<unsigned char>((tagSize >> 14) & 0x7F),
                                        static_cast<unsigned char>((tagSize >> 7) & 0x7F),
                                        static_cast<unsigned char>(tagSize & 0x7F) };
    Seek(6);
    Write(syncsafe, 4);
    MoveToEnd();
    return frameSize + kHeaderSize;
}

void CID3v2_3Create::WriteText(const std::wstring& text, bool wide)
{
    // Narrowing drops the upper bits, so callers pass wide as false only after the ASCII test. The
    // extra byte in the count is the terminator of c_str.
    if (!wide)
    {
        std::string bytes;
        for (wchar_t c : text.substr(0, kMaxTextUnits))
            bytes.push_back(static_cast<char>(c));
        Write(bytes.c_str(), static_cast<unsigned>(bytes.size()) + 1);
        return;
    }
    std::vector<UTF16> units(kMaxTextUnits + 1, 0);
    const unsigned count = CTextUtil::WChartoUTF16(text.c_str(), units.data(), kMaxTextUnits + 1);
    const unsigned char mark[2] = { 0xFF, 0xFE };
    Write(mark, 2);
    for (unsigned i = 0; i <= count; ++i)
    {
        // Little-endian, after the mark FF FE; the loop writes the 0 unit too.
        const UTF16 unit = i < count ? units[i] : 0;
        const unsigned char bytes[2] = { static_cast<unsigned char>(unit & 0xFF), static_cast<unsigned char>(unit >> 8) };
        Write(bytes, 2);
    }
}

unsigned CID3v2_3Create::CreateStandardTextFrame(const std::wstring& text, const char* id)
{
    MoveToEnd();
    // Tested before BeginFrame, so a refused text leaves no half-built frame behind.
    if (text.empty() || text[0] == 0)
        return 0;
    const unsigned start = BeginFrame(id, 0);
    const bool wide = !isPrintableAscii(text);
    const unsigned char encoding = wide ? 1 : 0;
    Write(&encoding, 1);
    WriteText(text, wide);
    return EndFrame(start);
}

unsigned CID3v2_3Create::CreateTextFrameWithDescription(const std::wstring& value, const char* id,
                                                        const char* description, unsigned char statusFlags)
{
    MoveToEnd();
    if (value.empty() || value[0] == 0)
        return 0;
    const std::wstring wideDescription(description, description + std::strlen(description));
    // One encoding byte covers both strings, so a single non-ASCII character in either turns both
    // into UTF-16, each with its own mark and terminator.
    const bool wide = !isPrintableAscii(value) || !isPrintableAscii(wideDescription);
    const unsigned start = BeginFrame(id, statusFlags);
    const unsigned char encoding = wide ? 1 : 0;
    Write(&encoding, 1);
    WriteText(wideDescription, wide);
    WriteText(value, wide);
    return EndFrame(start);
}

unsigned CID3v2_3Create::CreateURLLinkFrame(const std::wstring& url, const char* id)
{
    MoveToEnd();
    // A link frame has no encoding byte to announce UTF-16, so a non-ASCII address is dropped.
    if (url.empty() || url[0] == 0 || !isPrintableAscii(url))
        return 0;
    const unsigned start = BeginFrame(id, 0);
    WriteText(url, false);
    return EndFrame(start);
}

unsigned CID3v2_3Create::CreateAttachedPictureFrame(const unsigned char* data, unsigned length,
                                                    unsigned char pictureType)
{
    MoveToEnd();
    const char* mime = nullptr;
    // The MIME text follows from the picture's bytes, not from a file name. A JPEG of 1000 bytes
    // gives a body of 1 + 11 + 1 + 1 + 1000 = 1014 and a result of 1024.
    if (data != nullptr && CImageUtil::IsJPEG(data, length))
        mime = "image/jpeg";
    else if (data != nullptr && CImageUtil::IsPNG(data, length))
        mime = "image/png";
    if (mime == nullptr)
        return 0;
    const unsigned start = BeginFrame("APIC", 0);
    const unsigned char encoding = 0;
    Write(&encoding, 1);
    Write(mime, static_cast<unsigned>(std::strlen(mime)) + 1);
    Write(&pictureType, 1);
    const unsigned char emptyDescription = 0;
    Write(&emptyDescription, 1);
    Write(data, length);
    return EndFrame(start);
}

unsigned CID3v2_3Create::SetRecDateFormatted(const std::wstring& date)
{
    unsigned added = 0;
    if (date.size() >= 4)
        added += CreateStandardTextFrame(date.substr(0, 4), "TYER");
    // "2024-05-17" gives "2024" and "1705", 16 bytes each, so 32 in total; "2024-05" gives the
    // year alone.
    if (date.size() >= 10)
        added += CreateStandardTextFrame(date.substr(8, 2) + date.substr(5, 2), "TDAT");
    return added;
}

unsigned CID3v2_3Create::SetRecTimeFormatted(const std::wstring& time)
{
    if (time.size() < 5)
        return 0;
    // "21:07:45" becomes "2107"; the character at index 2 is skipped whatever it is.
    return CreateStandardTextFrame(time.substr(0, 2) + time.substr(3, 2), "TIME");
}
