#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace Tumbra
{
// Turns every song of an earlier version's library that switches programs at
// its markers into a set file of its own in the set folder. The markers of
// the old library name their programs by identifier and may name a guitar
// program and a QXR program at once; a set's marker carries one program, as
// a copy. The conversion runs on its own thread behind a modal progress
// window whose Cancel ends it between two songs; every set is written to a
// temporary file renamed into place, so none is ever left half written.
class LibrarySuloSetConverter : public juce::ThreadWithProgressWindow
{
public:
    LibrarySuloSetConverter();
    ~LibrarySuloSetConverter() override;

    // The whole conversion with its alerts and the closing question whether
    // to open the set folder. Message thread; returns when the user has
    // answered the last box.
    void exportAsFiles();

    static bool isOldLibraryExisted();
    // The songs of the old library's "All Music" with at least one marker
    // that names a program; 0 when the file is missing or unusable.
    int getNumAutoChangeSongs();

    static juce::XmlElement* getFolders(juce::XmlElement* document);
    static juce::XmlElement* getAllMusic(juce::XmlElement* folder);
    static juce::XmlElement* getAllEffect(juce::XmlElement* folder);
    static juce::XmlElement* getAllQXR(juce::XmlElement* folder);

    // Turns the old markers of the song's "Seq" into set markers in place.
    static void convertSeqData(juce::XmlElement* document, juce::XmlElement* seq);

    // The conversion itself, on the calling thread: the body of run, which
    // tests call directly. Ends between two songs when the thread is asked
    // to stop.
    void convert();

    void run() override { convert(); }
    virtual juce::String GetTitle() { return {}; }
    virtual void Postprocess(bool /*cancelled*/) {}

    int getConvertedCount() const noexcept { return m_iConverted; }
    bool wasWritten() const noexcept { return m_bWritten; }

    // How the set folder is shown on "yes"; the default hands it to the
    // desktop's file manager, only when there is a display to show it on.
    using FolderOpener = std::function<void(const juce::File&)>;
    static void setFolderOpener(FolderOpener opener);

private:
    static std::unique_ptr<juce::XmlElement> parseOldLibrary();

    int m_iConverted = 0;
    int m_iAutoChangeSongs = 0;
    bool m_bWritten = false;
    // The first set that could not be written, and why; told once the
    // progress window has gone.
    juce::String m_sFailedSet;
    juce::String m_sFailure;
};
} // namespace Tumbra
