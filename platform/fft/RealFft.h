#pragma once

#include <mutex>

namespace platform
{
// A real discrete Fourier transform of an even size n, planned once at
// construction and run in place on the caller's data, in the packed layout
// the spectral processors are written for:
//   data[0]  = R[0], the DC term        data[1]    = R[n/2]
//   data[2k] = R[k]                     data[2k+1] = I[k]      for 1 ≤ k < n/2
// with R[k] = Σ x[j]·cos(2πjk/n) and I[k] = Σ x[j]·sin(2πjk/n) (note the sign
// of I: it is the conjugate of the usual e^(−iθ) spectrum).
//
// inverse() takes that layout back to
//   x[j] = (R[0] + R[n/2]·(−1)^j) / 2 + Σ_{k=1}^{n/2−1} (R[k]·cos(2πjk/n) + I[k]·sin(2πjk/n)),
// so inverse(forward(x)) is x·n/2: scale by 2/n for the exact inverse.
//
// forward and inverse allocate nothing and take no lock: they are safe on an
// audio thread, one thread per instance at a time. Construction and
// destruction plan through the process-wide planner lock.
template <typename Real>
class RealFft
{
public:
    // size: even and at least 2; any other size gives an instance that is not
    // valid and whose transforms leave the data as it is.
    explicit RealFft(int size);
    ~RealFft();

    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    bool isValid() const { return m_plans != nullptr; }
    int size() const { return m_size; }

    void forward(Real* data);
    void inverse(Real* data);

private:
    struct Plans;
    int m_size;
    Plans* m_plans = nullptr;
};

extern template class RealFft<float>;
extern template class RealFft<double>;

// FFTW's planner is neither real-time nor thread safe: every plan made or
// destroyed in this process (ours and any other library's) goes through this lock.
std::mutex& fftPlannerMutex();
} // namespace platform
