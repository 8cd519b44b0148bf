#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace platform
{
// The type name of the file system that holds the path, in the names the
// programs compare against: "cd9660" for ISO 9660, "udf" for UDF, "unknown"
// for any other. Empty when the path cannot be queried.
juce::String fileSystemTypeName(const char* path);

// The bytes an unprivileged user may still write on the file system that
// holds the path; 0 when the path cannot be queried.
double freeBytes(const char* path);

// Opens a regular file and returns its descriptor (close-on-exec), or -1.
// Reading opens read-only; writing opens write-only, creating the file with
// mode 0644 and truncating it. Anything that is not a regular file (a FIFO,
// a device, a folder) is refused without blocking, so a library that holds
// such a name never hangs on it.
int openRegularFile(const char* path, bool forWriting);

// Writes every byte to the open descriptor, going on after short writes and
// interruptions; false with errno set (ENOSPC for a write that took nothing)
// when the system refused the rest.
bool writeWhole(int fd, const void* data, std::size_t size);

// Copies a regular file to target through a temporary beside it (see
// OwnTemporary), renamed over the target only once every byte was written, flushed to the
// disk and the file closed without error. False, with the system's reason in
// error, when any step failed: the temporary is then removed and a target
// that was there stays as it was. The framework's copy reports success for
// a copy cut short by a full disk.
bool copyFileWhole(const juce::File& source, const juce::File& target, juce::String* error = nullptr);

// Moves a regular file: a rename on one file system, otherwise copyFileWhole
// and then the removal of the source. False, with the reason, when the file
// could not be moved whole: the source then stays where it was, and no part
// of it is left at the target.
bool moveFileWhole(const juce::File& source, const juce::File& target, juce::String* error = nullptr);
} // namespace platform
