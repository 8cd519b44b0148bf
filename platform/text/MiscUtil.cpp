/*
 * Converts names to NFC through ICU: both overloads decode into a UTF-16 ICU string, share one
 * normalising helper and encode the result back, returning the input itself when the helper
 * reports failure.
 */
#include "platform/text/MiscUtil.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <vector>

namespace
{
bool toNfc(const icu::UnicodeString& source, icu::UnicodeString& result)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || nfc == nullptr)
        return false;
    result = nfc->normalize(source, status);
    return U_SUCCESS(status);
}
} // namespace

juce::String MiscUtil::convertToPrecomposedUnicode(const juce::String& text)
{
    const auto source = icu::UnicodeString::fromUTF8(text.toRawUTF8());
    icu::UnicodeString result;
    if (!toNfc(source, result))
        return text;
    std::string utf8;
    result.toUTF8String(utf8);
    return juce::String::fromUTF8(utf8.c_str(), static_cast<int>(utf8.size()));
}

std::wstring MiscUtil::convertToPrecomposedUnicode(const std::wstring& text)
{
    // The casts below view wchar_t storage as UTF-32, so a platform with 16-bit wchar_t must fail
    // to build.
    static_assert(sizeof(wchar_t) == sizeof(UChar32), "wide characters are UTF-32");
    const auto source = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                                      static_cast<int32_t>(text.size()));
    icu::UnicodeString result;
    if (!toNfc(source, result))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    // The UTF-16 length is never below the code point count, so it bounds the UTF-32 size: U+1F600
    // takes two units there and one here. The extra slot is for the terminator.
    std::vector<UChar32> utf32(static_cast<size_t>(result.length()) + 1, 0);
    const int32_t length = result.toUTF32(utf32.data(), static_cast<int32_t>(utf32.size()), status);
    if (U_FAILURE(status))
        return text;
    return std::wstring(reinterpret_cast<const wchar_t*>(utf32.data()), static_cast<size_t>(length));
}
