#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The typeface, height and style of every text role of the GUI. Each role
// returns a new font; views never build their fonts themselves. The language
// is read once, from the bundle's "Language" text, when the manager is first
// needed: exactly "ja" selects the Japanese fonts (mode 1), anything else,
// also a missing text, the others (mode 0). A change of language takes effect
// at the next start.
//
// Families named here go through the platform's font aliases; "the default
// face" is the framework's default sans-serif typeface, which the
// application sets to the Japanese face in Japanese mode.
//
// Message thread only; the lazy creation takes no lock.
class FontManager : public juce::DeletedAtShutdown
{
public:
    enum Mode : int { kModeOther = 0, kModeJapanese = 1 };

    ~FontManager() override;

    // The one manager, created on first use.
    static FontManager& get();
    // Forgets the manager, so that the next role reads the language again.
    static void release();

    // The framework reads every installed font file the first time a text is
    // measured or drawn: tens of milliseconds at start. This has that done on
    // a thread of its own while the start goes on (once; nothing once the
    // fonts were read). The framework's font list takes no lock, so every
    // typeface lookup first waits for the reading (the look and feel does);
    // nothing else may touch fonts in between.
    static void startReadingInstalledFonts();
    // Returns once the installed fonts are read, at once when no reading was
    // started or it is done. Any thread; the application calls it before it
    // ends, so that no reading outlives it.
    static void waitForInstalledFonts();
    // Whether a wait has returned: the fonts are read and the reader is gone.
    static bool installedFontsRead() noexcept;

    int getMode() const noexcept { return m_iMode; }

    static juce::Font defaultFont(float height);
    static juce::Font preferredFont1(float height);
    static juce::Font alertTitle();
    static juce::Font alertMessage();
    static juce::Font routingModelName();
    static juce::Font menuLabel();
    static juce::Font pedalMenuLabel();
    static juce::Font tooltip();
    static juce::Font menuItem();
    static juce::Font sidebarSelectedMenuItem();
    static juce::Font menuItemPrefs();
    static juce::Font sliderTextBox();
    static juce::Font markerMenuItem();
    static juce::Font menuBar();
    static juce::Font listHeader();
    static juce::Font listCell();
    static juce::Font programNameLabel();
    static juce::Font preferences();
    static juce::Font labelPrefsGeneral();
    static juce::Font labelPrefsNote();
    static juce::Font labelPrefsAccount();
    static juce::Font getInfoToggleButton();
    static juce::Font getInfoLabel();
    static juce::Font getInfoLabelDesc();
    static juce::Font getInfoLabelOverview();
    static juce::Font labelUploadAuthor();
    static juce::Font importCDTitle();
    static juce::Font importCDStatus();
    static juce::Font displayLabelSong();
    // The timeline ruler's second labels.
    static juce::Font timeScaleLabel();
    // The footer's large song-position readout.
    static juce::Font playbackTime();

private:
    FontManager();

    static bool japanese();

    int m_iMode = kModeOther;
    static FontManager* s_pInstance;

    JUCE_DECLARE_NON_COPYABLE(FontManager)
};
