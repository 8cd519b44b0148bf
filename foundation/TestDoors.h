#pragma once

#include <juce_core/juce_core.h>

// The doors a test build opens into the programs: the test hooks that drive
// them on a virtual display and the extra certificate authority a test
// service is trusted by. Each door reads its environment variable through
// here. Built without TUMBRA_TEST_DOORS (the programs users run) every such
// read is empty: the variables do nothing there.
namespace TestDoors
{
// The variable's value while the doors are open; always empty otherwise.
juce::String variable(const char* name);
} // namespace TestDoors
