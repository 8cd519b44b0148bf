// scripts/build keeps each build folder of the kind it was configured as: a
// test folder built as the run folder lost its tests and closed its
// programs' test doors without a word, and the other way round opened them.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace
{
using tumbra::test::TempFolder;

// The two kinds of folder, as scripts/build names them.
constexpr const char* kRun = "run";
constexpr const char* kTests = "test";

struct Outcome
{
    int status = -1;
    std::string said;
    bool configured = false; // whether cmake was started
};

// scripts/build KIND with TUMBRA_BUILD_DIR=<base>/FOLDER and a stand-in
// cmake first on PATH, which only notes that it ran.
Outcome build(const TempFolder& base, const std::string& kind, const std::string& folder)
{
    const auto bin = base.child("bin");
    tumbra::test::writeFile(bin.getChildFile("cmake"), "#!/bin/sh\necho \"$@\" >>\"$(dirname \"$0\")/ran\"\n");
    bin.getChildFile("cmake").setExecutePermission(true);
    const auto output = base.child("said.txt");
    const std::string command = "TUMBRA_BUILD_DIR='" + base.child(folder).getFullPathName().toStdString() + "' PATH='"
        + bin.getFullPathName().toStdString() + ":" + std::getenv("PATH") + "' '" TUMBRA_SOURCE_DIR "/scripts/build' "
        + kind + " >'" + output.getFullPathName().toStdString() + "' 2>&1";
    Outcome outcome;
    const int status = std::system(command.c_str());
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.said = output.loadFileAsString().toStdString();
    outcome.configured = bin.getChildFile("ran").existsAsFile();
    bin.getChildFile("ran").deleteFile();
    return outcome;
}

void configureAs(const TempFolder& base, const std::string& folder, const char* tests)
{
    tumbra::test::writeFile(base.child(folder).getChildFile("CMakeCache.txt"),
                            juce::String("CMAKE_BUILD_TYPE:STRING=Release\nTUMBRA_TESTS:BOOL=") + tests + "\n");
}
} // namespace

TEST(BuildFolders, AFolderOfOneKindIsNeverBuiltAsTheOther)
{
    struct Case
    {
        const char* kind;
        const char* folder;   // TUMBRA_BUILD_DIR under the base
        const char* cached;   // folder configured before, with its TUMBRA_TESTS
        const char* tests;
        const char* refusal;  // what the message says ({base} the base), or null where it builds
    };
    const Case cases[] = {
        // The slip seen: the test folder passed as the run folder.
        { kRun, "mine-test", "mine-test", "ON", "Pass TUMBRA_BUILD_DIR={base}/mine:" },
        { kRun, "fresh-test", nullptr, nullptr, "named as the test folder" },
        { kRun, "byhand", "byhand", "ON", "its CMakeCache.txt says TUMBRA_TESTS=ON" },
        { kTests, "byhand", "byhand", "ON", "its CMakeCache.txt says TUMBRA_TESTS=ON" },
        { kTests, "other", "other-test", "OFF", "its CMakeCache.txt says TUMBRA_TESTS=OFF" },
        { kRun, "users", "users", "OFF", nullptr },
        { kTests, "pair", "pair-test", "ON", nullptr },
        { kTests, "new", nullptr, nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        const TempFolder base;
        if (c.cached != nullptr)
            configureAs(base, c.cached, c.tests);
        const auto outcome = build(base, c.kind, c.folder);
        const std::string what = std::string(c.kind) + " " + c.folder;
        if (c.refusal == nullptr)
        {
            EXPECT_EQ(outcome.status, 0) << what << ": " << outcome.said;
            EXPECT_TRUE(outcome.configured) << what;
            continue;
        }
        EXPECT_EQ(outcome.status, 2) << what << ": " << outcome.said;
        EXPECT_FALSE(outcome.configured) << what << ": the folder was configured anew";
        const auto refusal = juce::String(c.refusal).replace("{base}", base.path()).toStdString();
        EXPECT_NE(outcome.said.find(refusal), std::string::npos) << what << ": " << outcome.said;
    }
}
