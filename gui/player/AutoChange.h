#pragma once

#include "app/shell/services/CommandManager.h"
#include "app/shell/services/GuiManagerListener.h"
#include "gui/player/Marker.h"
#include "gui/player/PlayerAreaPlayer.h"
#include "gui/toolkit/TUKeyEventHandler.h"
#include "gui/toolkit/TooltipCustomizer.h"
#include "library/TULibraryManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class CGRVResource;
class CTUEffectManager;
class CTUItemData;
class GuiManager;

// One of the two 19-pixel strips under the waveform that show the current
// song's program markers of one kind as buttons at their times, with a
// coloured region from each marker to the next. The lane keeps no marker
// data: every marker is a record of the song player's sequence, every edit
// a call to the player, and the player's notifications bring the lane up to
// date (a refresh posted to the message thread). A song change is applied
// at the next 100 ms tick, never inside the player's notification.
//
// The concrete lanes say which records are theirs, which program a new
// marker gets and which library items they take.
class AutoChange : public juce::Component,
                   public juce::Button::Listener,
                   public juce::KeyListener,
                   public juce::DragAndDropTarget,
                   public Tumbra::MarkerListener,
                   public Tumbra::PlayerAreaPlayerListener,
                   public GuiManagerListener,
                   public CTULibraryListener,
                   public CommandManagerListener,
                   public CTUKeyEventHandlerListener,
                   public TooltipCustomizer,
                   public juce::SettableTooltipClient
{
public:
    static constexpr int kNumButtons = 100;
    static constexpr int kMinimumRegionWidth = 13;
    static constexpr int kNumColours = 5;
    static const juce::uint32 m_colours[kNumColours];

    enum Command : int
    {
        kCommandRefresh = 0,
        kCommandSongChanged = 1,
        // Buttons re-assigned on the message thread after the player added
        // or removed a record from another thread.
        kCommandReassign = 2
    };

    AutoChange();
    ~AutoChange() override;

    // Once, by the owning view, before the lane shows.
    void initialize();
    // Reads the markers into the buttons and the regions.
    void refresh();

    // --- what the concrete lanes say
    // A new program item for a new marker (the caller's), or null.
    virtual CTUItemData* getProgram() = 0;
    virtual juce::String getProgramName(Tumbra::Marker* button) = 0;
    virtual CTUItemData* getItem(Tumbra::Marker* button) = 0;
    virtual juce::String getType() = 0;
    virtual juce::Image getImage(int colour) = 0;
    virtual int getNumImages() = 0;
    virtual bool isInterested(Tumbra::Marker* button) = 0;
    virtual bool isInterestedInSnap(Tumbra::Marker* button) = 0;
    virtual bool isInteredtedInXml(juce::XmlElement* item) = 0;
    virtual void setSeqItemID(const juce::Uuid& markerId, const juce::Uuid& itemId) = 0;
    virtual void addSeqData(double seconds, const juce::Uuid& itemId) = 0;
    virtual bool alertSnap() = 0;
    virtual juce::String getMouseCursorName() = 0;

    // --- components
    void resized() override;
    void paint(juce::Graphics& g) override;
    void handleCommandMessage(int commandId) override;
    void buttonClicked(juce::Button*) override {}

    // --- mouse (the lane listens to its buttons as well)
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // --- keys of a focused marker
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

    // --- drops on the free area
    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragMove(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    // --- drops on a marker button
    bool OnTUMarkerComponentIsInterestedInDragSource(const juce::String&, Tumbra::Marker*, juce::Component*) override
    {
        return true;
    }
    void OnTUMarkerComponentItemDragMove(const juce::String& description, Tumbra::Marker* target,
                                         juce::Component* source, int x, int y) override;
    void OnTUMarkerComponentItemDragExit(const juce::String& description, Tumbra::Marker* target,
                                         juce::Component* source) override;
    void OnTUMarkerComponentItemDropped(const juce::String& description, Tumbra::Marker* target,
                                        juce::Component* source, int x, int y) override;

    // --- notifications
    void guiIdle100() override;
    void thumbnailZoomChanged() override { postCommandMessage(kCommandRefresh); }
    void thumbnailStartTimeChanged() override { postCommandMessage(kCommandRefresh); }
    void thumbnailSizeChanged() override { postCommandMessage(kCommandRefresh); }
    void OnTUAudioPlayerManagerSongChanged() override;
    void OnTUAudioPlayerSeqPlayerChanged() override;
    void OnTUAudioPlayerSeqCurDataIndexChanged(int index, juce::Uuid id) override;
    void OnTUAudioPlayerSeqDataAdded(int index, juce::Uuid id) override;
    void OnTUAudioPlayerSeqDataRemoved(int index, juce::Uuid id) override;
    void OnTUAudioPlayerSeqDataChanged(int, juce::Uuid) override { postCommandMessage(kCommandRefresh); }
    void OnTUAudioPlayerSelectedSeqDataChanged(int index, juce::Uuid id) override;
    void OnTUAudioPlayerABChanged(bool) override { postCommandMessage(kCommandRefresh); }
    void OnTUAudioPlayerAutoChangeModeChanged(bool) override { postCommandMessage(kCommandRefresh); }
    void OnTUCommandManagerAboutToSelectNextMarker(CommandManager*) override { focusNeighbour(true); }
    void OnTUCommandManagerAboutToSelectPrevMarker(CommandManager*) override { focusNeighbour(false); }
    void onKeyEventHandlerGoToMarkerCalled(CTUKeyEventHandler*, int index) override;

    juce::Component* GetComponentForTooltip() override { return this; }

    // --- what tests and the pictures read
    Tumbra::Marker* getButton(int index) const;
    const std::vector<int>& getRegionStarts() const noexcept { return m_regionStarts; }
    const std::vector<int>& getRegionColours() const noexcept { return m_regionColours; }
    int getLeadColour() const noexcept { return m_iLeadColour; }
    bool isDropIndicatorShown() const noexcept { return m_bDropIndicator; }
    const juce::String& getDragTimeText() const noexcept { return m_sDragTimeText; }
    const juce::Uuid& getCurrentSongId() const noexcept { return m_currentSongId; }
    // The first button showing a record within 1 s of the time that this
    // lane snaps to: its time, or -1.
    double getSnapTime(double seconds);
    // The root of a library drag's description with exactly one item, or
    // null; the caller's.
    static std::unique_ptr<juce::XmlElement> getDragSourceAsXml(const juce::String& description);
    // The lane's hint for a library item over the lane (3) or over a
    // button of this lane (5) or of another kind (6).
    juce::String getTooltipText(int behaviour, const juce::String& timeText, const juce::XmlElement& item,
                                Tumbra::Marker* button);

protected:
    // The record a button shows, as the player has it now.
    std::optional<tagTUSeqData> recordOf(const Tumbra::Marker* button) const;
    static bool isLoopMarker(const tagTUSeqData& record) noexcept { return (record.flags & 3) != 0; }

    CGRVResource* m_pResources;
    GuiManager* m_pGuiManager;
    CTUEffectManager* m_pEffectManager;
    CTULibraryManager* m_pLibrary;
    Tumbra::PlayerAreaPlayer* m_pPlayer;
    CommandManager* m_pCommands;
    CTUKeyEventHandler* m_pKeyHandler;

private:
    struct Window
    {
        double start = 0.0;
        double end = 0.0;
        double shown = 0.0;
        int width = 0;
        double timeAt(double x) const noexcept { return width > 0 ? start + shown * x / width : start; }
        // -1 when outside the window.
        int xOf(double seconds) const noexcept;
    };
    Window window() const;
    double clampToSong(double seconds) const noexcept;
    // Records the lane shows buttons for: no more than it has buttons.
    int count() const;
    int buttonIndex(const juce::Component* component) const;
    Tumbra::Marker* buttonFor(const juce::Uuid& id) const;
    bool isOwnButton(const juce::Component* component) const { return buttonIndex(component) >= 0; }

    void setSongInternal();
    void reassignButtons();
    void createMarkerAt(int x);
    void selectMarker(Tumbra::Marker* button);
    void refreshMarkerTooltip(Tumbra::Marker* button, const juce::String& timeText);
    void showLaneTooltip(const juce::String& text, int x, int y);
    void hideLaneTooltip();
    static void hideButtonTooltip(Tumbra::Marker* button);
    static int tooltipWidth(const juce::String& text);
    void focusNeighbour(bool next);
    void clearDropIndicator();
    void setDropRect(int x, juce::Component* source);

    std::vector<std::unique_ptr<Tumbra::Marker>> m_markerButtons;
    juce::Rectangle<int> m_dropRect;
    bool m_bDropIndicator = false;
    Tumbra::Marker* m_pDraggedMarker = nullptr;
    juce::String m_sDragTimeText;
    juce::Uuid m_currentSongId = juce::Uuid::null();
    juce::Uuid m_pendingSongId = juce::Uuid::null();
    std::atomic<bool> m_bSongChangePending { false };
    double m_dSongLength = 0.0;
    std::atomic<int> m_iCurrentIndex { -1 };
    std::vector<int> m_regionStarts;
    std::vector<int> m_regionColours;
    std::vector<bool> m_regionSelected;
    int m_iLeadColour = -1;
    bool m_bMouseDragged = false;
    juce::Image m_laneCursorImage;
    bool m_bInitialized = false;
};
