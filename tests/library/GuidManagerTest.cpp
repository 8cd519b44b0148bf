/*
 * Tests identifiers at two levels: the conversion between juce::Uuid and its 32-digit text, and
 * the manager that draws new ones. The text tests fix what counts as well formed, with a null
 * identifier as the answer to malformed text. The drawing tests use one thread, then eight, then a
 * forked child, and look for repeats and for bits that do not vary. Tests that create the
 * manager's shared instance destroy it again.
 */
#include "library/TUGuidManager.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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
    // The texts break one rule each: empty, 31 digits, 33 digits, dashes, a letter past f, and a
    // space at the front or inside that brings the length to 32.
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
    // JUCE's default constructor draws a random identifier, not a null one, so even the first
    // comparison is against a real value.
    juce::Uuid previous;
    for (int i = 0; i < 1000; ++i)
    {
        const auto id = manager->GenerateNewID();
        EXPECT_NE(id, previous);
        EXPECT_FALSE(id.isNull());
        const auto text = Tumbra::IdentifierToText(id);
        // Digit 12 is the upper half of byte 6 and holds the version; digit 16 is the upper half
        // of byte 8, whose top bits 10 allow only 8, 9, a and b.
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

// Drawn from several threads at once, no two identifiers are alike and each
// of the 122 random bits takes both values.
TEST(GuidManager, IdentifiersFromManyThreadsAreDistinctAndEveryRandomBitVaries)
{
    auto* manager = CTUGuidManager::CreateInstance();
    constexpr int kThreads = 8;
    constexpr int kEach = 2000;
    // Sized before the threads start, so the references they hold stay valid; each thread appends
    // to its own vector.
    std::vector<std::vector<juce::Uuid>> drawn(kThreads);
    {
        std::vector<std::thread> threads;
        for (auto& ids : drawn)
            threads.emplace_back([&ids, manager] {
                for (int i = 0; i < kEach; ++i)
                    ids.push_back(manager->GenerateNewID());
            });
        for (auto& thread : threads)
            thread.join();
    }
    CTUGuidManager::DestroyInstance();
    std::set<juce::String> seen;
    std::array<juce::uint8, 16> anyOne {}, allOnes {};
    allOnes.fill(0xff);
    for (const auto& ids : drawn)
        for (const auto& id : ids)
        {
            seen.insert(Tumbra::IdentifierToText(id));
            for (std::size_t b = 0; b < 16; ++b)
            {
                anyOne[b] = static_cast<juce::uint8>(anyOne[b] | id.getRawData()[b]);
                allOnes[b] = static_cast<juce::uint8>(allOnes[b] & id.getRawData()[b]);
            }
        }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
    // Only the version's and the variant's bits are fixed.
    for (std::size_t b = 0; b < 16; ++b)
    {
        // Byte 6 has four fixed bits and byte 8 two, which leaves 128 - 6 = 122. In byte 6 the OR
        // ends as 0x4f and the AND as 0x40; the mask turns these into 0xff and 0.
        const juce::uint8 fixed = b == 6 ? 0xf0 : b == 8 ? 0xc0 : 0x00;
        EXPECT_EQ(anyOne[b] | fixed, 0xff) << "byte " << b;
        EXPECT_EQ(allOnes[b] & static_cast<juce::uint8>(~fixed), 0) << "byte " << b;
    }
}

// A process forked after identifiers were drawn (the bytes behind the next
// ones already fetched) draws others than its parent.
TEST(GuidManager, AForkedProcessDrawsOtherIdentifiersThanItsParent)
{
    EXPECT_FALSE(CTUGuidManager::NewID().isNull());
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const auto id = CTUGuidManager::NewID();
        const bool written = write(pipeEnds[1], id.getRawData(), 16) == 16;
        // The child reports by exit status and leaves through _exit, so it neither goes on with
        // the remaining tests nor runs exit handlers inherited from the parent.
        _exit(written ? 0 : 1);
    }
    // With the parent's write end closed, the read below ends even if the child dies without
    // writing; left open, it would wait for ever.
    close(pipeEnds[1]);
    const auto mine = CTUGuidManager::NewID();
    std::array<juce::uint8, 16> theirs {};
    EXPECT_EQ(read(pipeEnds[0], theirs.data(), theirs.size()), 16);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(juce::Uuid(theirs.data()), mine);
}
