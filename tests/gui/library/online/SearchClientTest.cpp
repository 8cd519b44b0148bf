/*
 * Checks a search from the library's search manager through the online client to the service and
 * back to a listener. The test waits on an event the listener signals, then compares the answer,
 * the search id and the logged request.
 */
#include "gui/library/online/TUOnLineSearchClient.h"
#include "library/TUSearchManager.h"
#include "tests/gui/library/online/OnlineTestSupport.h"

namespace
{
using namespace tumbra::test;

class Results : public CTUSearchListener
{
public:
    juce::WaitableEvent arrived;
    juce::String names;
    juce::Uuid id;
    void OnTUSearchResultReturned(CTUSearchManager*, juce::XmlElement* result, const juce::Uuid& searchId) override
    {
        for (auto* child : result->getChildIterator())
            names << child->getStringAttribute("Name") << ";";
        id = searchId;
        // Signalled last, so that names and id are complete when the waiting test reads them.
        arrived.signal();
    }
};

// The library's search manager reaches the exchange through the client it
// is given, and the answer comes back to the manager's listeners.
TEST_F(OnlineServiceTest, TheSearchManagerSearchesOnlineThroughTheClient)
{
    service.setSearchItems(*juce::parseXML("<items><Item ID='a1' Name='One' Type='Effect'/></items>"));
    auto* manager = CTUSearchManager::CreateInstance();
    Results results;
    manager->AddListener(&results);
    manager->SetOnLineClient(std::make_unique<CTUOnLineSearchClient>());

    const juce::Uuid id;
    EXPECT_EQ(manager->Search("riff", id, {}, 9, 100, Tumbra::SearchTargetAny, Tumbra::SearchOrderPopular), id);
    ASSERT_TRUE(results.arrived.wait(10000));
    EXPECT_EQ(results.names, "One;");
    EXPECT_EQ(results.id, id);
    ASSERT_EQ(service.log().size(), 1u);
    // The ampersands on both sides make sure that "all" is the entire scope value.
    EXPECT_THAT(service.log()[0].request.target, testing::HasSubstr("&s=all&"));

    // The listener is a local object, so it is taken off the manager before it goes out of scope.
    manager->RemoveListener(&results);
    CTUSearchManager::DestroyInstance();
}
} // namespace
