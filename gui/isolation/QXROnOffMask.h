#pragma once

#include "effects/manager/TUEffectListener.h"
#include "gui/isolation/QXRSongPlayer.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CTUEffectManager;

// A layer over the whole QXR edit view. While the isolation is off or no
// song is loaded it darkens the editor and takes every click, and a click
// switches the isolation on; otherwise it is invisible to the pointer. It
// keeps no state: both conditions are read at every paint and hit test.
class QXROnOffMask : public juce::Component, public CTUEffectListener, public Tumbra::QXRSongPlayer::Listener
{
public:
    static constexpr juce::uint32 kShade = 0x61000000;

    QXROnOffMask();
    ~QXROnOffMask() override;

    bool isMasked() const;

    void mouseDown(const juce::MouseEvent&) override;
    bool hitTest(int, int) override { return isMasked(); }
    void paint(juce::Graphics& g) override;
    void resized() override {}
    void handleCommandMessage(int) override { repaint(); }

    // Any thread: only post.
    void OnTUEffectGRemPassed(CTUEffectManager*) override { postCommandMessage(0); }
    void OnTUEffectGRemBypassed(CTUEffectManager*) override { postCommandMessage(0); }
    void songChanged() override { postCommandMessage(0); }

private:
    CTUEffectManager* m_pEffectManager;
    Tumbra::QXRSongPlayer* m_pSongPlayer;

    JUCE_DECLARE_NON_COPYABLE(QXROnOffMask)
};
