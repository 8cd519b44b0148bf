#pragma once

#include "gui/library/ListView.h"
#include "library/TULibraryManager.h"
#include "tests/gui/toolkit/ToolkitFixture.h"

#include <memory>

namespace onlinelisttest
{
// A main pane over which the GUI manager opens real library panels.
class PanelWindows : public toolkittest::PaneWindows
{
public:
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override
    {
        if (kind == Tumbra::TemporaryView::programList || kind == Tumbra::TemporaryView::suloSetList
            || kind == Tumbra::TemporaryView::iTunesList)
            return std::make_unique<ListView>();
        return nullptr;
    }
    void initializeView(Tumbra::TemporaryView, juce::Component& view) override
    {
        if (auto* panel = dynamic_cast<ListView*>(&view))
            panel->initialize(0);
    }
};

// The shell's door to the library, over the real library manager.
class ShellLibraryDoor : public Tumbra::ShellLibrary
{
public:
    bool SetSelectedLibraryByID(const juce::Uuid& id, bool force) override
    {
        return CTULibraryManager::sm_pInstance->SetSelectedLibraryByID(id, force);
    }
    const juce::XmlElement* FindMusicItem(const juce::Uuid&) override { return nullptr; }
};
} // namespace onlinelisttest
