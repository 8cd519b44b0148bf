#pragma once

// What the fuzz targets share: the libFuzzer entry points, a private home
// folder for the readers that go through files, and a small reader of the
// input's bytes.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace tumbra::fuzz
{
// A fresh folder that $HOME and the XDG data folder point at for the whole
// run, removed at exit; the targets never touch the user's own files.
juce::File privateHome();

// The bytes as text the way the programs get text from outside: UTF-8 when
// they are valid UTF-8 (what the XML reader hands on), else one character
// per byte. The framework's own conversion would make a broken text of
// malformed UTF-8 that its text functions then read past.
juce::String textOf(const void* data, std::size_t size);

// Aborts the run with the message: a broken property, not a bad input.
[[noreturn]] void fail(const char* what);

// Takes values off the front of the input; zeros once it is used up.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_data(data), m_size(size)
    {
    }

    std::uint8_t byte() { return m_size > 0 ? (--m_size, *m_data++) : 0; }

    double real()
    {
        double value = 0.0;
        const auto count = std::min(m_size, sizeof value);
        std::memcpy(&value, m_data, count);
        m_data += count;
        m_size -= count;
        return value;
    }

    const std::uint8_t* rest() const noexcept { return m_data; }
    std::size_t restSize() const noexcept { return m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};
} // namespace tumbra::fuzz
