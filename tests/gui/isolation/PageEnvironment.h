#pragma once

// What the QXR page stands on, as the application sets it up: the build
// tree's bundle, the look, the GUI manager, the image cache and the real
// effect manager with its canceler, plus a song player stand-in behind the
// editor's door. Shared by the tests, the pictures and the benchmark, so it
// uses no test framework.

#include "effects/manager/TUEffectManager.h"
#include "gui/isolation/QXRFacade.h"
#include "gui/isolation/QXRSongPlayer.h"
#include "gui/isolation/QXRTextEditMediator.h"
#include "gui/isolation/TUQXREasyEditPresetManager.h"
#include "tests/gui/effects/ChainEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <vector>

namespace qxrpage
{
// The song player as the editor sees it: a song is loaded or not, and
// listeners hear of a change.
class SongPlayerStandIn : public Tumbra::QXRSongPlayer
{
public:
    bool isSongEmpty(bool) override { return empty; }
    void addSongListener(Listener* listener) override { listeners.push_back(listener); }
    void removeSongListener(Listener* listener) override
    {
        const auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it != listeners.end())
            listeners.erase(it);
    }

    void setSong(bool loaded)
    {
        empty = !loaded;
        for (auto* listener : listeners)
            listener->songChanged();
    }

    bool empty = false;
    std::vector<Listener*> listeners;
};

class PageEnvironment
{
public:
    explicit PageEnvironment(const juce::File& bundle) : chain(bundle)
    {
        Tumbra::QXRSongPlayer::registered = &songPlayer;
        // The editor shows a running isolation unless a test switches it off.
        if (chain.ready)
            chain.manager->DisableQXRBypass(true);
    }

    ~PageEnvironment()
    {
        CTUQXREasyEditPresetManager::deleteInstance();
        Tumbra::QXR::QXRTextEditMediator::deleteInstance();
        Tumbra::QXRFacade::deleteInstance();
        Tumbra::QXRSongPlayer::registered = nullptr;
    }

    PageEnvironment(const PageEnvironment&) = delete;
    PageEnvironment& operator=(const PageEnvironment&) = delete;

    SongPlayerStandIn songPlayer;
    chaintest::ChainEnvironment chain;
};

inline void pump(int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
}
} // namespace qxrpage
