#include "dsp/isolation/GuitarCanceler.h"

#include "dsp/isolation/LibmExp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
constexpr unsigned kIndexMask = CGuitarCanceler::kFrameSize - 1;
constexpr double kTwoPi = 6.283185307179586;
// Floor of the channel energies in the level-ratio measure, so that a silent channel gives a finite ratio.
constexpr double kEnergyFloor = 1.0e-12;
// The transform's inverse needs 2/n to undo the forward transform.
constexpr double kInverseScale = 1.0 / 4096.0;
// The half spectrum: DC … n/2 as (re, im) pairs.
constexpr std::size_t kSpectrumValues = 2 * (CGuitarCanceler::kNumBins + 1);

// The value held within [minimum, maximum]; a value that is not a number takes the minimum.
float clampToRange(float value, float minimum, float maximum)
{
    if (!(value >= minimum))
        return minimum;
    return value > maximum ? maximum : value;
}

int clampInt(int value, int minimum, int maximum)
{
    return std::min(std::max(value, minimum), maximum);
}

bool isParameter(int index)
{
    return index >= 0 && index < CGuitarCanceler::kNumParams;
}

int rounded(float value)
{
    return static_cast<int>(std::floor(value * 100.0f + 0.5f));
}

// The frame's loops, element by element, so that every vector width gives the
// same bits: where the processor has AVX2 each runs built for it. (A choice made
// at the first call, not by the loader, which a sanitizer's start-up cannot take.)
#if defined(__x86_64__)
bool avx2Usable()
{
    static const bool usable = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return usable;
}

template <typename Loop>
__attribute__((target("avx2"))) void runBuiltForAvx2(const Loop& loop)
{
    loop();
}

template <typename Loop>
void runVectorised(const Loop& loop)
{
    if (avx2Usable())
        runBuiltForAvx2(loop);
    else
        loop();
}
#else
bool avx2Usable() { return false; }

template <typename Loop>
void runVectorised(const Loop& loop)
{
    loop();
}
#endif

// The loops' bodies are inlined into the build they run in.
#define TUMBRA_LOOP [&]() __attribute__((always_inline))

bool isSilent(const float* samples, unsigned count)
{
    std::uint32_t any = 0;
    runVectorised(TUMBRA_LOOP {
        std::uint32_t bitsSeen = 0;
        for (unsigned i = 0; i < count; ++i)
        {
            std::uint32_t bits;
            std::memcpy(&bits, &samples[i], sizeof bits);
            bitsSeen |= bits;
        }
        any = bitsSeen;
    });
    return any == 0;
}

void widen(const float* from, double* to, unsigned count)
{
    runVectorised(TUMBRA_LOOP {
        for (unsigned i = 0; i < count; ++i)
            to[i] = from[i];
    });
}

// Overlap-add, each sample halved (the transform's own inverse), scaled and
// windowed: a frame's first half finishes the hop the frame before began, as
// the hop is output; its second half begins the next hop's sums, at the next
// frame. A sum starts from +0, as a cleared one did, so that a −0 from the
// window's ends never reaches the output.
void finishHop(const double* hann, const double* time, const double* sums, float* out, unsigned count)
{
    runVectorised(TUMBRA_LOOP {
        for (unsigned i = 0; i < count; ++i)
            out[i] = static_cast<float>(sums[i] + time[i] * 0.5 * kInverseScale * hann[i]);
    });
}

void beginHop(const double* hann, const double* time, double* sums)
{
    runVectorised(TUMBRA_LOOP {
        constexpr unsigned kHop = CGuitarCanceler::kHopSize;
        for (unsigned i = 0; i < kHop; ++i)
            sums[i] = 0.0 + time[kHop + i] * 0.5 * kInverseScale * hann[kHop + i];
    });
}

// The band's passes over bins [lo, hi) of the two half spectra.

// Each bin's energy in the two channels together and its position measure:
// 0 in the centre, ∓1 for one channel alone, ±2 in opposite phase; the sign
// tells the side.
void measureBins(const double* left, const double* right, int lo, int hi, double* energy, double* measure)
{
    runVectorised(TUMBRA_LOOP {
        for (int k = lo; k < hi; ++k)
        {
            const double lRe = left[2 * k], lIm = left[2 * k + 1];
            const double rRe = right[2 * k], rIm = right[2 * k + 1];
            const double energyL = lRe * lRe + lIm * lIm;
            const double energyR = rRe * rRe + rIm * rIm;
            energy[k] = energyL + energyR;
            const double dRe = lRe - rRe, dIm = lIm - rIm;
            const double x = (dRe * dRe + dIm * dIm) / (energyL + energyR);
            measure[k] = energyR > energyL ? x : -x;
        }
    });
}

