/*
 * Assembles the effect editor as nested views and swaps what they show. EditorView shows one of
 * two pages, EffectView stacks toolbar, edit view, separator and routing from top to bottom, and
 * EffectEditView shows either the effect panel or one catalog. Each is built in two steps: the
 * constructor fetches the managers, and initialize creates the children, registers the listener
 * and sets the size last, so that the resulting resized finds the children in place. In the edit
 * view, manager callbacks only post messages, and handleMessage makes the change. Destructors
 * leave the listener lists before they destroy children.
 */
#include "gui/effects/EditorView.h"

#include "app/core/GRVMessage.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/effects/BundleAssets.h"
#include "gui/effects/ListenerRegistration.h"
#include "gui/effects/CatalogPanes.h"
#include "gui/effects/EffectBodyPane.h"
#include "gui/effects/RoutingView.h"
#include "gui/effects/ToolbarView.h"

namespace
{
Tumbra::EditorView::PageFactory& qxrPageFactory()
{
    // Created on first use, so a factory can be registered even during static initialization
    // elsewhere.
    static Tumbra::EditorView::PageFactory factory;
    return factory;
}

Tumbra::EffectView::ToolbarFactory& toolbarFactory()
{
    static Tumbra::EffectView::ToolbarFactory factory;
    return factory;
}

void initializeView(juce::Component* component)
{
    // A null component, such as the page without a factory, or one that is not a View is passed
    // over.
    if (auto* view = dynamic_cast<Tumbra::View*>(component))
        view->initialize();
}

} // namespace

namespace Tumbra
{
void tileHorizontally(juce::Graphics& g, const juce::Image& image, int width)
{
    if (!image.isValid() || image.getWidth() <= 0)
        return;
    // The loop includes n, so a partly visible tile fills the rest: a width of 770 with an image
    // of 100 gives n = 7 and eight tiles, the last from 700. Where the width divides evenly, the
    // extra tile falls outside the width.
    const int n = width / image.getWidth();
    for (int i = 0; i <= n; ++i)
        g.drawImageAt(image, i * image.getWidth(), 0);
}

// ---------------------------------------------------------------- proxy

EffectManagerListenerProxy::EffectManagerListenerProxy(CTUEffectManager* manager) : m_pManager(manager)
{
    // Registered from construction on, but without a delegate until the edit view calls
    // setDelegate at the end of its initialize.
    Tumbra::addListenerLocked<CTUEffectListener>(m_pManager, this);
}

EffectManagerListenerProxy::~EffectManagerListenerProxy()
{
    // Cleared while the proxy is still registered, so there is no delegate left by the time it is
    // taken off the list.
    m_pDelegate = nullptr;
    Tumbra::removeListenerLocked<CTUEffectListener>(m_pManager, this);
}

// ---------------------------------------------------------------- separator

void SeparatorView::initialize()
{
    m_background = Tumbra::loadBundleImage("BackgroundEffectSeparator");
    setSize(770, kHeight);
}

void SeparatorView::paint(juce::Graphics& g)
{
    tileHorizontally(g, m_background, getWidth());
}
} // namespace Tumbra

// ---------------------------------------------------------------- panel view

EffectEditPanelView::EffectEditPanelView() = default;

EffectEditPanelView::~EffectEditPanelView()
{
    m_pBodyPane.reset();
}

void EffectEditPanelView::initialize()
{
    m_pBodyPane = std::make_unique<CTUFXEffectBodyPane>();
    addAndMakeVisible(*m_pBodyPane);
    m_pBodyPane->initialize();
    setOpaque(false);
    setWantsKeyboardFocus(false);
    for (auto* child : getChildren())
        child->setVisible(true);
    // The panel has no size of its own and takes that of its first visible child, so the body pane
    // has to be initialized before this.
    if (auto* first = firstVisibleChild())
        setSize(first->getWidth(), first->getHeight());
}

juce::Component* EffectEditPanelView::firstVisibleChild() const
{
    for (auto* child : getChildren())
        if (child->isVisible())
            return child;
    return nullptr;
}

