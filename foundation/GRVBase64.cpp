/*
 * Each round of ToBase64 packs up to three bytes into one 24-bit number and looks up its four
 * 6-bit pieces in base64Table. EncodeString holds that raw array in a unique_ptr, so it is freed
 * once the String has copied it.
 */
#include "foundation/GRVBase64.h"

#include <memory>

char* CGRVBase64::ToBase64(const unsigned char* bytes, std::size_t count)
{
    // Room for every whole group, the padded last group and the terminator.
    char* const text = new char[count / 3 * 4 + 5]();
    if (bytes == nullptr)
        return text;

    char* out = text;
    for (std::size_t i = 0; i < count; i += 3)
    {
        const std::size_t left = count - i;
        // Missing bytes count as zero: "Ma" (0x4D, 0x61) gives 0x4D6100, whose pieces 19, 22 and 4
        // become "TWE", and "=" fills the last place.
        const unsigned long group = (static_cast<unsigned long>(bytes[i]) << 16)
                                    | (left > 1 ? static_cast<unsigned long>(bytes[i + 1]) << 8 : 0)
                                    | (left > 2 ? static_cast<unsigned long>(bytes[i + 2]) : 0);
        *out++ = base64Table[(group >> 18) & 0x3F];
        *out++ = base64Table[(group >> 12) & 0x3F];
        *out++ = left > 1 ? base64Table[(group >> 6) & 0x3F] : '=';
        *out++ = left > 2 ? base64Table[group & 0x3F] : '=';
    }
    // The zeroed array already ends the text.
    return text;
}

juce::String CGRVBase64::EncodeString(const juce::String& text)
{
    const std::unique_ptr<char[]> encoded(
        ToBase64(reinterpret_cast<const unsigned char*>(text.toRawUTF8()), text.getNumBytesAsUTF8()));
    return juce::String(encoded.get());
}

juce::String CGRVBase64::DecodeString(const juce::String&)
{
    return "CGRVBase64::DecodeString - sorry, this function is not implemented now.\n";
}
