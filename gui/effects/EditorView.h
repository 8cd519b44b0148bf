#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/manager/TUEffectListener.h"
#include "gui/toolkit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class CGRVResource;
class CTUCatalogBasePane;
class CTUEffectManager;
class CTUFXEffectBodyPane;
class GuiManager;
class RoutingView;

namespace Tumbra
{
// Forwards the effect manager's notifications that change what the effect
// edit view shows to one delegate, ignoring their arguments. It registers
// itself on construction and leaves on destruction; nothing is forwarded
// while no delegate is set.
class EffectManagerListenerProxy : public CTUEffectListener
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateRequired(CTUEffectManager*) {}
    };

    explicit EffectManagerListenerProxy(CTUEffectManager* manager);
    ~EffectManagerListenerProxy() override;

    void setDelegate(Delegate* delegate) noexcept { m_pDelegate = delegate; }

    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { forward(); }
    void OnTUEffectSelectedModuleChanged(CTUEffectManager*, int, int) override { forward(); }
    void OnTUEffectSelectedModelChanged(CTUEffectManager*, int, int) override { forward(); }
    void OnTUEffectModulePassed(CTUEffectManager*, int) override { forward(); }
    void OnTUEffectModuleBypassed(CTUEffectManager*, int) override { forward(); }
    void OnTUEffectCompareStarted(CTUEffectManager*) override { forward(); }
    void OnTUEffectCompareStopped(CTUEffectManager*) override { forward(); }
    void OnTUEffectParamEditStarted(CTUEffectManager*) override { forward(); }
    void OnTUEffectParamEditStopped(CTUEffectManager*) override { forward(); }
    void OnTUEffectExpPedalValueChanged(CTUEffectManager*) override { forward(); }
    void OnTUEffectFootSWStateChanged(CTUEffectManager*) override { forward(); }
    void OnTUEffectFootSWTapStopped(CTUEffectManager*, int) override { forward(); }

private:
    void forward()
    {
        if (auto* delegate = m_pDelegate.load())
            delegate->updateRequired(m_pManager);
    }

    CTUEffectManager* m_pManager;
    std::atomic<Delegate*> m_pDelegate { nullptr };
};

// The thin strip between the edit view and the chain editor.
class SeparatorView : public juce::Component, public View
{
public:
    static constexpr int kHeight = 5;
    void initialize() override;
    void paint(juce::Graphics&) override;

private:
    juce::Image m_background;
};

// Tiles an image horizontally from the left edge over the whole width.
void tileHorizontally(juce::Graphics& g, const juce::Image& image, int width);
} // namespace Tumbra

// Holds the parameter panel and always takes the size of its first visible
// child.
class EffectEditPanelView : public juce::Component
{
public:
    EffectEditPanelView();
    ~EffectEditPanelView() override;
    void initialize();
    void refresh();
    void resized() override;
    CTUFXEffectBodyPane* getBodyPane() const { return m_pBodyPane.get(); }

private:
    juce::Component* firstVisibleChild() const;
    std::unique_ptr<CTUFXEffectBodyPane> m_pBodyPane;
};

namespace Tumbra
{
// The effect page's middle: the parameter panel of the selected module, or
// one of the eight model catalogs in its place. Which catalog shows is the
// GUI manager's state; notifications from either manager are posted to the
// view and handled in order on the message thread.
class EffectEditView : public juce::Component,
                       public View,
                       public juce::MessageListener,
                       public EffectManagerListenerProxy::Delegate,
                       public GuiManagerListener
{
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 215;
    static constexpr int kNumCatalogs = 8;

    EffectEditView();
    ~EffectEditView() override;

    void initialize() override;
    void updateRequired(CTUEffectManager*) override;
    void catalogChanged(int kind, bool shown) override;
    void handleMessage(const juce::Message&) override;
    void resized() override;
    void paint(juce::Graphics&) override;

    EffectEditPanelView* getPanelView() const { return m_pPanelView.get(); }
    CTUCatalogBasePane* getCatalog(int kind) const;
    CTUCatalogBasePane* getShownCatalog() const noexcept { return m_pShownCatalog; }

    // The catalog that follows a change of the selected module while one is
    // shown; -1 for the panel.
    static int catalogForModule(int module, int currentCatalog);

private:
    void resetToPanel();
    void showCatalog(int kind);

    CTUEffectManager* m_pEffectManager;
    GuiManager* m_pGuiManager;
    CGRVResource* m_pResource;
    juce::Image m_background;
    std::unique_ptr<EffectEditPanelView> m_pPanelView;
    std::array<std::unique_ptr<CTUCatalogBasePane>, kNumCatalogs> m_apCatalogs;
    CTUCatalogBasePane* m_pShownCatalog = nullptr;
    std::unique_ptr<EffectManagerListenerProxy> m_pProxy;
    bool m_bInitialized = false;
};

// The guitar chain's page: the effect toolbar, the edit view, the separator
// and the chain editor stacked from the top.
class EffectView : public juce::Component, public View, public juce::MessageListener, public CTUEffectListener
{
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 440;
    static constexpr int kToolbarHeight = 25;

    // Makes the toolbar that heads the page; without one it is the effect
    // toolbar.
    using ToolbarFactory = std::function<std::unique_ptr<juce::Component>()>;
    static void setToolbarFactory(ToolbarFactory factory);

    EffectView();
    ~EffectView() override;

    void initialize() override;
    void resized() override;
    void handleMessage(const juce::Message&) override;
    void OnTUEffectSelectedModuleChanged(CTUEffectManager*, int, int) override { postRefresh(); }
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override { postRefresh(); }

    juce::Component* getToolbar() const { return m_apChildren[0].get(); }
    EffectEditView* getEditView() const;
    RoutingView* getRoutingView() const;

private:
    void postRefresh();

    CTUEffectManager* m_pEffectManager;
    std::array<std::unique_ptr<juce::Component>, 4> m_apChildren;
    bool m_bInitialized = false;
};

// The editor area of the main window: the effect page or the QXR page, as
// the GUI manager's editor index says (any other index shows neither).
class EditorView : public juce::Component, public View, public GuiManagerListener
{
public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 440;

    // The application registers how the QXR page is made; without a factory
    // there is no second page and editor 1 shows none.
    using PageFactory = std::function<std::unique_ptr<juce::Component>()>;
    static void setQXRPageFactory(PageFactory factory);

    EditorView();
    ~EditorView() override;

    void initialize() override;
    void update() override;
    void editorChanged() override { update(); }
    void paint(juce::Graphics&) override;
    void resized() override;

    juce::Component* getPage(int index) const;
    EffectView* getEffectView() const;

private:
    GuiManager* m_pGuiManager;
    std::array<std::unique_ptr<juce::Component>, 2> m_apPages;
    bool m_bInitialized = false;
};
} // namespace Tumbra
