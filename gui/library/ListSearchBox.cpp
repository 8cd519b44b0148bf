/*
 * Shows the search manager's words in an editable label and hands typed words back to it, with a
 * cancel button that clears them. The manager holds the valid words, and the box only mirrors them
 * through update(). Typing reaches the manager at once for local lists and folders, otherwise when
 * Return is pressed. Notifications from the search and library managers come back as a posted
 * command, so the refresh runs on the message thread. initialize() must run once after
 * construction, as it creates the children and registers the listeners.
 */
#include "gui/library/ListSearchBox.h"

#include "app/shell/services/CommandManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/TUInlineEditLabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"

namespace
{
// The number only fills the argument of the post: the handler ignores it and treats each command
// as a refresh.
constexpr int kRefreshCommand = 1;

juce::Image loadImage(const char* name)
{
    auto* resource = CGRVResource::sm_pInstance;
    return resource != nullptr ? resource->LoadImage(name, "png") : juce::Image();
}
} // namespace

ListSearchBox::ListSearchBox()
    : m_pSearchManager(CTUSearchManager::sm_pInstance), m_pLibraryManager(CTULibraryManager::sm_pInstance)
{
}

ListSearchBox::~ListSearchBox()
{
    // A box that was never initialized has registered with no manager, so there is nothing to
    // undo.
    if (m_bRegistered)
    {
        if (m_pSearchManager != nullptr)
            m_pSearchManager->RemoveListener(this);
        if (m_pLibraryManager != nullptr)
            m_pLibraryManager->RemoveListener(this);
    }
    if (m_pCancelButton != nullptr)
        m_pCancelButton->removeListener(this);
}

void ListSearchBox::initialize()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    m_background = loadImage("BackgroundSearch");

    m_pLabel = std::make_unique<LabelWithInlineEditor>(juce::String(), juce::String());
    addAndMakeVisible(*m_pLabel);
    m_pLabel->setFont(FontManager::defaultFont(12.0f));
    m_pLabel->setJustificationType(juce::Justification::centredLeft);
    // One click opens the editor, a double click is not needed, and losing the focus keeps the
    // typed text instead of discarding it.
    m_pLabel->setEditable(true, false, false);
    m_pLabel->setColour(juce::Label::textColourId, Tumbra::TextColour);
    // The words stand on the box's own field, not on a bar of their own.
    m_pLabel->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    m_pLabel->setColour(juce::TextEditor::textColourId, Tumbra::TextColour);
    m_pLabel->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    m_pLabel->setText(m_pSearchManager != nullptr ? m_pSearchManager->GetSearchWords() : juce::String(),
                      juce::dontSendNotification);
    m_pLabel->SetListener(this);

    m_pCancelButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    addAndMakeVisible(*m_pCancelButton);
    m_pCancelButton->SetImage(loadImage("SearchButtonCancel"), 1);
    m_pCancelButton->addListener(this);

    // Both children exist by now, which update() and the resized() call triggered by setSize()
    // need. The box takes the size of its background image.
    update();
    setSize(m_background.getWidth(), m_background.getHeight());

    // Registration comes last, so that a notification finds the label and button complete.
    if (m_pSearchManager != nullptr)
        m_pSearchManager->AddListener(this);
    if (m_pLibraryManager != nullptr)
        m_pLibraryManager->AddListener(this);
    m_bRegistered = true;
}

// The manager's words win: text in the label that was not handed over is replaced at the next
// refresh. While "ab" is typed and already handed over, both sides read "ab" and the open editor
// stays untouched.
void ListSearchBox::update()
{
    if (m_pLabel == nullptr)
        return;
    const auto words = m_pSearchManager != nullptr ? m_pSearchManager->GetSearchWords() : juce::String();
    m_pCancelButton->setEnabled(words.isNotEmpty());
    // Setting a label's text closes its editor: while the user types the
    // words themselves, the label is left alone.
    if (m_pLabel->getText(true) != words)
        m_pLabel->setText(words, juce::dontSendNotification);
}

void ListSearchBox::refresh()
{
    update();
    repaint();
    // Called directly, because a refresh does not change the size and JUCE would not lay out the
    // children by itself.
    resized();
}

void ListSearchBox::paint(juce::Graphics& g)
{
    if (m_background.isValid())
        g.drawImageAt(m_background, 0, 0);
}

void ListSearchBox::resized()
{
    if (m_pLabel == nullptr)
        return;
    // In a box 200 wide and 24 high the label covers 20 to 180; a button of 16 by 16 lands at x =
    // 200 - 5 - 16 = 179 and y = (24 - 16) / 2 = 4.
    m_pLabel->setBounds(20, 0, getWidth() - 40, getHeight());
    const int buttonHeight = m_pCancelButton->getHeight();
    m_pCancelButton->setTopLeftPosition(getWidth() - 5 - m_pCancelButton->getWidth(), (getHeight() - buttonHeight) / 2);
}

void ListSearchBox::handleCommandMessage(int)
{
    refresh();
}

void ListSearchBox::buttonClicked(juce::Button* button)
{
    if (button != m_pCancelButton.get())
        return;
    if (m_pSearchManager != nullptr)
        m_pSearchManager->SetSearchWords({}, true);
    // The posted refresh arrives only later, so the label and button are brought in line here at
    // once.
    update();
}

void ListSearchBox::setWordsFromLabel()
{
    // Passing true reads the open editor, so words count before the edit is committed to the
    // label.
    if (m_pSearchManager != nullptr)
        m_pSearchManager->SetSearchWords(m_pLabel->getText(true), true);
}

void ListSearchBox::OnHbkComponentEditorTextChanged(juce::Component*)
{
    if (m_pLibraryManager == nullptr)
        return;
    // A selected list decides alone: if it is not local, typing is held back until Return, and the
    // folder check below is not reached.
    if (auto* list = m_pLibraryManager->GetSelectedSourceList(false))
    {
        auto* xml = list->GetXml();
        if (xml != nullptr && xml->getStringAttribute("Place").equalsIgnoreCase("Local"))
            setWordsFromLabel();
        return;
    }
    auto* selected = m_pLibraryManager->GetSelectedLibrary();
    auto* xml = selected != nullptr ? selected->GetXml() : nullptr;
    if (xml != nullptr && xml->hasTagName("Folder"))
        setWordsFromLabel();
}

// Return hands over the words whatever kind of library is selected, which is how a list that is
// not local gets them. With no selection nothing is sent.
void ListSearchBox::OnHbkComponentEditorReturnKeyPressed(juce::Component*)
{
    if (m_pLibraryManager == nullptr || m_pLibraryManager->GetSelectedLibrary() == nullptr)
        return;
    setWordsFromLabel();
    update();
}

void ListSearchBox::OnTULibrarySelectedLibraryChanged(CTULibraryManager*)
{
    // The commands are updated directly within the notification, while the box's own refresh is
    // posted.
    if (auto* commands = CommandManager::sm_pInstance)
        commands->update();
    postCommandMessage(kRefreshCommand);
}

void ListSearchBox::OnTUSearchSearchWordsChanged(CTUSearchManager*, const juce::String&)
{
    // The label may only be read on the message thread, so the comparison
    // with its text is left to update(): words the box set itself change
    // nothing there.
    postCommandMessage(kRefreshCommand);
}
