#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Base64 encoding (RFC 4648: standard alphabet, "=" padding, no line breaks).
class CGRVBase64
{
public:
    static constexpr char base64Table[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    // The encoding of count bytes as a zero-terminated text in a new array of
    // count / 3 * 4 + 5 zeroed characters, which the caller frees with
    // delete[]. A count of 0 (or no bytes) gives the empty text.
    static char* ToBase64(const unsigned char* bytes, std::size_t count);

    // The encoding of all UTF-8 bytes of the text (without terminator).
    static juce::String EncodeString(const juce::String& text);

    // Decoding is not needed by anything and not provided: the result is
    // always the same notice, ending in a line feed.
    static juce::String DecodeString(const juce::String& text);
};
