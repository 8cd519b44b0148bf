/*
 * Lists the tracks of an audio CD, rips the ticked ones into files and brings these into the
 * library. An idle tick follows the drive and moves the pane between its states; the refresh codes
 * then update labels, buttons and table. Import prepares a file, a recorder and a row for each
 * ticked track, and the worker thread fills them, matched by position. At its end the worker
 * starts a countdown, which the tick runs down before it imports the files and closes the pane.
 * While the worker runs, the reader is its own, so the tick and the table building stay away from
 * it.
 */
#include "library/import/TUCDImporterPane.h"

#include "app/core/GRVMessage.h"
#include "app/core/Preferences.h"
#include "app/core/TUUtilities.h"
#include "app/core/TimeConverter.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "foundation/GRVPath.h"
#include "foundation/GRVResource.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUKnob.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "library/TULibraryConstants.h"
#include "library/TULibraryManager.h"
#include "library/import/ImportDoors.h"
#include "library/import/ImportSupport.h"
#include "media/AudioCDRead.h"

namespace
{
constexpr int kPaneWidth = 661;
constexpr int kPaneHeight = 481;
constexpr int kStopTimeoutMs = 10000;
constexpr int kMaxRecordingMinutes = 360;
constexpr double kCDRate = 44100.0;
constexpr juce::uint32 kButtonBackground = 0xffe2e2e2;
constexpr juce::uint32 kSmallButtonBackground = 0xffe8e8e8;
// Colours are ARGB with the opacity in the top byte: 0xe3 is 227 of 255, so this is a slightly
// transparent black.
constexpr juce::uint32 kDarkText = 0xe3000000;

RipRecorderFactory& recorderFactory()
{
    // Empty until SetRecorderFactory fills it; PrepareRecorders then falls back to
    // TUCreateRipRecorder.
    static RipRecorderFactory factory;
    return factory;
}

// The recording format word and the file extension of the preference value.
std::pair<juce::String, juce::String> recordingFormat()
{
    // Without preferences the format is 0, which is WAVE.
    auto* preferences = Preferences::sm_pInstance;
    const int format = preferences != nullptr ? preferences->GetIntAttribute("Recording3", "Settings", "Format", 0) : 0;
    switch (format)
    {
        case 0:
            return { "WAVE", ".wav" };
        case 1:
            return { "AIFF", ".aif" };
        case 2:
            return { "AAC", ".m4a" };
        case 3:
            return { "MP3", ".mp3" };
        default:
            // An unknown preference value gives two empty strings, so the files would carry no
            // extension and the recorder factory gets an empty format word.
            return {};
    }
}

// Copies what the list shows onto the imported item. Text that the row lacks becomes empty and
// missing numbers become 0; default rows, for instance, have no "Guitarist". The caller holds the
// library's lock.
void copyRowAttributes(const juce::XmlElement& row, juce::XmlElement& item)
{
    for (const char* name : { "Name", "Guitarist", "Artist", "Album" })
        item.setAttribute(name, row.getStringAttribute(name));
    // The row keeps its length as text while the item wants seconds: "3:12" becomes 192.
    item.setAttribute("Time", Tumbra::TimeConverter::ConvertTimeStringToSecond(row.getStringAttribute("Time")));
    for (const char* name : { "Year", "Genre" })
        item.setAttribute(name, row.getStringAttribute(name));
    for (const char* name : { "TrackNumber", "TotalTracks", "DiscNumber", "TotalDiscs" })
        item.setAttribute(name, row.getIntAttribute(name, 0));
}
} // namespace

// ---------------------------------------------------------------------------
// The known play-along discs. Lengths as minutes:seconds; the four numbers are
// not filled in on these discs.

const CTUCDImporterPane::KnownTrack CTUCDImporterPane::sm_amKaraokeTrackInfoDisc1[16] = {
    { "Midnight Highway", "Rick Alder", "The Voltage Kings", "Play-Along Vol. 1", "3:12", "2009", "Rock", 0, 0, 0, 0 },
    { "Stone Garden", "Mara Lind", "Gravel Choir", "Play-Along Vol. 1", "4:05", "2009", "Rock", 0, 0, 0, 0 },
    { "Slow Burn Blues", "Eddie Crane", "Eddie Crane Trio", "Play-Along Vol. 1", "5:21", "2009", "Blues", 0, 0, 0, 0 },
    { "Paper Planes", "Jun Sato", "Northern Lights", "Play-Along Vol. 1", "3:47", "2009", "Pop", 0, 0, 0, 0 },
    { "Iron Bridge", "Rick Alder", "The Voltage Kings", "Play-Along Vol. 1", "4:33", "2009", "Hard Rock", 0, 0, 0, 0 },
    { "Cold Coffee", "Lena Brook", "Lena Brook", "Play-Along Vol. 1", "2:58", "2009", "Funk", 0, 0, 0, 0 },
    { "Desert Run", "Tomas Vey", "Sand Engine", "Play-Along Vol. 1", "4:16", "2009", "Rock", 0, 0, 0, 0 },
    { "Velvet Static", "Mara Lind", "Gravel Choir", "Play-Along Vol. 1", "3:39", "2009", "Alternative", 0, 0, 0, 0 },
    { "Harbor Lights", "Jun Sato", "Northern Lights", "Play-Along Vol. 1", "4:48", "2009", "Pop", 0, 0, 0, 0 },
    { "Thunder Road Home", "Eddie Crane", "Eddie Crane Trio", "Play-Along Vol. 1", "6:02", "2009", "Blues", 0, 0, 0,
      0 },
    { "Neon Rain", "Tomas Vey", "Sand Engine", "Play-Along Vol. 1", "3:25", "2009", "Rock", 0, 0, 0, 0 },
    { "Low Tide", "Lena Brook", "Lena Brook", "Play-Along Vol. 1", "3:54", "2009", "Funk", 0, 0, 0, 0 },
    { "Glass Heart", "Rick Alder", "The Voltage Kings", "Play-Along Vol. 1", "4:21", "2009", "Hard Rock", 0, 0, 0, 0 },
    { "Open Country", "Mara Lind", "Gravel Choir", "Play-Along Vol. 1", "3:08", "2009", "Country", 0, 0, 0, 0 },
    { "Last Train", "Jun Sato", "Northern Lights", "Play-Along Vol. 1", "5:10", "2009", "Pop", 0, 0, 0, 0 },
    { "Afterglow", "Eddie Crane", "Eddie Crane Trio", "Play-Along Vol. 1", "4:44", "2009", "Blues", 0, 0, 0, 0 },
};

