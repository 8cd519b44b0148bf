#pragma once

#include <cstddef>
#include <memory>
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

    // The same two transforms without the packed layout and its copies, for
    // callers that work on the half spectrum directly. They run on memory
    // from allocate(), aligned as the plans expect, with time and spectrum
    // apart. The spectrum holds n/2 + 1 (re, im) pairs, bin k at [2k], [2k+1],
    // with re = R[k] and im = −I[k] (the usual e^(−iθ) sign):
    //   forwardSpectrum: time → spectrum, time left undefined;
    //   inverseSpectrum: spectrum → time, spectrum left undefined; twice the
    //     packed inverse (it counts each bin between DC and n/2 for its
    //     conjugate too), and it takes the imaginary parts of the DC and n/2
    //     terms as they are (give 0 for a real signal's).
    // They give the bits forward and inverse give, before those halve.
    void forwardSpectrum(Real* time, Real* spectrum);
    void inverseSpectrum(Real* spectrum, Real* time);

    struct Release
    {
        void operator()(Real* block) const;
    };
    using Buffer = std::unique_ptr<Real[], Release>;
    // count values, aligned for the transforms above; null when memory ran out.
    static Buffer allocate(std::size_t count);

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
