#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GuiManager;
class CTUEffectManager;
class CTULibraryManager;
class CommandManager;
class Preferences;
class CGRVResource;
class CTULibData;
class CTUItemData;

namespace Tumbra
{
class ShellSongPlayer;

// The base of the menu commands' action classes. An action is made for one
// call and holds nothing but the singletons it works on (none owned, any of
// them may be missing).
class ActionBase
{
public:
    ActionBase();
    virtual ~ActionBase() = default;

    // Opens the page whose address is the localized text of key in the
    // desktop's browser; nothing happens when the text is no well-formed web
    // address.
    virtual void openBrowser(const juce::String& key);
    // The same for an address itself.
    static bool openWebAddress(const juce::String& address);

protected:
    GuiManager* m_pGuiManager;
    CTUEffectManager* m_pEffectManager;
    CTULibraryManager* m_pLibraryManager;
    ShellSongPlayer* m_pPlayer;
    CommandManager* m_pCommandManager;
    Preferences* m_pPreferences;
    CGRVResource* m_pResource;

    void refreshMenus() const;
    void pushEvent(const char* event) const;
};

// What the File menu, the recent-file menus, the program import and export
// menus and the welcome view do with files.
class ActionFile : public ActionBase
{
public:
    void newSulo();
    void openSulo();
    void openRecentSulo(const juce::File& file);
    void saveSulo();
    void saveAsSulo();
    bool selectAudioFile(CTULibData* item);
    void importAudioFile();
    CTULibData* switchAudioFile(const juce::File& file);
    CTULibData* switchAudioFile(CTULibData* item);
    void openRecentAudioFile(const juce::File& file);
    void importiTunes();
    void importAudioCD();
    void convertToSuloSet();
    void importEffectProgram();
    void exportEffectProgram();
    void importQXRProgram();
    void exportQXRProgram();
    void importKestraLEProgram();
    void exportAsFile(const juce::File& recording);
    void quit();

    static juce::String getInitialPath(const juce::String& key, juce::File::SpecialLocationType where);
    static juce::String getInitialPath(const juce::String& key, const juce::String& defaultFolder);
    static void memoryPath(const juce::String& key, const juce::File& file);
    static juce::String removeAudioFileExtension(const juce::String& name);
    static juce::String importableAudioFileExtentions();
    static juce::String exportableAudioFileExtentions();

    // The file name (without extension) a set of the song with that name is
    // proposed under: the audio extensions and a ".suloset" removed, path
    // separators and control characters replaced so the set stays in the
    // folder it is saved to.
    static juce::String suloSetNameForSong(const juce::String& songName);
    // Writes the element as a set or program file's document.
    static bool writeDocument(const juce::XmlElement& element, const juce::File& file);

private:
    std::unique_ptr<juce::XmlElement> currentSongInformation(juce::String& name) const;
    CTULibData* addSuloSetItem(const juce::File& file);
    void rememberOpenedSet(const juce::File& file, bool moveToTop) const;
    CTULibData* importSongAndSet(const juce::File& file, CTULibData* list);
    enum class ProgramKind
    {
        guitar,
        qxr
    };
    void importProgram(ProgramKind kind);
    void exportProgram(ProgramKind kind);
};

// Transport, recording, A-B loop, QXR and auto-change switches. Transport and
// recording go through the task dispatcher.
class ActionControls : public ActionBase
{
public:
    void playPause();
    void stop();
    void recording(bool unused);
    void recordingOnlyGuitar();
    void recordingWithMetronome();
    void recordingWithDrum();
    void forward(bool quick);
    void rewind(bool quick);
    void setLoopStart();
    void setLoopEnd();
    void loop();
    void autoChangeOnOff();
    void qxrOnOff();

private:
    void seekBy(double seconds);
};

class ActionView : public ActionBase
{
public:
    void effect();
    void qxr();
    void zoomIn();
    void zoomOut();
    void zoomLoop();
    void fullScreen();
};

class ActionWindow : public ActionBase
{
public:
    void minimise();
    void zoom();
    void welcomeToTumbra();
    void pedalSettings();
};

class ActionHelp : public ActionBase
{
public:
    void manual();
    void openDownloadPage();
    void shortcut();
    bool openPDF(const juce::String& name, const juce::String& title, const juce::String& message);
    void faq();
    void contact();
    void forum();
    void norbWebsite();
    void norbTwitter();
    void norbFacebook();
    void checkUpdate();
    void about();
};

class ActionOnline : public ActionBase
{
public:
    void tumbraOnline();
    void signup();
    void login();
    void myPage();
    void preferences();
};

// Runs the operation of an action class named by the command manager's
// dispatch table on a fresh action object; false for a name it does not know.
bool performAction(const juce::String& actionClass, const juce::String& operation, int argument);

// The main window the window and view actions work on: the window that holds
// the main pane, or null.
juce::DocumentWindow* mainWindow();
} // namespace Tumbra