// The row order is the track order: detection and listing both pair row i with track i. The
// lengths of the two tables, 16 and 14, are repeated as track counts in IsKaraokeDiscInserted and
// must change together with them.
const CTUCDImporterPane::KnownTrack CTUCDImporterPane::sm_amKaraokeTrackInfoDisc2[14] = {
    { "Red Canyon", "Tomas Vey", "Sand Engine", "Play-Along Vol. 2", "4:02", "2010", "Rock", 0, 0, 0, 0 },
    { "Silver Lining", "Lena Brook", "Lena Brook", "Play-Along Vol. 2", "3:33", "2010", "Funk", 0, 0, 0, 0 },
    { "Broken Compass", "Rick Alder", "The Voltage Kings", "Play-Along Vol. 2", "4:57", "2010", "Hard Rock", 0, 0, 0,
      0 },
    { "Morning Frost", "Jun Sato", "Northern Lights", "Play-Along Vol. 2", "3:19", "2010", "Pop", 0, 0, 0, 0 },
    { "Riverside Shuffle", "Eddie Crane", "Eddie Crane Trio", "Play-Along Vol. 2", "5:44", "2010", "Blues", 0, 0, 0,
      0 },
    { "Wildfire", "Mara Lind", "Gravel Choir", "Play-Along Vol. 2", "3:51", "2010", "Alternative", 0, 0, 0, 0 },
    { "Sugar Street", "Lena Brook", "Lena Brook", "Play-Along Vol. 2", "3:06", "2010", "Funk", 0, 0, 0, 0 },
    { "Long Way Down", "Tomas Vey", "Sand Engine", "Play-Along Vol. 2", "4:29", "2010", "Rock", 0, 0, 0, 0 },
    { "Echo Valley", "Jun Sato", "Northern Lights", "Play-Along Vol. 2", "4:11", "2010", "Pop", 0, 0, 0, 0 },
    { "Steel Horizon", "Rick Alder", "The Voltage Kings", "Play-Along Vol. 2", "5:03", "2010", "Hard Rock", 0, 0, 0,
      0 },
    { "Blue Monday Night", "Eddie Crane", "Eddie Crane Trio", "Play-Along Vol. 2", "6:15", "2010", "Blues", 0, 0, 0,
      0 },
    { "Dust And Diamonds", "Mara Lind", "Gravel Choir", "Play-Along Vol. 2", "3:42", "2010", "Country", 0, 0, 0, 0 },
    { "Starlight Drive", "Jun Sato", "Northern Lights", "Play-Along Vol. 2", "4:36", "2010", "Pop", 0, 0, 0, 0 },
    { "Homeward", "Tomas Vey", "Sand Engine", "Play-Along Vol. 2", "3:58", "2010", "Rock", 0, 0, 0, 0 },
};

// Indexed by the same disc number, 0 or 1, as m_abKnownDisc.
const char* const CTUCDImporterPane::sm_asKaraokeDiscTitles[2] = { "Guitar Play-Along Vol. 1",
                                                                   "Guitar Play-Along Vol. 2" };

// ---------------------------------------------------------------------------
// The check-box column's cell: the row number, the check button and the
// row's progress bar.

class CTUCDImporterPane::CheckBoxComponent : public juce::Component, public juce::Button::Listener
{
public:
    explicit CheckBoxComponent(CTUCDImporterPane& pane) : m_pane(pane), m_check({}, {}), m_progress({}, {}, {}, {})
    {
        m_check.SetImage(pane.m_checkBoxStrip, 2);
        m_check.setWantsKeyboardFocus(false);
        m_check.addListener(this);
        addAndMakeVisible(m_check);
        m_progress.setRange(0.0, 100.0, 1.0);
        m_progress.setSliderStyle(juce::Slider::LinearBar);
        m_progress.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        m_progress.setMouseInput(false);
        // The bar only displays; clicks on it fall through to what lies beneath.
        m_progress.setInterceptsMouseClicks(false, false);
        m_progress.setColour(juce::Slider::backgroundColourId, juce::Colour(0xffc6c6c6));
        addChildComponent(m_progress);
    }

    // The table reuses cells for other rows, so everything that depends on the row is set again
    // here. Status 0 hides the bar, 1 shows it empty (waiting), 2 shows the running percent and 3
    // shows it full (done).
    void set(int row, bool selected, int status)
    {
        m_iRow = row;
        m_bSelected = selected;
        m_iStatus = status;
        // The pane owns the ticks; the button merely mirrors them and is set anew at each refresh.
        m_check.SetState(m_pane.isTicked(row) ? 1 : 0);
        juce::Colour bar = juce::Colours::chartreuse;
        m_progress.setVisible(status != 0);
        if (status == 0)
            m_progress.setValue(0.0, juce::dontSendNotification);
        else if (status == 2)
        {
            bar = juce::Colour(0xffff9e25);
            m_progress.setValue(m_pane.getPercent(), juce::dontSendNotification);
        }
        else if (status == 3)
        {
            bar = juce::Colour(0xff00d7ff);
            m_progress.setValue(100.0, juce::dontSendNotification);
        }
        else
            m_progress.setValue(0.0, juce::dontSendNotification);
        // A bar slider fills with its thumb colour.
        m_progress.setColour(juce::Slider::trackColourId, bar);
        m_progress.setColour(juce::Slider::thumbColourId, bar);
        resized();
        repaint();
    }

    int getStatus() const noexcept { return m_iStatus; }
    juce::Colour barColour() const { return m_progress.findColour(juce::Slider::trackColourId); }
    bool barVisible() const { return m_progress.isVisible(); }
    juce::Button& checkButton() { return m_check; }

    void paint(juce::Graphics& g) override
    {
        g.setColour(Tumbra::TextColour);
        g.setFont(m_pane.m_cellFont);
        g.drawText(juce::String(m_iRow + 1), 0, 0, 18, getHeight(), juce::Justification::centredRight, true);
        g.setColour(juce::Colour(0x50000000));
        g.fillRect(getWidth() - 1, 0, 1, getHeight());
    }

    void resized() override
    {
        m_check.setTopLeftPosition(21, (getHeight() - m_check.getHeight()) / 2 - 1);
        m_progress.setBounds(38, 5, 26, 9);
    }

    // The click changes the pane's ticks by row number, and the pane then has the table refresh
    // its cells, which brings the new state back through set.
    void buttonClicked(juce::Button*) override { m_pane.toggleCheckButton(m_iRow); }

private:
    CTUCDImporterPane& m_pane;
    CTUTextButton m_check;
    CTUSlider m_progress;
    int m_iRow = 0;
    bool m_bSelected = false;
    int m_iStatus = 0;
};

// ---------------------------------------------------------------------------

juce::String CTUCDImporterPane::localized(const char* key)
{
    return Tumbra::Import::localized(key);
}

void CTUCDImporterPane::SetRecorderFactory(RipRecorderFactory factory)
{
    // Takes effect with the next PrepareRecorders; an empty factory brings the default back.
    recorderFactory() = std::move(factory);
}

