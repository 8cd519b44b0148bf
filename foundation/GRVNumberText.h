#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The one way numbers are written into and read from the XML the programs
// write. JUCE's own attribute formatting differs from what earlier files hold
// and what other readers of them expect, so every writer goes through here.
//
// Reals: scientific notation, one digit before the point and up to fifteen
// after it, trailing zeros dropped but one digit kept after the point, the
// exponent with no plus sign and no leading zeros and left out when it is 0:
// 0 -> "0.0", 2.25 -> "2.25", 0.5 -> "5.0e-1", 100 -> "1.0e2".
// Integers: plain decimal. Booleans: "1" and "0".
//
// The readers never fail: text that is not a number reads as 0. Formatting
// and reading do not depend on the process locale.
class CGRVNumberText
{
public:
    // Non-finite values have no text a reader could use; they are written
    // as "0.0". The few largest doubles are written as 1.797693134862315e308,
    // the largest text of sixteen digits that still reads back.
    static juce::String FormatReal(double value);
    static juce::String FormatInteger(int value);
    static juce::String FormatBool(bool value);

    // Leading white space, an optional sign, digits with an optional fraction
    // and an optional exponent in either case; plain forms ("100", "0.25")
    // read as well. Text that does not start as a number gives 0.0. Empty
    // when the text names a value that is not finite ("nan", "inf", or a
    // magnitude beyond a double), so that a caller treats it as missing.
    static std::optional<double> ReadReal(const juce::String& text);

    // Leading white space, an optional minus sign and the digits that follow;
    // anything after them is ignored ("1.5" and "1.0e1" give 1). Text that
    // does not start that way gives 0; values beyond an int saturate.
    static int ReadInteger(const juce::String& text);
    // The same for 64-bit values (file and download lengths).
    static juce::int64 ReadLargeInteger(const juce::String& text);

    // True when the first character that is not white space is '1', 't',
    // 'T', 'y' or 'Y'.
    static bool ReadBool(const juce::String& text);
};
