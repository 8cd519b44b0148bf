/*
 * Feeds test signals to a module in host-sized blocks and finds the non-zero samples in what comes
 * back. Module state carries over from call to call, so silence can settle a module before the
 * signal under test.
 */
#include "tests/dsp/delay/DelayTestSupport.h"

#include <algorithm>

namespace tumbra::test::delay
{
Stereo process(CKSFXVst& module, const Signal& left, const Signal& right, const Signal& side)
{
    // The left signal sets the length; the others are padded or cut to it.
    const std::size_t frames = left.size();
    // Works on copies because a module may write to its input buffers.
    Signal in[3] = { left, right, side };
    for (Signal& plane : in)
        plane.resize(frames, 0.0f);
    Stereo out { Signal(frames), Signal(frames) };
    for (std::size_t start = 0; start < frames; start += 1024)
    {
        const int block = static_cast<int>(std::min<std::size_t>(1024, frames - start));
        float* inputs[3] = { in[0].data() + start, in[1].data() + start, in[2].data() + start };
        float* outputs[2] = { out.left.data() + start, out.right.data() + start };
        module.processReplacing(inputs, outputs, block);
    }
    return out;
}

Stereo processSilence(CKSFXVst& module, std::size_t frames)
{
    return process(module, Signal(frames, 0.0f));
}

Signal impulse(std::size_t frames, float height)
{
    Signal signal(frames, 0.0f);
    // Needs at least one frame.
    signal[0] = height;
    return signal;
}

std::vector<std::size_t> nonZero(const Signal& signal)
{
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < signal.size(); ++i)
        if (signal[i] != 0.0f)
            indexes.push_back(i);
    return indexes;
}
} // namespace tumbra::test::delay
