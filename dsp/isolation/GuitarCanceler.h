#pragma once

#include "dsp/framework/KSFXVst.h"
#include "platform/fft/RealFft.h"

#include <vector>

// The QXR guitar-isolation processor: reduces, or extracts, what sits at a
// chosen stereo position inside a chosen frequency band of a stereo song.
//
// It works on short-time spectra: frames of 8,192 samples taken every 4,096
// samples, a real FFT of each channel, one weight per bin from how the bin is
// spread between left and right, then the inverse FFT, a Hann window and
// overlap-add. The output runs exactly 8,192 samples behind the input.
//
// Threads: ProcessReplacing runs on the song player's thread. Parameter writes
// come from the effect manager without a lock of ours: each value is one word,
// written and read with relaxed atomic access, and a frame reads them all once
// at its start.
class CGuitarCanceler : public CKSFXVst
{
public:
    enum Parameter
    {
        kReductionExtraction, // switch: 1 = extraction
        kOnOff,               // switch: 1 = on
        kBeamType,            // list: EBeamType
        kBeamWidth,           // w of the beam window, 0.01 … 1
        kBeamDirection,       // d, the position measure the beam sits at, −2 … 2
        kBeamGain,            // G, 0 … 2
        kBandMin,             // first weighted FFT bin, 1 … 200
        kBandMax,             // bin after the last weighted one, 30 … 3000, never below Band Min
        kAlgorithm,           // switch: 1 = smoothing over frames ("Smooth")
        kQxrVersion,          // list 1 … 3: the position measure; any other write sets it back to 3
        kNumParams
    };
    // GetNumParameters leaves the version out; it is still set and read by index.
    static constexpr int kNumReportedParams = 9;

    enum EBeamType
    {
        kBeam,
        kDip,
        kLeftShelf,
        kRightShelf,
        kBeam2,
        kDip2,
        kNumBeamTypes
    };

    static constexpr int kFrameSize = 8192;
    static constexpr int kHopSize = kFrameSize / 2;
    static constexpr int kNumBins = kFrameSize / 2; // bins 0 … 4,095 and the packed n/2 term
    static constexpr VstInt32 kLatency = kFrameSize;
    static constexpr VstInt32 kCancelerVendorVersion = 459009;
    // One bin of the 8,192-point transform at 44.1 kHz, as the display rounds it.
    static constexpr double kHzPerBin = 5.3833;

    static const SParamDesc sm_amGuitarCancelerParamDesc[kNumParams];

    explicit CGuitarCanceler(audioMasterCallback audioMaster);
    ~CGuitarCanceler() override;

    VstInt32 getVendorVersion() override;

    // Accumulating processing is not offered: outputs are left as they are.
    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    void SetParameterFromGui(int index, float value) override;
    void GetParameterFromGui(int index, float* out) override;
    void GetParameterDescription(int index, int field, void* out) override;
    void GetNumParameters(int kind, int* out) override;
    void GetParameterString(int index, char* text) override;
    void SetParameter(int index, float value01, int time) override;
    float GetParameter(int index) override;
    void GetParameterDisplay(int index, char* text) override;
    void GetParameterName(int index, char* text) override;
    int GetVendorVersion() override;
    void Resume() override;

private:
    // The parameters one frame works with, read once at its start.
    struct SFrameParams
    {
        bool extraction;
        bool on;
        bool smoothing;
        int beamType;
        int version;
        int bandMin;
        int bandMax;
        double width;
        double direction;
        double gain;
    };

    SFrameParams ReadFrameParams() const;
    void ProcessFrame();
    void WeightEachBand(const SFrameParams& p);
    // The beam window of a bin at measure x from its one exponential, the bell
    // around the beam (around the nearer edge of a flat top), clamped.
    template <int beamType>
    static double BeamWindowFromBell(const SFrameParams& p, double x, double bell);
    template <int beamType>
    void WeightBinsOfBeam(const SFrameParams& p, int lo, int hi);
    // The weight of a bin with no energy in either channel, where the measure is undefined.
    static double SilentBinWeight(const SFrameParams& p);

    float LoadParam(int index) const { return KSFX::LoadWord(m_afParam[index]); }
    void StoreParam(int index, float value) { AddEventFloat(0, &m_afParam[index], value); }

    // Stored values in descriptor units: switches as 0 or 1, lists and bins as whole numbers.
    float m_afParam[kNumParams] = {};

    using Fft = platform::RealFft<double>;
    Fft m_fft { kFrameSize };

    std::vector<float> m_afInputRingL, m_afInputRingR;   // the last 8,192 input samples
    std::vector<double> m_adTailL, m_adTailR;            // the current hop's sums from the frame before the last
    // One frame of each channel, and its half spectrum (FFTW's layout: bin k
    // at [2k], [2k+1] as re and −im of the packed layout), in FFTW's memory.
    // After the inverse the frame holds what the hop being output adds.
    Fft::Buffer m_pdTimeL, m_pdTimeR, m_pdSpectrumL, m_pdSpectrumR;
    // The last frame's inverse of the right channel: its own, or the left's
    // when the two were the same.
    double* m_pdOutputTimeR = nullptr;
    std::vector<double> m_adStoredWeight;                // last weight of each bin, for smoothing
    // Per bin of the band within a frame: the two channels' energy, the measure, the bell.
    std::vector<double> m_adEnergy, m_adMeasure, m_adBell;
    std::vector<double> m_adHann;                        // 0.5 − 0.5·cos(2πi / 8,191)

    // Indices modulo 8,192. Frames start every 4,096 samples from 0, so the
    // write index modulo 4,096 is also where the output reads.
    unsigned m_uInputWrite = 0;
    unsigned m_uFrameStart = 0;
};