// The progress window has a bar but no Cancel button.
CTUCDImporterPane::CTUCDImporterPane() : juce::ThreadWithProgressWindow({}, true, false, kStopTimeoutMs, {}, nullptr)
{
    setName("TUCDImporterPane");
    if (auto* resources = CGRVResource::sm_pInstance)
    {
        m_pDocument.reset(resources->LoadXml("RippingTest", "xml"));
        m_checkBoxStrip = resources->LoadImageGRV("ListButtonCheckBox", "png");
        m_background = resources->LoadImageGRV("BackgroundRipping", "png");
    }
    if (m_pDocument == nullptr)
        m_pDocument = std::make_unique<juce::XmlElement>("RippingTest");
    // getRows is used without a null check throughout, so the document must hold "Data" even when
    // the resource is missing or incomplete. Empty column lists simply give a table without
    // columns.
    for (const char* child : { "Data", "Columns", "ColumnsEx" })
        if (m_pDocument->getChildByName(child) == nullptr)
            m_pDocument->createNewChildElement(child);
    m_cellFont = FontManager::listCell();

    m_pStatusLabel = std::make_unique<CTULabel>("LabelImportState", juce::String());
    m_pStatusLabel->setFont(FontManager::importCDStatus());
    m_pStatusLabel->setJustificationType(juce::Justification::centred);
    m_pStatusLabel->setEditable(false);
    m_pStatusLabel->setColour(juce::Label::textColourId, Tumbra::TextColour);
    addAndMakeVisible(*m_pStatusLabel);

    m_pTitleLabel = std::make_unique<CTULabel>("LabelCDName", juce::String());
    m_pTitleLabel->setFont(FontManager::importCDTitle());
    m_pTitleLabel->setJustificationType(juce::Justification::centred);
    m_pTitleLabel->setEditable(false);
    m_pTitleLabel->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    m_pTitleLabel->setColour(juce::Label::textColourId, Tumbra::TextColour);
    addAndMakeVisible(*m_pTitleLabel);

    // Builds one button the common way. A hidden one is still added as a child, so getButton can
    // find it by name.
    auto button = [this](std::unique_ptr<CTUTextButton>& target, const char* name, const juce::String& caption,
                         juce::uint32 background, juce::Colour text, bool visible) {
        target = std::make_unique<CTUTextButton>(name, caption);
        target->setColour(juce::TextButton::buttonColourId, juce::Colour(background));
        target->setColour(juce::TextButton::textColourOffId, text);
        target->setWantsKeyboardFocus(false);
        target->addListener(this);
        if (visible)
            addAndMakeVisible(*target);
        else
            addChildComponent(*target);
    };
    // The light buttons take the eject button's dark text: the light text
    // colour of the dark views cannot be read on them.
    const juce::Colour dark(kDarkText);
    button(m_pCancel, "ButtonCancel", localized("Common_Action_Cancel"), kButtonBackground, dark, true);
    button(m_pImport, "ButtonImport", localized("Common_Action_Import"), kButtonBackground, dark, true);
    button(m_pSelectAll, "ButtonSelectAll", localized("ImportCD_SelectAllButton"), kButtonBackground, dark, false);
    button(m_pDeselectAll, "ButtonDeselectAll", localized("ImportCD_DeselectAllButton"), kButtonBackground, dark,
           false);
    button(m_pEject, "ButtonEject", "^", kSmallButtonBackground, dark, true);
    button(m_pClose, "ButtonClose", {}, kSmallButtonBackground, Tumbra::TextColour, true);
    if (auto* resources = CGRVResource::sm_pInstance)
        m_pClose->SetImage(resources->LoadImageGRV("CommonButtonClose", "png"), 1);
    m_pClose->setConnectedEdges(juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);

    m_pTable = std::make_unique<juce::TableListBox>("TableListBox", this);
    m_pTable->setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    m_pTable->setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    m_pTable->setColour(juce::ListBox::textColourId, juce::Colours::white);
    m_pTable->setOutlineThickness(1);
    m_pTable->setMultipleSelectionEnabled(true);
    m_pTable->getHeader().setPopupMenuActive(false);
    // Stays disabled until buildTableIfNeeded finds the pane in the ready state.
    m_pTable->setEnabled(false);
    addAndMakeVisible(*m_pTable);

    m_pProgress = std::make_unique<CTUSlider>("SliderPercent", juce::Image(), juce::Image(), juce::Image());
    m_pProgress->setRange(0.0, 100.0);
    m_pProgress->setSliderStyle(juce::Slider::LinearBar);
    m_pProgress->setTextBoxStyle(juce::Slider::TextBoxLeft, true, 0, 0);
    m_pProgress->setMouseInput(false);
    m_pProgress->setColour(juce::Slider::backgroundColourId, juce::Colours::black);
    m_pProgress->setColour(juce::Slider::trackColourId, juce::Colour(0xffbbbbbb));
    m_pProgress->setColour(juce::Slider::thumbColourId, juce::Colour(0xffbbbbbb));
    addChildComponent(*m_pProgress);

    // One tick per row. The two sizes have to agree, since isTicked reports a row beyond the end
    // as unticked and setTicked ignores it.
    m_abCheckMarks.assign(static_cast<std::size_t>(m_pDocument->getChildByName("Data")->getNumChildElements()), false);
    // Calls resized at once, which places the widgets without null checks; all of them must have
    // been made by now.
    setSize(kPaneWidth, kPaneHeight);
    // Registered after the widgets exist, because the callbacks use them.
    if (auto* gui = GuiManager::sm_pInstance)
        gui->AddListener(this);
    refreshStatusLabel();
    enableButtons();
}

CTUCDImporterPane::~CTUCDImporterPane()
{
    // First of all, and without a time limit: the worker uses the reader, the recorders and the
    // tick list, which must outlive it.
    stopThread(-1);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->RemoveListener(this);
    // The table is destroyed later, with the members; without a model it cannot call back into a
    // pane that is half gone.
    m_pTable->setModel(nullptr);
    deleteRecorders();
}

// --- layout and painting -------------------------------------------------

void CTUCDImporterPane::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImage(m_background, getLocalBounds().toFloat());
}

void CTUCDImporterPane::resized()
{
    m_pStatusLabel->setBounds(50, 44, static_cast<int>(getWidth() * 0.85), 58);
    // The layout leaves the title free; it sits in the band above the status.
    m_pTitleLabel->setBounds(50, 14, getWidth() - 100, 28);
    m_pCancel->setBounds(392, 406, 110, 26);
    m_pImport->setBounds(501, 406, 110, 26);
    m_pSelectAll->setBounds(48, 406, 110, 26);
    m_pDeselectAll->setBounds(159, 406, 110, 26);
    m_pEject->setBounds(568, 480, 40, 24);
    m_pTable->setBounds(48, 103, 561, 290);
    m_pClose->setTopLeftPosition(14, 6);
    m_pProgress->setBounds(getWidth() / 2 + 30, 504, 70, 8);
    enableButtons();
}

