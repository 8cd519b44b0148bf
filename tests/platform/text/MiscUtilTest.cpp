#include "platform/text/MiscUtil.h"

#include <gtest/gtest.h>

TEST(MiscUtil, PrecomposesDecomposedLetters)
{
    // "é" as e + combining acute, "Å" as A + combining ring, next to a
    // character outside the basic plane that must pass unchanged.
    const std::wstring decomposed = L"Cafe\u0301 \u0041\u030A \U0001F3B8";
    EXPECT_EQ(MiscUtil::convertToPrecomposedUnicode(decomposed), L"Caf\u00e9 \u00c5 \U0001F3B8");
    const juce::String narrow = juce::String(juce::CharPointer_UTF32(reinterpret_cast<const juce::juce_wchar*>(decomposed.c_str())));
    EXPECT_EQ(MiscUtil::convertToPrecomposedUnicode(narrow),
              juce::String(juce::CharPointer_UTF8("Caf\xc3\xa9 \xc3\x85 \xf0\x9f\x8e\xb8")));
    EXPECT_EQ(MiscUtil::convertToPrecomposedUnicode(std::wstring()), L"");
}
