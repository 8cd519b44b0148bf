#pragma once

#include <vector>

namespace tumbra::test
{
// Integer planes for the readers and writers, prefilled with a pattern that
// shows which samples a call wrote.
struct TestPlanes
{
    static constexpr int kUntouched = 0x5A5A5A5A;

    explicit TestPlanes(unsigned frames, unsigned channels = 2)
        : data(channels, std::vector<int>(frames, kUntouched)), pointers(channels)
    {
        for (unsigned c = 0; c < channels; ++c)
            pointers[c] = data[c].data();
    }
    int** get() { return pointers.data(); }
    std::vector<int>& left() { return data[0]; }
    std::vector<int>& right() { return data[1]; }

    std::vector<std::vector<int>> data;
    std::vector<int*> pointers;
};
} // namespace tumbra::test
