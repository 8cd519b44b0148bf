/*
 * Provides the cells a list puts in its rows: a button, an editable attribute label, and a label
 * with a search button. A button click passes row, column and a time in seconds to the listener.
 * The label cell keeps a counted reference to its item, and setting the item or attribute redraws
 * the text silently. An edit runs the other way, from the label into the item's XML and on to the
 * library. Mouse events that reach the label cell are handed to its parent.
 */
#include "gui/library/ListCells.h"

#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "gui/library/ListSongTransport.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "library/TUSearchManager.h"

namespace
{
constexpr juce::uint32 kSeparatorColour = 0xFF3C3C3C;

// Gives an empty text while there is no resource object, so callers need no test of their own.
juce::String localized(const char* key)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->GetLocalizedString(key) : juce::String();
}
} // namespace

// --- ListCellButton --------------------------------------------------------

ListCellButton::ListCellButton() : m_pButton(std::make_unique<CTUTextButton>(juce::String(), juce::String()))
{
    addAndMakeVisible(*m_pButton);
    m_pButton->setButtonText("SET TO SONG");
    // Neither the keyboard nor a click moves the focus here, so it stays where the user had it.
    m_pButton->setWantsKeyboardFocus(false);
    m_pButton->setMouseClickGrabsKeyboardFocus(false);
    // The report goes out on the press, not on the release.
    m_pButton->setTriggeredOnMouseDown(true);
    m_pButton->offsetTextPosition({ 0, 1 });
    m_pButton->addListener(this);
}

ListCellButton::~ListCellButton()
{
    m_pButton->removeListener(this);
}

void ListCellButton::resized()
{
    // A cell of 100 by 20 gives a button of 94 by 18.
    m_pButton->setBounds(3, 1, getWidth() - 6, getHeight() - 2);
}

void ListCellButton::report(double seconds)
{
    // Without a listener the click is dropped.
    if (m_pListener != nullptr)
        m_pListener->OnTUMainListButtonClicked(m_pButton.get(), m_iRow, m_iColumn, seconds, nullptr);
}

void ListCellButton::buttonClicked(juce::Button*)
{
    report(0.0);
}

ListCellButtonSetToSong::ListCellButtonSetToSong()
{
    GetButton().setTooltip(localized("Hint_MainList_SetToSongButton"));
}

void ListCellButtonSetToSong::buttonClicked(juce::Button*)
{
    auto* transport = ListSongTransport::Get();
    const double position = transport != nullptr ? transport->GetCurPositionAsSecond() : 0.0;
    const double length = transport != nullptr ? transport->GetTotalTimeAsSecond() : 0.0;
    // Position 130 in a song of 120 seconds reports 120, and -1 reports 0. Without a transport
    // both values are 0, and so is the report.
    report(position < 0.0 ? 0.0 : juce::jmin(position, length));
}

// --- ListCellLabel ---------------------------------------------------------

ListCellLabel::ListCellLabel()
{
    CreateLabel();
}

ListCellLabel::~ListCellLabel()
{
    if (m_pLabel != nullptr)
        m_pLabel->removeListener(this);
    // Gives back the reference taken in holdItem.
    if (m_pItem != nullptr)
        m_pItem->Release();
}

void ListCellLabel::CreateLabel()
{
    // This method is public, so a repeated call must keep the existing label and its single
    // listener registration.
    if (m_pLabel != nullptr)
        return;
    m_pLabel = std::make_unique<CTUListItemLabel>(juce::String());
    addAndMakeVisible(*m_pLabel);
    m_pLabel->setFont(FontManager::listCell());
    m_pLabel->EnableClickEdit(true);
    m_pLabel->SetDrawLineEnabled(false);
    m_pLabel->setColour(juce::TextEditor::focusedOutlineColourId, Tumbra::SelectedColour);
    m_pLabel->setColour(juce::TextEditor::highlightColourId, Tumbra::SelectedColour.withAlpha(0.7f));
    m_pLabel->addListener(this);
}

void ListCellLabel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(kSeparatorColour));
    g.fillRect(3, getHeight() - 1, getWidth() - 6, 1);
}

