#pragma once

#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TUImageManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/FontAliases.h"
#include "platform/Bundle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace chaintest
{
// What the chain strip stands on, as the application sets it up: the bundle
// (the build tree's), the look, the GUI manager (without its timers), the
// image cache and the real effect manager with its default program.
// `ready` is false when the effect manager could not start.
class ChainEnvironment
{
public:
    explicit ChainEnvironment(const juce::File& bundle)
    {
        platform::Bundle::setMainBundleFolder(bundle);
        CGRVResource::CreateInstance();
        look = std::make_unique<CTULookAndFeel>();
        // As the application does: Japanese text in the Japanese face.
        if (CGRVResource::sm_pInstance->GetLocalizedString("Language") == "ja")
            look->setDefaultSansSerifTypefaceName(platform::fontFamilyAlias("Hiragino Kaku Gothic ProN"));
        juce::LookAndFeel::setDefaultLookAndFeel(look.get());
        gui = GuiManager::CreateInstance();
        CTUImageManager::CreateInstance();
        manager = CTUEffectManager::CreateInstance();
        ready = manager->initialize();
    }

    ~ChainEnvironment()
    {
        CTUEffectManager::DestroyInstance();
        CTUImageManager::DestroyInstance();
        GuiManager::DestroyInstance();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        look.reset();
        FontManager::release();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    std::unique_ptr<CTULookAndFeel> look;
    GuiManager* gui = nullptr;
    CTUEffectManager* manager = nullptr;
    bool ready = false;
};
} // namespace chaintest
