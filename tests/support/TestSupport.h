#pragma once

#include <juce_core/juce_core.h>

#include <sys/resource.h>

namespace tumbra::test
{
// The folder that stands in for the user's home folder in this test process
// ($HOME points at it; the XDG folders lie inside it).
juce::File homeFolder();

// A fresh, empty folder inside the test home, removed with the object.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const juce::File& file() const noexcept { return m_folder; }
    juce::String path() const { return m_folder.getFullPathName(); }
    juce::File child(const juce::String& relativePath) const { return m_folder.getChildFile(relativePath); }

private:
    juce::File m_folder;
};

// Writes bytes to a file, creating its folders.
void writeFile(const juce::File& file, const void* data, std::size_t size);
void writeFile(const juce::File& file, const juce::String& utf8Text);

// The bytes of a file.
juce::MemoryBlock readFile(const juce::File& file);

// A bundle "<name>.app" inside the folder with an empty Contents/Resources,
// made the running program's main bundle until the object goes away.
class ScopedMainBundle
{
public:
    ScopedMainBundle(const juce::File& parent, const juce::String& name = "Test");
    ~ScopedMainBundle();
    ScopedMainBundle(const ScopedMainBundle&) = delete;
    ScopedMainBundle& operator=(const ScopedMainBundle&) = delete;

    const juce::File& folder() const noexcept { return m_folder; }
    juce::File resources() const { return m_folder.getChildFile("Contents/Resources"); }

private:
    juce::File m_folder;
};
// Waits (up to 20 s) until every process this one started has ended, so
// that whatever they would have done is done; false if one still runs.
bool waitForChildProcessesToEnd();

// How many threads of this process bear the name (a pool's, say; the
// system keeps the first 15 characters of a name).
int threadsNamed(const juce::String& name);

// The identifiers of this process's threads.
juce::StringArray threadIds();

// The times the threads (of those identifiers) have gone to sleep of their
// own accord: each wait counts one, so a rise of two shows that such a
// thread has been round its loop since.
long threadWaits(const juce::StringArray& ids);

// A disk that fills up at byte N of any file this process writes, made
// with the file-size limit: a write beyond it fails with EFBIG instead of a
// signal. Files already there are read as before.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};

// A small file system of its own (tmpfs of the size) mounted on a fresh
// folder of the test home, unmounted with the object: a disk that really
// fills up, and another file system than the home's. A user who may not
// mount does it in a user namespace of the process's own, which only a
// process of one thread can enter (a test of more threads runs whole in
// one: "unshare --user --map-root-user --mount"); mounted() is false where neither works, and the
// test then skips.
class ScopedTmpfs
{
public:
    explicit ScopedTmpfs(std::size_t bytes);
    ~ScopedTmpfs();
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool mounted() const noexcept { return m_bMounted; }
    const juce::File& folder() const noexcept { return m_folder.file(); }

private:
    TempFolder m_folder;
    bool m_bMounted = false;
};

// The folder made read-only for this process, whatever its rights, until the
// object goes: a read-only bind mount of the folder on itself, as root
// ignores a folder's permission bits but not a read-only mount. A user who
// may not mount makes it in a user namespace of the process's own (see
// ScopedTmpfs); where no mount can be made, the folder's permission bits do
// it, which bind everyone but root. holds() is false where neither does.
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder(const juce::File& folder);
    ~ScopedReadOnlyFolder();
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

    // Whether a new file in the folder cannot be made now.
    bool holds() const;

private:
    juce::File m_folder;
    bool m_bMounted = false;
};
} // namespace tumbra::test
