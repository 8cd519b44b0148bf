/*
 * Builds, connects and lays out the main window's content. The pane sets the static hooks of its
 * views, builds the views, puts the overlay above them and then registers with the GUI manager.
 * resized() works from the heights the views already have, so these must be set before a layout.
 * An upload's answer travels from OnTUUploadFinished() as a posted message to handleMessage(), and
 * both look it up in the same table.
 */
#include "app/shell/MainPane.h"

#include "app/core/GRVMessage.h"
#include "app/shell/HeaderView.h"
#include "app/shell/actions/Actions.h"
#include "app/shell/services/GuiManager.h"
#include "engine/TUAudioProcessor.h"
#include "foundation/GRVResource.h"
#include "gui/effects/EditorView.h"
#include "gui/isolation/QXRView.h"
#include "gui/player/AutoChangeView.h"
#include "gui/player/DrumPlayerView.h"
#include "gui/player/MetronomeView.h"
#include "gui/player/PickupSelectorView.h"
#include "gui/player/PlayerView.h"
#include "gui/player/TimelineView.h"
#include "gui/player/TunerView.h"
#include "gui/toolkit/Palette.h"
#include "gui/toolkit/SharedComponents.h"
#include "library/TULibData.h"

namespace
{
// findUploadAlert() goes by the status and handleMessage() by the code, and both take the first
// match: each row needs a status and a code of its own.
constexpr Tumbra::CTUMainPane::UploadAlert kUploadAlerts[] = {
    { 201, 0x11223344, false, "AlertDialogWindow_ProgramUploadedOnTumbraNET_Title",
      "AlertDialogWindow_ProgramUploadedOnTumbraNET_Message" },
    { 401, 0x11223345, true, "AlertDialogWindow_TumbraNETUnauthorized_Title",
      "AlertDialogWindow_TumbraNETUnauthorized_Message" },
    { 403, 0x11223346, true, "AlertDialogWindow_TumbraNETConnectionProblem_Title",
      "AlertDialogWindow_TumbraNETConnectionProblem_Message" },
    { 400, 0x11223347, true, "AlertDialogWindow_TumbraNETBadRequest_Title",
      "AlertDialogWindow_TumbraNETBadRequest_Message" },
};

juce::String localized(const char* key)
{
    auto* resources = CGRVResource::sm_pInstance;
    return resources != nullptr ? resources->GetLocalizedString(key) : juce::String();
}

} // namespace

