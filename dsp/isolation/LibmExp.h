#pragma once

#include <cstddef>

// std::exp of many arguments at once, with the C library's own results bit
// for bit, so that a processor can take its exponentials four at a time and
// keep every output bit.
//
// The C library picks its exp by the processor: on one with FMA and AVX2 it
// runs a table-driven form with fused multiply-adds. Where that is the form in
// use, and a probe of every table entry against std::exp agrees at the first
// call, the same steps run on four arguments at once (the arguments it treats
// apart, |x| < 2^−54 and |x| ≥ 512, infinities and NaNs, go to std::exp
// itself). Anywhere else every argument goes to std::exp.
namespace isolation
{
// out[i] = std::exp(in[i]) for i < count; in and out may be the same.
// Allocates nothing and takes no lock once vectorExpInUse() has been called.
void expOf(const double* in, double* out, std::size_t count);

// Whether the four-at-once form is in use. The first call builds its table
// and runs the probe: call it once before expOf runs on a real-time thread.
bool vectorExpInUse();
} // namespace isolation
