#pragma once

#include "library/TULibData.h"
#include "library/TULibraryManager.h"

#include <map>

// A library of items kept by own ID, handing out counted references as the
// real one does; tests add the items they need.
class FakeDataProvider : public CTUDataProvider
{
public:
    ~FakeDataProvider() override
    {
        for (auto& [key, item] : items)
            item->Release();
    }
    // Takes over the caller's reference.
    template <typename Item>
    Item* Keep(Item* item)
    {
        items[item->GetID().toString()] = item;
        return item;
    }
    CTUItemData* DataProviderGetItem(const juce::Uuid& id, const juce::Uuid&) override
    {
        const auto found = items.find(id.toString());
        if (found == items.end())
            return nullptr;
        found->second->Retain();
        return found->second;
    }
    void DataProviderReleaseItem(CTULibData* item) override { item->Release(); }
    CTUItemData* DataProviderCopyItem(const juce::Uuid&, const juce::Uuid&) override { return nullptr; }
    CTUItemData* DataProviderGetPreviousItemInActiveSourceList(const juce::Uuid&, const juce::String&, bool) override
    {
        return nullptr;
    }
    CTUItemData* DataProviderGetNextItemInActiveSourceList(const juce::Uuid&, const juce::String&, bool) override
    {
        return nullptr;
    }
    juce::Uuid DataProviderGetSelectedLibraryID() override { return {}; }
    void DataProviderUpdateItem(CTUItemData*) override {}
    void GetDataProviderLock() override {}
    void ReleaseDataProviderLock() override {}

    std::map<juce::String, CTUItemData*> items; // the library's own reference on each
};