void ListCellLabel::resized()
{
    m_pLabel->setBounds(getLocalBounds());
}

void ListCellLabel::passToParent(const juce::MouseEvent& e,
                                 void (juce::Component::*operation)(const juce::MouseEvent&))
{
    // The call through the member pointer is virtual, so the parent's own override runs. The event
    // is converted first: a press at x = 5 in a cell at x = 200 arrives as x = 205.
    if (auto* parent = getParentComponent())
        (parent->*operation)(e.getEventRelativeTo(parent));
}

void ListCellLabel::mouseMove(const juce::MouseEvent& e)
{
    passToParent(e, &juce::Component::mouseMove);
}

void ListCellLabel::mouseDown(const juce::MouseEvent& e)
{
    passToParent(e, &juce::Component::mouseDown);
}

void ListCellLabel::mouseDrag(const juce::MouseEvent& e)
{
    passToParent(e, &juce::Component::mouseDrag);
}

void ListCellLabel::mouseDoubleClick(const juce::MouseEvent& e)
{
    passToParent(e, &juce::Component::mouseDoubleClick);
}

void ListCellLabel::mouseUp(const juce::MouseEvent& e)
{
    passToParent(e, &juce::Component::mouseUp);
}

void ListCellLabel::labelTextChanged(juce::Label* label)
{
    if (m_pItem == nullptr || label == nullptr || m_sAttribute.isEmpty())
        return;
    auto* xml = m_pItem->GetXml();
    if (xml == nullptr)
        return;
    // Passing true reads the editor's contents if one is still open. The text is converted before
    // the comparison, so what is compared is exactly what would be stored.
    const auto text = CGRVXmlFile::CarriableText(label->getText(true));
    // An absent attribute reads as empty, so clearing one that was never there writes nothing.
    if (text == xml->getStringAttribute(m_sAttribute))
        return;
    xml->setAttribute(m_sAttribute, text);
    // The attribute was set on the item shown here, but the library is told about the item's
    // original.
    if (auto* library = CTULibraryManager::sm_pInstance)
        library->UpdateItem(m_pItem->GetOriginal(true), true);
}

void ListCellLabel::SetSelected(bool selected, bool repaintNow)
{
    m_pLabel->SetSelected(selected);
    if (repaintNow)
        repaint();
}

void ListCellLabel::SetItem(CTUItemData* item)
{
    holdItem(item);
    showItem();
}

void ListCellLabel::SetAttribute(const juce::String& name)
{
    m_sAttribute = name;
    showItem();
}

void ListCellLabel::Show(const juce::String& name, CTUItemData* item)
{
    m_sAttribute = name;
    holdItem(item);
    showItem();
}

void ListCellLabel::holdItem(CTUItemData* item)
{
    // The same item keeps its one reference, and the count is not touched.
    if (item == m_pItem)
        return;
    // The new reference is taken before the old one is given up, so the new item stays alive even
    // if that release frees something that was holding it.
    if (item != nullptr)
        item->Retain();
    if (m_pItem != nullptr)
        m_pItem->Release();
    m_pItem = item;
}

// The display string must be set without notification. Otherwise labelTextChanged would take it
// for an edit and could write it into the item.
void ListCellLabel::showItem()
{
    m_pLabel->setText(m_pItem != nullptr ? m_pItem->GetDisplayString(m_sAttribute) : juce::String(),
                      juce::dontSendNotification);
}

// --- ListCellLabelLocal ----------------------------------------------------

juce::Image* ListCellLabelLocal::sm_pImageItemSearch = nullptr;
// Only ever raised: zero marks the first cell, the one that loads the image.
int ListCellLabelLocal::sm_iRefCount = 0;

ListCellLabelLocal::ListCellLabelLocal(int /*row*/) : m_pLookAndFeel(std::make_unique<juce::LookAndFeel_V2>())
{
    // Comes first because CreateButtons copies the loaded image into the button.
    LoadButtonImages();
    CreateButtons();
}

ListCellLabelLocal::~ListCellLabelLocal()
{
    // The button uses the look-and-feel without owning it, so it must go first. Left to the
    // members' own destruction the order would be reversed, since m_pLookAndFeel is declared last.
    for (int i = m_apButtons.size(); --i >= 0;)
        m_apButtons.remove(i);
    m_pLookAndFeel.reset();
}

