/*
 * Wraps FFTW's one-dimensional real transforms for float and double and converts between FFTW's
 * half spectrum and the packed layout. The constructor makes both plans on a pair of FFTW buffers
 * owned by the instance. The packed transforms then copy the caller's data through those buffers,
 * while the spectrum transforms run the same plans directly on the caller's memory. A null m_plans
 * marks an instance without plans, on which the transforms return at once.
 */
#include "platform/fft/RealFft.h"

#include <fftw3.h>

#include <cstddef>

namespace platform
{
namespace
{
// The one FFTW interface, in either precision.
template <typename Real>
struct Fftw;

// Both specialisations offer the same member names, so the code below picks the precision through
// the type alone.
template <>
struct Fftw<double>
{
    using Plan = fftw_plan;
    using Complex = fftw_complex;
    static void* allocate(std::size_t bytes) { return fftw_malloc(bytes); }
    static void release(void* block) { fftw_free(block); }
    static Plan forwardPlan(int n, double* in, Complex* out) { return fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE); }
    static Plan inversePlan(int n, Complex* in, double* out) { return fftw_plan_dft_c2r_1d(n, in, out, FFTW_ESTIMATE); }
    static void execute(Plan plan) { fftw_execute(plan); }
    static void forward(Plan plan, double* in, Complex* out) { fftw_execute_dft_r2c(plan, in, out); }
    static void inverse(Plan plan, Complex* in, double* out) { fftw_execute_dft_c2r(plan, in, out); }
    static void destroy(Plan plan) { fftw_destroy_plan(plan); }
};

template <>
struct Fftw<float>
{
    using Plan = fftwf_plan;
    using Complex = fftwf_complex;
    static void* allocate(std::size_t bytes) { return fftwf_malloc(bytes); }
    static void release(void* block) { fftwf_free(block); }
    static Plan forwardPlan(int n, float* in, Complex* out) { return fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE); }
    static Plan inversePlan(int n, Complex* in, float* out) { return fftwf_plan_dft_c2r_1d(n, in, out, FFTW_ESTIMATE); }
    static void execute(Plan plan) { fftwf_execute(plan); }
    static void forward(Plan plan, float* in, Complex* out) { fftwf_execute_dft_r2c(plan, in, out); }
    static void inverse(Plan plan, Complex* in, float* out) { fftwf_execute_dft_c2r(plan, in, out); }
    static void destroy(Plan plan) { fftwf_destroy_plan(plan); }
};
} // namespace

// The local static is built on first use, so the lock is ready even for a transform constructed
// during static initialisation elsewhere.
std::mutex& fftPlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// FFTW's own buffers (aligned for its vector code) and the two plans made on them.
// FFTW_ESTIMATE picks the algorithm without timing trial runs, so the same input
// gives the same output on every run.
template <typename Real>
struct RealFft<Real>::Plans
{
    using Api = Fftw<Real>;
    Real* time = nullptr;
    typename Api::Complex* spectrum = nullptr;
    typename Api::Plan forward = nullptr;
    typename Api::Plan inverse = nullptr;

    // On false, whatever was obtained stays in the members, and the caller must still run
    // release().
    bool make(int n)
    {
        time = static_cast<Real*>(Api::allocate(sizeof(Real) * static_cast<std::size_t>(n)));
        // A real signal of n values has n/2 + 1 distinct bins: n = 8 gives 5, numbered 0 to 4.
        spectrum = static_cast<typename Api::Complex*>(
            Api::allocate(sizeof(typename Api::Complex) * static_cast<std::size_t>(n / 2 + 1)));
        if (time == nullptr || spectrum == nullptr)
            return false;
        forward = Api::forwardPlan(n, time, spectrum);
        inverse = Api::inversePlan(n, spectrum, time);
        return forward != nullptr && inverse != nullptr;
    }

    // Under the planner lock.
    void release()
    {
        if (forward != nullptr)
            Api::destroy(forward);
        if (inverse != nullptr)
            Api::destroy(inverse);
        Api::release(spectrum);
        Api::release(time);
    }
};

// A size of 7, 0 or -4 leaves m_plans null, yet size() still reports the number given.
template <typename Real>
RealFft<Real>::RealFft(int size) : m_size(size)
{
    if (size < 2 || size % 2 != 0)
        return;
    auto* plans = new Plans;
    // Held until the constructor returns, so the failure path below also destroys its plans under
    // the lock.
    std::lock_guard<std::mutex> lock(fftPlannerMutex());
    if (plans->make(size))
    {
        m_plans = plans;
        return;
    }
    plans->release();
    delete plans;
}