// --- state -----------------------------------------------------------------

void CTUCDImporterPane::setState(int state)
{
    // Stores the number and nothing else. Labels, buttons and table follow with the kRefreshAll
    // that callers request afterwards.
    m_iState = state;
}

void CTUCDImporterPane::clearCheckMarks()
{
    // Empties the list rather than unticking it: until it is sized again for new rows, no row can
    // be ticked.
    m_abCheckMarks.clear();
}

// Puts the number in place of "***", or of a single "*" when there is no triple: "Song *** is
// read" with 7 becomes "Song 7 is read". Text without a star comes back unchanged.
juce::String CTUCDImporterPane::withNumber(const juce::String& text, int number)
{
    if (!text.containsChar('*'))
        return text;
    const int star = text.indexOfChar('*');
    const int triple = text.indexOf("***");
    const auto after = triple >= 0 ? text.substring(triple + 3) : text.substring(star + 1);
    return text.substring(0, star) + juce::String(number) + after;
}

void CTUCDImporterPane::refreshStatusLabel()
{
    juce::String text;
    switch (m_iState)
    {
        case kNoCD:
            text = localized("ImportCD_Message_Row1Row2_NotFoundCD_and_InsertCD");
            break;
        case kCDReady:
            text = localized("ImportCD_Message_Row1Row2_ClearCheckBoxes_and_ClickImport");
            // For a disc that is not a known one, the text adds that the names will not appear by
            // themselves.
            if (!m_abKnownDisc[0] && !m_abKnownDisc[1])
                text += localized("ImportCD_Message_Row1Row2_NamesWillNotBeShownAutomatically");
            break;
        case kRipping:
            text = withNumber(localized("ImportCD_Message_Row1Row2_SongIsImporting_and_DontOpenCDDrive"),
                              m_iCurrentTrack.load());
            break;
        case kImportFinished:
            text = localized("AlertDialogWindow_ImportingCDCompleted_Title");
            break;
        default:
            break;
    }
    m_pStatusLabel->setText(text, false);
}

void CTUCDImporterPane::enableButtons()
{
    const bool ready = m_iState == kCDReady;
    // With an empty tick list both searches fail, so Select All and Deselect All are both off.
    const bool anyTicked = std::find(m_abCheckMarks.begin(), m_abCheckMarks.end(), true) != m_abCheckMarks.end();
    const bool anyUnticked = std::find(m_abCheckMarks.begin(), m_abCheckMarks.end(), false) != m_abCheckMarks.end();
    m_pSelectAll->setEnabled(ready && anyUnticked);
    m_pDeselectAll->setEnabled(ready && anyTicked);
    m_pImport->setEnabled(ready && getNumRows() > 0);
    m_pEject->setEnabled(ready || m_iState == kImportFinished);
    // Closing deletes the pane, so neither way out is offered while the worker may be using it.
    m_pCancel->setEnabled(m_iState != kRipping);
    m_pClose->setEnabled(m_iState != kRipping);
}

juce::XmlElement* CTUCDImporterPane::getRows() const
{
    return m_pDocument->getChildByName("Data");
}

juce::XmlElement* CTUCDImporterPane::rowElement(int row) const
{
    // Null for a row outside the list. The element belongs to the document and is valid until
    // buildTableIfNeeded clears the rows.
    return row >= 0 ? getRows()->getChildElement(row) : nullptr;
}

juce::XmlElement* CTUCDImporterPane::activeColumnList() const
{
    return m_pDocument->getChildByName(m_sActiveColumns);
}

juce::XmlElement* CTUCDImporterPane::columnElement(int columnId) const
{
    // The table header knows columns by number; the element found here says which row attribute
    // such a column shows.
    if (auto* columns = activeColumnList())
        for (auto* column : columns->getChildIterator())
            if (column->getIntAttribute("ColumnId") == columnId)
                return column;
    return nullptr;
}

bool CTUCDImporterPane::isTicked(int row) const
{
    return row >= 0 && row < static_cast<int>(m_abCheckMarks.size()) && m_abCheckMarks[static_cast<std::size_t>(row)];
}

void CTUCDImporterPane::setTicked(int row, bool ticked)
{
    if (row >= 0 && row < static_cast<int>(m_abCheckMarks.size()))
        m_abCheckMarks[static_cast<std::size_t>(row)] = ticked;
}

juce::String CTUCDImporterPane::getStatusText() const
{
    return m_pStatusLabel->getText();
}

juce::String CTUCDImporterPane::getTitleText() const
{
    return m_pTitleLabel->getText();
}

juce::Button* CTUCDImporterPane::getButton(const juce::String& name) const
{
    for (auto* child : getChildren())
        if (child->getName() == name)
            return dynamic_cast<juce::Button*>(child);
    return nullptr;
}

juce::String CTUCDImporterPane::formatTrackTime(double seconds)
{
    return Tumbra::TimeConverter::ConvertSecondToTimeString(seconds, Tumbra::TimeConverter::kTUTimeStringNoFraction);
}

// --- the idle tick and the refreshes ------------------------------------------

void CTUCDImporterPane::guiIdle200()
{
    // The worker owns the reader while it runs. Its end is what lets the tick go on, with the
    // countdown it has set.
    if (isThreadRunning())
        return;
    const auto names = CTUAudioCDRead::GetAvailableCDNames();
    // Each tick takes one off and the import happens on the one that reaches zero. Until then the
    // return below keeps a change in the drive from altering the state.
    if (m_iImportCountdown > 0)
    {
        if (--m_iImportCountdown == 0)
        {
            importRippedFiles();
            if (m_iState != kImportFinished)
            {
                setState(kImportFinished);
                // Without a reader buildTableIfNeeded does not list the disc again, so the rows
                // stay as they were imported.
                m_pReader.reset();
                // The ticks stay: the list shows what came in until the pane
                // closes.
                RequireRepaint();
                RequireRefresh(kRefreshAll);
            }
            // Only the latest code is kept: the finishing one is served.
            RequireRefresh(kRefreshFinished);
        }
        return;
    }
    // A finished import only waits for its box to be closed: a tick during
    // that box must not list the disc again.
    if (m_iState == kImportFinished)
        return;
    // A disc has appeared: it gets a fresh reader, and clearing m_bTableBuilt makes the requested
    // refresh open it and list its tracks.
    if (!names.empty() && m_iState != kCDReady)
    {
        setState(kCDReady);
        m_pReader = std::make_unique<CTUAudioCDRead>();
        clearCheckMarks();
        m_bTableBuilt = false;
        RequireRepaint();
        RequireRefresh(kRefreshAll);
    }
    else if (names.empty() && m_iState != kNoCD)
    {
        setState(kNoCD);
        m_pReader.reset();
        clearCheckMarks();
        RequireRepaint();
        RequireRefresh(kRefreshAll);
    }
}

