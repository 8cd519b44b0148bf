#include "foundation/TestDoors.h"

// Compiled once for each kind of program: TUMBRA_TEST_DOORS is 1 in the
// programs the tests drive and 0 in those users run.
namespace TestDoors
{
juce::String variable(const char* name)
{
#if TUMBRA_TEST_DOORS
    return juce::SystemStats::getEnvironmentVariable(name, {});
#else
    juce::ignoreUnused(name);
    return {};
#endif
}
} // namespace TestDoors