void EffectEditPanelView::refresh()
{
    if (m_pBodyPane != nullptr)
        m_pBodyPane->RepaintAndRefresh();
    for (auto* child : getChildren())
        child->setVisible(true);
    // The body pane may have another size after its refresh; the panel follows it, and the edit
    // view then places the panel anew.
    if (auto* first = firstVisibleChild())
        if (first->getWidth() != getWidth() || first->getHeight() != getHeight())
            setSize(first->getWidth(), first->getHeight());
    repaint();
    // Needed for the case where the size stayed the same and setSize was not called.
    resized();
}

void EffectEditPanelView::resized()
{
    if (auto* first = firstVisibleChild())
        first->setTopLeftPosition(0, 0);
}

namespace Tumbra
{
// ---------------------------------------------------------------- edit view

EffectEditView::EffectEditView()
    : m_pEffectManager(CTUEffectManager::sm_pInstance),
      m_pGuiManager(GuiManager::sm_pInstance),
      m_pResource(CGRVResource::sm_pInstance)
{
}

EffectEditView::~EffectEditView()
{
    // Both sources of callbacks are cut off before the catalogs and the panel go.
    m_pProxy.reset();
    Tumbra::removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    for (auto& catalog : m_apCatalogs)
        catalog.reset();
    m_pPanelView.reset();
}

void EffectEditView::initialize()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    m_pProxy = std::make_unique<EffectManagerListenerProxy>(m_pEffectManager);
    setOpaque(true);
    setWantsKeyboardFocus(false);
    if (m_pResource != nullptr)
        m_background = m_pResource->LoadImage("BackgroundEffectEdit", "png");
    m_pPanelView = std::make_unique<EffectEditPanelView>();
    addAndMakeVisible(*m_pPanelView);
    m_pPanelView->initialize();
    for (int kind = 0; kind < kNumCatalogs; ++kind)
    {
        auto catalog = createCatalogPane(kind);
        addChildComponent(*catalog);
        catalog->init();
        // Has to be on before a catalog is first shown, or it would neither listen to the effect
        // manager nor take the focus.
        catalog->setStoreSettingsEnabled(true);
        catalog->setVisible(false);
        m_apCatalogs[(size_t) kind] = std::move(catalog);
    }
    // Both registrations come after the panel and the catalogs exist, because the handling of
    // their messages uses them unchecked.
    Tumbra::addListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    m_pProxy->setDelegate(this);
    setSize(kWidth, kHeight);
}

CTUCatalogBasePane* EffectEditView::getCatalog(int kind) const
{
    return kind >= 0 && kind < kNumCatalogs ? m_apCatalogs[(size_t) kind].get() : nullptr;
}

void EffectEditView::updateRequired(CTUEffectManager*)
{
    // The owner field tells handleMessage where a message comes from: this view for effect
    // updates, the GUI manager for catalog changes.
    postMessage(new CGRVMessage(0, 0, 0, this));
}

void EffectEditView::catalogChanged(int kind, bool shown)
{
    // The kind travels as the code and the shown flag as the value, so opening the delay catalog
    // posts 6 and 1.
    postMessage(new CGRVMessage(kind, shown ? 1 : 0, 0, m_pGuiManager));
}

// Picks the catalog that fits the newly selected slot, given the one now open; -1 means that none
// fits and the panel returns. The amplifier slot is served by three catalogs, so it keeps
// whichever of kinds 2 to 4 is open, while coming from the delay catalog (6) it gives -1.
int EffectEditView::catalogForModule(int module, int currentCatalog)
{
    switch (module)
    {
        case kTUSlotPedal1: return 0;
        case kTUSlotPedal2: return 1;
        case kTUSlotAmp: return currentCatalog >= 2 && currentCatalog <= 4 ? currentCatalog : -1;
        case kTUSlotModulation: return 5;
        case kTUSlotDelay: return 6;
        case kTUSlotReverb: return 7;
        default: return -1;
    }
}

void EffectEditView::resetToPanel()
{
    // With no catalog shown the panel is already up.
    if (m_pShownCatalog == nullptr)
        return;
    m_pShownCatalog = nullptr;
    m_pPanelView->setVisible(true);
    for (auto& catalog : m_apCatalogs)
        catalog->setVisible(false);
}

