// Texts and numbers as they come out of files and answers: the number
// readers, the time texts, and the conversions between the text encodings,
// each into buffers of the exact size the caller gives.

#include "app/core/TimeConverter.h"
#include "foundation/GRVNumberText.h"
#include "foundation/TextUtil.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tumbra::fuzz::Input input(data, size);
    const auto capacity = static_cast<unsigned int>(input.byte()) + 1;
    const auto seconds = input.real();
    const auto format = static_cast<Tumbra::TimeConverter::TUTimeStringFormats>(input.byte() % 5);
    const auto* bytes = reinterpret_cast<const char*>(input.rest());
    const auto length = static_cast<unsigned int>(input.restSize());
    const auto text = tumbra::fuzz::textOf(bytes, length);

    if (const auto real = CGRVNumberText::ReadReal(text); real && !std::isfinite(*real))
        tumbra::fuzz::fail("a non-finite number was read");
    CGRVNumberText::ReadInteger(text);
    CGRVNumberText::ReadBool(text);
    const auto formatted = CGRVNumberText::FormatReal(seconds);
    // Sixteen digits: equal to within the last of them.
    if (std::isfinite(seconds) && std::abs(seconds) > 1.0e-300)
    {
        const auto back = CGRVNumberText::ReadReal(formatted);
        if (!back || std::abs(*back - seconds) > 1.0e-14 * std::abs(seconds))
            tumbra::fuzz::fail("a written real reads back different");
    }

    Tumbra::TimeConverter::ConvertSecondToTimeString(seconds, format);
    Tumbra::TimeConverter::ConvertSecondToTimeString2(seconds, format);
    Tumbra::TimeConverter::RoundSecondIfNeeded(seconds);
    Tumbra::TimeConverter::ConvertTimeStringToSecond(text);

    // Destinations exactly as large as the capacity says, so that a write
    // past the end is seen.
    std::vector<wchar_t> wide(capacity);
    CTextUtil::UTF8toWChar(bytes, length, wide.data(), capacity);
    std::vector<UTF32> utf32(capacity);
    CTextUtil::UTF8toUTF32(reinterpret_cast<const UTF8*>(bytes), length, utf32.data(), capacity);
    std::vector<UTF16> utf16(capacity);
    CTextUtil::UTF8toUTF16(reinterpret_cast<const UTF8*>(bytes), length, utf16.data(), capacity);
    std::vector<UTF8> utf8(capacity);
    const auto* units = reinterpret_cast<const UTF16*>(bytes);
    CTextUtil::UTF16toUTF8(units, length / 2, utf8.data(), capacity);
    CTextUtil::UTF16toWChar(units, length / 2, wide.data(), capacity);
    std::vector<UTF32> points(length / 4);
    if (!points.empty())
        std::memcpy(points.data(), bytes, points.size() * 4);
    CTextUtil::UTF32toUTF8(points.data(), static_cast<unsigned int>(points.size()), utf8.data(), capacity);
    CTextUtil::UTF32toUTF16(points.data(), static_cast<unsigned int>(points.size()), utf16.data(), capacity);

    std::string zeroEnded(bytes, length);
    CTextUtil::Text2Int(zeroEnded.c_str(), length);
    CTextUtil::ConvertToWString(zeroEnded);
    std::vector<char> narrow(capacity);
    CTextUtil::CopyText(narrow.data(), capacity, zeroEnded.c_str(), length, true, true, 0);
    return 0;
}
