#pragma once

#include <juce_core/juce_core.h>

#include <string>

// The programs' temporary files: every checked write makes its file under a
// temporary name and renames it over the target only once it is whole.
//
// A temporary's name is one no user types and of a fixed length, whatever
// the target is called: kTemporaryPrefix, the writer's process identifier,
// "-", six letters or digits that make it unique, and the caller's suffix
// (".wav" for a program that reads the kind from the name). So a name of 255
// bytes can be written, and the temporary is hidden while it is written.
//
// Each temporary is recorded, while it exists, in a small journal of the
// writing process inside the folder given to recordTemporariesIn; the process
// holds a lock on the file "<writer>.lock" beside it for as long as it runs.
// removeLeftoverTemporaries removes what a process killed in the middle of a
// write left, and nothing else: only files its journal names, only once its
// lock is free (the process is gone, whatever became of its identifier), and
// only a file that is still the one recorded (the same device, inode and
// birth time, a regular file of this user's under a temporary's name). No file is ever
// removed because of its name alone, so a user's file is never taken.
namespace platform
{
inline constexpr char kTemporaryPrefix[] = ".tumbra-tmp-";

// Where this process records its temporaries from now on (made when
// missing). Until it is called temporaries are made all the same, but a
// kill leaves them where they are.
void recordTemporariesIn(const juce::File& journalFolder);

// Removes what the writers that no longer run left in the folder given to
// recordTemporariesIn; the files of running writers, this one's included,
// stay. A journal that cannot be read whole is renamed "<name>.damaged"
// and its files stay: nothing is removed on a record that may be wrong.
// Returns how many files were removed.
int removeLeftoverTemporaries();

// A new, empty temporary in a folder, open for writing (mode 0644, for it
// becomes a file every program of the family reads), recorded until it is
// renamed over its target or removed. What the object still holds when it
// goes (a failed or abandoned write) is removed with it.
class OwnTemporary
{
public:
    explicit OwnTemporary(const juce::File& folder, const char* suffix = "");
    ~OwnTemporary();
    OwnTemporary(const OwnTemporary&) = delete;
    OwnTemporary& operator=(const OwnTemporary&) = delete;

    // Whether the file was made; error() then tells why not (errno).
    bool made() const noexcept { return m_path.size() > 0 && m_error == 0; }
    int error() const noexcept { return m_error; }
    // The open descriptor; -1 once closed.
    int descriptor() const noexcept { return m_fd; }
    const std::string& path() const noexcept { return m_path; }
    juce::File file() const;

    // Closes the descriptor, checked; false with errno set.
    bool close();
    // Renames the temporary over the target (closing it first); false with
    // errno set, the temporary then still being this object's.
    bool replace(const juce::File& target);
    // Removes the file now.
    void remove();

private:
    std::string m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_bOwned = false;
};
} // namespace platform