void CTUCDImporterPane::OnTUGuiRefresh(int code)
{
    switch (code)
    {
        case kRefreshAll:
            // Called again at the end of buildTableIfNeeded, since the text depends on whether the
            // disc turns out to be a known one.
            refreshStatusLabel();
            enableButtons();
            buildTableIfNeeded();
            m_pProgress->setVisible(m_iState == kRipping);
            break;
        case kRefreshTable:
            m_pTable->updateContent();
            break;
        case kRefreshProgress:
            m_pTable->updateContent();
            m_pTable->repaint();
            refreshStatusLabel();
            m_pProgress->setValue(m_iPercent.load(), juce::dontSendNotification);
            break;
        case kRefreshFinished:
        {
            // The pane is deleted a few lines below, so the worker has to be gone before that.
            stopThread(-1);
            m_pTable->updateContent();
            refreshStatusLabel();
            Tumbra::DialogManager::alertImportingCDCompleted(m_sDiscName);
            // Hiding deletes this pane: nothing may follow.
            closePane(true);
            break;
        }
        default:
            break;
    }
}

void CTUCDImporterPane::setColumns(const juce::String& listName)
{
    // Set before the header is filled: paintCell looks its columns up in the same list, and the
    // two must agree.
    m_sActiveColumns = listName;
    auto& header = m_pTable->getHeader();
    header.removeAllColumns();
    if (auto* columns = activeColumnList())
        for (auto* column : columns->getChildIterator())
            header.addColumn(CTUUtilities::GetLocalizedName(*column, "LocalizedKey", "Name"),
                             column->getIntAttribute("ColumnId"), column->getIntAttribute("Width"), 50, 400,
                             juce::TableHeaderComponent::visible);
    header.setPopupMenuActive(false);
}

// Lists a known disc from its table instead of measuring it. tracks must not exceed the table's
// length; the caller ensures this by asking IsKaraokeDiscInserted first, which compares the
// counts.
void CTUCDImporterPane::fillRowsFromKnownDisc(int disc, int tracks)
{
    const auto* table = disc == 0 ? sm_amKaraokeTrackInfoDisc1 : sm_amKaraokeTrackInfoDisc2;
    auto* rows = getRows();
    for (int i = 0; i < tracks; ++i)
    {
        const auto& known = table[i];
        auto* row = rows->createNewChildElement("ITEM");
        // Track numbers shown to the user start at 1, rows and reader tracks at 0.
        row->setAttribute("Track", i + 1);
        row->setAttribute("Name", known.name);
        row->setAttribute("Guitarist", known.guitarist);
        row->setAttribute("Artist", known.artist);
        row->setAttribute("Album", known.album);
        row->setAttribute("Time", known.time);
        row->setAttribute("Year", known.year);
        row->setAttribute("Genre", known.genre);
        row->setAttribute("TrackNumber", known.trackNumber);
        row->setAttribute("TotalTracks", known.totalTracks);
        row->setAttribute("DiscNumber", known.discNumber);
        row->setAttribute("TotalDiscs", known.totalDiscs);
    }
    m_pTitleLabel->setText(sm_asKaraokeDiscTitles[disc], false);
    setColumns("ColumnsEx");
}

void CTUCDImporterPane::fillDefaultRows(int tracks)
{
    auto* rows = getRows();
    const auto defaultTitle = localized("ImportCD_DefaultSongTitle");
    for (int d = 0; d < tracks; ++d)
    {
        auto* row = rows->createNewChildElement("ITEM");
        row->setAttribute("Track", d + 1);
        row->setAttribute("Name", defaultTitle + " " + juce::String(d + 1));
        row->setAttribute("Artist", "-");
        row->setAttribute("Album", "-");
        // GetNumSamples refers to the selected track, so the selection comes first. 7938000
        // samples at 44100 per second give 180 seconds.
        m_pReader->SelectTrack(d);
        row->setAttribute("Time", formatTrackTime(Tumbra::TimeConverter::ConvertSamplesToSecond(
                                      static_cast<double>(m_pReader->GetNumSamples()), kCDRate)));
    }
    setColumns("Columns");
}

void CTUCDImporterPane::buildTableIfNeeded()
{
    // Opening and measuring the disc would disturb the worker, which reads from the same reader.
    if (isThreadRunning())
        return;
    m_pTable->setEnabled(m_iState == kCDReady);
    // A finished import keeps the title its disc was listed under (a known
    // disc's own title) until the pane closes.
    // Without a disc the title names the pane, as the welcome view's button
    // does, rather than a disc ("CD: -") that is not there.
    if (m_pReader == nullptr && m_iState != kImportFinished)
        m_pTitleLabel->setText(localized("Welcome_AudioCD"), false);
    else if (m_pReader != nullptr && !m_bTableBuilt)
    {
        // Stays -1 unless the disc is opened by its place in the list of drives below; the disc
        // name is then left empty.
        m_pReader->m_iCDIndex = -1;
        bool opened = false;
        // Tries each printable character, from space (32) to "~" (126), as a one-character name
        // and stops at the first that opens; OpenFile returns 0 for success. The drives by number
        // are tried only if none did.
        for (wchar_t c = 32; c <= 126 && !opened; ++c)
        {
            const wchar_t prefix[2] = { c, 0 };
            opened = m_pReader->OpenFile(prefix) == 0;
        }
        const auto names = CTUAudioCDRead::GetAvailableCDNames();
        for (int i = 0; !opened && i < static_cast<int>(names.size()); ++i)
            if (m_pReader->OpenFile(i) == 0)
            {
                opened = true;
                m_pReader->m_iCDIndex = i;
            }
        // m_bTableBuilt is still false here, so the next full refresh tries again.
        if (!opened)
            return;
        m_bTableBuilt = true;
        const int index = m_pReader->m_iCDIndex;
        // The last part of the drive's path serves as its name: "/dev/sr0" gives "sr0".
        m_sDiscName = index >= 0 && index < static_cast<int>(names.size())
                          ? juce::File(juce::String(names[static_cast<std::size_t>(index)].c_str())).getFileName()
                          : juce::String();
        m_pTitleLabel->setText(localized("ImportCD_CDTitle") + m_sDiscName, false);
        // Frees the old rows, so pointers taken with rowElement are invalid from here on.
        getRows()->deleteAllChildElements();
        clearCheckMarks();
        const int tracks = m_pReader->GetNumTracks();
        if (IsKaraokeDiscInserted(0))
            fillRowsFromKnownDisc(0, tracks);
        else if (IsKaraokeDiscInserted(1))
            fillRowsFromKnownDisc(1, tracks);
        else
            fillDefaultRows(tracks);
        // Sized from the rows actually created, with nothing ticked.
        m_abCheckMarks.assign(static_cast<std::size_t>(getRows()->getNumChildElements()), false);
    }
    // The detection above may have changed m_abKnownDisc, which the status text depends on.
    refreshStatusLabel();
    m_pTable->updateContent();
}