void EffectEditView::showCatalog(int kind)
{
    auto* catalog = getCatalog(kind);
    // Tested before the panel is hidden, so an unknown kind leaves the panel on view.
    if (catalog == nullptr)
        return;
    m_pPanelView->setVisible(false);
    catalog->setVisible(true);
    m_pShownCatalog = catalog;
}

void EffectEditView::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted == nullptr || !m_bInitialized)
        return;
    // The null test matters: without a GUI manager, a message with a null owner would otherwise
    // match.
    if (posted->m_pOwner == m_pGuiManager && m_pGuiManager != nullptr)
    {
        // Goes back to the panel first even when another catalog follows, so the old catalog is
        // hidden and stops listening before the new one appears.
        resetToPanel();
        if (posted->m_iValue > 0)
            showCatalog(posted->m_iCode);
    }
    else if (posted->m_pOwner == this)
    {
        // An open catalog follows the selected slot: with the delay catalog (6) open and the
        // reverb slot selected, kind becomes 7, the GUI manager is told, and catalog 7 is shown.
        // If the slot still fits the open catalog, that one is simply shown again.
        if (m_pShownCatalog != nullptr)
        {
            resetToPanel();
            const auto* program = m_pEffectManager != nullptr ? m_pEffectManager->GetCurrentGuitarProgram() : nullptr;
            const int module = program != nullptr ? program->m_iSelectedSlot : -1;
            const int current = m_pGuiManager != nullptr ? m_pGuiManager->getCurrentCatalog() : -1;
            // A catalog closed since this message was posted stays closed.
            const int kind = current >= 0 ? catalogForModule(module, current) : -1;
            // The GUI manager learns of the move, so that the catalog buttons
            // and a later close refer to the catalog that is really shown.
            if (kind >= 0 && kind != current)
                m_pGuiManager->setCatalogShown(kind, true);
            else if (kind < 0 && current >= 0)
                m_pGuiManager->setCatalogShown(current, false);
            if (kind >= 0)
                showCatalog(kind);
        }
        // Runs with a catalog open as well, so the panel is up to date when it returns.
        m_pPanelView->refresh();
    }
    else
    {
        return;
    }
    repaint();
    // Swapping children does not change this view's size, so the newly shown one has to be placed
    // by hand.
    resized();
}

void EffectEditView::resized()
{
    if (!m_bInitialized)
        return;
    const int w = getWidth();
    const int h = getHeight();
    // Only the child on view is placed: a catalog in the centre, the panel centred across and
    // standing on the bottom edge.
    if (m_pShownCatalog != nullptr)
        m_pShownCatalog->setTopLeftPosition((w - m_pShownCatalog->getWidth()) / 2,
                                            (h - m_pShownCatalog->getHeight()) / 2);
    else
        m_pPanelView->setTopLeftPosition((w - m_pPanelView->getWidth()) / 2, h - m_pPanelView->getHeight());
}

void EffectEditView::paint(juce::Graphics& g)
{
    // The view is opaque and so has to cover its whole area even without a picture.
    if (!m_background.isValid())
        g.fillAll(juce::Colours::black);
    tileHorizontally(g, m_background, getWidth());
}

// ---------------------------------------------------------------- effect page

void EffectView::setToolbarFactory(ToolbarFactory factory)
{
    // Read once in initialize, so a view that is already initialized keeps the toolbar it has.
    toolbarFactory() = std::move(factory);
}

EffectView::EffectView() : m_pEffectManager(CTUEffectManager::sm_pInstance) {}

EffectView::~EffectView()
{
    Tumbra::removeListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    for (auto it = m_apChildren.rbegin(); it != m_apChildren.rend(); ++it)
        it->reset();
}

