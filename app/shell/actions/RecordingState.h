#pragma once

#include "app/shell/services/GenericStateMachine.h"

namespace Tumbra
{
// The state machine of the transport and of the recording road: 156 rows,
// 39 states starting with "Initial", and the groups "AnyRecording",
// "AnyPlaying" and "AnyCounting". The table registers its events first, so
// every event it names has an id of 0 or more, and the player's events are
// all above 0.
class RecordingState : public GenericStateMachine
{
public:
    RecordingState();
};

// The machine with the action commands that need nothing but the song
// player and the preferences: the transport and the branches of the
// recording road. Every other action name is a no-op until its command is
// added.
class TURecordingAction : public RecordingState
{
public:
    TURecordingAction();

protected:
    void action(const char*) override {}
};
} // namespace Tumbra
