// One 20 ms tick of the GUI manager with the main window's views registered:
// the window, its pane, the header and the header's image-strip buttons, as
// the application has them after start-up, in a real window on a display.
#include "app/core/Preferences.h"
#include "app/shell/MainWindow.h"
#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManager.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "gui/toolkit/FontManager.h"
#include "gui/toolkit/TULookAndFeel.h"
#include "platform/Bundle.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void MainWindowTick20(benchmark::State& state)
{
    // The main window is a desktop window: it needs a display.
    if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
    {
        state.SkipWithError("no display");
        return;
    }
    const juce::ScopedJuceInitialiser_GUI gui;
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Preferences::CreateInstance()->Load();
    auto look = std::make_unique<CTULookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel(look.get());
    auto* effects = CTUEffectManager::CreateInstance();
    if (!effects->initialize())
        state.SkipWithError("the effect manager's templates are missing");
    CommandManager::CreateInstance();
    auto* manager = GuiManager::CreateInstance();

    auto window = std::make_unique<CTUMainWindow>();
    window->setVisible(true);

    for (auto _ : state)
        manager->timerCallback(GuiManager::kTimer20);

    window.reset();
    GuiManager::DestroyInstance();
    CommandManager::DestroyInstance();
    CTUEffectManager::DestroyInstance();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    look.reset();
    FontManager::release();
    Preferences::DestroyInstance();
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
}
BENCHMARK(MainWindowTick20)->Unit(benchmark::kMicrosecond);
} // namespace