template <typename Real>
RealFft<Real>::~RealFft()
{
    if (m_plans == nullptr)
        return;
    {
        // The inner scope ends the lock before the delete, which makes no FFTW call.
        std::lock_guard<std::mutex> lock(fftPlannerMutex());
        m_plans->release();
    }
    delete m_plans;
}

// For n = 4, the input 1, 2, 3, 4 becomes 10, -2, -2, -2: R[0], R[2], R[1], I[1].
template <typename Real>
void RealFft<Real>::forward(Real* data)
{
    if (m_plans == nullptr || data == nullptr)
        return;
    const int half = m_size / 2;
    for (int j = 0; j < m_size; ++j)
        m_plans->time[j] = data[j];
    Fftw<Real>::execute(m_plans->forward);
    const auto* spectrum = m_plans->spectrum;
    // The DC and n/2 bins of a real signal have no imaginary part, so their two real parts share
    // the first pair of slots.
    data[0] = spectrum[0][0];
    data[1] = spectrum[half][0];
    for (int k = 1; k < half; ++k)
    {
        data[2 * k] = spectrum[k][0];
        data[2 * k + 1] = -spectrum[k][1];
    }
}

// Undoes the packing, negating the imaginary parts again. For n = 4, the values 10, -2, -2, -2
// give 2, 4, 6, 8, which is the signal 1, 2, 3, 4 times n/2.
template <typename Real>
void RealFft<Real>::inverse(Real* data)
{
    if (m_plans == nullptr || data == nullptr)
        return;
    const int half = m_size / 2;
    auto* spectrum = m_plans->spectrum;
    spectrum[0][0] = data[0];
    // The buffer still holds an earlier transform's values, and the packed layout carries nothing
    // for these two imaginary parts, so they must be cleared on every call.
    spectrum[0][1] = 0;
    spectrum[half][0] = data[1];
    spectrum[half][1] = 0;
    for (int k = 1; k < half; ++k)
    {
        spectrum[k][0] = data[2 * k];
        spectrum[k][1] = -data[2 * k + 1];
    }
    Fftw<Real>::execute(m_plans->inverse);
    // FFTW's unnormalised inverse counts every bin between DC and n/2 twice
    // (once for each of the conjugate pair): half of it is the packed inverse.
    for (int j = 0; j < m_size; ++j)
        data[j] = m_plans->time[j] * Real(0.5);
}

// The plans run on other memory than they were made on: FFTW allows it for
// memory of the same alignment, which its own allocator gives.
template <typename Real>
void RealFft<Real>::forwardSpectrum(Real* time, Real* spectrum)
{
    if (m_plans == nullptr || time == nullptr || spectrum == nullptr)
        return;
    // FFTW's complex type is an array of two Reals, which is what lets the cast work. For n = 8,
    // time must hold 8 values and spectrum 10.
    Fftw<Real>::forward(m_plans->forward, time, reinterpret_cast<typename Fftw<Real>::Complex*>(spectrum));
}

// The source comes first here as in forwardSpectrum, so the two buffers swap places in the
// argument list.
template <typename Real>
void RealFft<Real>::inverseSpectrum(Real* spectrum, Real* time)
{
    if (m_plans == nullptr || time == nullptr || spectrum == nullptr)
        return;
    Fftw<Real>::inverse(m_plans->inverse, reinterpret_cast<typename Fftw<Real>::Complex*>(spectrum), time);
}

// Memory from FFTW's allocator must go back through FFTW's own free; the default delete[] of
// unique_ptr would not match it.
template <typename Real>
void RealFft<Real>::Release::operator()(Real* block) const
{
    Fftw<Real>::release(block);
}

// count is in Reals, not complex bins, so a half spectrum needs n + 2. The values are not
// initialised.
template <typename Real>
typename RealFft<Real>::Buffer RealFft<Real>::allocate(std::size_t count)
{
    return Buffer(static_cast<Real*>(Fftw<Real>::allocate(sizeof(Real) * count)));
}

// Plans and Fftw are defined in this file alone, so the member functions are instantiated here,
// matching the extern declarations in the header.
template class RealFft<float>;
template class RealFft<double>;
} // namespace platform
