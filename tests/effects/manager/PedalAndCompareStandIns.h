#pragma once

#include <string>
#include <vector>

// Test-only stand-ins for the manager's program compare and its pedal and
// foot-switch operations, which parameter access and chain editing call.
// They log each call ("SetFootSWState 1 1") and keep the program fields the
// calls name, so a test sees what the callers asked for.
namespace StandIns
{
struct Record
{
    std::vector<std::string> calls;
    int footSWMode = 1; // what GetFootSWAssignment answers
};

Record& record();
void reset();
// The logged calls that start with the prefix, in order.
std::vector<std::string> callsStartingWith(const std::string& prefix);
} // namespace StandIns
