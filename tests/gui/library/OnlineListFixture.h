/*
 * Runs online list tests on the real library, search and effect managers, with requests going to a
 * local service and dialogs answered by the test. The constructor puts this fixture's panel doors
 * and song player in place of the base fixture's, and the destructor undoes that before the
 * members are destroyed. A test typically opens a list, pumps the message loop until a condition
 * holds, then reads the service's log to see which requests were made. The log and the recorded
 * boxes belong to one test object, so each test starts with its own.
 */
#pragma once

#include "app/core/Preferences.h"
#include "effects/items/TUProgramItems.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/library/ListCellsOnline.h"
#include "gui/library/ListOnline.h"
#include "gui/library/ListView.h"
#include "gui/library/online/TUOnLineRequest.h"
#include "gui/library/online/TUOnLineSearchClient.h"
#include "gui/library/online/TumbraOnlineAPI.h"
#include "platform/secret/SecretStore.h"
#include "tests/gui/library/LibraryTableFixture.h"
#include "tests/gui/library/PanelDoors.h"
#include "tests/support/ExchangeService.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace onlinelisttest
{
// A song the player has loaded, and the song items it was given.
class SongTransport : public librarytabletest::FakeTransport
{
public:
    // Whatever a test puts here is reported as the loaded song; it is empty until then.
    juce::String path;
    std::vector<juce::Uuid> songsSet;
    juce::String GetSongPath() override { return path; }
    void SetSong(CTUSongData* item, bool) override
    {
        // There is one entry per call, the null Uuid standing for a call without a song, so the
        // size is also the number of calls.
        songsSet.push_back(item != nullptr ? item->GetID() : juce::Uuid::null());
    }
};

// The library, search manager and online client of the application against
// the stand-in exchange service, seeded with two guitar programs, a QXR
// program and a set; the real effect manager; the user "alice" logged in.
// Every catalogue box is answered by `answer` (and recorded).
class OnlineListTest : public librarytabletest::LibraryTableTest
{
protected:
    static constexpr const char* kRiffOriginal = "aa000000000000000000000000000001";
    static constexpr const char* kBalladOriginal = "aa000000000000000000000000000002";
    static constexpr const char* kQXROriginal = "aa000000000000000000000000000003";
    static constexpr const char* kSetOriginal = "aa000000000000000000000000000004";

    OnlineListTest()
    {
        platform::secret::replaceSessionStore(platform::secret::makeMemoryStore());
        Preferences::CreateInstance()->Load();
        Tumbra::RegisterProgramItems();
        effects = CTUEffectManager::CreateInstance();
        effects->initialize();
        search->SetOnLineClient(std::make_unique<CTUOnLineSearchClient>());
        Tumbra::ShellNeighbours::windows = &panels;
        Tumbra::ShellNeighbours::library = &door;
        ListSongTransport::Install(&player);
        service.addAccount("alice", "secret");
        service.setSearchItems(*seed());
        // The text is recorded before answer runs, and a box gets 0 when no answer is set. The
        // lambda captures this, so the destructor has to remove it.
        Tumbra::DialogManager::setAnswerer([this](Tumbra::AlertBox& box) {
            boxes.push_back(box.getMessage());
            return answer ? answer(box) : 0;
        });
        // Work the set-up left queued is done before a test posts its own:
        // a message posted to a new listener before the first pump after a
        // long set-up was seen not to arrive under the virtual display.
        pump(100);
    }

    ~OnlineListTest() override
    {
        // Open views go first, while the client, the doors and the service still exist; the pump
        // delivers what closing them posted.
        GuiManager::sm_pInstance->hideAllTemporaryViews(false);
        pump(100);
        Tumbra::DialogManager::setAnswerer({});
        // The player, door and panels die with this class, so the pointers to them go back to the
        // base fixture's objects or to null.
        ListSongTransport::Install(&transport);
        Tumbra::ShellNeighbours::library = nullptr;
        Tumbra::ShellNeighbours::windows = &windows;
        search->SetOnLineClient(nullptr);
        CTUEffectManager::DestroyInstance();
        Tumbra::TumbraOnlineAPI::deleteInstance();
        // Repeats until the pointer is null, so that no instance is carried into the next test,
        // however many calls that takes.
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
    }

    // The constructor only sets up the account; a test that needs the login calls this. A failed
    // ASSERT returns from here, not from the calling test.
    void logIn() { ASSERT_EQ(Tumbra::TumbraOnlineAPI::getInstance()->getUser()->update("alice", "secret"), 202); }

    // The bundle's program template as a result item.
    static std::unique_ptr<juce::XmlElement> program(const char* templateName, const char* original,
                                                     const juce::String& name, const juce::String& author)
    {
        std::unique_ptr<juce::XmlElement> item(CGRVResource::sm_pInstance->LoadXml(templateName, "xml"));
        // ID and OriginalID differ in their first two digits only: an original that starts with aa
        // and ends in 01 gets an ID that starts with bb and ends in 01.
        item->setAttribute("ID", juce::String("bb") + juce::String(original).substring(2));
        item->setAttribute("OriginalID", original);
        item->setAttribute("Name", name);
        item->setAttribute("Author", author);
        return item;
    }

    static std::unique_ptr<juce::XmlElement> seed()
    {
        auto items = std::make_unique<juce::XmlElement>("items");
        auto riff = program("GuitarProgram_Template", kRiffOriginal, "Riff Crunch", "carol");
        riff->setAttribute("Time", "200");
        items->addChildElement(riff.release());
        auto ballad = program("GuitarProgram_Template", kBalladOriginal, "Ballad Clean", "dave");
        ballad->setAttribute("Time", "45");
        items->addChildElement(ballad.release());
        items->addChildElement(program("QXRProgram_Template", kQXROriginal, "Vocal Cut", "erin").release());
        auto set = juce::parseXML(juce::String("<Item Type=\"Music\" Name=\"Live Set\" Artist=\"Band\" ID=\"bb")
                                  + juce::String(kSetOriginal).substring(2) + "\" OriginalID=\"" + kSetOriginal
                                  + "\" Path=\"/elsewhere/song.wav\" Time=\"90\"/>");
        items->addChildElement(set.release());
        return items;
    }

    // Pumps until the condition holds or ten seconds have passed (the
    // machine may be busy with other tests).
    static bool waitFor(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500 && !condition(); ++i)
            pump(20);
        // Asked again after the loop, so a change made by the last pump still counts.
        return condition();
    }

    std::vector<std::string> targets(const std::string& path) const
    {
        std::vector<std::string> result;
        // rfind at position 0 matches only the start of the target, so targets with a query are
        // found too. The two paths below can't be mixed up, as search/index.aspx is no prefix of
        // search/favorite/index.aspx.
        for (const auto& entry : service.log())
            if (entry.request.target.rfind(path, 0) == 0)
                result.push_back(entry.request.target);
        return result;
    }
    std::vector<std::string> searches() const { return targets("/api/v1_0_0_0/search/index.aspx"); }
    std::vector<std::string> favourites() const { return targets("/api/v1_0_0_0/search/favorite/index.aspx"); }

    static juce::StringArray names(ListTemplate& table)
    {
        juce::StringArray result;
        for (int row = 0; row < table.GetSourceList()->GetNumChildren(); ++row)
            result.add(table.GetChildXml(row)->getStringAttribute("Name"));
        return result;
    }

    // A new online list whose first answer has arrived.
    std::unique_ptr<ListOnline> openList(int expectedRows = 4)
    {
        auto table = std::make_unique<ListOnline>(nullptr, juce::String());
        table->setSize(700, 300);
        // The default of four is the number of items seed() puts in. EXPECT lets the table be
        // returned even when the rows did not come, so the test goes on with it.
        EXPECT_TRUE(waitFor([&] { return !table->isSearching() && table->getNumRows() == expectedRows; }));
        return table;
    }

    int rowNamed(ListOnline& table, const juce::String& name)
    {
        for (int row = 0; row < table.getNumRows(); ++row)
            if (table.GetChildXml(row)->getStringAttribute("Name") == name)
                return row;
        return -1;
    }

    // Members are built in this order and before the constructor body: the service comes first
    // because the variables take their values from it, and they exist by the time the client is
    // created. Destruction runs backwards, so the service outlives the members below it.
    tumbra::test::ExchangeService service{tumbra::test::homeFolder().getChildFile("tls")};
    tumbra::test::ScopedEnvironment address{TUOnLineRequest::kAddressVariable, service.address()};
    tumbra::test::ScopedEnvironment secureAddress{TUOnLineRequest::kSecureAddressVariable, service.secureAddress()};
    tumbra::test::ScopedEnvironment caFile{TUOnLineRequest::kCaFileVariable, service.caFile()};
    tumbra::test::ScopedEnvironment noProxy{"no_proxy", std::string("127.0.0.1")};
    PanelWindows panels;
    ShellLibraryDoor door;
    SongTransport player;
    CTUEffectManager* effects = nullptr;
    std::function<int(Tumbra::AlertBox&)> answer;
    std::vector<juce::String> boxes;
};
} // namespace onlinelisttest
