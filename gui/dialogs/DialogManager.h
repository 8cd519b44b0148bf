#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CTUItemData;

namespace Tumbra
{
// An alert box of the catalogue: a JUCE alert window that also keeps the
// message it shows, so that whoever answers it can read it back.
class AlertBox : public juce::AlertWindow
{
public:
    AlertBox(const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon);

    const juce::String& getMessage() const noexcept { return m_sMessage; }
    // The button with that result, or null.
    juce::Button* getButtonWithResult(int result) const;
    // The buttons in the order they were added.
    juce::Array<juce::Button*> getButtons() const;
    // The "don't ask me again" tick box, or null when the box has none.
    juce::ToggleButton* getTickBox() const;

private:
    juce::String m_sMessage;
};

// The one catalogue of the application's alert, question and confirmation
// boxes: every box of a kind has the same texts, icon, buttons and result.
// Stateless; every box is modal on the message thread and the call returns
// when it has closed. Texts are keys of the localized string table.
class DialogManager
{
public:
    // The codes of the three-button questions and the overwrite box.
    enum Result : int
    {
        kOK = 1,
        kCancel = 2,
        kSave = 4,
        kOverwriteAndUpload = 6,
        kSaveAsAndUpload = 7,
        kDontSave = 8,
        kOverwrite = 12,
        kDuplicate = 13,
        kKeep = 14,
        kClear = 15,
        kRetry = 16,
        kQuitWithoutSaving = 17
    };

    // The "Confirmation"/"Settings" switches that skip a confirmation.
    static constexpr const char* kConfirmationSection = "Confirmation";
    static constexpr const char* kListItemDeleteWarning = "ListItemDeleteWarning";
    static constexpr const char* kGuitarProgramOverwriteWarning = "GuitarProgramOverwriteWarning";
    static constexpr const char* kQXRProgramOverwriteWarning = "QXRProgramOverwriteWarning";

    // Answers every box in place of the user: it gets the built box and
    // returns the result of the button it presses (it may tick the tick
    // box). An empty function brings the real modal boxes back.
    using Answerer = std::function<int(AlertBox&)>;
    static void setAnswerer(Answerer answerer);

    // Stands in for the login dialog (LoginDialog::Show): opens the login
    // window with the address and returns when it has closed, 0 logged in,
    // 1 closed or failed, 2 a login window was already open. An empty
    // function brings the login dialog back.
    using LoginWindow = std::function<int(const juce::String& address)>;
    static void setLoginWindow(LoginWindow window);

    // Two-button questions: true for yes.
    static bool alertYesNo(const juce::String& title, const juce::String& message);
    static bool alertiTunesSync();
    static bool alertAudioDeviceSelect();
    static bool alertClearSong();
    static bool alertAutoChangeReplacement();
    static bool alertRequireSongSelect();
    static bool alertAutoChangeSnapEffect();
    static bool alertAutoChangeSnapQXR();
    static bool alertAudioFileSelect();
    static bool alertLibraryConvert();
    static bool alertSuloSetFolderOpen();

    // Three-button questions: the result codes above, kCancel for the third
    // button, Escape or any other close.
    static int alertBeforeUpload();
    static int alertRequireSuloSetSave();
    static int alertAutoChangeTakeover();
    static int alertDownloadItem();
    // The library could not be saved at quit: kRetry, kQuitWithoutSaving
    // (the session's changes stay in the cache for the next start) or
    // kCancel (the application keeps running).
    static int alertLibraryNotSavedAtQuit(const juce::String& reason);

    // Message boxes.
    static void alertCannotUpload(const juce::String& name);
    static void alertItemNotCompatible();
    // The playing song's file could no longer be read; the song has ended.
    static void alertSongFileUnreadable();
    static void alertNoOldLibrary();
    static void alertNoAutoChangeSongsInOldLibrary();
    static void alertMarkersAreFull();
    // The CD import is done: titled with the disc's name, one Close button.
    static void alertImportingCDCompleted(const juce::String& discName);

    // Files that could not be written or read whole. Each message names the
    // file on its first line, then says what was kept, then gives the reason
    // (the system's words), so the user can act on it.
    // A take could not be written whole; the capture was kept and the next
    // start recovers it into My Recordings.
    static void alertRecordingNotSaved(const juce::String& fileName, const juce::String& reason);
    // A file the user saved (a set, a program, an exported recording, the
    // preferences, the library) was not saved; an old one stays as it was.
    static void alertFileNotSaved(const juce::String& fileName, const juce::String& reason);
    // A song file was not added: the library cannot keep its name.
    static void alertSongNameNotKept(const juce::String& fileName);
    // A CD track was not read or written whole and was not imported.
    static void alertTrackNotImported(const juce::String& trackName, const juce::String& reason);
    // A file that could not be read at start was kept aside under keptAs:
    // the library or the preferences, which started anew, or the library's
    // recovery copy, which held the changes since the last save.
    enum class KeptFile
    {
        library,
        libraryRecoveryCopy,
        preferences
    };
    static void alertFileKeptAside(const juce::String& fileName, const juce::String& keptAs, KeptFile kind);
    // Takes and CD tracks cut short when the application last ended were
    // kept under these names.
    static void alertRecordingsRecovered(const juce::StringArray& fileNames);
    // The periodic save of the library's changes failed, for the reason; it
    // is told once, and again when a later one succeeds.
    static void alertLibraryAutosaveFailed(const juce::String& reason);
    static void alertLibraryAutosaveResumed();
    // The application last ended before the library was saved: these
    // changes were read from the copy that holds them.
    static void alertLibraryChangesRestored(const juce::StringArray& changes);

    // Confirmations that the user may switch off. alertItemOverwrite takes
    // the item type of the program about to be saved and returns kOK or
    // kCancel; a type of neither program family is not asked about (kOK).
    static bool alertItemRemove();
    static int alertItemOverwrite(const juce::String& type);

    // The online gates: is a user logged in (else offer the login when
    // showAlert), and may that user upload the item.
    static bool checkLogin(bool showAlert);
    static bool checkUpload(CTUItemData* item, bool showAlert, bool acceptEditedProgram);
    static bool alertLogin();

    // The overwrite message: the template's text before its first "***",
    // the name, one blank, the rest; a template without "***" gives the
    // template, the name and a blank.
    static juce::String insertProgramName(const juce::String& messageTemplate, const juce::String& name);

    // The one modal run of every box, also of boxes a caller builds itself:
    // the answerer's result when one is set, else the user's.
    static int run(AlertBox& box);

private:
    static int askThree(const char* title, const char* message, const char* first, int firstCode,
                        const char* second, int secondCode);
    static void tell(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);
    static bool confirmWithTickBox(AlertBox& box, const char* attribute);
};
} // namespace Tumbra
