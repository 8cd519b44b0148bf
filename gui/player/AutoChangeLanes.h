#pragma once

#include "gui/player/AutoChange.h"

#include <vector>

// The two auto-change lanes. They share the song's one marker sequence: a
// record carries a guitar-program and a QXR-program slot, and each lane
// shows the records whose own slot holds a program while the other's does
// not. A new marker fills the lane's own slot only. Each lane snaps to the
// markers of the other one.

// Guitar-program markers.
class AutoChangeEffect : public AutoChange
{
public:
    static constexpr int kNumImages = 5;
    static const char* const m_imageNames[kNumImages];

    AutoChangeEffect();

    CTUItemData* getProgram() override;
    juce::String getProgramName(Tumbra::Marker* button) override;
    CTUItemData* getItem(Tumbra::Marker* button) override;
    juce::String getType() override { return "Effect"; }
    juce::Image getImage(int colour) override;
    int getNumImages() override { return kNumImages; }
    bool isInterested(Tumbra::Marker* button) override;
    bool isInterestedInSnap(Tumbra::Marker* button) override;
    bool isInteredtedInXml(juce::XmlElement* item) override;
    void setSeqItemID(const juce::Uuid& markerId, const juce::Uuid& itemId) override;
    void addSeqData(double seconds, const juce::Uuid& itemId) override;
    bool alertSnap() override;
    juce::String getMouseCursorName() override { return "ListIconEffect"; }

private:
    std::vector<juce::Image> m_images;
};

// QXR-program markers.
class AutoChangeQXR : public AutoChange
{
public:
    static constexpr int kNumImages = 5;
    static const char* const m_imageNames[kNumImages];
    // What a QXR marker stores of the effect's switch.
    static constexpr int kQXROn = 1;
    static constexpr int kQXRBypassed = 2;

    AutoChangeQXR();

    CTUItemData* getProgram() override;
    juce::String getProgramName(Tumbra::Marker* button) override;
    CTUItemData* getItem(Tumbra::Marker* button) override;
    juce::String getType() override { return "QXR"; }
    juce::Image getImage(int colour) override;
    int getNumImages() override { return kNumImages; }
    bool isInterested(Tumbra::Marker* button) override;
    bool isInterestedInSnap(Tumbra::Marker* button) override;
    bool isInteredtedInXml(juce::XmlElement* item) override;
    void setSeqItemID(const juce::Uuid& markerId, const juce::Uuid& itemId) override;
    void addSeqData(double seconds, const juce::Uuid& itemId) override;
    bool alertSnap() override;
    juce::String getMouseCursorName() override { return "ListIconQXR"; }

private:
    std::vector<juce::Image> m_images;
};
