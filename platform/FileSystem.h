#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The type name of the file system that holds the path, in the names the
// programs compare against: "cd9660" for ISO 9660, "udf" for UDF, otherwise
// the kernel's name where it is one of the few known here ("ext4", "tmpfs",
// ...), or "unknown". Empty when the path cannot be queried.
juce::String fileSystemTypeName(const char* path);
} // namespace platform
