/*
 * Sets up the process-wide managers a shell test runs against and takes them down again after each
 * test. The constructor loads the library and hands it to the player as its data provider; tests
 * then fill it through addSong. Teardown runs in reverse, so the player goes before the library it
 * points to.
 */
#pragma once

#include "app/shell/services/GuiManager.h"
#include "engine/TUAudioPlayerManager.h"
#include "foundation/GRVResource.h"
#include "library/TUGuidManager.h"
#include "library/TULibData.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

namespace shelltest
{
// The bundle's resources, the GUI manager, a real library loaded from its
// template into the test's fresh home and a real song player reading it.
class PlayerFixture : public testing::Test
{
protected:
    PlayerFixture()
    {
        // The library starts from the bundle's template.
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        GuiManager::CreateInstance();
        library = CTULibraryManager::CreateInstance();
        library->Load();
        CTUAudioPlayerManager::CreateInstance()->m_pDataProvider = library;
    }
    ~PlayerFixture() override
    {
        // Null when a test has already destroyed the player itself.
        if (auto* player = CTUAudioPlayerManager::sm_pInstance)
        {
            player->ShutDown();
            CTUAudioPlayerManager::DestroyInstance();
        }
        // Goes through the singleton, not the library member, so a library that a test recreated
        // is the one destroyed.
        CTULibraryManager::DestroyInstance();
        GuiManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    // Each call makes a fresh identifier, so adding one name twice gives two separate items.
    // Returns null if AddItem yields no CTUItemData.
    CTUItemData* addSong(const juce::String& name, const juce::String& path = {})
    {
        juce::XmlElement element("Item");
        const auto id = juce::Uuid();
        element.setAttribute("ID", Tumbra::IdentifierToText(id));
        element.setAttribute("OriginalID", Tumbra::IdentifierToText(id));
        element.setAttribute("Type", "Music");
        element.setAttribute("Name", name);
        if (path.isNotEmpty())
            element.setAttribute("Path", path);
        return dynamic_cast<CTUItemData*>(library->AddItem(element, nullptr, true, true));
    }

    // As a member it is built before the constructor body and outlives the destructor body, so
    // JUCE is up for all the managers.
    juce::ScopedJuceInitialiser_GUI juce;
    // Not owned; a test that recreates the library must reset this and the player's
    // m_pDataProvider.
    CTULibraryManager* library = nullptr;
};
} // namespace shelltest
