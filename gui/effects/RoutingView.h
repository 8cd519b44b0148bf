#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectListener.h"
#include "gui/effects/ChainLayout.h"
#include "gui/effects/TUFXModule.h"
#include "gui/effects/TUGroup.h"
#include "gui/toolkit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class CGRVResource;
class CTUEffectManager;
class CTUImageManager;
class GuiManager;

// The chain strip: the working guitar program's modules as pictures on a
// signal cable in processing order, each with its model name below, the
// selected one marked by a translucent box. Hovering shows a module's power
// and catalog buttons; a press selects a module, a label opens its model
// menu, a sideways drag re-orders the chain and a drag up or down switches
// the module off or on.
//
// The cabinet has no picture of its own: the amplifier's shows both, and the
// effect manager keeps the two adjacent. The view keeps no state of its own
// beyond the hover, the drag and the drop highlight: it is laid out from the
// working program. Effect notifications only set the fast flag, switch a
// button's look and post a command; the layout runs when it is delivered.
// Message thread only.
class RoutingView : public juce::Component,
                    public Tumbra::View,
                    public juce::DragAndDropTarget,
                    public juce::DragAndDropContainer,
                    public juce::Button::Listener,
                    public GuiManagerListener,
                    public CTUEffectListener
{
public:
    static constexpr int kNumModules = 9;
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 195;
    enum Command : int { kCommandRefresh = 0, kCommandRepaint = 2 };
    enum FadeMode : int { kFadeNone = -1, kFadingIn = 0, kFadingOut = 1 };
    static constexpr float kHighlightAlpha = 0.13f;

    RoutingView();
    ~RoutingView() override;

    void initialize() override;
    void uninitialize();

    void resized() override;
    void paint(juce::Graphics&) override;
    void handleCommandMessage(int command) override;
    // Repaints and lays everything out again with animation.
    void Refresh();

    // Layout steps, public so that their results can be checked.
    void CalcRoutingArea();
    juce::Point<int> GetModulePosition(int module) const;
    juce::Point<int> GetLabelModelPosition(int module) const;
    juce::Rectangle<int> GetGroupRectangle(int module) const;
    void UpdateModules(bool immediate);
    void UpdateLabelModels(bool immediate);
    void updateButtons();

    // What the view shows.
    juce::Rectangle<int> getRoutingArea(int module) const { return m_aRoutingAreas[(size_t) module]; }
    const juce::Path& getArrowPath(int module) const { return m_aArrows[(size_t) module]; }
    CTUFXModule* getModule(int module) const { return m_apModules[(size_t) module]; }
    CTUFXModelLabel* getModelLabel(int module) const { return m_apLabels[(size_t) module]; }
    CTUTextButton* getPowerButton(int module) const { return m_apPowerButtons[(size_t) module].get(); }
    CTUTextButton* getCatalogButton(int module) const { return m_apCatalogButtons[(size_t) module].get(); }
    CTUGroup* getSelectionBox() const { return m_pSelectionBox; }
    int getHoveredModule() const noexcept { return m_iHoveredModule; }
    int getHighlightedModule() const noexcept { return m_iHighlightModule; }
    float getHighlightAlpha() const noexcept { return m_fHighlightAlpha; }
    bool isHighlightUpperHalf() const noexcept { return m_bHighlightUpperHalf; }
    bool isHighlightFading() const noexcept { return m_bHighlightFading; }
    int getHighlightFadeMode() const noexcept { return m_iFadeMode; }
    bool isFast() const noexcept { return m_bFast; }
    juce::ComponentAnimator& getAnimator() noexcept { return m_animator; }
    // The band the signal cable is drawn in, for a view of this size.
    static juce::Rectangle<int> cableBand(int width, int height);

    // What the layout reads from a module: the picture the view shows for a
    // model (the amplifier's with the cabinet's), the model label's text,
    // the room a tilted picture has in a strip of that height and beside its
    // upright width, and what the module asks of the strip's width with its
    // button in its current look.
    juce::Image modulePicture(int module, int model, int cabinetModel) const;
    static juce::String labelTextOf(const CTUEffectAttributes&, int module, int model, int cabinetModel);
    static int tiltedRoom(int height);
    static int tiltedWidth(int pictureWidth);
    static Tumbra::ChainLayout::Module layoutOf(int module, const CTUFXModule& button, const juce::String& label);

    // Mouse, buttons, drag and drop.
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override {}
    bool keyPressed(const juce::KeyPress&) override { return false; }
    void buttonClicked(juce::Button*) override;
    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    bool shouldDrawDragImageWhenOver() override { return true; }
    void itemDragEnter(const SourceDetails&) override;
    void itemDragMove(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;

    // GUI manager.
    void catalogChanged(int catalog, bool shown) override;
    void guiIdle100() override;

    // Effect manager.
    void OnTUEffectSelectedModuleChanged(CTUEffectManager*, int newSlot, int previousSlot) override;
    void OnTUEffectModuleOrderChanged(CTUEffectManager*, int slot) override;
    void OnTUEffectSelectedModelChanged(CTUEffectManager*, int slot, int model) override;
    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override;
    void OnTUEffectGuitarProgramChangedByComparison(CTUEffectManager*) override;
    void OnTUEffectCompareStarted(CTUEffectManager*) override;
    void OnTUEffectCompareStopped(CTUEffectManager*) override;
    void OnTUEffectParamEditStarted(CTUEffectManager*) override;
    void OnTUEffectParamEditStopped(CTUEffectManager*) override;
    void OnTUEffectModuleConnected(CTUEffectManager*, int slot) override;
    void OnTUEffectModuleDisconnected(CTUEffectManager*, int slot) override;
    void OnTUEffectModulePassed(CTUEffectManager*, int slot) override;
    void OnTUEffectModuleBypassed(CTUEffectManager*, int slot) override;

    // The model menus, shown synchronously at the module's label.
    void MouseDownLabelModel(int module);

private:
    // Program reads; a view without a working program shows the default.
    int selectedModule() const;
    int moduleAt(int position) const;
    int modelOf(int module) const;
    bool isOn(int module) const;
    // On for the layout: the amplifier counts as on while it or its cabinet is.
    bool isShownOn(int module) const;
    bool isPlaced(int module) const;
    // The module whose button, label, power or catalog button it is; -1.
    int moduleOfComponent(const juce::Component* component) const;
    int moduleOfSource(const SourceDetails& details, bool placedOnly) const;
    int raise(int module) const;
    // How far a switched-off module is raised in a strip of that height
    // (negative: up).
    static int raiseOff(int height);
    // A module's model label in full, the room kept beside its text, and the
    // least width it reads at.
    juce::String labelText(int module) const;
    static int labelMargin(int module);
    static int leastLabelWidth(int module, const juce::String& text);
    juce::String pictureNameOf(int module, int model, int cabinetModel) const;
    // The top of a module's button were it not raised.
    int unraisedTop(int module) const;

    void AnimateModules();
    void AnimateLabelModels();
    void animate(juce::Component& component, juce::Rectangle<int> target, int milliseconds);
    int animationMs() const { return m_bFast ? m_iAnimationMs / 2 : m_iAnimationMs; }
    void RebuildArrows();
    void PaintSignalCables(juce::Graphics&);
    void PaintSignalArrows(juce::Graphics&);
    void setHovered(int module);
    void postCommand(int command) { postCommandMessage(command); }
    // The fast flag set, the refresh posted: the layout runs after this event.
    void refreshLater(bool fast);
    juce::Image stompImage(int module, int model) const;

    CGRVResource* m_pResource = nullptr;
    GuiManager* m_pGuiManager = nullptr;
    CTUEffectManager* m_pEffectManager = nullptr;
    CTUImageManager* m_pImageManager = nullptr;
    std::unique_ptr<CTUEffectAttributes> m_pAttributes;

    std::array<CTUFXModule*, kNumModules> m_apModules {};
    std::array<CTUFXModelLabel*, kNumModules> m_apLabels {};
    std::array<std::unique_ptr<CTUTextButton>, kNumModules> m_apPowerButtons;
    std::array<std::unique_ptr<CTUTextButton>, kNumModules> m_apCatalogButtons;
    CTUTextButton* m_pHoveredPower = nullptr;
    CTUTextButton* m_pHoveredCatalog = nullptr;
    CTUGroup* m_pSelectionBox = nullptr;
    juce::ComponentAnimator m_animator;
    int m_iAnimationMs = 450;
    float m_fStartSpeed = 0.2f;
    float m_fEndSpeed = 0.8f;
    bool m_bFast = false;
    std::array<juce::Rectangle<int>, kNumModules> m_aRoutingAreas;
    std::array<juce::Path, kNumModules> m_aArrows;
    int m_iSelectedModuleY = 0;

    int m_iDragDirection = 0;
    int m_iLastDragX = 0;
    int m_iLastDragY = 0;
    int m_iDecisionOldPosition = -1;
    int m_iDecisionNewPosition = -1;
    int m_iDecisionDirection = 0;

    int m_iFadeMode = kFadeNone;
    int m_iHighlightModule = -1;
    float m_fHighlightAlpha = kHighlightAlpha;
    bool m_bHighlightFading = false;
    bool m_bHighlightUpperHalf = false;

    int m_iHoveredModule = -1;
    juce::Image m_background;
    juce::Image m_powerStrip;
    juce::Image m_catalogStrip;
    juce::Image m_cursorAvailable;
    juce::Image m_cursorDragging;
    bool m_bInitialized = false;
};
