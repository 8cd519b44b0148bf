#pragma once

#include "app/shell/services/ShellNeighbours.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace Tumbra
{
// The waveform of the current song, and the visible window of the timeline:
// start, end and zoom factor. Other views read and change the window only
// through the GUI manager, which forwards here and then tells every view.
//
// Songs are read through the players' own readers, so that the waveform is
// as long as the audio the player hears; the level cache knows a file by its
// name, size and modification time.
//
// The window is not held inside the song except by the zoom and the wheel.
// The level data is built on the thumbnail cache's own thread; its progress
// notifications arrive on the message thread and repaint.
class Thumbnail : public juce::Component, public juce::ChangeListener, public WaveformThumbnail
{
public:
    Thumbnail();
    ~Thumbnail() override;

    // A new source on the file; the window becomes the whole song. A path
    // that is not a regular file is not opened (a FIFO would block here);
    // the thumbnail is then empty.
    void setFile(const juce::File& file);
    void clear();

    // The factor (clamped to 0..1) picks a fraction of what remains of the
    // song after the current start; the start never moves.
    void setZoomFactor(double factor) override;
    double getZoomFactor() override { return m_dZoomFactor; }
    // Keeps the span.
    void setStartTime(double seconds) override;
    double getStartTime() override { return m_dStartTime; }
    double getEndTime() override { return m_dEndTime; }
    double getDisplayedTime() override { return m_dEndTime - m_dStartTime; }
    // Taken as they are.
    void setStartEndTime(double start, double end) override;
    // Transparent black draws the default grey-to-white gradient.
    void setColour(const juce::Colour& colour) { m_waveformColour = colour; }
    const juce::Colour& getColour() const noexcept { return m_waveformColour; }

    // The song's length as the level data knows it, 0 without one.
    double getTotalLength() const { return m_thumbnail.getTotalLength(); }
    bool isFullyLoaded() const { return m_thumbnail.isFullyLoaded(); }

    void paint(juce::Graphics& g) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override { repaint(); }

    // Set by the waveform view: show "Drag Song Here" while there is no song.
    bool m_bDropHint = false;

private:
    juce::AudioFormatManager m_formatManager;
    juce::AudioThumbnailCache m_cache { 5 };
    juce::AudioThumbnail m_thumbnail { 16, m_formatManager, m_cache };
    juce::Colour m_waveformColour { juce::Colours::white.withAlpha(0.7f) };
    double m_dStartTime = 0.0;
    double m_dEndTime = 0.0;
    double m_dZoomFactor = 0.0;
};
} // namespace Tumbra
