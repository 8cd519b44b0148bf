#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CRssDataSource;

// The updater pane: the newer packages in a table with a tick box per row,
// the description of the selected package, a message, and the Download and
// Quit buttons. The rows keep the feed's order.
class CBasePane : public juce::Component, public juce::Button::Listener, public juce::TableListBoxModel
{
public:
    explicit CBasePane(const juce::Rectangle<int>& bounds);
    ~CBasePane() override;

    struct ColumnDefinition
    {
        int id;
        const char* title;
        int width;
    };
    static const ColumnDefinition m_sTableColumnDefinition[5];

    // The text of a cell of columns 2 to 5: the name, the version, the size
    // in "%.1fMB" (bytes / 1024000) and the date up to its first blank.
    static juce::String cellText(int columnId, int row);

    int getNumRows() override;
    void paintRowBackground(juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int columnId, bool selected,
                                             juce::Component* existing) override;
    void selectedRowsChanged(int lastRowSelected) override;

    void buttonClicked(juce::Button*) override;
    // Download is enabled exactly when some row is ticked.
    void refreshButtons();

    void paint(juce::Graphics&) override;
    void resized() override;

    juce::TableListBox& table() noexcept { return *m_pTable; }
    juce::TextButton& downloadButton() noexcept { return *m_pDownload; }
    juce::TextButton& quitButton() noexcept { return *m_pQuit; }
    juce::TextEditor& descriptionBox() noexcept { return *m_pDescription; }

private:
    // Downloads the ticked packages into the folder on the Desktop; ends the
    // program when they are done, keeps the window open after a cancel.
    void downloadTickedPackages();

    CRssDataSource* m_pDataSource = nullptr;
    std::unique_ptr<juce::TextEditor> m_pDescription;
    std::unique_ptr<juce::TableListBox> m_pTable;
    std::unique_ptr<juce::Label> m_pMessage;
    std::unique_ptr<juce::TextButton> m_pDownload;
    std::unique_ptr<juce::TextButton> m_pQuit;
};

// The updater's main window: 540 x 560, centred, with the pane as content.
class CMainWindow : public juce::DocumentWindow
{
public:
    explicit CMainWindow(const juce::String& title);
    ~CMainWindow() override;

    void closeButtonPressed() override;

    CBasePane& pane() { return *m_pPane; }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 560;

private:
    std::unique_ptr<CBasePane> m_pPane;
};

// Shows a modal message box without icon, with one button, its title and
// text looked up by key.
void showUpdaterMessage(const juce::String& titleKey, const juce::String& messageKey);
