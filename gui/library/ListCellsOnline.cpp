/*
 * Extends the item label with a button, and draws the number cell with its row number, status icon
 * and separator. A click on the button posts a message that retains the item, so the item outlives
 * any change of the cell's contents until the message is handled. The number cell registers with
 * the GUI manager, whose periodic callback steps the playing animation. That callback does not
 * repaint but posts a message to the cell itself, and handleMessage then asks for the repaint.
 */
#include "gui/library/ListCellsOnline.h"

#include "app/shell/services/GuiManager.h"
#include "foundation/GRVResource.h"
#include "gui/library/ListSongTransport.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/Palette.h"
#include "library/TULibData.h"

namespace
{
constexpr juce::uint32 kSeparatorColour = 0xFF3C3C3C;
constexpr int kPlayingStatus = 2;
// Calls spent on each frame: with three frames a full cycle takes 30 calls.
constexpr int kFrameTicks = 10;
constexpr int kNumFrames = 3;
} // namespace

// --- CTUListCellMessage ----------------------------------------------------

CTUListCellMessage::CTUListCellMessage(CTUItemData* item) : CGRVMessage(kCode, 0, 0, nullptr), m_pItem(item)
{
    // Held for the life of the message and given back in the destructor. A null item is allowed.
    if (m_pItem != nullptr)
        m_pItem->Retain();
}

CTUListCellMessage::~CTUListCellMessage()
{
    if (m_pItem != nullptr)
        m_pItem->Release();
}

// --- ListCellLabelOnline ---------------------------------------------------

ListCellLabelOnline::ListCellLabelOnline(juce::MessageListener* listener) : m_pListener(listener)
{
    CreateButton();
}

ListCellLabelOnline::~ListCellLabelOnline()
{
    m_pButton->removeListener(this);
}

void ListCellLabelOnline::CreateButton()
{
    m_pButton = std::make_unique<CTUTextButton>(juce::String(), juce::String());
    addChildComponent(*m_pButton);
    m_pButton->setWantsKeyboardFocus(false);
    auto* resource = CGRVResource::sm_pInstance;
    m_pButton->setTooltip(resource != nullptr ? resource->GetLocalizedString("Hint_MainList_DownloadButton")
                                              : juce::String());
    m_pButton->SetTooltipOffset(2, 2);
    m_pButton->setVisible(true);
    m_pButton->setColour(juce::TextButton::textColourOnId, Tumbra::TextColour);
    m_pButton->offsetTextPosition({ 0, 1 });
    m_pButton->addListener(this);
}

void ListCellLabelOnline::ShowButton(bool show, bool repaintNow)
{
    m_pButton->setVisible(show);
    if (repaintNow)
        repaint();
}

void ListCellLabelOnline::SetButtonText(const juce::String& text)
{
    m_pButton->setButtonText(text);
}

void ListCellLabelOnline::SetButtonWidth(int width)
{
    // An unchanged width skips the layout, so setting it repeatedly costs nothing.
    if (width == m_iButtonWidth)
        return;
    m_iButtonWidth = width;
    // The cell's own bounds have not changed, so the toolkit would not call this by itself.
    resized();
}

void ListCellLabelOnline::SetSelected(bool selected, bool repaintNow)
{
    // Passes false so that the base class does not repaint, leaving that to this method's own
    // flag.
    ListCellLabel::SetSelected(selected, false);
    m_pButton->SetState(selected ? 1 : 0);
    if (repaintNow)
        repaint();
}

void ListCellLabelOnline::resized()
{
    int labelWidth = getWidth();
    if (m_pButton->isVisible())
    {
        // In a cell of 200 by 20 with a button width of 60, the button starts at 139 and leaves
        // one pixel free at the right, and the label is 140 wide.
        m_pButton->setBounds(getWidth() - m_iButtonWidth - 1, 1, m_iButtonWidth, getHeight() - 2);
        labelWidth -= m_iButtonWidth;
    }
    GetLabel()->setBounds(0, 0, labelWidth, getHeight());
}

void ListCellLabelOnline::buttonClicked(juce::Button*)
{
    // The queue takes ownership of the message. The listener handles it later, after this click
    // has returned, and must expect a null item from an empty cell.
    if (m_pListener != nullptr)
        m_pListener->postMessage(new CTUListCellMessage(GetItem()));
}

// --- ListCellNumber --------------------------------------------------------

const char* const ListCellNumberImages::sm_asImageName[kNumImages] = {
    "ListIconMissing",        "ListIconSpeaker0",    "ListIconSpeaker1", "ListIconSpeaker2",
    "ListIconSelectedEffect", "ListIconSelectedQXR", "ListIconOnline",   "ListIconLocal",
};

// One set shared by the number cells and created by the first of them.
ListCellNumberImages* ListCellNumber::sm_pImages = nullptr;

