#pragma once

#include <juce_core/juce_core.h>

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
} // namespace tumbra::test