// The exponent of each bin's bell around the beam; −1 stands in where there is
// no energy and silence counts.
void exponentsAroundBeam(const double* measure, const double* energy, int lo, int hi, double d, double w2,
                         bool silenceCounts, double* bell)
{
    runVectorised(TUMBRA_LOOP {
        for (int k = lo; k < hi; ++k)
        {
            const double x = measure[k];
            const double exponent = -(x - d) * (x - d) / w2;
            bell[k] = silenceCounts && energy[k] == 0.0 ? -1.0 : exponent;
        }
    });
}

// Each bin's weight from its beam window (smoothed over frames, or the silent
// weight), applied to both channels, and kept for the next frame.
void applyWeights(double* left, double* right, const double* energy, const double* window, double* stored, int lo,
                  int hi, bool smoothing, bool extraction, bool silenceCounts, double silentWeight)
{
    runVectorised(TUMBRA_LOOP {
        for (int k = lo; k < hi; ++k)
        {
            const double smoothed = smoothing ? (window[k] + stored[k]) / 2.0 : window[k];
            const double e = silenceCounts && energy[k] == 0.0 ? silentWeight : smoothed;
            const double g = extraction ? 1.0 - e : e;
            left[2 * k] *= g;
            left[2 * k + 1] *= g;
            right[2 * k] *= g;
            right[2 * k + 1] *= g;
            stored[k] = e;
        }
    });
}
#undef TUMBRA_LOOP
} // namespace

// kind, name, unit, reserved, step, minimum, maximum, default
const SParamDesc CGuitarCanceler::sm_amGuitarCancelerParamDesc[kNumParams] = {
    { kParamKindSwitch, "Reduction/Extraction", "", 0, 1.0f, 0.0f, 1.0f, 0.0f, 0, 0, 0 },
    { kParamKindSwitch, "On/Off", "", 0, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0 },
    { kParamKindList, "Beam Type", "", 0, 1.0f, 0.0f, 5.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "Beam Width", "", 0, 0.01f, 0.01f, 1.0f, 0.4f, 0, 0, 0 },
    { kParamKindNumber, "Beam Direction", "", 0, 0.01f, -2.0f, 2.0f, 0.0f, 0, 0, 0 },
    { kParamKindNumber, "Beam Gain", "", 0, 0.01f, 0.0f, 2.0f, 1.0f, 0, 0, 0 },
    { kParamKindNumber, "Band Min", "Hz", 0, 1.0f, 1.0f, 200.0f, 80.0f, 0, 0, 0 },
    { kParamKindNumber, "Band Max", "Hz", 0, 1.0f, 30.0f, 3000.0f, 1600.0f, 0, 0, 0 },
    { kParamKindSwitch, "Algorithm", "", 0, 1.0f, 0.0f, 1.0f, 1.0f, 0, 0, 0 },
    { kParamKindList, "QXR Version", "", 0, 1.0f, 1.0f, 3.0f, 3.0f, 0, 0, 0 },
};

CGuitarCanceler::CGuitarCanceler(audioMasterCallback audioMaster)
    : CKSFXVst(audioMaster),
      m_afInputRingL(kFrameSize),
      m_afInputRingR(kFrameSize),
      m_adTailL(kHopSize),
      m_adTailR(kHopSize),
      m_pdTimeL(Fft::allocate(kFrameSize)),
      m_pdTimeR(Fft::allocate(kFrameSize)),
      m_pdSpectrumL(Fft::allocate(kSpectrumValues)),
      m_pdSpectrumR(Fft::allocate(kSpectrumValues)),
      m_adStoredWeight(kNumBins, 1.0),
      m_adEnergy(kNumBins),
      m_adMeasure(kNumBins),
      m_adBell(kNumBins),
      m_adHann(kFrameSize)
{
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(vstFourCharId("QPGC"));
    setInitialDelay(kLatency);

    for (int i = 0; i < kFrameSize; ++i)
        m_adHann[static_cast<std::size_t>(i)] = 0.5 - 0.5 * std::cos(kTwoPi * i / (kFrameSize - 1));
    // The vector code's choices and the exponential's table are made here, not
    // on the song player's thread.
    avx2Usable();
    isolation::vectorExpInUse();

    for (int index = 0; index < kNumParams; ++index)
        SetParameterFromGui(index, sm_amGuitarCancelerParamDesc[index].fDefault);
    Resume();
}

