#pragma once

// e^x over a block of doubles, bit for bit what std::exp gives on this machine.
//
// Where the processor has AVX2 and FMA, the C library computes exp with fused
// multiply-adds: x = k·ln2/128 + r, then 2^(k/128) from a table times a polynomial
// in r. That form is run here on four arguments at a time, every lane taking the
// library's steps in the library's order (the fused steps fused, as there). It is
// chosen once at load, and only if it agrees with the library on a set of probe
// arguments; elsewhere, and for any argument outside the library's main range
// (|x| below 2^-54 or from 512 on, infinities and NaN), the library is called.

namespace KSFX
{
// v[i] = std::exp(v[i]) for i < n, in place.
void ExpBlock(double* v, int n);

// The forms behind ExpBlock, for tests that hold them to the same bits.
// ExpBlockAvx2 may only run where HasExpLanes() says so.
void ExpBlockScalar(double* v, int n);
void ExpBlockAvx2(double* v, int n);
bool HasExpLanes();
} // namespace KSFX
