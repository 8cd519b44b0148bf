#pragma once

#include "platform/fft/RealFft.h"

#include <vector>

// The guitar canceler's processing exactly as it was before its frames ran on
// FFTW's own buffers: frames gathered sample by sample, transforms through the
// packed layout, one bin at a time. Kept so the tests and the benchmark can
// prove the faster processing gives the same bits, and measure what it gained.
// Parameters are given directly, in the canceler's descriptor units.
class CReferenceCanceler
{
public:
    struct SParams
    {
        bool extraction = false;
        bool on = true;
        bool smoothing = true;
        int beamType = 0;
        int version = 3;
        int bandMin = 80;
        int bandMax = 1600;
        float width = 0.4f;
        float direction = 0.0f;
        float gain = 1.0f;
    };

    CReferenceCanceler();

    void setParams(const SParams& params) { m_params = params; }
    // Silence in the rings and sums, weights back to 1; the frame positions go on.
    void resume();
    // Flushes tiny inputs in place, as the canceler does.
    void processReplacing(float** inputs, float** outputs, int frames);

private:
    void processFrame();
    void weightEachBand();
    double beamWindow(double x) const;
    double silentBinWeight() const;

    SParams m_params;
    platform::RealFft<double> m_fft;
    std::vector<float> m_afInputRingL, m_afInputRingR;
    std::vector<double> m_adOutputL, m_adOutputR;
    std::vector<double> m_adFrameL, m_adFrameR;
    std::vector<double> m_adStoredWeight;
    std::vector<double> m_adHann;
    unsigned m_uInputWrite = 0;
    unsigned m_uFrameStart = 0;
    unsigned m_uOutputRead = 0;
    unsigned m_uOverlapWrite = 0;
};
