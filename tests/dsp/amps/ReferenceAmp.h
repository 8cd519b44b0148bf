#pragma once

#include "dsp/amps/AmpVst.h"

// The amplifier's per-sample chain exactly as it was before the power stage's feedback
// loop shared its time with the other passes: every pass over a chunk in turn. Kept so
// that a test can hold the faster processing to the same bits. It runs one block on the
// amplifier block of amp (reading its parameters and levels as the module does) in place
// of amp.processReplacing; the resets that race a block are not part of it.
void ReferenceAmpProcess(CKSFXAmpVst& amp, float* in, float* out, int frames);
