#include "gui/toolkit/FontManager.h"

#include "foundation/GRVResource.h"
#include "platform/FontAliases.h"

#include <atomic>
#include <mutex>
#include <thread>

FontManager* FontManager::s_pInstance = nullptr;

namespace
{
constexpr int kPlain = juce::Font::plain;
constexpr int kBold = juce::Font::bold;

// A font of a family the desktop names, drawn with its installed stand-in.
juce::Font named(const char* family, float height, int style = kPlain)
{
    return { platform::fontFamilyAlias(family), height, style };
}

// A font of the framework's default sans-serif face.
juce::Font face(float height, int style = kPlain)
{
    return { height, style };
}

// Popup menus in Japanese squeeze a bold face a little.
juce::Font japaneseMenu()
{
    return face(12.0f, kBold).withHorizontalScale(0.9f);
}
} // namespace

FontManager::FontManager()
{
    // The resource service keeps its localized table; a reference taken here
    // would outlive it at shut-down, so it is given back at once.
    auto* resources = CGRVResource::CreateInstance();
    if (resources->GetLocalizedString("Language") == "ja")
        m_iMode = kModeJapanese;
    CGRVResource::DestroyInstance();
}

FontManager::~FontManager()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

FontManager& FontManager::get()
{
    if (s_pInstance == nullptr)
        s_pInstance = new FontManager();
    return *s_pInstance;
}

void FontManager::release()
{
    delete s_pInstance;
}

namespace
{
std::mutex s_readerMutex;
std::thread s_reader;
// Set once the fonts are read and the reader joined: from then on every
// lookup passes without the mutex.
std::atomic<bool> s_fontsRead { false };
} // namespace

void FontManager::startReadingInstalledFonts()
{
    const std::lock_guard<std::mutex> lock(s_readerMutex);
    if (s_fontsRead.load(std::memory_order_acquire) || s_reader.joinable())
        return;
    // Asking for the families makes the framework build its list.
    s_reader = std::thread([] { juce::Font::findAllTypefaceNames(); });
}

void FontManager::waitForInstalledFonts()
{
    if (s_fontsRead.load(std::memory_order_acquire))
        return;
    const std::lock_guard<std::mutex> lock(s_readerMutex);
    if (s_reader.joinable())
        s_reader.join();
    s_fontsRead.store(true, std::memory_order_release);
}

bool FontManager::installedFontsRead() noexcept
{
    return s_fontsRead.load(std::memory_order_acquire);
}

bool FontManager::japanese()
{
    return get().getMode() == kModeJapanese;
}

juce::Font FontManager::defaultFont(float height)
{
    return japanese() ? face(height) : named("Helvetica", height + 1.5f);
}

juce::Font FontManager::preferredFont1(float height)
{
    get();
    return named("Helvetica Neue", height, kBold);
}

juce::Font FontManager::alertTitle() { return defaultFont(14.0f).boldened(); }
juce::Font FontManager::alertMessage() { return defaultFont(12.0f); }

juce::Font FontManager::routingModelName()
{
    get();
    return named("Helvetica Neue", 14.0f, kBold);
}

juce::Font FontManager::menuLabel()
{
    get();
    return named("Helvetica Neue", 13.0f, kBold);
}

juce::Font FontManager::pedalMenuLabel()
{
    get();
    return named("Helvetica", 10.5f, kBold);
}

juce::Font FontManager::tooltip()
{
    return japanese() ? named("Hiragino Kaku Gothic ProN", 11.5f, kBold) : named("Helvetica", 12.5f, kBold);
}

juce::Font FontManager::menuItem() { return japanese() ? japaneseMenu() : named("Helvetica", 13.0f); }

juce::Font FontManager::sidebarSelectedMenuItem()
{
    get();
    return named("Helvetica", 10.5f, kBold);
}

juce::Font FontManager::menuItemPrefs() { return japanese() ? japaneseMenu() : named("Helvetica", 14.0f); }
juce::Font FontManager::sliderTextBox() { return face(japanese() ? 11.0f : 13.0f); }
juce::Font FontManager::markerMenuItem() { return face(japanese() ? 13.0f : 15.0f); }
juce::Font FontManager::menuBar() { return face(japanese() ? 12.5f : 14.5f); }
juce::Font FontManager::listHeader() { return defaultFont(11.0f).boldened(); }
juce::Font FontManager::listCell() { return defaultFont(11.0f); }
juce::Font FontManager::programNameLabel() { return japanese() ? face(11.0f) : named("Helvetica", 12.0f); }
juce::Font FontManager::preferences() { return japanese() ? face(13.0f) : named("Helvetica", 14.0f); }
juce::Font FontManager::labelPrefsGeneral() { return face(japanese() ? 17.0f : 15.0f); }

juce::Font FontManager::labelPrefsNote()
{
    get();
    return face(14.0f);
}

juce::Font FontManager::labelPrefsAccount()
{
    return japanese() ? named("Hiragino Kaku Gothic StdN W8", 17.0f, kBold) : face(22.0f, kBold);
}

juce::Font FontManager::getInfoToggleButton()
{
    get();
    return face(15.0f);
}

// The one role that does not depend on the language, so it never needs the
// manager.
juce::Font FontManager::getInfoLabel() { return face(13.5f); }

juce::Font FontManager::getInfoLabelDesc()
{
    return japanese() ? named("Osaka-Mono", 15.0f, kBold) : named("Monaco", 12.0f, kBold);
}

juce::Font FontManager::getInfoLabelOverview()
{
    get();
    return face(14.0f);
}

juce::Font FontManager::labelUploadAuthor()
{
    get();
    return face(17.0f);
}

juce::Font FontManager::importCDTitle() { return japanese() ? face(14.0f, kBold) : face(13.0f); }

juce::Font FontManager::importCDStatus()
{
    get();
    return face(15.0f);
}

juce::Font FontManager::displayLabelSong()
{
    return japanese() ? named("Hiragino Kaku Gothic Pro W6", 10.0f, kBold) : named("Helvetica", 11.0f, kBold);
}

juce::Font FontManager::timeScaleLabel()
{
    return named("Helvetica", 10.0f, kBold);
}

juce::Font FontManager::playbackTime()
{
    return named("Helvetica CY", 26.0f, kBold);
}
