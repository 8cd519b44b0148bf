/*
 * Sets up a real desktop window with the two-lane marker view on top and a drag source beneath it,
 * for tests that work the lanes with a scripted pointer. The fixture creates the library and
 * effect managers first, since markers refer to programs held there, and then the view. Changes
 * reach the lanes through ticks, so the helpers that load, add, scroll or drop pump the message
 * loop before they return. The free functions do the same work for callers that have their own
 * player and managers.
 */
#pragma once

#include "effects/items/TUFXData.h"
#include "effects/items/TUQXRData.h"
#include "effects/manager/TUEffectManager.h"
#include "gui/dialogs/DialogManager.h"
#include "gui/player/AutoChangeLanes.h"
#include "gui/player/AutoChangeView.h"
#include "app/core/TimeConverter.h"
#include "library/TULibData.h"
#include "tests/support/GuiWait.h"
#include "tests/app/shell/window/WindowFixture.h"
#include "tests/gui/player/PointerScript.h"
#include "tests/gui/player/FixedWindow.h"
#include "tests/gui/player/StandInMarkerPlayer.h"

#include <cmath>
#include <limits>
#include <thread>

namespace autochangetest
{
inline constexpr int kWidth = 500;
inline constexpr int kHeight = 60;
inline constexpr double kSong = 100.0;

// A list that drags a library description, as the library's lists do.
class LibrarySource : public juce::Component, public juce::DragAndDropContainer
{
public:
    void mouseDrag(const juce::MouseEvent& e) override
    {
        // Drag events keep coming while the pointer moves; only the first may start a drag.
        // Passing the event's input source ties the drag to the pointer that began it.
        if (!isDragAndDropActive())
            startDragging(description, this, juce::ScaledImage(), true, nullptr, &e.source);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
    juce::String description;
};

// A program of the library's master list for one lane, copied from the
// effect manager's working program.
inline juce::Uuid addProgram(CTULibraryManager& library, CTUEffectManager& effects, bool qxr)
{
    // The casts give both branches the common base type, which the conditional expression needs.
    CTUItemData* item = qxr ? static_cast<CTUItemData*>(effects.GetQXRProgram(true))
                            : static_cast<CTUItemData*>(effects.GetGuitarProgram(true));
    const juce::Uuid id = item->GetID();
    library.AddItem(item, library.GetMasterSourceList(qxr ? "QXR" : "Effect"), false, true);
    return id;
}

// A marker of one lane's kind with a new program; its index.
inline int addMarkerTo(Tumbra::PlayerAreaPlayer& player, CTULibraryManager& library, CTUEffectManager& effects,
                       double t, bool qxr)
{
    const juce::Uuid id = addProgram(library, effects, qxr);
    // Exactly one of the two program ids is set and the other is null; the lane number, 1 for QXR
    // and 0 for guitar, has to agree with that choice.
    return player.AddSeqData(t, qxr ? juce::Uuid::null() : id, qxr ? id : juce::Uuid::null(), qxr ? 1 : 0, 0, false,
                             true);
}

inline tagTUSeqData recordAt(Tumbra::PlayerAreaPlayer& player, int index)
{
    tagTUSeqData r;
    // A failed lookup marks the test as failed but does not stop it, so the record is still
    // returned.
    EXPECT_TRUE(player.GetSeqDataByIndex(index, r));
    return r;
}

// The lane's button for the record at that index, or null.
inline Tumbra::Marker* buttonShowing(AutoChange& lane, Tumbra::PlayerAreaPlayer& player, int index)
{
    // Buttons are matched by the record's id, because a button's position in the lane need not
    // equal the record's index.
    const juce::Uuid id = recordAt(player, index).id;
    for (int i = 0; i < AutoChange::kNumButtons; ++i)
        if (lane.getButton(i)->GetID() == id)
            return lane.getButton(i);
    return nullptr;
}

// Builds the XML text that a library list would hand over in a drag, one Item per pair of type and
// id. ID and OriginalID are the same, and the name comes from the type, so "Effect" becomes
// "Dropped Effect".
inline juce::String itemsOf(std::initializer_list<std::pair<juce::String, juce::Uuid>> items)
{
    juce::XmlElement root("LibraryItems");
    for (const auto& [type, id] : items)
    {
        auto* item = root.createNewChildElement("Item");
        item->setAttribute("ID", id.toString());
        item->setAttribute("OriginalID", id.toString());
        item->setAttribute("Type", type);
        item->setAttribute("Name", "Dropped " + type);
    }
    return root.toString(juce::XmlElement::TextFormat().withoutHeader());
}

class AutoChangeTest : public shelltest::WindowFixture
{
protected:
    AutoChangeTest()
    {
        library = CTULibraryManager::CreateInstance();
        library->Load();
        player.provider = library;
        effects = CTUEffectManager::CreateInstance();
        EXPECT_TRUE(effects->initialize());
        effects->LoadDefaultGuitarProgram(true);
        effects->LoadDefaultQXRProgram(true);
        gui->initialize(); // the idle ticks
        gui->setThumbnail(&visible);
        // Answers alert boxes in the test's place, counting each one, so a test can check whether
        // a question was asked and choose the reply beforehand through snapAnswer.
        Tumbra::DialogManager::setAnswerer([this](Tumbra::AlertBox&) {
            ++questions;
            return snapAnswer ? 1 : 0;
        });

        view = std::make_unique<Tumbra::AutoChangeView>();
        view->initialize();
        // The window is 100 high: the view takes the upper 60 and the drag source the 40 below, so
        // a drag from one to the other stays inside the window.
        window.setSize(kWidth, kHeight + 40);
        view->setBounds(0, 0, kWidth, kHeight);
        source.setBounds(0, kHeight, kWidth, 40);
        window.addAndMakeVisible(*view);
        window.addAndMakeVisible(source);
        window.addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        window.toFront(true);
        // The pointer scripts need a window that is really in front, so a failure here explains
        // later ones.
        EXPECT_TRUE(tumbra::test::pumpUntilFocused(window)) << "the window never came to the front";
    }
    ~AutoChangeTest() override
    {
        pump(400); // a drag image that found no target flies home first
        window.removeFromDesktop();
        // The view goes while the player and both managers still exist, as its lanes show their
        // data.
        view.reset();
        player.seqPlayer.reset();
        // The answerer captures this fixture, so it must not stay installed after it.
        Tumbra::DialogManager::setAnswerer({});
        gui->setThumbnail(nullptr);
        CTUEffectManager::DestroyInstance();
        CTULibraryManager::DestroyInstance();
    }

