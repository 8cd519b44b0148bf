#pragma once

#include <cstdint>

// Conversions between the three Unicode encoding forms, with the long-standing
// semantics of the Unicode Consortium's reference routines.
//
// Every routine reads from *sourceStart up to sourceEnd and writes from
// *targetStart up to targetEnd; on return both pointers have been advanced
// past what was consumed and produced. Writing stops:
//  - with targetExhausted when the next character does not fit; the source
//    pointer is left at that character, so a caller may resume there;
//  - with sourceExhausted when the source ends inside a character (UTF-8
//    lead byte without all its trail bytes, UTF-16 high surrogate as the last
//    unit); the source pointer is left at that incomplete character;
//  - with sourceIllegal at an ill-formed UTF-8 sequence (in both modes), or
//    in strict mode at an unpaired surrogate or a code point beyond U+10FFFF;
//    the source pointer is left at the offending character.
// In lenient mode unpaired surrogates become U+FFFD when written as UTF-16;
// written as UTF-8 or UTF-32 they are passed through as they are. Code points
// beyond U+10FFFF become U+FFFD; UTF-32 to UTF-8 reports sourceIllegal for
// them but carries on converting.

using UTF32 = std::uint32_t;
using UTF16 = std::uint16_t;
using UTF8 = std::uint8_t;

enum ConversionResult
{
    conversionOK,    // the whole source was converted
    sourceExhausted, // the source ends in the middle of a character
    targetExhausted, // no room in the target for the next character
    sourceIllegal    // an ill-formed source sequence
};

enum ConversionFlags
{
    strictConversion = 0,
    lenientConversion
};

ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF16** targetStart, UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF8toUTF32(const UTF8** sourceStart, const UTF8* sourceEnd,
                                    UTF32** targetStart, UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF32(const UTF16** sourceStart, const UTF16* sourceEnd,
                                     UTF32** targetStart, UTF32* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF8(const UTF32** sourceStart, const UTF32* sourceEnd,
                                    UTF8** targetStart, UTF8* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF32toUTF16(const UTF32** sourceStart, const UTF32* sourceEnd,
                                     UTF16** targetStart, UTF16* targetEnd, ConversionFlags flags);

// True when the `length` bytes at source form one well-formed UTF-8 character
// (shortest form, no surrogates, at most U+10FFFF). Lengths outside 1 to 4
// are never legal.
bool isLegalUTF8(const UTF8* source, int length);

// True when the character starting at source lies wholly before sourceEnd and
// is well-formed UTF-8.
bool isLegalUTF8Sequence(const UTF8* source, const UTF8* sourceEnd);
