#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "gui/toolkit/TUTableListBox.h"
#include "library/import/TURipRecorder.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <atomic>
#include <memory>
#include <vector>

class CTUAudioCDRead;
class CTULabel;
class CTUSlider;
class CTUTextButton;

// The modal pane through which the tracks of an audio CD come into the
// library. It watches for a disc on the GUI manager's 200 ms tick, lists the
// disc's audio tracks (with names, guitarists and album data when the disc is
// one of the two known play-along discs, recognised by its track lengths),
// lets the user tick a track, rips the ticked tracks on a worker thread into
// recorders of the chosen recording format and, two seconds after the
// ripping, imports the files with the rows' data.
//
// Message thread, except the ripping thread, which shares only the current
// track and percent with it and posts everything else.
class CTUCDImporterPane : public juce::Component,
                          public GuiManagerListener,
                          public juce::ThreadWithProgressWindow,
                          public CTUTableListBoxModel,
                          public juce::Button::Listener,
                          public juce::MessageListener
{
public:
    enum State : int
    {
        kNoCD = 0,
        kCDReady = 1,
        kRipping = 2,
        kImportFinished = 3
    };
    enum RefreshCode : int
    {
        kRefreshAll = 0,
        kRefreshTable = 1,
        kRefreshProgress = 2,
        kRefreshFinished = 3
    };
    static constexpr int kMessagePercent = 287454020;      // 0x11223344
    static constexpr int kMessageTrackStarted = 287454021; // 0x11223345
    static constexpr int kMessageUpdateTable = 287454022;  // 0x11223346
    static constexpr int kChunkFrames = 8192;
    static constexpr int kImportCountdownTicks = 10;
    static constexpr double kKnownDiscToleranceSeconds = 8.0;
    // A recorder that took nothing for this long has stopped taking frames.
    static constexpr int kRingWaitLimitMs = 10000;

    // One row of the known-disc table.
    struct KnownTrack
    {
        const char* name;
        const char* guitarist;
        const char* artist;
        const char* album;
        const char* time;
        const char* year;
        const char* genre;
        int trackNumber, totalTracks, discNumber, totalDiscs;
    };
    static const KnownTrack sm_amKaraokeTrackInfoDisc1[16];
    static const KnownTrack sm_amKaraokeTrackInfoDisc2[14];
    static const char* const sm_asKaraokeDiscTitles[2];

    CTUCDImporterPane();
    ~CTUCDImporterPane() override;

    // Installs how recorders are made; without one the application's own
    // recorders (TUCreateRipRecorder) are used.
    static void SetRecorderFactory(RipRecorderFactory factory);

    void mouseDown(const juce::MouseEvent&) override {}
    void paint(juce::Graphics&) override;
    void resized() override;
    void handleMessage(const juce::Message& message) override;
    void OnTUGuiRefresh(int code) override;
    void guiIdle200() override;

    // ThreadWithProgressWindow
    void run() override;

    // The table model
    int getNumRows() override { return static_cast<int>(m_abCheckMarks.size()); }
    void paintCell(juce::Graphics&, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int column, bool selected, juce::Component* existing) override;
    void cellClicked(int row, int column, const juce::MouseEvent&) override;
    int getColumnAutoSizeWidth(int) override { return 0; }
    bool HasKeyboardFocus();

    void buttonClicked(juce::Button*) override;

    bool IsKaraokeDiscInserted(int disc);

    // --- ripping
    void ButtonClickedImport();
    // The start of an import before its thread runs: the recorders made,
    // audio processing off, the pane in its ripping state.
    void beginRipping();
    int PrepareRecorders();
    static juce::String GetUniqueDiscFolderPath(bool create);

    // A track is written as "<file>.part" and takes its name only once it is
    // whole, so that a run that ends in the middle of a track leaves a file
    // that says so.
    static constexpr const char* kPartialSuffix = ".part";
    // At start: the tracks an earlier run left half-ripped in the rippings
    // folder are renamed "<name> (recovered)<extension>", a WAV one with its
    // header made to count the audio it holds. Returns the WAV tracks, which
    // read as songs; the others keep what the encoder wrote, under a name
    // that says they were cut short, for the user to judge.
    static juce::Array<juce::File> RecoverPartialTracks();
    // The ripping thread's body on the calling thread.
    void rip();
    // The import of the ripped files, the step the countdown ends in.
    void importRippedFiles();

    // --- state, for the views' tests
    int getState() const noexcept { return m_iState; }
    juce::TableListBox& getTable() { return *m_pTable; }
    juce::XmlElement* getRows() const;
    const juce::String& getActiveColumns() const noexcept { return m_sActiveColumns; }
    juce::String getStatusText() const;
    juce::String getTitleText() const;
    juce::Button* getButton(const juce::String& name) const;
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void toggleCheckButton(int row);
    int getImportCountdown() const noexcept { return m_iImportCountdown; }
    int getCurrentTrack() const noexcept { return m_iCurrentTrack.load(); }
    int getPercent() const noexcept { return m_iPercent.load(); }
    // The frames of each read of the last ripping, in order.
    const std::vector<int>& getChunkSizes() const noexcept { return m_aiChunkSizes; }
    const std::vector<int>& getPostedPercents() const noexcept { return m_aiPostedPercents; }
    static juce::String formatTrackTime(double seconds);

private:
    class CheckBoxComponent;

    void setState(int state);
    void refreshStatusLabel();
    void enableButtons();
    void buildTableIfNeeded();
    void fillRowsFromKnownDisc(int disc, int tracks);
    void fillDefaultRows(int tracks);
    void setColumns(const juce::String& listName);
    juce::XmlElement* activeColumnList() const;
    juce::XmlElement* columnElement(int columnId) const;
    juce::XmlElement* rowElement(int row) const;
    void clearCheckMarks();
    void closePane(bool hideOthers);
    void deleteRecorders();
    static juce::String withNumber(const juce::String& text, int number);
    static juce::String localized(const char* key);

    int m_iState = kNoCD;
    std::unique_ptr<CTUAudioCDRead> m_pReader;
    std::unique_ptr<juce::XmlElement> m_pDocument;
    std::vector<bool> m_abCheckMarks;
    bool m_bTableBuilt = false;
    bool m_abKnownDisc[2] = { false, false };
    juce::String m_sDiscName;
    juce::String m_sActiveColumns { "Columns" };
    std::atomic<int> m_iCurrentTrack { 0 };
    std::atomic<int> m_iPercent { 0 };
    int m_iLastPostedPercent = 0;
    int m_iImportCountdown = 0;

    std::vector<std::unique_ptr<CTURipRecorder>> m_apRecorders;
    std::vector<juce::File> m_aFiles;
    // "name|reason" of each track the last rip could not make whole.
    juce::StringArray m_aFailedTracks;
    std::vector<juce::XmlElement*> m_apRowElements;
    juce::AudioBuffer<float> m_sampleBuffers { 2, kChunkFrames };
    std::vector<int> m_aiChunkSizes;
    std::vector<int> m_aiPostedPercents;

    juce::Image m_checkBoxStrip;
    juce::Image m_background;
    juce::Font m_cellFont;

    std::unique_ptr<CTULabel> m_pStatusLabel;
    std::unique_ptr<CTULabel> m_pTitleLabel;
    std::unique_ptr<CTUTextButton> m_pCancel;
    std::unique_ptr<CTUTextButton> m_pImport;
    std::unique_ptr<CTUTextButton> m_pSelectAll;
    std::unique_ptr<CTUTextButton> m_pDeselectAll;
    std::unique_ptr<CTUTextButton> m_pEject;
    std::unique_ptr<CTUTextButton> m_pClose;
    std::unique_ptr<juce::TableListBox> m_pTable;
    std::unique_ptr<CTUSlider> m_pProgress;
};