    AutoChange& guitarLane() { return *view->getEffectLane(); }
    AutoChange& qxrLane() { return *view->getQXRLane(); }

    // A song with its loop markers; the lanes take it at their next tick.
    void load(juce::XmlElement* seq = nullptr)
    {
        player.loadSongWithMarkers("/nowhere/song.wav", kSong, songId, seq);
        settle();
    }
    // A longer wait than the 60 ms used after smaller changes, to let the lanes' tick notice a new
    // song.
    void settle() { pump(350); }
    void show(double start, double end)
    {
        gui->setThumbnailStartEndTime(start, end);
        pump(60);
    }

    juce::Uuid program(bool qxr) { return addProgram(*library, *effects, qxr); }
    int addMarker(double t, bool qxr)
    {
        const int index = addMarkerTo(player, *library, *effects, t, qxr);
        pump(60);
        return index;
    }
    tagTUSeqData record(int index) { return recordAt(player, index); }
    Tumbra::Marker* buttonOf(AutoChange& lane, int index) { return buttonShowing(lane, player, index); }
    // Drags the library description from the source list to (x, y) of the view.
    void dropFromLibrary(const juce::String& description, int x, int y, bool hover = false)
    {
        source.description = description;
        playertest::PointerScript s(window);
        // The press is at y 80, the middle of the source strip, which runs from 60 to 100.
        s.at(20, kHeight + 20).down().glide(x, y, 12);
        // A hover ends with the button still held, so the test can look at the lanes in the middle
        // of a drag; the release is left to the caller.
        if (hover)
        {
            s.run();
            return;
        }
        s.up().run();
        pump(100);
    }
    int count() { return player.GetNumSeqData(true); }

    CTULibraryManager* library = nullptr;
    CTUEffectManager* effects = nullptr;
    playertest::StandInMarkerPlayer player;
    // Stands for the visible part of the song, starting from its full length; show() narrows it.
    playertest::FixedWindow visible { kSong };
    juce::Uuid songId;
    // Number of alert boxes answered so far.
    int questions = 0;
    bool snapAnswer = false;
    juce::Component window;
    LibrarySource source;
    std::unique_ptr<Tumbra::AutoChangeView> view;
};
} // namespace autochangetest