// Recognises a known disc by its track count and the length of every track, and keeps the answer
// in m_abKnownDisc for the status text. It says something about the disc only with a reader and an
// idle thread, which is how buildTableIfNeeded calls it.
bool CTUCDImporterPane::IsKaraokeDiscInserted(int disc)
{
    if (m_pReader == nullptr || isThreadRunning())
        return true;
    // Any other disc number requires 0 tracks and returns before a table is touched.
    const int required = disc == 0 ? 16 : disc == 1 ? 14 : 0;
    const bool known = disc == 0 || disc == 1;
    if (m_pReader->GetNumTracks() != required)
    {
        if (known)
            m_abKnownDisc[disc] = false;
        return false;
    }
    if (required == 0)
        return true;
    const auto* table = disc == 0 ? sm_amKaraokeTrackInfoDisc1 : sm_amKaraokeTrackInfoDisc2;
    for (int i = 0; i < required; ++i)
    {
        m_pReader->SelectTrack(i);
        const double length =
            Tumbra::TimeConverter::ConvertSamplesToSecond(static_cast<double>(m_pReader->GetNumSamples()), kCDRate);
        const double expected = Tumbra::TimeConverter::ConvertTimeStringToSecond(table[i].time);
        // Track 1 of the first disc is listed as "3:12", so 192 seconds plus or minus the
        // tolerance is accepted. The first track outside its range ends the search with false.
        m_abKnownDisc[disc] =
            length >= expected - kKnownDiscToleranceSeconds && length <= expected + kKnownDiscToleranceSeconds;
        if (!m_abKnownDisc[disc])
            return false;
    }
    return true;
}

// --- the table ---------------------------------------------------------------

bool CTUCDImporterPane::HasKeyboardFocus()
{
    return m_pTable->hasKeyboardFocus(true);
}

// The column number leads to the column element, whose "Name" is the row attribute to draw: a
// column named "Artist" shows the row's "Artist".
void CTUCDImporterPane::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool)
{
    if (const auto* element = rowElement(row))
        if (const auto* columnList = columnElement(column))
        {
            g.setColour(juce::Colours::white);
            g.setFont(m_cellFont);
            g.drawText(element->getStringAttribute(columnList->getStringAttribute("Name")), 2, 0, width - 4, height,
                       juce::Justification::centredLeft, true);
        }
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    g.fillRect(width - 1, 0, 1, height);
}

// The table gives up the existing component here: it must be handed back or deleted, otherwise it
// leaks. Column 1 holds the check box cell; the others are drawn by paintCell and have no
// component.
juce::Component* CTUCDImporterPane::refreshComponentForCell(int row, int column, bool selected,
                                                            juce::Component* existing)
{
    // Since updateContent ends up here, each change of the ticks followed by it also updates the
    // buttons.
    enableButtons();
    if (column != 1)
    {
        delete existing;
        return nullptr;
    }
    auto* cell = dynamic_cast<CheckBoxComponent*>(existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new CheckBoxComponent(*this);
    }
    int status = 0;
    if (m_iState == kRipping && isTicked(row))
    {
        const int current = m_iCurrentTrack.load();
        // The current track counts from 1 and rows from 0. With track 3 running, row 1 is done
        // (3), row 2 is running (2) and row 3 waits (1). Unticked rows keep 0 and show no bar.
        status = row + 1 == current ? 2 : row + 1 < current ? 3 : 1;
    }
    cell->set(row, selected, status);
    return cell;
}

void CTUCDImporterPane::cellClicked(int row, int, const juce::MouseEvent&)
{
    if (row < 0 || row >= getNumRows())
        return;
    // A click on a row leaves that row as the only ticked one.
    std::fill(m_abCheckMarks.begin(), m_abCheckMarks.end(), false);
    setTicked(row, true);
    m_pTable->updateContent();
    m_pTable->repaint();
}

void CTUCDImporterPane::toggleCheckButton(int row)
{
    // Read before the fill below wipes it. Clicking row 5 while row 2 is ticked leaves only row 5;
    // clicking row 5 again leaves none.
    const bool wasTicked = isTicked(row);
    std::fill(m_abCheckMarks.begin(), m_abCheckMarks.end(), false);
    if (!wasTicked)
        setTicked(row, true);
    m_pTable->updateContent();
    m_pTable->repaint();
}

// --- buttons and messages ----------------------------------------------------

void CTUCDImporterPane::closePane(bool hideOthers)
{
    // Undoes what the pane may have switched off for the import. Hiding comes last because it can
    // delete the pane, so callers must not touch a member after closePane.
    Tumbra::Import::setAudioEnabled(true);
    if (auto* commands = CommandManager::sm_pInstance)
        commands->enableMenuBar(true);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->setRippingShown(false, hideOthers);
}

void CTUCDImporterPane::buttonClicked(juce::Button* button)
{
    if (button == m_pImport.get())
        ButtonClickedImport();
    else if (button == m_pCancel.get() || button == m_pClose.get())
        closePane(false);
    else if (button == m_pEject.get())
    {
        // Not while ripping, when the worker is reading from the disc.
        if (m_pReader != nullptr && (m_iState == kCDReady || m_iState == kImportFinished))
            m_pReader->EjectDisk();
    }
    else if (button == m_pDeselectAll.get())
    {
        std::fill(m_abCheckMarks.begin(), m_abCheckMarks.end(), false);
        m_pTable->updateContent();
    }
}

void CTUCDImporterPane::handleMessage(const juce::Message& posted)
{
    // The worker posts its progress as messages, so the widgets are touched on the message thread.
    // A message of another type is ignored.
    const auto* grv = dynamic_cast<const CGRVMessage*>(&posted);
    jassert(grv != nullptr);
    if (grv == nullptr)
        return;
    if (grv->m_iCode == kMessagePercent)
    {
        // The window wants 0 to 1 and the pane's own slider 0 to 100: 45 becomes 0.45 for the
        // first.
        setProgress(grv->m_iValue * 0.01);
        m_pProgress->setValue(grv->m_iValue, juce::dontSendNotification);
        m_pTable->updateContent();
        m_pTable->repaint();
        refreshStatusLabel();
    }
    else if (grv->m_iCode == kMessageTrackStarted)
        setStatusMessage(CTUUtilities::TranslateLinefeed(
            withNumber(localized("ImportCD_Message_Row1Row2_SongIsImporting_and_DontOpenCDDrive"), grv->m_iValue)));
    else if (grv->m_iCode == kMessageUpdateTable)
        m_pTable->updateContent();
}

