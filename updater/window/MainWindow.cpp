/*
 * Builds the updater's window and its pane, and runs the download from the tick to the program's
 * end. The table asks the pane for rows, and the pane reads them from the shared feed source.
 * Ticks are stored in that source as the "ticked" attribute, not in the tick boxes, since the
 * table reuses those for other rows. Each tick recomputes whether Download is enabled. A download
 * runs modally, reports its end, opens the folder and then quits; a cancelled one returns to the
 * window.
 */
#include "updater/window/MainWindow.h"

#include "foundation/GRVNumberText.h"
#include "foundation/GRVResource.h"
#include "platform/PlatformPaths.h"
#include "platform/Process.h"
#include "updater/feed/RssDataSource.h"
#include "updater/window/DownloaderWindow.h"
#include "updater/window/FontManager.h"
#include "updater/window/LookAndFeel.h"
#include "updater/window/PackageDownload.h"

#include <cstdio>

namespace
{
// Without a resource store the text is empty rather than the key.
juce::String localized(const juce::String& key)
{
    return CGRVResource::sm_pInstance != nullptr ? CGRVResource::sm_pInstance->GetLocalizedString(key)
                                                 : juce::String();
}

constexpr int kTickColumn = 1;
constexpr int kMinimumColumnWidth = 20;
constexpr const char* kDownloadFolderName = "Norb Software Update";
constexpr int kQuitDelayMs = 200;
} // namespace

// Blocks until the user closes the box, so code after a call runs only once the message has been
// dismissed.
void showUpdaterMessage(const juce::String& titleKey, const juce::String& messageKey)
{
    juce::Process::makeForegroundProcess();
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::NoIcon, localized(titleKey), localized(messageKey));
}

// The ids, not the positions, tie a column to cellText and to kTickColumn. JUCE requires them to
// be non-zero and unique.
const CBasePane::ColumnDefinition CBasePane::m_sTableColumnDefinition[5] = {
    { 1, "Install", 60 },
    { 2, "Name", 200 },
    { 3, "Version", 80 },
    { 4, "Size", 60 },
    { 5, "Release", 90 },
};

// The source pointer is taken once, here, so the source must exist before the pane is made and
// must outlive it.
CBasePane::CBasePane(const juce::Rectangle<int>& bounds) : m_pDataSource(CRssDataSource::sm_pInstance)
{
    m_pDescription = std::make_unique<juce::TextEditor>(juce::String());
    m_pDescription->setMultiLine(true, true);
    m_pDescription->setReadOnly(true);
    addAndMakeVisible(*m_pDescription);

    m_pTable = std::make_unique<juce::TableListBox>("tableListBox", this);
    addAndMakeVisible(*m_pTable);

    m_pMessage = std::make_unique<juce::Label>("lbl", localized("NorbSoftwareUpdate_Window_Label_MainMessage"));
    const float fontSize =
        CFontManager::sm_pInstance != nullptr ? CFontManager::sm_pInstance->getFontSizeForTextEditor() : 15.0f;
    m_pMessage->setFont(juce::Font(fontSize, juce::Font::plain));
    m_pMessage->setColour(juce::Label::textColourId, juce::Colours::white);
    m_pMessage->setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(*m_pMessage);

    m_pDownload = std::make_unique<juce::TextButton>(localized("Menu_System_File_Download"));
    m_pDownload->setColour(juce::TextButton::buttonColourId, juce::Colours::grey);
    m_pDownload->setColour(juce::TextButton::buttonOnColourId, juce::Colours::lightgrey);
    m_pDownload->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    m_pDownload->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    addAndMakeVisible(*m_pDownload);

    m_pQuit = std::make_unique<juce::TextButton>(localized("Menu_System_File_Quit"));
    m_pQuit->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    addAndMakeVisible(*m_pQuit);

    m_pDownload->addListener(this);
    m_pQuit->addListener(this);

    auto& header = m_pTable->getHeader();
    // The -1 means no maximum width. The initial widths add up to 490, which fits the table's 498
    // pixels in a pane 540 wide.
    for (const auto& column : m_sTableColumnDefinition)
        header.addColumn(column.title, column.id, column.width, kMinimumColumnWidth, -1,
                         juce::TableHeaderComponent::defaultFlags);
    header.setSize(header.getWidth(), 22);
    m_pTable->setHeaderHeight(22);
    m_pTable->setMultipleSelectionEnabled(false);
    m_pTable->setOutlineThickness(1);
    m_pTable->updateContent();

    // Calls resized(), which dereferences every child, so all of them must exist by now.
    setBounds(bounds);

    // Selecting the first row fills the description through selectedRowsChanged.
    if (getNumRows() > 0)
        m_pTable->selectRow(0, false, true);
    refreshButtons();
}

