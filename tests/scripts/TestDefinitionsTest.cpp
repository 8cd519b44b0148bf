// The tests this build defines run as they must on a machine shared with
// other suites and with the user's own programs.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdio>
#include <string>

// A JACK test on the machine's /dev/shm fails once other JACK servers fill
// the table there, and shows its servers to the user's JACK clients: every
// test that takes the JACK tests' lock runs through tumbra_own_shm.
TEST(TheTestsOfThisBuild, EveryJackTestRunsOnADevShmOfItsOwn)
{
    const std::string command = "ctest --show-only=json-v1 --test-dir '" TUMBRA_BINARY_DIR "' 2>/dev/null";
    std::string listing;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[65536];
        for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            listing.append(buffer, got);
        pclose(pipe);
    }
    const auto tests = juce::JSON::parse(juce::String(listing))["tests"];
    ASSERT_TRUE(tests.isArray()) << "ctest listed no tests: " << listing.substr(0, 300);
    int jackTests = 0;
    for (const auto& test : *tests.getArray())
    {
        bool locksJack = false;
        if (const auto* properties = test["properties"].getArray())
            for (const auto& property : *properties)
                if (property["name"].toString() == "RESOURCE_LOCK" && property["value"].getArray() != nullptr)
                    locksJack = locksJack || property["value"].getArray()->contains("tumbra_jackd");
        if (!locksJack)
            continue;
        ++jackTests;
        const auto launcher = test["command"][0].toString();
        EXPECT_TRUE(launcher.endsWith("/tumbra_own_shm"))
            << test["name"].toString() << " runs as " << launcher << ", not through tumbra_own_shm";
    }
    EXPECT_GT(jackTests, 0) << "no test takes the JACK tests' lock: the lock's name changed";
}
