#pragma once

namespace KSFX
{
// A direct-form FIR over a block, several outputs at once:
//   y[j] = taps[0]·x[j] + taps[1]·x[j − 1] + … + taps[numTaps − 1]·x[j − numTaps + 1]
// summed left to right in single precision, for j = 0 … n − 1. x[−numTaps + 1] … x[−1]
// are the inputs before the block. Each output sees the same multiplies and adds in the
// same order as the scalar sum, so the result is bit for bit that of the scalar loop;
// the speed comes only from computing neighbouring outputs side by side.
void FirBlock(const float* taps, int numTaps, const float* x, float* y, int n);

// The forms behind FirBlock, for tests that hold them to the same bits. FirBlockAvx2
// may only run where HasAvx2() says so.
void FirBlockScalar(const float* taps, int numTaps, const float* x, float* y, int n);
void FirBlockSse2(const float* taps, int numTaps, const float* x, float* y, int n);
void FirBlockAvx2(const float* taps, int numTaps, const float* x, float* y, int n);
bool HasAvx2();
} // namespace KSFX
