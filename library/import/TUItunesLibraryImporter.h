#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

class CTUListData;

// Imports a list of files on a worker thread behind a modal progress window
// with a Cancel button. The device hears silence meanwhile: the song player
// is stopped and audio processing is off until the window has closed. The
// worker changes the library under the message-manager lock, so the message
// thread never sees the tree half changed; warnings are posted to the
// message thread, never opened by the worker.
class FileImporterWithProgress : public juce::ThreadWithProgressWindow, public juce::MessageListener
{
public:
    explicit FileImporterWithProgress(const juce::String& title);
    ~FileImporterWithProgress() override;

    // Runs the import with its window; false when it was cancelled.
    bool Perform();

    void run() override;
    void handleMessage(const juce::Message& message) override;

    // The worker's body on the calling thread (the message thread or a
    // thread whose stop request is the Cancel button).
    void importFiles();

    const juce::Uuid& getRevealID() const noexcept { return m_revealID; }

protected:
    virtual void GetFilePaths(std::vector<juce::File>& files) = 0;
    virtual CTUListData* GetSourceList() = 0;
    // After the import, with whether it was cancelled.
    virtual void Postprocess(bool /*cancelled*/) {}

    std::vector<juce::File> m_aFiles;
    CTUListData* m_pTarget = nullptr;
    juce::Uuid m_revealID = juce::Uuid::null();
    int m_iIndex = -1;
};

// A status text for the progress window, posted to the importer.
class CTextMessage : public juce::Message
{
public:
    explicit CTextMessage(const juce::String& text) : m_sText(text) {}
    const juce::String& getText() const noexcept { return m_sText; }

private:
    juce::String m_sText;
};

// Fills the fixed "iTunes Library" list from the iTunes library file (an XML
// property list whose path the preferences keep): the tracks of the named
// playlist, or every track when the file has no such playlist. Only a
// "Location" that is a "file:" URL of a regular file is taken. The file's
// MD5 is kept after an import, so that an unchanged file is not imported
// again; a cancelled import forgets it.
class CTUItunesLibraryImporter : public FileImporterWithProgress
{
public:
    static constexpr const char* kSection = "ITunes";
    static constexpr const char* kParameter = "Settings";
    static constexpr const char* kLibraryPath = "LibraryPath";
    static constexpr const char* kHash = "Hash";

    // Empties the "iTunes Library" list (made when missing).
    explicit CTUItunesLibraryImporter(const juce::String& playlistName);

    // True when the library file is missing or differs from the last import.
    static bool shouldImport();
    static juce::String GetiTunesLibraryPath();
    // The track identifiers of the named playlist, in its order; false when
    // the file has no playlist of that name.
    bool GetTrackIdsFromPlaylist(std::vector<int>& ids);

protected:
    void GetFilePaths(std::vector<juce::File>& files) override;
    CTUListData* GetSourceList() override;
    void Postprocess(bool cancelled) override;

private:
    juce::String m_sPlaylistName;
};
