#pragma once

// The per-sample idioms every effect module shares, and the word-wise access to
// DSP RAM that lets the message thread change coefficients while the audio
// thread runs. All are single precision and bit-exact; -ffp-contract=off keeps
// the compiler from fusing them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace KSFX
{
// The guard constant of the RAM constants block.
constexpr float kGuard = 0.01f;

// Reads one DSP RAM word with a relaxed atomic load (audio side of a word the message thread may write).
template <typename T>
inline T LoadWord(const T& word)
{
    static_assert(std::is_trivially_copyable<T>::value && (sizeof(T) == 4 || sizeof(T) == 8), "one word");
    T value;
    __atomic_load(&word, &value, __ATOMIC_RELAXED);
    return value;
}

// Writes one DSP RAM word with a relaxed atomic store (either thread; a reader sees the old or the new word).
template <typename T>
inline void StoreWord(T& word, T value)
{
    static_assert(std::is_trivially_copyable<T>::value && (sizeof(T) == 4 || sizeof(T) == 8), "one word");
    __atomic_store(&word, &value, __ATOMIC_RELAXED);
}

// Zeroes count words one relaxed store at a time (ClearDspRam while audio may run).
template <typename T>
inline void ZeroWords(T* words, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        StoreWord(words[i], T {});
}

// Copies count words one relaxed store at a time (an init image into RAM the audio thread may read).
template <typename T>
inline void CopyWords(T* destination, const T* source, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        StoreWord(destination[i], source[i]);
}

// Input flush: a sample whose bits AND 0x70000000 are below 0x30000000 (|x| below about 2^-31) becomes 0,
// in the caller's buffer too; returns the sample to work with.
inline float FlushInput(float& sample)
{
    std::uint32_t bits;
    std::memcpy(&bits, &sample, sizeof bits);
    if ((bits & 0x70000000u) < 0x30000000u)
        sample = 0.0f;
    return sample;
}

// Guard: (v - 0.01) + 0.01 for negative v, else (v + 0.01) - 0.01; values too small to survive become exactly 0.
inline float Guard(float v)
{
    return v < 0.0f ? (v - kGuard) + kGuard : (v + kGuard) - kGuard;
}

// One step of the 40 ms one-pole glide with coefficient c (common word 0): target·(1 − c) + smooth·c.
inline float Smooth(float smooth, float target, float c)
{
    return target * (1.0f - c) + smooth * c;
}

// Limits to [-1, 1].
inline float Limit(float v)
{
    return v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v);
}
} // namespace KSFX