// --- ripping -----------------------------------------------------------------

void CTUCDImporterPane::deleteRecorders()
{
    // Releases the recorders one at a time, last first. Empty slots, left by tracks without a
    // recorder, are harmless.
    while (!m_apRecorders.empty())
        m_apRecorders.pop_back();
}

// Gives files left by an interrupted import a usable name beside the original and returns those
// that can be imported. Subfolders are searched as well, since each import writes into a folder of
// its own.
juce::Array<juce::File> CTUCDImporterPane::RecoverPartialTracks()
{
    juce::Array<juce::File> songs;
    const juce::File rippings(CTUUtilities::GetMyRippingsFolderPath(false));
    if (!rippings.isDirectory())
        return songs;
    for (const auto& partial : rippings.findChildFiles(juce::File::findFiles, true, juce::String("*") + kPartialSuffix))
    {
        const juce::File whole(partial.getFullPathName().dropLastCharacters(juce::String(kPartialSuffix).length()));
        auto target = whole.getSiblingFile(whole.getFileNameWithoutExtension() + " (recovered)" + whole.getFileExtension());
        // Never replaces a file: after "Track 3 (recovered).wav" comes "Track 3 (recovered
        // 2).wav", and so on.
        for (int n = 2; target.exists(); ++n)
            target = whole.getSiblingFile(whole.getFileNameWithoutExtension() + " (recovered " + juce::String(n) + ")"
                                          + whole.getFileExtension());
        const bool wav = whole.hasFileExtension("wav");
        const auto size = partial.getSize();
        if (wav && size > 44)
        {
            // The recorder's 44-byte header gets its sizes at the end of a
            // track, so a cut one claims no audio: it is made to claim
            // every whole frame the file holds.
            const auto data = static_cast<std::uint32_t>(std::min<juce::int64>((size - 44) / 4 * 4, 0x7FFFFFF0));
            // Opened in place, so the audio stays and just the two sizes are rewritten. A file of
            // 1003 bytes has 959 after the header, which is 239 whole frames or 956 bytes: 956
            // goes to offset 40 and 956 + 36 = 992 to offset 4. The block closes the stream before
            // the file is moved.
            juce::FileOutputStream out(partial);
            if (out.openedOk() && out.setPosition(4) && out.writeInt(static_cast<int>(data + 36)) && out.setPosition(40)
                && out.writeInt(static_cast<int>(data)))
                out.flush();
        }
        // The move stands first in the condition, so other formats and empty files are renamed
        // too; they are just not returned as songs.
        if (partial.moveFileTo(target) && wav && size > 44)
            songs.add(target);
    }
    return songs;
}

juce::String CTUCDImporterPane::GetUniqueDiscFolderPath(bool create)
{
    const juce::String rippings = CTUUtilities::GetMyRippingsFolderPath(true);
    const auto name = CGRVPath::GetUniqueNameByNumbering(rippings, "My Ripping CD ", {}, 1);
    // No free name was found; PrepareRecorders then ends up without a folder and so without
    // recorders.
    if (name.isEmpty())
        return {};
    const auto path = juce::File(rippings).getChildFile(name).getFullPathName();
    // The result is not passed on: a caller that needs the folder has to check that it exists, as
    // PrepareRecorders does.
    if (create)
        CGRVPath::MakeDirectoryRecursively(path);
    return path;
}

// Fills three lists in step (recorders, final files, row elements), with one slot per ticked row
// in row order. With rows 1 and 4 ticked, slot 0 is "Track 2" and slot 1 is "Track 5". rip finds
// its slot by counting ticked rows the same way, so the ticks must not change in between.
int CTUCDImporterPane::PrepareRecorders()
{
    deleteRecorders();
    const auto [formatWord, extension] = recordingFormat();
    m_aFiles.clear();
    m_apRowElements.clear();
    const juce::File folder(GetUniqueDiscFolderPath(true));
    for (int i = 0; i < getNumRows(); ++i)
    {
        if (!isTicked(i))
            continue;
        const auto file = folder.getChildFile("Track " + juce::String(i + 1) + extension);
        // A track without a recorder keeps its slot: it is skipped and the
        // others go on.
        std::unique_ptr<CTURipRecorder> recorder;
        // The conditional yields a temporary copy, and the const reference keeps it alive to the
        // end of this pass.
        const auto& make = recorderFactory() ? recorderFactory() : RipRecorderFactory(&TUCreateRipRecorder);
        // The recorder writes under the partial suffix; rip renames the file once the track is
        // whole, so a file under its final name is a complete one.
        if (folder.isDirectory())
            recorder = make(formatWord, file.getFullPathName() + kPartialSuffix, kCDRate, 2, kMaxRecordingMinutes);
        m_apRecorders.push_back(std::move(recorder));
        m_aFiles.push_back(file);
        m_apRowElements.push_back(rowElement(i));
    }
    // Counts slots, including those left without a recorder.
    return static_cast<int>(m_apRecorders.size());
}

void CTUCDImporterPane::beginRipping()
{
    // Done before the worker starts, because rip reads the three lists without a lock.
    PrepareRecorders();
    Tumbra::Import::setAudioEnabled(false);
    if (m_iState != kRipping)
    {
        setState(kRipping);
        RequireRefresh(kRefreshAll);
    }
}

void CTUCDImporterPane::ButtonClickedImport()
{
    beginRipping();
    // Blocks in a modal loop until the window goes; the actual ripping happens in run on the
    // worker thread.
    const bool finished = runThread(juce::Thread::Priority::highest);
    if (!finished && isThreadRunning())
    {
        // The worker is stopped before its recorders are deleted. closePane can delete this
        // object, hence the return right after it.
        stopThread(-1);
        deleteRecorders();
        closePane(true);
        return;
    }
    // Sound comes back as soon as the ripping is over; the files are brought in later, by the idle
    // tick.
    Tumbra::Import::setAudioEnabled(true);
}

void CTUCDImporterPane::run()
{
    rip();
}

