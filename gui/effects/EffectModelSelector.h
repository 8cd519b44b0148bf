#pragma once

#include "app/shell/services/GuiManagerListener.h"
#include "effects/TUEffectAttributes.h"
#include "effects/manager/TUEffectListener.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class CGRVResource;
class CTUEffectManager;
class GuiManager;

namespace Tumbra
{
// A compact strip for the selected chain slot: a power button, the current
// model's name (a press opens a menu of the slot's models), previous and
// next buttons that step through the models in catalog order, and a button
// that opens or closes the slot's catalog. It follows the effect manager and
// the GUI manager through messages posted to itself. Message thread only.
class EffectModelSelector : public juce::Component,
                            public juce::MessageListener,
                            public juce::Button::Listener,
                            public CTUEffectListener,
                            public GuiManagerListener
{
public:
    static constexpr int kRefresh = 19083792;       // 0x1233210
    static constexpr int kProgramChanged = 0x46192800; // refresh and flash

    EffectModelSelector();
    ~EffectModelSelector() override;

    virtual void initialize();
    void refresh();
    void handleMessage(const juce::Message&) override;
    void buttonClicked(juce::Button*) override;
    void resized() override;
    void paint(juce::Graphics&) override;
    void mouseDown(const juce::MouseEvent&) override;

    void OnTUEffectGuitarProgramChanged(CTUEffectManager*) override;
    void OnTUEffectSelectedModuleChanged(CTUEffectManager*, int, int) override;
    void OnTUEffectSelectedModelChanged(CTUEffectManager*, int, int) override;
    void OnTUEffectModulePassed(CTUEffectManager*, int) override;
    void OnTUEffectModuleBypassed(CTUEffectManager*, int) override;
    void OnTUEffectModuleConnected(CTUEffectManager*, int) override;
    void OnTUEffectModuleDisconnected(CTUEffectManager*, int) override;
    void catalogChanged(int, bool) override;

    // The model menu of the selected slot, shown at the selector; none for a
    // slot without a model choice. The chosen model is set.
    void showModelMenu();

    CTUTextButton* getPowerButton() const { return m_pPower.get(); }
    CTUTextButton* getCatalogButton() const { return m_pCatalog.get(); }
    CTUTextButton* getFlash() const { return m_pFlash.get(); }
    CTUTextButton* getPreviousButton() const { return m_pPrevious.get(); }
    CTUTextButton* getNextButton() const { return m_pNext.get(); }
    CTULabel* getNameLabel() const { return m_pName.get(); }
    int getNameOffset() const noexcept { return m_iNameOffset; }

private:
    int selectedSlot() const;
    bool isSlotOn(int slot) const;
    int modelOf(int slot) const;
    void post(int code);

    CGRVResource* m_pResource = nullptr;
    CTUEffectManager* m_pEffectManager = nullptr;
    GuiManager* m_pGuiManager = nullptr;
    std::unique_ptr<CTUEffectAttributes> m_pAttributes;
    juce::Image m_background;
    std::unique_ptr<juce::LookAndFeel_V2> m_pPlainLook;
    std::unique_ptr<CTUTextButton> m_pPower;
    std::unique_ptr<CTUTextButton> m_pCatalog;
    std::unique_ptr<CTUTextButton> m_pFlash;
    std::unique_ptr<CTUTextButton> m_pPrevious;
    std::unique_ptr<CTUTextButton> m_pNext;
    std::unique_ptr<CTULabel> m_pName;
    int m_iNameOffset = 0;
    bool m_bInitialized = false;
};
} // namespace Tumbra
