#pragma once

// The filter sections most modules run per sample, guarded and limited the way the
// fixed-point signal processor they imitate rounds, and the state snapshot of a RAM
// record as a field list: a block loads the fields it works on once, word by word,
// and stores back only its signal memories.

#include "dsp/framework/DspIdioms.h"
#include "dsp/framework/EQCoefficients.h"

#include <cstddef>
#include <tuple>

namespace KSFX
{
// y = Limit(Guard(b0·x + b1·x1 + a1·y1)), a first-order section (feedback term
// added); x1 and y1, the previous input and output, move on.
inline float StepLimitedFirstOrder(float x, float b0, float b1, float a1, float& x1, float& y1)
{
    y1 = Limit(Guard(b0 * x + b1 * x1 + a1 * y1));
    x1 = x;
    return y1;
}

// The two previous inputs and outputs of a direct-form-I biquad.
struct SBiquadState
{
    float x1, x2, y1, y2;
};

// y = Limit(Guard(b0·x + b1·x1 + b2·x2 + a1·y1 + a2·y2)), feedback terms added, in
// that order of the sum.
inline float StepLimitedBiquad(float x, const SEQCoefficients& c, SBiquadState& s)
{
    const float y = Limit(Guard(c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 + c.a1 * s.y1 + c.a2 * s.y2));
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// One filter section read word by word (audio side).
inline SEQCoefficients LoadSection(const SEQCoefficients& section)
{
    return { LoadWord(section.b0), LoadWord(section.b1), LoadWord(section.b2), LoadWord(section.a1),
             LoadWord(section.a2) };
}

// Word-wise loads, stores and zeroing of one RAM field, a word or an array of words.
template <typename T>
inline void LoadField(T& to, const T& from)
{
    to = LoadWord(from);
}

template <typename T, std::size_t N>
inline void LoadField(T (&to)[N], const T (&from)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        to[i] = LoadWord(from[i]);
}

template <typename T>
inline void StoreField(T& to, const T& from)
{
    StoreWord(to, from);
}

template <typename T, std::size_t N>
inline void StoreField(T (&to)[N], const T (&from)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        StoreWord(to[i], from[i]);
}

template <typename T>
inline void ZeroField(T& field)
{
    StoreWord(field, T {});
}

template <typename T, std::size_t N>
inline void ZeroField(T (&field)[N])
{
    ZeroWords(field, N);
}

// A list of fields of a record type, by member pointer: the state a block snapshots
// from the RAM record and writes back, or a clear zeroes.
//   constexpr auto kState = KSFX::FieldList(&SRam::fX1, &SRam::afHistory);
//   SRam r; kState.Load(r, *m_pRam); … kState.Store(*m_pRam, r);
template <typename Record, typename... Members>
class CFieldList
{
public:
    constexpr explicit CFieldList(Members Record::*... members) : m_members(members...) {}

    void Load(Record& to, const Record& from) const
    {
        std::apply([&](auto... m) { (LoadField(to.*m, from.*m), ...); }, m_members);
    }
    void Store(Record& to, const Record& from) const
    {
        std::apply([&](auto... m) { (StoreField(to.*m, from.*m), ...); }, m_members);
    }
    void Zero(Record& record) const
    {
        std::apply([&](auto... m) { (ZeroField(record.*m), ...); }, m_members);
    }

private:
    std::tuple<Members Record::*...> m_members;
};

template <typename Record, typename... Members>
constexpr CFieldList<Record, Members...> FieldList(Members Record::*... members)
{
    return CFieldList<Record, Members...>(members...);
}
} // namespace KSFX
