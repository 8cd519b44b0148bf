#pragma once

#include "foundation/ConvertUTF.h"

#include <string>

// Wide texts are UTF-32: one code point per wchar_t.
static_assert(sizeof(wchar_t) == 4, "wide characters must hold UTF-32 code points");

// Static helpers for fixed-size text fields (file headers, tags, CD text) and
// for the Unicode encodings the platform interfaces use.
//
// Capacities are counted in units of the destination (bytes, UTF-16 units or
// wide characters). Every encoding conversion first zeroes the whole
// destination and keeps its last unit for the terminator, so at most
// capacity - 1 units are written and a capacity of 0 writes nothing. The
// conversions are lenient: a destination that is too small receives the
// prefix that fits, and illegal UTF-8 ends the conversion with what came
// before it kept.
class CTextUtil
{
public:
    // Fills all destinationSize units of destination with fillByte (the wide
    // form sets every byte of every character), then copies at most
    // min(destinationSize, less one when terminate is set; sourceLength)
    // units of source, stopping at a zero unit and zeroing the rest of that
    // span. With terminate the last unit keeps the fill byte, so it is a
    // terminator only when fillByte is 0. With trim, trailing spaces of the
    // copied span become zeros. Returns the length of the text up to its
    // first zero unit within the destination (destinationSize when none).
    static unsigned int CopyText(char* destination, unsigned int destinationSize,
                                 const char* source, unsigned int sourceLength,
                                 bool trim, bool terminate, unsigned char fillByte);
    static unsigned int CopyText(wchar_t* destination, unsigned int destinationSize,
                                 const wchar_t* source, unsigned int sourceLength,
                                 bool trim, bool terminate, unsigned char fillByte);

    // The decimal number in the first `length` bytes of text (ending early at
    // a zero byte); leading white space and a sign are allowed, 0 when there
    // are no digits. Values beyond the int range are clamped.
    static int Text2Int(const char* text, unsigned int length);

    // Four-character identifiers (chunk ids): SetID copies at most four bytes,
    // a zero byte ending the copy and zero-filling the rest of the four.
    // CompID compares at most four bytes, a zero byte ending the comparison.
    static void SetID(char* destination, const char* source);
    static bool CompID(const char* a, const char* b);

    // True when any unit before the terminator lies outside printable ASCII
    // (32 to 126); control characters count.
    static bool IsNonAsciiIncluded(const char* text);
    static bool IsNonAsciiIncluded(const wchar_t* text);
    // True when any character lies outside both 32 to 126 and 160 to 255.
    static bool IsNonLatin1Included(const wchar_t* text);

    // Latin-1 to wide and back, one unit per unit, at most capacity - 1 units,
    // always terminated (except with capacity 0, which writes nothing).
    // Returns the number of units written before the terminator.
    // To wide: bytes 128 to 159 become '_'; with replaceControls, so do bytes
    // below 32 and 127. To Latin-1: characters 0 to 127 (32 to 126 with
    // replaceControls) and 160 to 255 pass unchanged, all others become '_'.
    static unsigned int Latin1toWChar(const char* source, wchar_t* destination,
                                      unsigned int capacity, bool replaceControls);
    static unsigned int WChartoLatin1(const wchar_t* source, char* destination,
                                      unsigned int capacity, bool replaceControls);

    // Copies the text lower-cased unit by unit with the C library's rule for
    // the current character-type locale. Source and destination may be the
    // same buffer. Returns the length.
    static unsigned int ToLower(const char* source, char* destination);
    static unsigned int ToLower(const wchar_t* source, wchar_t* destination);

    // Folds full-width text typed with an East Asian input method back to
    // ASCII. Only when every character is printable ASCII, U+2019, U+3000,
    // U+301C or a full-width form U+FF01 to U+FF5E is the text folded
    // (U+2019 -> '\'', U+3000 -> ' ', U+301C -> '~', U+FFxx -> the ASCII
    // character 0xFEE0 below); any other text is copied unchanged. With
    // keepFileCharacters the full-width forms of characters that file names
    // cannot hold (" # * , / : ; < > ? @ ^ |) stay full-width. Source and
    // destination may be the same buffer; the destination is terminated.
    // Returns the length.
    static unsigned int WideLetterToNormal(const wchar_t* source, wchar_t* destination,
                                           bool keepFileCharacters);

    // Swap the bytes of each of count units; source and destination may be
    // the same buffer. Return count.
    static unsigned int UTF16ReverseEndian(const UTF16* source, UTF16* destination,
                                           unsigned int count);
    static unsigned int UTF32ReverseEndian(const UTF32* source, UTF32* destination,
                                           unsigned int count);

    // UTF-8 (sourceLength bytes, or zero-terminated for ChartoWChar) to wide.
    // Returns the length of the wide text.
    static unsigned int UTF8toWChar(const char* source, unsigned int sourceLength,
                                    wchar_t* destination, unsigned int capacity);
    static unsigned int ChartoWChar(const char* source, wchar_t* destination,
                                    unsigned int capacity);
    // Zero-terminated wide text to UTF-8. Returns the UTF-8 length in bytes.
    // The two are the same conversion under two names.
    static unsigned int WChartoUTF8(const wchar_t* source, char* destination,
                                    unsigned int capacity);
    static unsigned int WChartoChar(const wchar_t* source, char* destination,
                                    unsigned int capacity);
    // Zero-terminated wide text to UTF-16, characters above U+FFFF as
    // surrogate pairs (a pair that does not fit whole is left out). Returns
    // the number of UTF-16 units written.
    static unsigned int WChartoUTF16(const wchar_t* source, UTF16* destination,
                                     unsigned int capacity);
    // sourceLength UTF-16 units to wide, surrogate pairs joined. Returns the
    // length of the wide text.
    static unsigned int UTF16toWChar(const UTF16* source, unsigned int sourceLength,
                                     wchar_t* destination, unsigned int capacity);

    // Counted conversions between the encoding forms; each returns the
    // result code of the underlying routine.
    static ConversionResult UTF8toUTF32(const UTF8* source, unsigned int sourceLength,
                                        UTF32* destination, unsigned int capacity);
    static ConversionResult UTF32toUTF8(const UTF32* source, unsigned int sourceLength,
                                        UTF8* destination, unsigned int capacity);
    static ConversionResult UTF32toUTF16(const UTF32* source, unsigned int sourceLength,
                                         UTF16* destination, unsigned int capacity);
    static ConversionResult UTF16toUTF32(const UTF16* source, unsigned int sourceLength,
                                         UTF32* destination, unsigned int capacity);
    static ConversionResult UTF8toUTF16(const UTF8* source, unsigned int sourceLength,
                                        UTF16* destination, unsigned int capacity);
    static ConversionResult UTF16toUTF8(const UTF16* source, unsigned int sourceLength,
                                        UTF8* destination, unsigned int capacity);

    // The number of units before the first zero unit.
    static unsigned int GetUTF16Length(const UTF16* text);

    // The wide text as UTF-8, ending at its first zero character.
    static std::string ConvertToString(const std::wstring& text);
    // The UTF-8 text as a wide text, ending at its first zero character.
    static std::wstring ConvertToWString(const std::string& text);
};
