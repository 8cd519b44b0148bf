#pragma once

#include "app/shell/services/ShellNeighbours.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace playertest
{
// A visible window that the lanes read through the GUI manager, set by
// the caller, in place of the waveform's thumbnail.
class FixedWindow : public juce::Component, public Tumbra::WaveformThumbnail
{
public:
    explicit FixedWindow(double length) : end(length) {}
    void setZoomFactor(double) override {}
    double getZoomFactor() override { return 0.0; }
    void setStartTime(double s) override { end += s - start, start = s; }
    double getStartTime() override { return start; }
    void setStartEndTime(double s, double e) override { start = s, end = e; }
    double getEndTime() override { return end; }
    double getDisplayedTime() override { return end - start; }
    double start = 0.0;
    double end;
};
} // namespace playertest
