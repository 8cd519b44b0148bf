#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The type name of the file system that holds the path, in the names the
// programs compare against: "cd9660" for ISO 9660, "udf" for UDF, "unknown"
// for any other. Empty when the path cannot be queried.
juce::String fileSystemTypeName(const char* path);

// The bytes an unprivileged user may still write on the file system that
// holds the path; 0 when the path cannot be queried.
double freeBytes(const char* path);
} // namespace platform
