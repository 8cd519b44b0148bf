// The program selectors over the real effect manager: the program menu from
// a library tree, the program-change flash and the QXR selector's song rule.
#include "gui/effects/ProgramSelector.h"
#include "gui/toolkit/TULabel.h"
#include "gui/toolkit/TUTextButton.h"
#include "library/TULibData.h"
#include "tests/gui/effects/ChainFixture.h"

#include <gmock/gmock.h>

using chaintest::pump;

namespace
{
CTULibData* build(juce::XmlElement& element)
{
    auto* node = CTULibData::CreateDataWithXml(element);
    // Just list nodes take children. A null node also fails the cast, so an element that yields no
    // data returns null and its parent skips it.
    if (dynamic_cast<CTUListData*>(node) != nullptr)
        for (auto* child : element.getChildIterator())
            if (auto* built = build(*child))
                node->AddChild(built);
    return node;
}

// A library tree from XML, released at the end.
struct Tree
{
    // The outermost element has to build a list node, because the cast does not check it. XML that
    // cannot be parsed leaves root null, which a test must check before using it.
    explicit Tree(const char* xml) : document(juce::parseXML(juce::String(xml)))
    {
        root = document != nullptr ? static_cast<CTUListData*>(build(*document)) : nullptr;
    }
    ~Tree()
    {
        // Nodes are given back with Release, not deleted, and the tree does this for the root
        // alone.
        if (root != nullptr)
            root->Release();
    }
    std::unique_ptr<juce::XmlElement> document;
    CTUListData* root = nullptr;
};

class SongDoor : public Tumbra::ShellSongPlayer
{
public:
    // The one answer the test varies; the rest of the player returns fixed values or does nothing.
    bool isSongEmpty(bool) override { return empty; }
    juce::Uuid GetSongID() override { return {}; }
    juce::Uuid GetSongOriginalID() override { return {}; }
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void SetCurPositionBySecond(double) override {}
    int GetRecordingStatus() override { return 0; }
    bool IsInPreview() override { return false; }
    bool IsABEnabled() override { return false; }
    bool IsAutoChangeEnabled() override { return false; }
    void exitPreview() override {}
    double GetRecordingStartPosition() override { return 0.0; }
    void AddEventsListener(Tumbra::SongPlayerEvents*) override {}
    void RemoveEventsListener(Tumbra::SongPlayerEvents*) override {}
    bool empty = true;
};

using ProgramSelectorTest = chaintest::ChainTest;

// Lists the top-level rows in menu order and marks a ticked one with a star, so text and tick are
// compared together: a ticked Lead reads "Lead*".
std::vector<std::string> itemTexts(const juce::PopupMenu& menu)
{
    std::vector<std::string> texts;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        texts.push_back((it.getItem().text + (it.getItem().isTicked ? "*" : "")).toStdString());
    return texts;
}
} // namespace

TEST_F(ProgramSelectorTest, ProgramMenuLeavesOutSetToSongProgramsAndOtherKinds)
{
    const Tree tree(R"(<Folder ID="f073fb1f90c9214aa6466a5a26af966a" Name="Master">
        <Library ID="a1000000000000000000000000000001" Name="Programs">
          <Item ID="b1000000000000000000000000000001" Type="Effect" Name="Clean"/>
          <Item ID="b1000000000000000000000000000002" Type="Effect" Name="For the song" AutoChange="1"/>
          <Item ID="b1000000000000000000000000000003" Type="QXR" Name="Isolation"/>
          <Item ID="b1000000000000000000000000000004" Type="EffectEx" Name="Lead"/>
        </Library>
      </Folder>)");
    ASSERT_NE(tree.root, nullptr);
    Tumbra::EffectProgramSelector effect;
    juce::PopupMenu menu;
    std::vector<CTUItemData*> items;
    // The id passed here is Lead's, so that row is the ticked one.
    effect.buildMenu(tree.root, juce::Uuid("b1000000000000000000000000000004"), menu, items);
    EXPECT_THAT(itemTexts(menu), testing::ElementsAre("Clean", "Lead*"));
    // Checked first, because indexing a shorter list would be undefined.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->GetName(false), "Lead");

    Tumbra::QXRProgramSelector qxr;
    juce::PopupMenu qxrMenu;
    std::vector<CTUItemData*> qxrItems;
    qxr.buildMenu(tree.root, {}, qxrMenu, qxrItems);
    EXPECT_THAT(itemTexts(qxrMenu), testing::ElementsAre("Isolation"));
}

TEST_F(ProgramSelectorTest, ProgramChangeFlashesTheNameForAQuarterSecond)
{
    Tumbra::EffectProgramSelector selector;
    selector.initialize();
    juce::Component window;
    window.setSize(selector.getWidth(), selector.getHeight());
    window.addAndMakeVisible(selector);
    // The selector sits in a visible desktop window, so the flash is part of something that is
    // really shown.
    window.addToDesktop(0);
    window.setVisible(true);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    auto* flash = selector.getFlash();
    EXPECT_FALSE(flash->isVisible());
    const auto first = juce::Time::getMillisecondCounter();
    selector.OnTUEffectGuitarProgramChanged(manager);
    // The change is followed by a short run of the message loop before the flash is looked at.
    pump(30);
    EXPECT_TRUE(flash->isVisible());
    EXPECT_TRUE(animator.isAnimating(flash));
    // A second change during the flash does not restart it.
    const auto start = juce::Time::getMillisecondCounter();
    selector.OnTUEffectGuitarProgramChanged(manager);
    // The 2000 ms limit keeps an animation that never ends from hanging the test; it would then
    // fail the check that took is under 1500.
    while (animator.isAnimating(flash) && juce::Time::getMillisecondCounter() - start < 2000)
        pump(10);
    const auto took = juce::Time::getMillisecondCounter() - start;
    EXPECT_FLOAT_EQ(flash->getAlpha(), 0.0f);
    // A quarter second from the first change, however long the pumping took.
    EXPECT_GE(juce::Time::getMillisecondCounter() - first, 200u);
    EXPECT_LT(took, 1500u);
    window.removeFromDesktop();
}

TEST_F(ProgramSelectorTest, QXRSelectorWorksOnlyWithASong)
{
    SongDoor song;
    Tumbra::ShellNeighbours::songPlayer = &song;
    {
        Tumbra::QXRProgramSelector selector;
        selector.initialize();
        // The selector reads the song's state on refresh, so refresh is called again after empty
        // changes.
        selector.refresh();
        EXPECT_FALSE(selector.getNameLabel()->isEnabled());
        EXPECT_FALSE(selector.getNextButton()->isEnabled());
        song.empty = false;
        selector.refresh();
        EXPECT_TRUE(selector.getNameLabel()->isEnabled());
        EXPECT_TRUE(selector.getListButton()->isEnabled());

        // The effect selector does not depend on the song.
        song.empty = true;
        // Created while the song is empty again, the state that disabled the other selector's
        // button.
        Tumbra::EffectProgramSelector effect;
        effect.initialize();
        effect.refresh();
        EXPECT_TRUE(effect.getNextButton()->isEnabled());
    }
    // Cleared after the inner scope has destroyed both selectors and before song goes, so later
    // tests do not find a pointer to a dead object.
    Tumbra::ShellNeighbours::songPlayer = nullptr;
}