CGuitarCanceler::~CGuitarCanceler() = default;

VstInt32 CGuitarCanceler::getVendorVersion() { return kCancelerVendorVersion; }
int CGuitarCanceler::GetVendorVersion() { return kCancelerVendorVersion; }

// ---- Parameters ----

void CGuitarCanceler::SetParameterFromGui(int index, float value)
{
    if (!isParameter(index))
        return;
    StoreParam(kQxrVersion, 3.0f);
    const SParamDesc& row = sm_amGuitarCancelerParamDesc[index];
    const float v = clampToRange(value, row.fMin, row.fMax);
    switch (index)
    {
    case kReductionExtraction:
    case kOnOff:
    case kAlgorithm:
        StoreParam(index, v >= 0.5f ? 1.0f : 0.0f);
        break;
    case kBandMin:
    {
        const float bandMin = std::trunc(v);
        StoreParam(kBandMin, bandMin);
        if (LoadParam(kBandMax) < bandMin)
            StoreParam(kBandMax, bandMin);
        break;
    }
    case kBandMax:
        StoreParam(kBandMax, std::max(LoadParam(kBandMin), std::trunc(v)));
        break;
    case kBeamType:
    case kQxrVersion:
        StoreParam(index, std::trunc(v));
        break;
    default:
        StoreParam(index, v);
        break;
    }
}

void CGuitarCanceler::GetParameterFromGui(int index, float* out)
{
    if (isParameter(index) && out != nullptr)
        *out = LoadParam(index);
}

void CGuitarCanceler::SetParameter(int index, float value01, int)
{
    if (!isParameter(index))
        return;
    const SParamDesc& row = sm_amGuitarCancelerParamDesc[index];
    SetParameterFromGui(index, clampToRange(row.fMin + (row.fMax - row.fMin) * value01, row.fMin, row.fMax));
}

float CGuitarCanceler::GetParameter(int index)
{
    if (!isParameter(index))
        return 0.0f;
    const SParamDesc& row = sm_amGuitarCancelerParamDesc[index];
    return (LoadParam(index) - row.fMin) / (row.fMax - row.fMin);
}

void CGuitarCanceler::GetParameterDescription(int index, int field, void* out)
{
    // The canceler's descriptors have no pedal, switch or tap fields.
    if (field >= 0 && field <= 7)
        CopyParameterDescription(sm_amGuitarCancelerParamDesc, kNumParams, index, field, out);
}

void CGuitarCanceler::GetNumParameters(int, int* out)
{
    if (out != nullptr)
        *out = kNumReportedParams;
}

void CGuitarCanceler::GetParameterName(int index, char* text)
{
    CopyParameterName(sm_amGuitarCancelerParamDesc, kNumParams, index, text);
}

void CGuitarCanceler::GetParameterDisplay(int index, char* text) { GetParameterString(index, text); }

void CGuitarCanceler::GetParameterString(int index, char* text)
{
    static const char* const kBeamTypeNames[kNumBeamTypes] = {
        "Beam", "Dip", "Left Shelf", "Right Shelf", "Beam 2", "Dip 2",
    };
    if (text == nullptr)
        return;
    constexpr int kCapacity = kParamNameCapacity;
    constexpr std::size_t kTextCapacity = kCapacity;
    if (!isParameter(index))
    {
        text[0] = 0;
        return;
    }
    const float value = LoadParam(index);
    switch (index)
    {
    case kReductionExtraction:
        Strcpy(text, kCapacity, value >= 0.5f ? "Extraction" : "Reduction");
        break;
    case kOnOff:
        Strcpy(text, kCapacity, value >= 0.5f ? "On" : "Off");
        break;
    case kBeamType:
        Strcpy(text, kCapacity, kBeamTypeNames[clampInt(static_cast<int>(value), 0, kNumBeamTypes - 1)]);
        break;
    case kBeamWidth:
    case kBeamGain:
        std::snprintf(text, kTextCapacity, "%d%%", rounded(value));
        break;
    case kBeamDirection:
    {
        const int d = rounded(value);
        if (d == 0)
            std::snprintf(text, kTextCapacity, "C%03d", d);
        else if (d > 0)
            std::snprintf(text, kTextCapacity, "R%03d", d);
        else
            std::snprintf(text, kTextCapacity, "L%03d", -d);
        break;
    }
    case kBandMin:
    case kBandMax:
        std::snprintf(text, kTextCapacity, "%.2f Hz", static_cast<double>(value) * kHzPerBin);
        break;
    case kAlgorithm:
        Strcpy(text, kCapacity, value >= 0.5f ? "Smooth" : "Strong");
        break;
    case kQxrVersion:
        // The current version has no text of its own: the caller's text stays.
        if (value == 1.0f)
            Strcpy(text, kCapacity, "v1.0.0");
        else if (value == 2.0f)
            Strcpy(text, kCapacity, "v2.0.0");
        break;
    default:
        break;
    }
}