void ListCellLabelLocal::LoadButtonImages()
{
    if (sm_iRefCount++ != 0)
        return;
    // Kept to the end of the program: every cell shares it.
    auto* resource = CGRVResource::sm_pInstance;
    sm_pImageItemSearch = new juce::Image(resource != nullptr ? resource->LoadImage("SearchIcon", "png") : juce::Image());
}

void ListCellLabelLocal::CreateButtons()
{
    m_apButtons.clear();
    auto* button = new CTUTextButton(juce::String(), juce::String());
    // Added hidden, and shown only after it has been set up.
    addChildComponent(button);
    button->SetImage(sm_pImageItemSearch != nullptr ? *sm_pImageItemSearch : juce::Image(), 1);
    button->setLookAndFeel(m_pLookAndFeel.get());
    button->setColour(juce::TextButton::buttonColourId, juce::Colours::lightgrey);
    button->setWantsKeyboardFocus(false);
    button->addListener(this);
    button->setTooltip(GetTooltip(0));
    button->SetTooltipOffset(2, 2);
    button->setVisible(true);
    // The array takes ownership, and from here on GetSearchButton finds the button.
    m_apButtons.add(button);
}

void ListCellLabelLocal::resized()
{
    auto* button = GetSearchButton();
    const int bw = button->getWidth();
    const int bh = button->getHeight();
    // The button keeps its own size. In a cell of 200 by 20, one of 16 by 16 lands at 180, 2 and
    // the label gets a width of 182, or the full 200 while the button is hidden.
    button->setTopLeftPosition(getWidth() - bw - 4, (getHeight() - bh) / 2);
    GetLabel()->setBounds(0, 0, button->isVisible() ? getWidth() - (bw + 2) : getWidth(), getHeight());
}

void ListCellLabelLocal::buttonClicked(juce::Button* button)
{
    if (button == GetSearchButton())
        SearchItemButtonClicked();
}

void ListCellLabelLocal::SearchItemButtonClicked()
{
    auto* item = GetItem();
    auto* xml = item != nullptr ? item->GetXml() : nullptr;
    if (xml == nullptr)
        return;
    const auto words = xml->getStringAttribute("Name") + " " + xml->getStringAttribute("Artist");
    // The words are handed over before the online library is selected.
    if (auto* search = CTUSearchManager::sm_pInstance)
        search->SetSearchWords(words, true);
    if (auto* library = CTULibraryManager::sm_pInstance)
        library->SetSelectedLibraryByID(CTULibraryManager::kTumbraNetID, false);
}

void ListCellLabelLocal::SetSelected(bool selected, bool)
{
    // The caller's repaint flag is ignored: this cell repaints at each call.
    ListCellLabel::SetSelected(selected, true);
}

void ListCellLabelLocal::ShowButtons(bool show, bool repaintNow)
{
    auto* button = GetSearchButton();
    // Taken before setVisible, so that only a change from hidden to shown looks the tooltip up.
    const bool shownNow = show && !button->isVisible();
    button->setVisible(show);
    if (shownNow)
        RefreshTooltip();
    if (repaintNow)
        repaint();
}

// Setting an item changes only the label, so this has to be called afterwards for the tooltip to
// follow the new item's type.
void ListCellLabelLocal::RefreshTooltip()
{
    // A hidden button shows no tooltip: only the shown one looks its text up
    // (a look-up for every cell of every refresh held the window).
    auto* button = GetSearchButton();
    button->setTooltip(button->isVisible() ? GetTooltip(0) : juce::String());
}

juce::String ListCellLabelLocal::GetTooltip(int index) const
{
    auto* item = GetItem();
    auto* xml = item != nullptr ? item->GetXml() : nullptr;
    // Only index 0 has a text, and a cell without an item has none.
    if (index != 0 || xml == nullptr)
        return {};
    return localized(xml->getStringAttribute("Type") == "Music" ? "Hint_MainList_ProgramSearchButton"
                                                                : "Hint_MainList_RelatedProgramSearchButton");
}
