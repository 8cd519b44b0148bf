/*
 * Checks that the log appends texts to its file with line feeds turned into CR LF, and that a path
 * it can't use leaves nothing behind.
 */
#include "foundation/GRVLog.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(LogTest, AppendsTextsAsTheyAreWithCrLfLineEnds)
{
    tumbra::test::TempFolder temp;
    const auto file = temp.child("logs/deep/tumbra.log");
    auto* log = CGRVLog::CreateInstance();
    log->SetPath(file.getFullPathName());

    log->Write("first\nline");
    log->Write(juce::String::fromUTF8("second\nl\xc3\xadne"));

    // Read while the log still exists, so a write must have reached the file by the time it
    // returns. No line end is added between two texts, hence "linesecond", and the missing folders
    // are created.
    const auto bytes = tumbra::test::readFile(file);
    EXPECT_EQ(bytes.toString(), juce::String::fromUTF8("first\r\nlinesecond\r\nl\xc3\xadne"));
    CGRVLog::DestroyInstance();
}

TEST(LogTest, WithoutAUsablePathNothingIsWritten)
{
    tumbra::test::TempFolder temp;
    auto* log = CGRVLog::CreateInstance();
    log->Write("nowhere"); // no path yet
    log->SetPath("relative.log");
    log->Write("nowhere");
    tumbra::test::writeFile(temp.child("file"), "x");
    log->SetPath(temp.child("file/below.log").getFullPathName()); // a file where a folder must be
    log->Write("nowhere");
    CGRVLog::DestroyInstance();

    EXPECT_FALSE(juce::File::getCurrentWorkingDirectory().getChildFile("relative.log").exists());
    EXPECT_EQ(tumbra::test::readFile(temp.child("file")).toString(), "x");
}