// Worker thread. Each ticked track is read in chunks and pushed to its recorder, then either
// renamed to its final name or dropped with a reason. When the thread is asked to stop, it returns
// without starting the countdown: nothing is imported, and the partial file stays where
// RecoverPartialTracks looks for it.
void CTUCDImporterPane::rip()
{
    m_aiChunkSizes.clear();
    m_aiPostedPercents.clear();
    std::size_t slot = 0;
    float* planes[2] = { m_sampleBuffers.getWritePointer(0), m_sampleBuffers.getWritePointer(1) };
    for (int i = 0; i < getNumRows() && m_pReader != nullptr; ++i)
    {
        if (!isTicked(i))
            continue;
        // Advances for every ticked row, even one without a recorder, to stay in step with the
        // slots of PrepareRecorders.
        const std::size_t j = slot++;
        auto* recorder = j < m_apRecorders.size() ? m_apRecorders[j].get() : nullptr;
        if (recorder == nullptr)
        {
            // Left out of the import: there is no file to bring in.
            if (j < m_aFiles.size())
                m_aFiles[j] = juce::File();
            continue;
        }
        recorder->Start();
        // Set before the message is posted, so that the table and the status text already see the
        // new track when they refresh.
        m_iCurrentTrack = i + 1;
        m_iPercent = 0;
        m_iLastPostedPercent = 0;
        m_pReader->SelectTrack(i);
        postMessage(new CGRVMessage(kMessageTrackStarted, i + 1, 0, nullptr));
        const long long total = m_pReader->GetNumSamples();
        long long done = 0;
        bool writerStopped = false;
        while (done < total)
        {
            // The last chunk is cut to what is left, so the read does not go past the end of the
            // track.
            const int wanted = static_cast<int>(std::min<long long>(kChunkFrames, total - done));
            const int got = static_cast<int>(m_pReader->ReadAudioData(planes, static_cast<unsigned>(wanted), 0));
            m_aiChunkSizes.push_back(got);
            // Ends the loop with done below total, which is reported further down as a failed
            // read.
            if (got <= 0)
                break;
            // Back-pressure: never more than the ring takes, but a recorder
            // whose writer has stopped, or that took nothing for a long
            // while, is given up.
            int waitedMs = 0;
            while (recorder->GetFreeRoom() < got && recorder->IsWriting() && waitedMs < kRingWaitLimitMs)
            {
                // Checked inside the wait as well: otherwise a full ring would hold up a stop
                // request until the time limit.
                if (threadShouldExit())
                    return;
                wait(100);
                waitedMs += 100;
            }
            // The wait ends for lack of time or of a writer as well as for room, so the room is
            // checked once more before pushing.
            if (recorder->GetFreeRoom() < got)
            {
                writerStopped = true;
                break;
            }
            recorder->Push(planes, got);
            done += got;
            // Rounded down: 1 of 3 gives 33. An empty track never enters the loop, so total is not
            // zero here.
            const int percent = static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0);
            // Posting only on a change keeps the messages to at most one per percent step, however
            // many chunks there are.
            if (percent != m_iLastPostedPercent)
            {
                m_iCurrentTrack = i + 1;
                m_iPercent = percent;
                m_aiPostedPercents.push_back(percent);
                postMessage(new CGRVMessage(kMessagePercent, percent, 0, nullptr));
                wait(10);
            }
            m_iLastPostedPercent = percent;
            if (threadShouldExit())
                return;
        }
        // For the display alone; whether the track is complete is decided below from done and the
        // recorder.
        m_iPercent = 100;
        RequireRefresh(kRefreshProgress);
        wait(500);
        recorder->Stop();
        // A track read or written short is no track: it is not imported as
        // if it were whole, its file goes, and the user hears why.
        juce::String failure = recorder->Finish();
        // The recorder's own reason has priority. A stopped writer also leaves done below total,
        // so it is excluded here and gets its own text next.
        if (failure.isEmpty() && (done < total || m_pReader->HasReadFailed()) && !writerStopped)
            failure = localized("AlertTrackNotImported_ReadFailed");
        if (failure.isEmpty() && writerStopped)
            failure = localized("AlertTrackNotImported_WriteStopped");
        if (j >= m_aFiles.size())
            continue;
        const juce::File partial(m_aFiles[j].getFullPathName() + kPartialSuffix);
        // Only a track without failure is renamed; if the rename fails, it counts as not written.
        if (failure.isEmpty() && !partial.moveFileTo(m_aFiles[j]))
            failure = localized("AlertTrackNotImported_WriteStopped");
        if (failure.isNotEmpty())
        {
            // File name and reason share one string; importRippedFiles splits it at the first "|",
            // which names of the form "Track 3.wav" do not contain.
            m_aFailedTracks.add(m_aFiles[j].getFileName() + "|" + failure);
            partial.deleteFile();
            m_aFiles[j] = juce::File();
        }
    }
    deleteRecorders();
    m_bTableBuilt = false;
    // The signal for the idle tick, set once files and failures are final. It is set even when no
    // track succeeded, so the failures are still told and the pane still closes.
    m_iImportCountdown = kImportCountdownTicks;
}

void CTUCDImporterPane::importRippedFiles()
{
    auto* library = CTULibraryManager::sm_pInstance;
    if (!m_aFiles.empty() && library != nullptr)
    {
        CTULibData* target = nullptr;
        // The songs go into the selected list if it is a "Library" element that may be edited;
        // otherwise the target is null.
        if (auto* selected = library->GetSelectedLibrary(); selected != nullptr && selected->GetXml() != nullptr
                                                            && selected->GetXml()->hasTagName("Library")
                                                            && !selected->GetXml()->getBoolAttribute("CantEdit"))
            target = selected;
        for (std::size_t k = 0; k < m_aFiles.size(); ++k)
        {
            // An empty file marks a slot whose track was skipped or failed.
            if (m_aFiles[k] == juce::File())
                continue;
            auto* item = dynamic_cast<CTUItemData*>(library->importASong(m_aFiles[k], target, false, true));
            if (item == nullptr)
                continue;
            if (k < m_apRowElements.size() && m_apRowElements[k] != nullptr)
            {
                // Covers just the change of the item's XML and is released before UpdateItem.
                const juce::ScopedLock lock(*library->ObtainCriticalSection());
                copyRowAttributes(*m_apRowElements[k], *item->GetXml());
            }
            // After the row's names have been copied, so that the update covers them.
            library->UpdateItem(item, true);
            if (auto* player = Tumbra::ImportNeighbours::songPlayer)
                player->SetSong(item, false);
        }
    }
    // Cleared even when there was no library, so a later call does not import the same files
    // again. The row pointers are not owned; the document keeps the elements.
    m_aFiles.clear();
    m_apRowElements.clear();
    // Told after the loop, so that a box waiting for an answer does not hold up the songs that did
    // succeed.
    for (const auto& failed : m_aFailedTracks)
        Tumbra::DialogManager::alertTrackNotImported(failed.upToFirstOccurrenceOf("|", false, false),
                                                     failed.fromFirstOccurrenceOf("|", false, false));
    m_aFailedTracks.clear();
}
