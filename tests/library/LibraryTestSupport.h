/*
 * Gives library tests a working manager over throwaway files. The fixture clears the data folder
 * and writes the template resource before it creates the two singletons, and destroys them again
 * after each test. Tests name items by small integers, which the id helpers turn into identifiers,
 * and add them through the manager. The singletons belong to the whole process, so two fixtures
 * must not be alive at once.
 */
#pragma once

#include "foundation/GRVResource.h"
#include "library/TUGuidManager.h"
#include "library/TULibraryManager.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace tumbra::test
{
// Pads the hexadecimal digits to 32 characters, so 10 becomes 31 zeros followed by "a".
inline juce::String idText(int n)
{
    return juce::String::toHexString(n).paddedLeft('0', 32);
}

inline juce::Uuid id(int n)
{
    return Tumbra::IdentifierFromText(idText(n));
}

// A library manager over a bundle whose resources the test writes, with the
// library files in an emptied application-data folder.
class LibraryFixture : public ::testing::Test
{
protected:
    LibraryFixture() : m_bundle(m_temp.file())
    {
        dataFolder().deleteRecursively();
        dataFolder().createDirectory();
        // Written before the singletons are created, so that anything they read then is this
        // test's own data. The number 0xffff stays clear of the small ones that tests give their
        // items.
        writeResource("Libraries2_Template", "<Root><Version Version=\"3.05.0\"/><Libraries ID=\"" + idText(0xffff)
                                                 + "\"/></Root>");
        m_pResources = CGRVResource::CreateInstance();
        m_pManager = CTULibraryManager::CreateInstance();
    }

    ~LibraryFixture() override
    {
        CTULibraryManager::DestroyInstance();
        CGRVResource::DestroyInstance();
        // Read-only flags are cleared through the whole folder first, as a file left read-only by
        // a test could otherwise survive the deletion.
        dataFolder().setReadOnly(false, true);
        dataFolder().deleteRecursively();
    }

    static juce::File dataFolder()
    {
        return juce::File(CTULibraryManager::getIIILibraryFilePath()).getParentDirectory();
    }

    void writeResource(const juce::String& name, const juce::String& xml)
    {
        writeFile(m_bundle.resources().getChildFile(name + ".xml"), xml);
    }

    CTULibraryManager& manager() { return *m_pManager; }

    CTUListData* list(const juce::Uuid& listId) { return manager().GetSourceListByID(listId); }

    // A new item element of the type with the identifier.
    static std::unique_ptr<juce::XmlElement> itemElement(int n, const juce::String& type,
                                                         const juce::String& extra = {})
    {
        // The type and extra text are pasted in as raw markup, so extra must hold complete
        // attributes such as Genre="Rock". Malformed text makes parseXML return null, which add()
        // would dereference.
        return juce::parseXML("<Item ID=\"" + idText(n) + "\" Type=\"" + type + "\" " + extra + "/>");
    }

    CTULibData* add(int n, const juce::String& type, const juce::Uuid& listId, const juce::String& extra = {})
    {
        auto element = itemElement(n, type, extra);
        return manager().AddItem(*element, manager().GetLibraryByID(listId), false, true);
    }

    // Declared before m_bundle, which is constructed from its path and has to be destroyed first.
    TempFolder m_temp;
    ScopedMainBundle m_bundle;
    CGRVResource* m_pResources = nullptr;
    CTULibraryManager* m_pManager = nullptr;
};

// Records every notification as one line of text.
class RecordingListener : public CTULibraryListener
{
public:
    juce::StringArray events;

    static juce::String name(CTULibData* node)
    {
        return node != nullptr ? node->GetName(false) : juce::String("-");
    }
    void OnTULibrarySelectedLibraryChanged(CTULibraryManager*) override { events.add("selected"); }
    void OnTULibraryChanged(CTULibraryManager*) override { events.add("changed"); }
    void OnTULibraryLibraryChanged(CTULibraryManager*, CTUListData* list) override
    {
        events.add("list changed " + name(list));
    }
    void OnTULibraryItemAdded(CTULibraryManager*, CTUListData* list, CTUItemData* item) override
    {
        events.add("added " + name(list) + " " + (item->IsOriginal() ? "original" : "alias"));
    }
    void OnTULibraryItemRemoved(CTULibraryManager*, CTUListData* list, CTUItemData* item) override
    {
        events.add("removed " + name(list) + " " + (item->IsOriginal() ? "original" : "alias"));
    }
};
} // namespace tumbra::test