ListCellNumberImages::ListCellNumberImages()
{
    // Without resources the images stay invalid, and paint falls back to letters.
    if (auto* resource = CGRVResource::sm_pInstance)
        for (int i = 0; i < kNumImages; ++i)
            m_aImages[i] = resource->LoadImage(sm_asImageName[i], "png");
}

ListCellNumberImages::~ListCellNumberImages()
{
    // Clears the shared pointer only if it refers to this set, so destroying another set leaves it
    // in place. The next cell constructed would then load a new one.
    if (ListCellNumber::sm_pImages == this)
        ListCellNumber::sm_pImages = nullptr;
}

ListCellNumber::ListCellNumber(juce::Component& owner) : m_owner(owner), m_font(FontManager::listCell())
{
    if (sm_pImages == nullptr)
        sm_pImages = new ListCellNumberImages();
    if (auto* gui = GuiManager::sm_pInstance)
    {
        // Adding and removing a listener both hold the manager's own lock.
        const juce::ScopedLock lock(*gui->ObtainCriticalSection());
        gui->AddListener(this);
    }
}

ListCellNumber::~ListCellNumber()
{
    // The manager is looked up again because it may have gone since the constructor ran.
    if (auto* gui = GuiManager::sm_pInstance)
    {
        const juce::ScopedLock lock(*gui->ObtainCriticalSection());
        gui->RemoveListener(this);
    }
}

void ListCellNumber::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    // A selected row is highlighted only while the owner or one of its children has the keyboard
    // focus.
    const bool highlighted = m_bSelected && m_owner.hasKeyboardFocus(true);

    // The rightmost 15 pixels are kept for the icon, so the narrowest cell that shows a number
    // leaves it 16. Numbers below 1 are not drawn.
    if (m_iNumber > 0 && w >= 31)
    {
        g.setColour(juce::Colours::white);
        g.setFont(m_font);
        g.drawText(juce::String(m_iNumber), 0, 1, w - 15, h, juce::Justification::centredRight, true);
    }

    // The letter and its colour stand in for an icon that could not be loaded.
    juce::String letter;
    juce::Colour colour;
    int index = -1;
    switch (m_iStatus)
    {
    case kLoadedSong:
        letter = "P";
        colour = juce::Colour(0xFF0000FFu);
        // Frames 0 to 2 select images 1 to 3, and the limit keeps any other frame within them.
        index = 1 + juce::jlimit(0, kNumFrames - 1, m_iAnimationFrame);
        break;
    case kCurrentGuitarProgram:
        letter = "E";
        colour = juce::Colour(0xFFFF0000u);
        index = 4;
        break;
    case kCurrentQXRProgram:
        letter = "G";
        colour = juce::Colour(0xFF800080u);
        index = 5;
        break;
    case kInvalid:
        letter = "X";
        colour = juce::Colour(0xFF000000u);
        index = 0;
        break;
    default: break;
    }

    const juce::Image image = index >= 0 && sm_pImages != nullptr ? sm_pImages->m_aImages[index] : juce::Image();
    if (image.isValid())
    {
        const int iw = image.getWidth();
        // The picture stacks two versions, the lower one for highlighted rows. A 16 by 32 picture
        // in a cell of 40 by 20 is drawn 16 by 16 at 22, 2, from source row 0 or 16.
        const int hh = image.getHeight() / 2;
        g.drawImage(image, w - iw - 2, (h - hh) / 2, iw, hh, 0, highlighted ? hh : 0, iw, hh);
    }
    else if (letter.isNotEmpty())
    {
        g.setColour(colour);
        g.drawText(letter, 0, 0, w, h, juce::Justification::centredRight, true);
    }

    g.setColour(juce::Colour(kSeparatorColour));
    g.fillRect(3, h - 1, w - 6, 1);
}

void ListCellNumber::guiIdle200()
{
    if (m_iStatus != kLoadedSong)
        return;
    auto* transport = ListSongTransport::Get();
    // When nothing plays the icon returns to frame 0, while the counter keeps its place for the
    // next start.
    int frame = 0;
    if (transport != nullptr && transport->GetPlayingStatus() == kPlayingStatus)
    {
        m_iAnimationCounter = (m_iAnimationCounter + 1) % (kFrameTicks * kNumFrames);
        // Counter 9 is still frame 0, 10 is frame 1, and after 29 the counter wraps to 0.
        frame = m_iAnimationCounter / kFrameTicks;
    }
    // Posts only when the frame changes, which is once in ten calls during playback.
    if (frame != m_iAnimationFrame)
    {
        m_iAnimationFrame = frame;
        postMessage(new CGRVMessage(kRepaintCode, 0, 0, this));
    }
}

void ListCellNumber::handleMessage(const juce::Message& message)
{
    // Messages of another type or code are ignored.
    if (const auto* grv = dynamic_cast<const CGRVMessage*>(&message); grv != nullptr && grv->m_iCode == kRepaintCode)
        repaint();
}