CBasePane::~CBasePane()
{
    // The pane is the table's model; detaching it keeps the table from calling back into a pane
    // that is being destroyed.
    m_pTable->setModel(nullptr);
}

juce::String CBasePane::cellText(int columnId, int row)
{
    auto* source = CRssDataSource::sm_pInstance;
    if (source == nullptr)
        return {};
    switch (columnId)
    {
        case 2: return source->getItemContentAt("title", row);
        case 3: return source->getItemContentAt("version", row);
        case 4:
        {
            char text[64];
            // A size of 5120000 gives "5.0MB"; text that cannot be read as a number counts as 0
            // and gives "0.0MB".
            std::snprintf(text, sizeof text, "%.1fMB",
                          CGRVNumberText::ReadReal(source->getItemContentAt("size", row)).value_or(0.0) / 1024000.0);
            return text;
        }
        // A date without a blank is shown whole.
        case 5: return source->getItemContentAt("date", row).upToFirstOccurrenceOf(" ", false, false);
        default: return {};
    }
}

int CBasePane::getNumRows()
{
    return m_pDataSource != nullptr ? m_pDataSource->getNumItems() : 0;
}

void CBasePane::paintRowBackground(juce::Graphics& g, int, int, int, bool selected)
{
    if (selected)
        g.fillAll(juce::Colour(175, 175, 175));
}

void CBasePane::paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    if (columnId == kTickColumn)
        return;
    g.drawText(cellText(columnId, row), 0, 0, width, height, juce::Justification::centredLeft, false);
}

// The table hands over ownership of the existing component: it must be returned for reuse or
// deleted here. The tick column returns a toggle button, and the other columns return null and are
// drawn by paintCell.
juce::Component* CBasePane::refreshComponentForCell(int row, int columnId, bool, juce::Component* existing)
{
    if (columnId != kTickColumn)
    {
        delete existing;
        return nullptr;
    }

    auto* box = dynamic_cast<juce::ToggleButton*>(existing);
    if (box == nullptr)
    {
        delete existing;
        box = new juce::ToggleButton(juce::String());
        box->addListener(this);
    }
    // A cell component the table hands back for another row follows that
    // row: its name is the row it stands for and its state the row's tick.
    box->setName(juce::String(row));
    const bool ticked = m_pDataSource != nullptr && m_pDataSource->getItemAttributeAt("ticked", row).getIntValue() != 0;
    // No notification, because otherwise refreshing a cell would run buttonClicked as if the user
    // had ticked it.
    box->setToggleState(ticked, juce::dontSendNotification);
    return box;
}

void CBasePane::selectedRowsChanged(int lastRowSelected)
{
    // The row is -1 when nothing is selected, which clears the description.
    const auto text = lastRowSelected >= 0 && m_pDataSource != nullptr
                          ? m_pDataSource->getItemContentAt("description", lastRowSelected)
                          : juce::String();
    m_pDescription->setText(text, true);
}

