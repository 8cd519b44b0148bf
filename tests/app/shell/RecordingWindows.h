#pragma once

#include "app/shell/RecordingViews.h"
#include "tests/app/shell/ShellFakes.h"

namespace shelltest
{
// Fake windows that make the real recording views: the overlay, the preview
// bar and the count-in.
struct RecordingWindows : FakeWindows
{
    std::unique_ptr<juce::Component> createView(Tumbra::TemporaryView kind) override
    {
        switch (kind)
        {
            case Tumbra::TemporaryView::recordingInput: return std::make_unique<Tumbra::OverlayView>();
            case Tumbra::TemporaryView::previewController: return std::make_unique<Tumbra::PreviewController>();
            case Tumbra::TemporaryView::recordingCount: return std::make_unique<Tumbra::RecordingCountView>();
            default: return FakeWindows::createView(kind);
        }
    }
};
} // namespace shelltest