void EffectView::initialize()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    if (auto& factory = toolbarFactory())
        m_apChildren[0] = factory();
    // The built-in toolbar steps in both when no factory is set and when the factory returns null.
    if (m_apChildren[0] == nullptr)
        m_apChildren[0] = std::make_unique<EffectToolbarView>();
    // The index is the place from top to bottom, and getEditView and getRoutingView cast slots 1
    // and 3 to these types, so the order cannot change on its own.
    m_apChildren[1] = std::make_unique<EffectEditView>();
    m_apChildren[2] = std::make_unique<SeparatorView>();
    m_apChildren[3] = std::make_unique<RoutingView>();
    for (auto& child : m_apChildren)
        addAndMakeVisible(*child);
    for (auto& child : m_apChildren)
        initializeView(child.get());
    setOpaque(true);
    setWantsKeyboardFocus(false);
    Tumbra::addListenerLocked<CTUEffectListener>(m_pEffectManager, this);
    setSize(kWidth, kHeight);
}

EffectEditView* EffectView::getEditView() const
{
    // Null until initialize has filled the slot.
    return static_cast<EffectEditView*>(m_apChildren[1].get());
}

RoutingView* EffectView::getRoutingView() const
{
    return static_cast<RoutingView*>(m_apChildren[3].get());
}

void EffectView::resized()
{
    int y = 0;
    for (auto& child : m_apChildren)
        if (child != nullptr)
        {
            // Children get the full width but keep the height they set in initialize: heights of
            // 60 and 240 put the third child at y = 300.
            child->setBounds(0, y, getWidth(), child->getHeight());
            y += child->getHeight();
        }
}

void EffectView::postRefresh()
{
    postMessage(new CGRVMessage(0, 0, 0, this));
}

void EffectView::handleMessage(const juce::Message& message)
{
    const auto* posted = dynamic_cast<const CGRVMessage*>(&message);
    if (posted == nullptr || posted->m_pOwner != this)
        return;
    repaint();
    resized();
    update();
}

// ---------------------------------------------------------------- editor

void EditorView::setQXRPageFactory(PageFactory factory)
{
    qxrPageFactory() = std::move(factory);
}

EditorView::EditorView() : m_pGuiManager(GuiManager::sm_pInstance) {}

EditorView::~EditorView()
{
    // Removed first, so no editor change is announced to a view whose pages are being destroyed.
    Tumbra::removeListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    for (auto it = m_apPages.rbegin(); it != m_apPages.rend(); ++it)
        it->reset();
}

void EditorView::initialize()
{
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    m_apPages[0] = std::make_unique<EffectView>();
    // The second page is optional; without a factory its slot stays null, and every loop over the
    // pages allows for that.
    if (auto& factory = qxrPageFactory())
        m_apPages[1] = factory();
    for (auto& page : m_apPages)
        initializeView(page.get());
    for (auto& page : m_apPages)
        if (page != nullptr)
            addAndMakeVisible(*page);
    setOpaque(true);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    // addAndMakeVisible has just made every page visible; this leaves only the chosen one.
    update();
    Tumbra::addListenerLocked<GuiManagerListener>(m_pGuiManager, this);
    setSize(kWidth, kHeight);
}

void EditorView::update()
{
    for (auto& page : m_apPages)
        if (page != nullptr)
            page->setVisible(false);
    // Without a GUI manager the effect page is shown. Any number other than 0 or 1, or a page that
    // does not exist, leaves all pages hidden and the black background on view.
    const int editor = m_pGuiManager != nullptr ? m_pGuiManager->getEditor() : 0;
    if (editor == 0 || editor == 1)
        if (auto* page = m_apPages[(size_t) editor].get())
            page->setVisible(true);
}

void EditorView::paint(juce::Graphics& g)
{
    // Only shows while no page is up (the QXR page not registered).
    g.fillAll(juce::Colours::black);
}

void EditorView::resized()
{
    for (auto& page : m_apPages)
        if (page != nullptr)
            page->setBounds(0, 0, getWidth(), page->getHeight());
}

juce::Component* EditorView::getPage(int index) const
{
    return index >= 0 && index < (int) m_apPages.size() ? m_apPages[(size_t) index].get() : nullptr;
}

EffectView* EditorView::getEffectView() const
{
    return static_cast<EffectView*>(m_apPages[0].get());
}
} // namespace Tumbra
