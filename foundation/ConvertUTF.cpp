#include "foundation/ConvertUTF.h"

namespace
{
constexpr UTF32 kReplacementCharacter = 0xFFFD;
constexpr UTF32 kMaxBmp = 0xFFFF;
constexpr UTF32 kMaxLegalCodePoint = 0x10FFFF;
constexpr UTF32 kHighSurrogateFirst = 0xD800;
constexpr UTF32 kHighSurrogateLast = 0xDBFF;
constexpr UTF32 kLowSurrogateFirst = 0xDC00;
constexpr UTF32 kLowSurrogateLast = 0xDFFF;
constexpr UTF32 kSupplementaryBase = 0x10000;
constexpr int kSurrogateShift = 10;
constexpr UTF32 kSurrogateMask = 0x3FF;

bool isHighSurrogate(UTF32 ch) { return ch >= kHighSurrogateFirst && ch <= kHighSurrogateLast; }
bool isLowSurrogate(UTF32 ch) { return ch >= kLowSurrogateFirst && ch <= kLowSurrogateLast; }
bool isSurrogate(UTF32 ch) { return ch >= kHighSurrogateFirst && ch <= kLowSurrogateLast; }

// How many trail bytes a lead byte announces. Trail bytes (0x80 to 0xBF)
// announce none, which makes them one-byte characters that fail the
// legality test; 0xF8 and above announce the five- and six-byte forms of
// old, which are never legal either.
int trailingBytesForLead(UTF8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What reading one source character gave.
enum class Read
{
    ok,         // a character, the source advanced past it
    replaced,   // replaced by U+FFFD; the conversion carries on but reports sourceIllegal
    incomplete, // the source ends inside the character
    illegal     // an ill-formed character; the conversion stops at it
};

// The strict/lenient rule for a code point that is about to become UTF-16 or
// UTF-32: surrogates and values beyond U+10FFFF stop a strict conversion and
// become U+FFFD in a lenient one.
Read admitScalar(UTF32& ch, ConversionFlags flags)
{
    if (!isSurrogate(ch) && ch <= kMaxLegalCodePoint)
        return Read::ok;
    if (flags == strictConversion)
        return Read::illegal;
    ch = kReplacementCharacter;
    return Read::ok;
}

Read readUTF8(const UTF8*& source, const UTF8* sourceEnd, UTF32& ch)
{
    const int length = trailingBytesForLead(*source) + 1;
    if (length > sourceEnd - source)
        return Read::incomplete;
    if (!isLegalUTF8(source, length))
        return Read::illegal;

    static constexpr UTF8 kLeadPayloadMask[] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    ch = source[0] & kLeadPayloadMask[length];
    for (int i = 1; i < length; ++i)
        ch = (ch << 6) | (source[i] & 0x3Fu);
    source += length;
    return Read::ok;
}

// A high surrogate followed by a low one makes one code point. In lenient
// mode an unpaired surrogate is passed on as it is; a high surrogate as the
// last unit is incomplete in both modes.
Read readUTF16(const UTF16*& source, const UTF16* sourceEnd, UTF32& ch, ConversionFlags flags)
{
    const UTF16* next = source;
    UTF32 value = *next++;
    if (isHighSurrogate(value))
    {
        if (next == sourceEnd)
            return Read::incomplete;
        if (isLowSurrogate(*next))
        {
            value = ((value - kHighSurrogateFirst) << kSurrogateShift)
                    + (*next - kLowSurrogateFirst) + kSupplementaryBase;
            ++next;
        }
        else if (flags == strictConversion)
            return Read::illegal;
    }
    else if (flags == strictConversion && isLowSurrogate(value))
        return Read::illegal;

    ch = value;
    source = next;
    return Read::ok;
}

// The writers put one code point (at most U+10FFFF) at target and return
// false, writing nothing, when it does not fit whole before targetEnd.
bool writeUTF8(UTF32 ch, UTF8*& target, UTF8* targetEnd)
{
    const int length = ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
    if (targetEnd - target < length)
        return false;

    static constexpr UTF8 kLeadMarker[] = { 0, 0x00, 0xC0, 0xE0, 0xF0 };
    for (int i = length - 1; i > 0; --i)
    {
        target[i] = static_cast<UTF8>(0x80 | (ch & 0x3F));
        ch >>= 6;
    }
    target[0] = static_cast<UTF8>(kLeadMarker[length] | ch);
    target += length;
    return true;
}

bool writeUTF16(UTF32 ch, UTF16*& target, UTF16* targetEnd)
{
    if (ch <= kMaxBmp)
    {
        if (target >= targetEnd)
            return false;
        *target++ = static_cast<UTF16>(ch);
        return true;
    }
    if (targetEnd - target < 2)
        return false;
    ch -= kSupplementaryBase;
    *target++ = static_cast<UTF16>((ch >> kSurrogateShift) + kHighSurrogateFirst);
    *target++ = static_cast<UTF16>((ch & kSurrogateMask) + kLowSurrogateFirst);
    return true;
}

bool writeUTF32(UTF32 ch, UTF32*& target, UTF32* targetEnd)
{
    if (target >= targetEnd)
        return false;
    *target++ = ch;
    return true;
}

// The loop every conversion shares: read a character, write it, and on a
// stop leave the source at the character that could not be taken.
template <typename In, typename Out, typename Reader, typename Writer>
ConversionResult convertUnits(const In** sourceStart, const In* sourceEnd, Out** targetStart,
                              Out* targetEnd, Reader readCharacter, Writer writeCharacter)
{
    const In* source = *sourceStart;
    Out* target = *targetStart;
    ConversionResult result = conversionOK;
    while (source < sourceEnd)
    {
        const In* const characterStart = source;
        UTF32 ch = 0;
        const Read read = readCharacter(source, sourceEnd, ch);
        if (read == Read::incomplete || read == Read::illegal)
        {
            source = characterStart;
            result = read == Read::incomplete ? sourceExhausted : sourceIllegal;
            break;
        }
        if (!writeCharacter(ch, target, targetEnd))
        {
            source = characterStart;
            result = targetExhausted;
            break;
        }
        if (read == Read::replaced)
            result = sourceIllegal;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

auto utf8Reader(ConversionFlags flags)
{
    return [flags](const UTF8*& source, const UTF8* sourceEnd, UTF32& ch) {
        const Read read = readUTF8(source, sourceEnd, ch);
        return read == Read::ok ? admitScalar(ch, flags) : read;
    };
}

auto utf16Reader(ConversionFlags flags)
{
    return [flags](const UTF16*& source, const UTF16* sourceEnd, UTF32& ch) {
        return readUTF16(source, sourceEnd, ch, flags);
    };
}
} // namespace

bool isLegalUTF8(const UTF8* source, int length)
{
    if (length < 1 || length > 4 || length != trailingBytesForLead(source[0]) + 1)
        return false;
    const UTF8 lead = source[0];
    if (length == 1)
        return lead < 0x80;
    // 0xC0 and 0xC1 could only start overlong forms; beyond 0xF4 lies U+110000.
    if (lead < 0xC2 || lead > 0xF4)
        return false;

    // The second byte's range also rules out the overlong three- and four-byte
    // forms, the surrogates (ED A0 to ED BF) and code points above U+10FFFF.
    const UTF8 second = source[1];
    UTF8 secondFirst = 0x80;
    UTF8 secondLast = 0xBF;
    switch (lead)
    {
    case 0xE0: secondFirst = 0xA0; break;
    case 0xED: secondLast = 0x9F; break;
    case 0xF0: secondFirst = 0x90; break;
    case 0xF4: secondLast = 0x8F; break;
    default: break;
    }
    if (second < secondFirst || second > secondLast)
        return false;

    for (int i = 2; i < length; ++i)
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    return true;
}

bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd)
{
    if (source >= sourceEnd)
        return false;
    const int length = trailingBytesForLead(*source) + 1;
    return length <= sourceEnd - source && isLegalUTF8(source, length);
}

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd, ConversionFlags flags)
{
    return convertUnits(sourceStart, sourceEnd, targetStart, targetEnd, utf8Reader(flags), writeUTF16);
}

ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF32** targetStart, UTF32* targetEnd, ConversionFlags flags)
{
    return convertUnits(sourceStart, sourceEnd, targetStart, targetEnd, utf8Reader(flags), writeUTF32);
}

ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags)
{
    return convertUnits(sourceStart, sourceEnd, targetStart, targetEnd, utf16Reader(flags), writeUTF8);
}

ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd,
                                     UTF32** targetStart, UTF32* targetEnd, ConversionFlags flags)
{
    return convertUnits(sourceStart, sourceEnd, targetStart, targetEnd, utf16Reader(flags), writeUTF32);
}

ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags)
{
    // Lenient UTF-8 output keeps surrogates (as three-byte forms); only code
    // points beyond U+10FFFF are replaced, and they are reported.
    auto reader = [flags](const UTF32*& source, const UTF32*, UTF32& ch) {
        const UTF32 value = *source;
        if (flags == strictConversion && (isSurrogate(value) || value > kMaxLegalCodePoint))
            return Read::illegal;
        ++source;
        ch = value <= kMaxLegalCodePoint ? value : kReplacementCharacter;
        return value <= kMaxLegalCodePoint ? Read::ok : Read::replaced;
    };
    return convertUnits(sourceStart, sourceEnd, targetStart, targetEnd, reader, writeUTF8);
}

ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd,
                                     UTF16** targetStart, UTF16* targetEnd, ConversionFlags flags)
{
    auto reader = [flags](const UTF32*& source, const UTF32*, UTF32& ch) {
        ch = *source++;
        return admitScalar(ch, flags);
    };
    return convertUnits(sourceStart, sourceEnd, targetStart, targetEnd, reader, writeUTF16);
}