// ---- Processing ----

void CGuitarCanceler::Resume()
{
    std::fill(m_afInputRingL.begin(), m_afInputRingL.end(), 0.0f);
    std::fill(m_afInputRingR.begin(), m_afInputRingR.end(), 0.0f);
    std::fill(m_adTailL.begin(), m_adTailL.end(), 0.0);
    std::fill(m_adTailR.begin(), m_adTailR.end(), 0.0);
    // The last frame's inverse, whose first half the current hop still adds.
    m_pdOutputTimeR = m_pdTimeR.get();
    for (double* time : { m_pdTimeL.get(), m_pdTimeR.get() })
        if (time != nullptr)
            std::fill(time, time + kFrameSize, 0.0);
    std::fill(m_adStoredWeight.begin(), m_adStoredWeight.end(), 1.0);
    AudioEffectX::resume();
}

void CGuitarCanceler::Process(float**, float**, int) {}

void CGuitarCanceler::ProcessReplacing(float** inputs, float** outputs, int frames)
{
    if (inputs == nullptr || outputs == nullptr || inputs[0] == nullptr || inputs[1] == nullptr
        || outputs[0] == nullptr || outputs[1] == nullptr)
        return;
    float* inL = inputs[0];
    float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];
    // In runs that neither cross a frame start nor wrap a ring. Within a run
    // every input sample is read before the output sample of the same index
    // is written, so the buffers may be the same.
    int i = 0;
    while (i < frames)
    {
        // A full frame of 8,192 samples lies behind the write index every 4,096 samples.
        if (m_uInputWrite == m_uFrameStart)
            ProcessFrame();
        const unsigned toFrame = (m_uFrameStart - m_uInputWrite) & kIndexMask;
        const unsigned run = std::min({ static_cast<unsigned>(frames - i), toFrame, kFrameSize - m_uInputWrite });
        // Tiny inputs flushed to 0, in the input too; the rest written back as they were.
        const auto take = [run](float* in, float* ring) {
            for (unsigned j = 0; j < run; ++j)
            {
                float sample = in[j];
                ring[j] = in[j] = KSFX::FlushInput(sample);
            }
        };
        take(inL + i, m_afInputRingL.data() + m_uInputWrite);
        take(inR + i, m_afInputRingR.data() + m_uInputWrite);
        const unsigned read = m_uInputWrite & (kHopSize - 1);
        if (m_pdTimeL != nullptr && m_pdOutputTimeR != nullptr)
        {
            finishHop(m_adHann.data() + read, m_pdTimeL.get() + read, m_adTailL.data() + read, outL + i, run);
            finishHop(m_adHann.data() + read, m_pdOutputTimeR + read, m_adTailR.data() + read, outR + i, run);
        }
        else
        {
            std::fill_n(outL + i, run, 0.0f);
            std::fill_n(outR + i, run, 0.0f);
        }
        i += static_cast<int>(run);
        m_uInputWrite = (m_uInputWrite + run) & kIndexMask;
    }
}

CGuitarCanceler::SFrameParams CGuitarCanceler::ReadFrameParams() const
{
    SFrameParams p {};
    p.extraction = LoadParam(kReductionExtraction) >= 0.5f;
    p.on = LoadParam(kOnOff) >= 0.5f;
    p.smoothing = LoadParam(kAlgorithm) >= 0.5f;
    p.beamType = clampInt(static_cast<int>(LoadParam(kBeamType)), 0, kNumBeamTypes - 1);
    p.version = clampInt(static_cast<int>(LoadParam(kQxrVersion)), 1, 3);
    p.bandMin = static_cast<int>(LoadParam(kBandMin));
    p.bandMax = static_cast<int>(LoadParam(kBandMax));
    p.width = LoadParam(kBeamWidth);
    p.direction = LoadParam(kBeamDirection);
    p.gain = LoadParam(kBeamGain);
    return p;
}