void CBasePane::buttonClicked(juce::Button* button)
{
    if (button == m_pDownload.get())
    {
        m_pTable->deselectAllRows();
        downloadTickedPackages();
    }
    else if (button == m_pQuit.get())
    {
        juce::JUCEApplication::quit();
    }
    else if (m_pDataSource != nullptr)
    {
        // Any other button is a tick box, whose name holds its row number.
        m_pDataSource->setAdditionalItemAttribute(button->getName().getIntValue(), "ticked",
                                                  button->getToggleState() ? "1" : "0");
        refreshButtons();
    }
}

void CBasePane::refreshButtons()
{
    int ticked = 0;
    const int rows = getNumRows();
    // Without a source the row count is 0, so the loop never touches the null pointer.
    for (int row = 0; row < rows; ++row)
        ticked += m_pDataSource->getItemAttributeAt("ticked", row).getIntValue();
    m_pDownload->setEnabled(ticked != 0);
}

void CBasePane::downloadTickedPackages()
{
    const auto folder =
        PackageDownload::makeDownloadFolder(juce::File(platform::desktopFolder()), kDownloadFolderName);
    // An empty File means no folder could be used. The plain name is tried first, then the name
    // with "-1", "-3" and so on.
    if (folder == juce::File())
    {
        showUpdaterMessage("NorbSoftwareUpdate_Dialog_FolderError_Title",
                           "NorbSoftwareUpdate_Dialog_FolderError_Message");
        return;
    }

    bool completed = false;
    {
        // The inner block destroys the progress window before the finished message appears.
        // runThread returns false when the user cancels, and then neither the message nor the quit
        // follows.
        CDownloaderWindow downloader(folder.getFullPathName());
        completed = downloader.runThread(juce::Thread::Priority::normal);
    }
    if (!completed)
        return;

    showUpdaterMessage("NorbSoftwareUpdate_DownloadFinished_Title", "NorbSoftwareUpdate_DownloadFinished_Message");
    platform::launchDetachedFromPath("xdg-open", { folder.getFullPathName() });

    // The framework's event loop on this system misses a quit asked for in
    // the same event that ran modal loops (the progress window and the
    // message box): it would sleep on. So the window goes away now and the
    // quit is asked for from an event of its own.
    getTopLevelComponent()->setVisible(false);
    // The callback captures nothing, so it does not depend on the pane still existing when it
    // runs.
    juce::Timer::callAfterDelay(kQuitDelayMs, [] { juce::JUCEApplication::quit(); });
}

void CBasePane::paint(juce::Graphics& g)
{
    if (auto* look = dynamic_cast<CLookAndFeel*>(&getLookAndFeel()))
        look->drawPaneBackground(g, getWidth(), getHeight());
    else
        g.fillAll(juce::Colour(60, 60, 60));
}

// At 540 x 560 the table ends at y = 260, the description runs from 265 to 493 and the buttons
// from 514 to 539. Message, table, description and Download all end at x = 519, 21 pixels from the
// edge.
void CBasePane::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    // The message sits right of the logo and keeps the table's right margin.
    m_pMessage->setBounds(126, 4, width - 147, 100);
    m_pTable->setBounds(21, 100, width - 42, 160);
    m_pDescription->setBounds(21, 265, width - 42, height - 332);
    m_pQuit->setBounds(width - 241, height - 46, 105, 25);
    m_pDownload->setBounds(width - 126, height - 46, 105, 25);
}

CMainWindow::CMainWindow(const juce::String& title)
    : juce::DocumentWindow(title, juce::Colours::white, juce::DocumentWindow::allButtons, true)
{
    m_pPane = std::make_unique<CBasePane>(juce::Rectangle<int>(0, 0, kWidth, kHeight));
    // The window only refers to the pane, which m_pPane owns; false keeps the window from resizing
    // itself to its content.
    setContentNonOwned(m_pPane.get(), false);
    centreWithSize(kWidth, kHeight);
}

CMainWindow::~CMainWindow()
{
    // Lets go of the pane before m_pPane deletes it, so the window base class is not left with a
    // dangling pointer.
    clearContentComponent();
}

void CMainWindow::closeButtonPressed()
{
    // Only asks the application to quit; the window does not delete itself here.
    juce::JUCEApplication::quit();
}