namespace Tumbra
{
// ---------------------------------------------------------------- sidebar

SidebarView::SidebarView()
{
    if (auto* resources = CGRVResource::sm_pInstance)
        m_backgroundImage = resources->LoadImage("BackgroundSidebar", "png");
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    // Sized before the panels come: addPanel() lays them out at once with the current width.
    setSize(kWidth, kHeight);
    // The practice panels from the top: tuner, pickup, metronome, drums
    // (the pickup panel builds itself).
    auto tuner = std::make_unique<TunerView>();
    tuner->initialize();
    addPanel(std::move(tuner));
    addPanel(std::make_unique<PickupSelectorView>());
    auto metronome = std::make_unique<MetronomeView>();
    metronome->initialize();
    addPanel(std::move(metronome));
    auto drums = std::make_unique<DrumPlayerView>();
    drums->initialize();
    addPanel(std::move(drums));
}

SidebarView::~SidebarView() = default;

// A height of 440 with an image of 100 gives 440 / 100 + 1 = 5 copies, at 0, 100, 200, 300 and
// 400; the extra one covers the remainder. At a height of exactly 400 the fifth starts at the
// bottom edge and shows nothing.
std::vector<int> SidebarView::tileOffsets(int height, int imageHeight)
{
    std::vector<int> offsets;
    if (imageHeight <= 0 || height < 0)
        return offsets;
    const int copies = height / imageHeight + 1;
    for (int i = 0; i < copies; ++i)
        offsets.push_back(i * imageHeight);
    return offsets;
}

void SidebarView::addPanel(std::unique_ptr<juce::Component> panel)
{
    addAndMakeVisible(*panel);
    m_apChildren.push_back(std::move(panel));
    resized();
}

void SidebarView::paint(juce::Graphics& g)
{
    if (!m_backgroundImage.isValid())
        return;
    for (const int y : tileOffsets(getHeight(), m_backgroundImage.getHeight()))
        g.drawImageAt(m_backgroundImage, 0, y);
}

void SidebarView::resized()
{
    int y = 0;
    for (auto& child : m_apChildren)
    {
        // A panel keeps its own height and takes the sidebar's width; one that grows later needs
        // another resized() to move those below it.
        child->setBounds(0, y, getWidth(), child->getHeight());
        y += child->getHeight();
    }
}

// ---------------------------------------------------------------- main pane

const CTUMainPane::UploadAlert* CTUMainPane::findUploadAlert(int status)
{
    for (const auto& alert : kUploadAlerts)
        if (alert.status == status)
            return &alert;
    return nullptr;
}

CTUMainPane::CTUMainPane()
{
    setOpaque(true);
    m_pHeader = std::make_unique<HeaderView>();
    m_pSidebar = std::make_unique<SidebarView>();
    // This hook and TimelineView's two below are static and set before the views are built. They
    // capture nothing, so they can outlive the pane.
    EditorView::setQXRPageFactory([] { return std::make_unique<QXRView>(); });
    auto editor = std::make_unique<EditorView>();
    editor->initialize();
    m_pEditor = std::move(editor);
    Tumbra::TimelineView::makeAutoChangeLane = [] { return std::make_unique<Tumbra::AutoChangeView>(); };
    Tumbra::TimelineView::locateAudioFile = [](CTUItemData* item) { return Tumbra::ActionFile().selectAudioFile(item); };
    auto player = std::make_unique<Tumbra::PlayerView>();
    player->initialize();
    m_pPlayer = std::move(player);
    m_pHeader->initialize();

    for (juce::Component* child :
         { static_cast<juce::Component*>(m_pHeader.get()), static_cast<juce::Component*>(m_pSidebar.get()),
           m_pEditor.get(), m_pPlayer.get() })
        addAndMakeVisible(*child);

    m_pOverlay = std::make_unique<TransparentBlackSheet>();
    addAndMakeVisible(*m_pOverlay);

    if (auto* gui = GuiManager::sm_pInstance)
        gui->AddListener(this);
}

CTUMainPane::~CTUMainPane()
{
    if (auto* gui = GuiManager::sm_pInstance)
        gui->RemoveListener(this);
    m_pHeader.reset();
    m_pSidebar.reset();
    m_pEditor.reset();
    m_pPlayer.reset();
    m_pOverlay.reset();
}

void CTUMainPane::setDispatcher(Tumbra::TaskDispatcher* dispatcher)
{
    Tumbra::TaskFirer::setDispatcher(dispatcher);
    // The cast holds because the constructor puts a PlayerView into m_pPlayer.
    static_cast<Tumbra::PlayerView&>(*m_pPlayer).setDispatcher(dispatcher);
}

void CTUMainPane::refresh()
{
    repaint();
    // Called directly, as the framework calls it only when the size changes.
    resized();
}

void CTUMainPane::setOverlayShown(bool shown)
{
    if (shown == m_bOverlayShown)
        return;
    // Set before resized() below, which gives the overlay its bounds only while it is shown.
    m_bOverlayShown = shown;
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (shown)
        animator.fadeIn(m_pOverlay.get(), kOverlayFadeMs);
    else
        animator.fadeOut(m_pOverlay.get(), kOverlayFadeMs);
    repaint();
    resized();
}

void CTUMainPane::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Sizes from before this layout: the player uses the sidebar's old height.
    const int hh = m_pHeader->getHeight();
    const int sw = m_pSidebar->getWidth();
    const int eh = m_pEditor->getHeight();
    const int sh = m_pSidebar->getHeight();
    m_pHeader->setBounds(0, 0, w, hh);
    m_pSidebar->setBounds(0, hh, sw, eh);
    m_pEditor->setBounds(sw, hh, w - sw, eh);
    // With h = 700, hh = 60 and both eh and sh 440, the player starts at 500 and is 200 high, down
    // to the bottom edge. The sidebar has just taken the editor's height, so sh equals eh at the
    // next layout unless one of them changes in between.
    m_pPlayer->setBounds(0, hh + eh, w, h - hh - sh);
    if (m_bOverlayShown)
        m_pOverlay->setBounds(0, 0, w, h);
    if (auto* gui = GuiManager::sm_pInstance)
        gui->setMainViewSize(w, h);
}

void CTUMainPane::guiIdle200()
{
    // Checked at every tick, so processing found switched off later is switched on again too.
    if (auto* processor = CTUAudioProcessor::sm_pInstance)
        if (!processor->IsEnabled())
            processor->SetEnabled(true);
}

void CTUMainPane::OnTUUploadFinished(int status)
{
    // The alert must open on the message thread, so only its code is posted, in a message the
    // framework deletes. A status outside the table, such as 500, tells the user nothing.
    if (const auto* alert = findUploadAlert(status))
        postMessage(new CGRVMessage(alert->code, status, 0, this));
}

void CTUMainPane::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted == nullptr || posted->m_pOwner != this)
        return;
    for (const auto& alert : kUploadAlerts)
        if (alert.code == posted->m_iCode)
        {
            // A 401, for instance, arrives as 0x11223345 and finds the row with the warning icon.
            // The call returns at once and does not wait for the user.
            juce::AlertWindow::showMessageBoxAsync(
                alert.warning ? juce::MessageBoxIconType::WarningIcon : juce::MessageBoxIconType::InfoIcon,
                localized(alert.titleKey), localized(alert.messageKey), localized("Common_Action_OK"), this);
            return;
        }
}
} // namespace Tumbra