void CGuitarCanceler::ProcessFrame()
{
    const SFrameParams params = ReadFrameParams();
    double* timeL = m_pdTimeL.get();
    double* timeR = m_pdTimeR.get();
    if (timeL == nullptr || timeR == nullptr || m_pdSpectrumL == nullptr || m_pdSpectrumR == nullptr)
        return;
    // The hop that begins now: the sums of the last frame's second halves.
    beginHop(m_adHann.data(), timeL, m_adTailL.data());
    beginHop(m_adHann.data(), m_pdOutputTimeR, m_adTailR.data());

    // No analysis window: the Hann window after the inverse transform does the tapering.
    // The frame is the ring from the frame start on, in its two pieces.
    const unsigned start = m_uFrameStart;
    const unsigned head = kFrameSize - start;
    m_uFrameStart = (m_uFrameStart + kHopSize) & kIndexMask;
    const float* ringL = m_afInputRingL.data();
    const float* ringR = m_afInputRingR.data();
    // A mono song's channels, and silence, are the same bits in both rings: so
    // are their transforms, weights and inverses, done once. Silence (zeros,
    // +0 once flushed) transforms to zeros, whose signs no sum below can show.
    const bool sameChannels = std::memcmp(ringL, ringR, sizeof(float) * kFrameSize) == 0;
    const bool silent = sameChannels && isSilent(ringL, kFrameSize);
    if (silent)
    {
        std::fill(m_pdSpectrumL.get(), m_pdSpectrumL.get() + kSpectrumValues, 0.0);
    }
    else
    {
        widen(ringL + start, timeL, head);
        widen(ringL, timeL + head, start);
        m_fft.forwardSpectrum(timeL, m_pdSpectrumL.get());
    }
    if (sameChannels)
    {
        std::copy_n(m_pdSpectrumL.get(), kSpectrumValues, m_pdSpectrumR.get());
    }
    else
    {
        widen(ringR + start, timeR, head);
        widen(ringR, timeR + head, start);
        m_fft.forwardSpectrum(timeR, m_pdSpectrumR.get());
    }
    WeightEachBand(params);
    if (silent)
        std::fill(timeL, timeL + kFrameSize, 0.0);
    else
        m_fft.inverseSpectrum(m_pdSpectrumL.get(), timeL);
    if (sameChannels)
        timeR = timeL;
    else
        m_fft.inverseSpectrum(m_pdSpectrumR.get(), timeR);
    m_pdOutputTimeR = timeR;
}

