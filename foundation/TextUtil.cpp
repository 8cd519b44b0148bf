/*
 * Copies, classifies, folds and converts C-style texts in caller-owned buffers, for char, wchar_t,
 * UTF-8, UTF-16 and UTF-32 units. The conversions meet in convertIntoBuffer, which clears the
 * buffer and keeps its last unit zero; wide texts reach it through a UTF32 vector on the way in or
 * out. Capacities count units of the destination, terminator included. The lower-casing, folding
 * and byte-swapping functions take no capacity, so their caller must provide the room.
 */
#include "foundation/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace
{
constexpr wchar_t kUnderscore = L'_';

bool isPrintableAscii(long ch) { return ch >= 32 && ch <= 126; }
bool isLatin1Letter(long ch) { return ch >= 160 && ch <= 255; }

// Counts units up to the first zero, not characters. The text must be non-null and terminated, so
// callers check or guarantee that first.
template <typename Unit>
unsigned int lengthOf(const Unit* text)
{
    unsigned int length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

// The fill, bounded copy and trim of CopyText for either unit type.
template <typename Unit>
unsigned int copyFixedText(Unit* destination, unsigned int destinationSize, const Unit* source,
                           unsigned int sourceLength, bool trim, bool terminate,
                           unsigned char fillByte)
{
    if (destination == nullptr || destinationSize == 0)
        return 0;
    // The fill works on bytes, not units: for wchar_t each byte of the unit gets fillByte. Units
    // beyond the span below keep this fill.
    std::memset(destination, fillByte, destinationSize * sizeof(Unit));

    // The span is the most that may be copied. With terminate it stops one unit short of the end,
    // and a null source makes it 0, so that only the fill is left.
    const unsigned int span =
        std::min(terminate ? destinationSize - 1 : destinationSize, source != nullptr ? sourceLength : 0u);
    unsigned int copied = 0;
    while (copied < span && source[copied] != 0)
    {
        destination[copied] = source[copied];
        ++copied;
    }
    // A source that ends before the span is padded with zeros up to it, whatever the fill byte is.
    std::fill(destination + copied, destination + span, Unit(0));

    // Trailing spaces become zeros from the end backwards. With size 4, source "ab  ", length 4,
    // terminate and a zero fill, the span is 3, "ab " is copied, the trim leaves "ab" and 2 is
    // returned.
    if (trim)
        while (copied > 0 && destination[copied - 1] == Unit(' '))
            destination[--copied] = 0;

    // The search is bounded by the field, so a field filled to its last unit without a zero
    // returns destinationSize rather than running past it.
    return static_cast<unsigned int>(std::find(destination, destination + destinationSize, Unit(0))
                                     - destination);
}

// Each unit is read before its place is written, so source and destination may be the same buffer.
// Otherwise the destination needs the source's length plus one unit.
template <typename Unit>
unsigned int toLower(const Unit* source, Unit* destination)
{
    unsigned int length = 0;
    for (; source[length] != 0; ++length)
    {
        // std::tolower is defined only for EOF and unsigned char values, so a plain char above 127
        // must be cast before the call.
        if constexpr (sizeof(Unit) == 1)
            destination[length] = static_cast<Unit>(std::tolower(static_cast<unsigned char>(source[length])));
        else
            destination[length] = static_cast<Unit>(std::towlower(static_cast<std::wint_t>(source[length])));
    }
    destination[length] = 0;
    return length;
}

// Swaps exactly count units; a zero is an ordinary value here and no terminator is added. Working
// in place is possible, since each unit is read before it is written.
template <typename Unit>
unsigned int reverseEndian(const Unit* source, Unit* destination, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
    {
        Unit value = source[i];
        Unit swapped = 0;
        // The lowest byte of value is pushed into swapped on each pass: 0x1234 gives 0x34 first,
        // then 0x3412.
        for (std::size_t byte = 0; byte < sizeof(Unit); ++byte, value = static_cast<Unit>(value >> 8))
            swapped = static_cast<Unit>((swapped << 8) | (value & 0xFF));
        destination[i] = swapped;
    }
    return count;
}

// Zeroes the destination and runs one lenient conversion into all but its
// last unit. Returns the number of units written (0 with capacity 0).
template <typename In, typename Out, typename Converter>
unsigned int convertIntoBuffer(const In* source, unsigned int sourceLength, Out* destination,
                               unsigned int capacity, Converter convert,
                               ConversionResult* result = nullptr)
{
    // Set before the early returns, so a null destination, zero capacity or null source reports
    // conversionOK with nothing converted.
    if (result != nullptr)
        *result = conversionOK;
    if (destination == nullptr || capacity == 0)
        return 0;
    std::fill(destination, destination + capacity, Out(0));
    if (source == nullptr)
        return 0;

    const In* sourceCursor = source;
    Out* target = destination;
    // The end passed to the converter leaves out the last unit, which stays zero from the fill. A
    // conversion that stops early therefore still leaves a terminated text, and target shows how
    // far it came.
    const ConversionResult code =
        convert(&sourceCursor, source + sourceLength, &target, destination + capacity - 1, lenientConversion);
    if (result != nullptr)
        *result = code;
    return static_cast<unsigned int>(target - destination);
}

// wchar_t is UTF-32 here but a distinct type from UTF32, so wide texts pass
// through a UTF32 copy instead of being reinterpreted.
std::vector<UTF32> toUTF32(const wchar_t* text)
{
    std::vector<UTF32> units;
    if (text != nullptr)
        for (; *text != 0; ++text)
            units.push_back(static_cast<UTF32>(*text));
    return units;
}

// Converts into a UTF32 buffer of the same capacity, then copies it unit by unit into the wide
// one. All capacity units of the destination are overwritten, not just the text.
template <typename In, typename Converter>
unsigned int convertToWide(const In* source, unsigned int sourceLength, wchar_t* destination,
                           unsigned int capacity, Converter convert)
{
    if (destination == nullptr || capacity == 0)
        return 0;
    std::vector<UTF32> wide(capacity, 0);
    convertIntoBuffer(source, sourceLength, wide.data(), capacity, convert);
    std::transform(wide.begin(), wide.end(), destination, [](UTF32 ch) { return static_cast<wchar_t>(ch); });
    // Counts to the first zero instead of using the number of units written, so a zero inside the
    // source ends the reported length: the five bytes "ab", 0, "cd" give 2.
    return lengthOf(destination);
}

// The source is read up to its terminator, which is not converted; the zero at the end comes from
// convertIntoBuffer. A null source gives an empty vector and so an empty text.
template <typename Out, typename Converter>
unsigned int convertFromWide(const wchar_t* source, Out* destination, unsigned int capacity,
                             Converter convert)
{
    const std::vector<UTF32> units = toUTF32(source);
    return convertIntoBuffer(units.data(), static_cast<unsigned int>(units.size()), destination,
                             capacity, convert);
}

// Reports the converter's status in place of a length. A caller that needs the length must look
// for the zero in the destination.
template <typename In, typename Out, typename Converter>
ConversionResult convertCounted(const In* source, unsigned int sourceLength, Out* destination,
                                unsigned int capacity, Converter convert)
{
    ConversionResult result = conversionOK;
    convertIntoBuffer(source, sourceLength, destination, capacity, convert, &result);
    return result;
}

// Full-width forms that stand for characters file names cannot hold; folding
// them would turn a harmless title into an unusable file name.
bool isKeptFileCharacter(wchar_t ch)
{
    static constexpr wchar_t kKept[] = { 0xFF02, 0xFF03, 0xFF0A, 0xFF0C, 0xFF0F, 0xFF1A, 0xFF1B,
                                         0xFF1C, 0xFF1E, 0xFF1F, 0xFF20, 0xFF3E, 0xFF5C };
    return std::find(std::begin(kKept), std::end(kKept), ch) != std::end(kKept);
}

constexpr wchar_t kRightSingleQuotationMark = 0x2019;
constexpr wchar_t kIdeographicSpace = 0x3000;
constexpr wchar_t kWaveDash = 0x301C;
constexpr wchar_t kFullWidthFirst = 0xFF01;
constexpr wchar_t kFullWidthLast = 0xFF5E;
// The distance from a full-width form to its ASCII twin: 0xFF01 - 0xFEE0 = 0x21 ('!') and 0xFF5E -
// 0xFEE0 = 0x7E ('~'), so the range lands on printable ASCII without the space.
constexpr wchar_t kFullWidthOffset = 0xFEE0;

bool isFullWidthForm(wchar_t ch) { return ch >= kFullWidthFirst && ch <= kFullWidthLast; }

// Printable ASCII is accepted although fold leaves it unchanged, so that texts mixing normal and
// full-width letters still qualify.
bool isFoldable(wchar_t ch)
{
    return isPrintableAscii(ch) || ch == kRightSingleQuotationMark || ch == kIdeographicSpace
           || ch == kWaveDash || isFullWidthForm(ch);
}

wchar_t fold(wchar_t ch, bool keepFileCharacters)
{
    // These three lie outside the full-width range, so the subtraction below cannot map them and
    // each needs its own case.
    switch (ch)
    {
    case kRightSingleQuotationMark: return L'\'';
    case kIdeographicSpace: return L' ';
    case kWaveDash: return L'~';
    default: break;
    }
    // With keepFileCharacters a full-width slash, 0xFF0F, stays as it is; without it, it becomes
    // 0x2F, the plain '/'.
    if (isFullWidthForm(ch) && !(keepFileCharacters && isKeptFileCharacter(ch)))
        return static_cast<wchar_t>(ch - kFullWidthOffset);
    return ch;
}
} // namespace

unsigned int CTextUtil::CopyText(char* destination, unsigned int destinationSize, const char* source,
                                 unsigned int sourceLength, bool trim, bool terminate,
                                 unsigned char fillByte)
{
    return copyFixedText(destination, destinationSize, source, sourceLength, trim, terminate, fillByte);
}

unsigned int CTextUtil::CopyText(wchar_t* destination, unsigned int destinationSize,
                                 const wchar_t* source, unsigned int sourceLength, bool trim,
                                 bool terminate, unsigned char fillByte)
{
    return copyFixedText(destination, destinationSize, source, sourceLength, trim, terminate, fillByte);
}

// The text needs no terminator within length. Leading white space and a sign are accepted and
// reading stops at the first other character, so "12/34" gives 12 and a text without digits gives
// 0.
int CTextUtil::Text2Int(const char* text, unsigned int length)
{
    if (text == nullptr)
        return 0;
    // Trailing spaces cannot change what strtol reads, so the bounded copy
    // needs no trim.
    const std::string digits(text, strnlen(text, length));
    const long value = std::strtol(digits.c_str(), nullptr, 10);
    // Where long is wider than int, a plain cast would wrap: 3000000000 becomes INT_MAX here
    // instead of a negative number.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Writes exactly four bytes: a shorter source is padded with zeros, and one of four or more leaves
// no terminator. The destination must be treated as a four-byte field, not as a C string.
void CTextUtil::SetID(char* destination, const char* source)
{
    std::strncpy(destination, source, 4);
}

// At most four bytes are compared, so IDs stored by SetID need no terminator. The comparison also
// ends at a zero both share, which makes "AB" equal to its zero-padded form.
bool CTextUtil::CompID(const char* a, const char* b)
{
    return std::strncmp(a, b, 4) == 0;
}

// Anything outside 32 to 126 counts, so a tab, a line end or byte 127 also gives true. Null and
// empty texts give false.
bool CTextUtil::IsNonAsciiIncluded(const char* text)
{
    for (; text != nullptr && *text != 0; ++text)
        if (!isPrintableAscii(static_cast<unsigned char>(*text)))
            return true;
    return false;
}

bool CTextUtil::IsNonAsciiIncluded(const wchar_t* text)
{
    for (; text != nullptr && *text != 0; ++text)
        if (!isPrintableAscii(*text))
            return true;
    return false;
}

// True also for control characters and for 128 to 159, since just 32 to 126 and 160 to 255 pass.
bool CTextUtil::IsNonLatin1Included(const wchar_t* text)
{
    for (; text != nullptr && *text != 0; ++text)
        if (!isPrintableAscii(*text) && !isLatin1Letter(*text))
            return true;
    return false;
}

// A Latin-1 byte has the same number as its code point, so the mapping is one unit to one: 0xE9
// becomes U+00E9. The source is read for at most capacity - 1 bytes, and a longer one is cut.
unsigned int CTextUtil::Latin1toWChar(const char* source, wchar_t* destination, unsigned int capacity,
                                      bool replaceControls)
{
    if (destination == nullptr || capacity == 0)
        return 0;
    const unsigned int count = source != nullptr ? static_cast<unsigned int>(strnlen(source, capacity - 1)) : 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(source[i]);
        // 128 to 159 are C1 controls, not letters, in Latin-1.
        const bool control = byte < 32 || byte == 127;
        // 128 to 159 become underscores whatever the flag says; the flag only adds those below 32
        // and 127. A tab thus survives unless replaceControls is set.
        const bool replace = (byte >= 128 && byte <= 159) || (replaceControls && control);
        destination[i] = replace ? kUnderscore : static_cast<wchar_t>(byte);
    }
    destination[count] = 0;
    return count;
}

unsigned int CTextUtil::WChartoLatin1(const wchar_t* source, char* destination, unsigned int capacity,
                                      bool replaceControls)
{
    if (destination == nullptr || capacity == 0)
        return 0;
    unsigned int count = 0;
    for (; source != nullptr && count < capacity - 1 && source[count] != 0; ++count)
    {
        const wchar_t ch = source[count];
        // The test against 0 matters because wchar_t can be signed. U+00E9 passes as one byte,
        // while U+3042 and U+0085 become underscores.
        const bool passes =
            (replaceControls ? isPrintableAscii(ch) : ch >= 0 && ch <= 127) || isLatin1Letter(ch);
        destination[count] = static_cast<char>(passes ? ch : kUnderscore);
    }
    destination[count] = 0;
    return count;
}

unsigned int CTextUtil::ToLower(const char* source, char* destination)
{
    return toLower(source, destination);
}

unsigned int CTextUtil::ToLower(const wchar_t* source, wchar_t* destination)
{
    return toLower(source, destination);
}

// Folds the whole text or none of it: a single character outside the foldable set, such as a kanji
// or a tab, leaves every character as it was. The source must be non-null, and the destination
// needs its length plus one unit.
unsigned int CTextUtil::WideLetterToNormal(const wchar_t* source, wchar_t* destination,
                                           bool keepFileCharacters)
{
    const unsigned int length = lengthOf(source);
    // Decided before the first write, so the result does not change when source and destination
    // are the same buffer.
    const bool foldable = std::all_of(source, source + length, isFoldable);
    for (unsigned int i = 0; i < length; ++i)
        destination[i] = foldable ? fold(source[i], keepFileCharacters) : source[i];
    destination[length] = 0;
    return length;
}

unsigned int CTextUtil::UTF16ReverseEndian(const UTF16* source, UTF16* destination, unsigned int count)
{
    return reverseEndian(source, destination, count);
}

unsigned int CTextUtil::UTF32ReverseEndian(const UTF32* source, UTF32* destination, unsigned int count)
{
    return reverseEndian(source, destination, count);
}

unsigned int CTextUtil::UTF8toWChar(const char* source, unsigned int sourceLength, wchar_t* destination,
                                    unsigned int capacity)
{
    return convertToWide(reinterpret_cast<const UTF8*>(source), sourceLength, destination, capacity,
                         ConvertUTF8toUTF32);
}

// The char text is taken as UTF-8, not as Latin-1; Latin1toWChar is the function for single-byte
// text.
unsigned int CTextUtil::ChartoWChar(const char* source, wchar_t* destination, unsigned int capacity)
{
    const auto length = source != nullptr ? static_cast<unsigned int>(std::strlen(source)) : 0u;
    return UTF8toWChar(source, length, destination, capacity);
}

unsigned int CTextUtil::WChartoUTF8(const wchar_t* source, char* destination, unsigned int capacity)
{
    return convertFromWide(source, reinterpret_cast<UTF8*>(destination), capacity, ConvertUTF32toUTF8);
}

unsigned int CTextUtil::WChartoChar(const wchar_t* source, char* destination, unsigned int capacity)
{
    return WChartoUTF8(source, destination, capacity);
}

// The count returned is in 16-bit units: a code point above U+FFFF takes two, so it can exceed the
// number of wide characters read.
unsigned int CTextUtil::WChartoUTF16(const wchar_t* source, UTF16* destination, unsigned int capacity)
{
    return convertFromWide(source, destination, capacity, ConvertUTF32toUTF16);
}

unsigned int CTextUtil::UTF16toWChar(const UTF16* source, unsigned int sourceLength,
                                     wchar_t* destination, unsigned int capacity)
{
    return convertToWide(source, sourceLength, destination, capacity, ConvertUTF16toUTF32);
}

// This and the five conversions after it take a counted source, so a zero in it is converted like
// any other unit and does not end the reading.
ConversionResult CTextUtil::UTF8toUTF32(const UTF8* source, unsigned int sourceLength,
                                        UTF32* destination, unsigned int capacity)
{
    return convertCounted(source, sourceLength, destination, capacity, ConvertUTF8toUTF32);
}

ConversionResult CTextUtil::UTF32toUTF8(const UTF32* source, unsigned int sourceLength,
                                        UTF8* destination, unsigned int capacity)
{
    return convertCounted(source, sourceLength, destination, capacity, ConvertUTF32toUTF8);
}

ConversionResult CTextUtil::UTF32toUTF16(const UTF32* source, unsigned int sourceLength,
                                         UTF16* destination, unsigned int capacity)
{
    return convertCounted(source, sourceLength, destination, capacity, ConvertUTF32toUTF16);
}

ConversionResult CTextUtil::UTF16toUTF32(const UTF16* source, unsigned int sourceLength,
                                         UTF32* destination, unsigned int capacity)
{
    return convertCounted(source, sourceLength, destination, capacity, ConvertUTF16toUTF32);
}

ConversionResult CTextUtil::UTF8toUTF16(const UTF8* source, unsigned int sourceLength,
                                        UTF16* destination, unsigned int capacity)
{
    return convertCounted(source, sourceLength, destination, capacity, ConvertUTF8toUTF16);
}

ConversionResult CTextUtil::UTF16toUTF8(const UTF16* source, unsigned int sourceLength,
                                        UTF8* destination, unsigned int capacity)
{
    return convertCounted(source, sourceLength, destination, capacity, ConvertUTF16toUTF8);
}

// Counts 16-bit units, so a surrogate pair counts as two.
unsigned int CTextUtil::GetUTF16Length(const UTF16* text)
{
    return text != nullptr ? lengthOf(text) : 0;
}

std::string CTextUtil::ConvertToString(const std::wstring& text)
{
    // Four bytes hold any code point; the lenient replacement takes three.
    std::vector<char> buffer(text.size() * 4 + 1, 0);
    // Reading stops at the first zero, so a wstring with an embedded zero comes back cut there.
    WChartoUTF8(text.c_str(), buffer.data(), static_cast<unsigned int>(buffer.size()));
    return std::string(buffer.data());
}

std::wstring CTextUtil::ConvertToWString(const std::string& text)
{
    // A code point takes at least one byte of UTF-8, so one wide unit per byte plus the terminator
    // is enough: a two-byte letter fills one of three units.
    std::vector<wchar_t> buffer(text.size() + 1, 0);
    UTF8toWChar(text.data(), static_cast<unsigned int>(text.size()), buffer.data(),
                static_cast<unsigned int>(buffer.size()));
    // Built from the pointer, so the unused zeros at the end of the buffer do not become part of
    // the string.
    return std::wstring(buffer.data());
}
