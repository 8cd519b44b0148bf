#include "library/TUGuidManager.h"

#include <gtest/gtest.h>

#include <set>

TEST(Identifiers, TextFormIsThirtyTwoLowercaseHexDigits)
{
    const auto id = Tumbra::IdentifierFromText("F073FB1F90C9214AA6466A5A26AF966A");
    EXPECT_EQ(Tumbra::IdentifierToText(id), "f073fb1f90c9214aa6466a5a26af966a");
    EXPECT_EQ(Tumbra::IdentifierFromText("f073fb1f90c9214aa6466a5a26af966a"), id);
    EXPECT_EQ(Tumbra::IdentifierToText(juce::Uuid::null()), "00000000000000000000000000000000");
    EXPECT_TRUE(Tumbra::IdentifierFromText("00000000000000000000000000000000").isNull());
}

TEST(Identifiers, MalformedTextsAreNoIdentifier)
{
    for (const char* text : { "", "f073fb1f90c9214aa6466a5a26af966", "f073fb1f90c9214aa6466a5a26af966a0",
                              "f073fb1f-90c9-214a-a646-6a5a26af966a", "g073fb1f90c9214aa6466a5a26af966a",
                              " f073fb1f90c9214aa6466a5a26af966", "f073fb1f90c9214aa6466a5a26af96 a" })
        EXPECT_TRUE(Tumbra::IdentifierFromText(text).isNull()) << '"' << text << '"';
    // Thirty-two bytes, but thirty-one characters.
    EXPECT_TRUE(Tumbra::IdentifierFromText(juce::String::fromUTF8("f073fb1f90c9214aa6466a5a26af96\xc3\xa9")).isNull());
}

TEST(GuidManager, NewIdentifiersAreRandomVersionFourAndNeverRepeat)
{
    auto* manager = CTUGuidManager::CreateInstance();
    std::set<juce::String> seen;
    juce::Uuid previous;
    for (int i = 0; i < 1000; ++i)
    {
        const auto id = manager->GenerateNewID();
        EXPECT_NE(id, previous);
        EXPECT_FALSE(id.isNull());
        const auto text = Tumbra::IdentifierToText(id);
        EXPECT_EQ(text[12], '4') << text;
        EXPECT_TRUE(juce::String("89ab").containsChar(text[16])) << text;
        EXPECT_EQ(Tumbra::IdentifierFromText(text), id);
        seen.insert(text);
        previous = id;
    }
    EXPECT_EQ(seen.size(), 1000u);
    CTUGuidManager::DestroyInstance();

    // Without the application's manager a temporary one serves and goes.
    EXPECT_FALSE(CTUGuidManager::NewID().isNull());
    EXPECT_EQ(CTUGuidManager::sm_pInstance, nullptr);
}