// On FFTW's half spectrum, whose imaginary parts are the packed layout's
// negated: the energies and the squared difference of the two channels are the
// same numbers either way, and a product by the weight is the same up to that sign.
// The band goes through in passes, each bin's operations in the same order as
// one bin at a time, so that the exponentials run four at a time.
void CGuitarCanceler::WeightEachBand(const SFrameParams& p)
{
    double* left = m_pdSpectrumL.get();
    double* right = m_pdSpectrumR.get();
    const int lo = clampInt(p.bandMin, 1, kNumBins);
    const int hi = clampInt(p.bandMax, 1, kNumBins);
    // The imaginary parts of the DC and n/2 terms, which a real signal's spectrum does not have.
    left[1] = right[1] = 0.0;
    left[2 * kNumBins + 1] = right[2 * kNumBins + 1] = 0.0;

    if (lo < hi && p.on)
    {
        double* energy = m_adEnergy.data();
        double* measure = m_adMeasure.data();
        double* bell = m_adBell.data();
        if (p.version == 1)
        {
            // The level ratio of right to left in bels.
            for (int k = lo; k < hi; ++k)
            {
                const double lRe = left[2 * k], lIm = left[2 * k + 1];
                const double rRe = right[2 * k], rIm = right[2 * k + 1];
                const double energyL = lRe * lRe + lIm * lIm;
                const double energyR = rRe * rRe + rIm * rIm;
                energy[k] = energyL + energyR;
                measure[k] = std::log10(std::max(kEnergyFloor, energyR)) - std::log10(std::max(kEnergyFloor, energyL));
            }
        }
        else
        {
            measureBins(left, right, lo, hi, energy, measure);
        }
        // A bin with no energy has no measure (version 1 gives it one): its exponent is a stand-in.
        const bool silenceCounts = p.version != 1;
        const double w2 = p.width * p.width;
        const double d = p.direction;
        const double halfTop = p.gain - 1.0;
        if ((p.beamType == kBeam2 || p.beamType == kDip2) && !(p.gain < 1.0))
        {
            // The bell around the nearer edge of the flat top; on the top none is needed.
            for (int k = lo; k < hi; ++k)
            {
                const double x = measure[k];
                const double edge = x < d - halfTop ? d - halfTop : d + halfTop;
                const bool none = (silenceCounts && energy[k] == 0.0) || (d - halfTop <= x && x <= d + halfTop);
                bell[k] = none ? -1.0 : -(x - edge) * (x - edge) / w2;
            }
        }
        else
        {
            exponentsAroundBeam(measure, energy, lo, hi, d, w2, silenceCounts, bell);
        }
        isolation::expOf(bell + lo, bell + lo, static_cast<std::size_t>(hi - lo));

        switch (p.beamType)
        {
        case kBeam: WeightBinsOfBeam<kBeam>(p, lo, hi); break;
        case kDip: WeightBinsOfBeam<kDip>(p, lo, hi); break;
        case kLeftShelf: WeightBinsOfBeam<kLeftShelf>(p, lo, hi); break;
        case kRightShelf: WeightBinsOfBeam<kRightShelf>(p, lo, hi); break;
        case kBeam2: WeightBinsOfBeam<kBeam2>(p, lo, hi); break;
        case kDip2: WeightBinsOfBeam<kDip2>(p, lo, hi); break;
        default: break;
        }
    }

    if (p.extraction || !p.on)
    {
        // Outside the band, the DC and n/2 terms with it. A cleared bin's imaginary
        // part is −0: the packed layout's +0, negated on its way into the transform.
        const auto clear = [](double* spectrum, int from, int to) {
            for (int k = from; k < to; ++k)
            {
                spectrum[2 * k] = 0.0;
                spectrum[2 * k + 1] = -0.0;
            }
        };
        for (double* spectrum : { left, right })
        {
            spectrum[0] = 0.0;
            spectrum[2 * kNumBins] = 0.0;
            clear(spectrum, 1, lo);
            if (p.bandMax < kNumBins)
                clear(spectrum, hi, kNumBins);
        }
    }
}

template <int beamType>
void CGuitarCanceler::WeightBinsOfBeam(const SFrameParams& p, int lo, int hi)
{
    const double* measure = m_adMeasure.data();
    double* bell = m_adBell.data();
    for (int k = lo; k < hi; ++k)
        bell[k] = BeamWindowFromBell<beamType>(p, measure[k], bell[k]);
    applyWeights(m_pdSpectrumL.get(), m_pdSpectrumR.get(), m_adEnergy.data(), bell, m_adStoredWeight.data(), lo, hi,
                 p.smoothing, p.extraction, p.version != 1, SilentBinWeight(p));
}

template <int beamType>
double CGuitarCanceler::BeamWindowFromBell(const SFrameParams& p, double x, double bell)
{
    const double d = p.direction;
    const double gain = p.gain;
    const double k = gain - 1.0;
    const bool onTop = d - k <= x && x <= d + k;
    double e = 0.0;
    switch (beamType)
    {
    case kBeam: e = gain * bell; break;
    case kDip: e = 1.0 - gain * bell; break;
    case kLeftShelf: e = x >= d ? gain : gain * bell; break;
    case kRightShelf: e = x <= d ? gain : gain * bell; break;
    // With gain ≥ 1 the bell is the one around the nearer edge.
    case kBeam2: e = gain < 1.0 ? gain * bell : (onTop ? 1.0 : bell); break;
    case kDip2: e = gain < 1.0 ? 1.0 - gain * bell : (onTop ? 0.0 : 1.0 - bell); break;
    default: break;
    }
    return std::min(std::max(e, 0.0), 1.0);
}

double CGuitarCanceler::SilentBinWeight(const SFrameParams& p)
{
    switch (p.beamType)
    {
    case kLeftShelf:
    case kRightShelf: return std::min(p.gain, 1.0);
    case kDip2: return p.gain < 1.0 ? 1.0 : 0.0;
    default: return 1.0;
    }
}
