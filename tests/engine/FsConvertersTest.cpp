/*
 * Checks the sample-rate conversion classes from the bottom up: the Kaiser window, the
 * oversampling filter design, the decimator and the interpolator on their own, then the converter
 * that plans which of these stages a pair of rates needs. Sine signals go through in blocks, and
 * the output is compared with values worked out from the design, such as its gain and delay, or
 * with a second run cut another way. The converters carry history from one Process call to the
 * next, so blocks must be fed in order, and a fresh start takes a new converter or a Reset. The
 * tests share no state.
 */
#include "engine/FsConverters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Two planes of a sine, with pointer arrays for the converters.
struct Signal
{
    std::vector<float> left, right;
    // Set once by the constructor. A copied Signal has its own samples but pointers into the
    // original, so code working on a copy takes its addresses from left and right.
    float* planes[2];

    // The number of the first frame lets one tone be made in pieces: a second signal with first =
    // 1024 goes on in phase where a first one of 1,024 frames ended.
    Signal(std::size_t frames, double frequency, double rate, double amplitude, std::size_t first = 0)
        : left(frames), right(frames)
    {
        for (std::size_t k = 0; k < frames; ++k)
        {
            left[k] = static_cast<float>(amplitude * std::sin(2.0 * kPi * frequency * double(first + k) / rate));
            right[k] = -left[k];
        }
        planes[0] = left.data();
        planes[1] = right.data();
    }
};

struct Output
{
    std::vector<float> left, right;
    float* planes[2];

    // Zeroed, so frames a converter leaves alone can be told from written ones.
    explicit Output(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f)
    {
        planes[0] = left.data();
        planes[1] = right.data();
    }
};

// Feeds the signal in blocks and collects the left outputs.
template <typename Converter>
std::vector<float> convertInBlocks(Converter& converter, Signal& signal, std::size_t block, std::size_t room)
{
    std::vector<float> collected;
    // Reused for each block, so its frames are collected before the next call. The room must hold
    // the most one block can give, which is not checked here.
    Output out(room);
    // Whole blocks only: 48,000 frames in blocks of 256 make 187 blocks, and the last 128 frames
    // are left out.
    for (std::size_t at = 0; at + block <= signal.left.size(); at += block)
    {
        float* in[2] = { signal.left.data() + at, signal.right.data() + at };
        const int n = converter.Process(in, out.planes, static_cast<int>(block));
        collected.insert(collected.end(), out.left.begin(), out.left.begin() + n);
    }
    return collected;
}
} // namespace

TEST(KaiserWindow, DefaultsAre80DecibelsAndTheirNormaliser)
{
    CKaiserWindowCoeffs window;
    EXPECT_DOUBLE_EQ(window.GetBeta(), 7.85726);
    EXPECT_DOUBLE_EQ(window.GetNormaliser(), 0.0026726208188201732);
    window.SetSideLobeAttenuation(80.0);
    // Kaiser's formula above 50 dB: 0.1102 × (80 - 8.7) = 7.85726.
    EXPECT_NEAR(window.GetBeta(), 7.85726, 1e-12);
    EXPECT_NEAR(window.GetNormaliser(), 0.0026726208188201732, 1e-15) << "the series of 15 terms gives the default";

    window.SetSideLobeAttenuation(21.0);
    // At 21 dB and below the formula gives 0, which is a rectangular window.
    EXPECT_EQ(window.GetBeta(), 0.0);
    window.SetSideLobeAttenuation(40.0);
    // Between 21 and 50 dB the formula's other branch holds, here with 40 - 21 = 19.
    EXPECT_NEAR(window.GetBeta(), 0.5842 * std::pow(19.0, 0.4) + 0.07886 * 19.0, 1e-12);

    window.SetFilterLength(5);
    // A length of 5 has the indices 0 to 4, with the peak of 1 at index 2; index 5 is the first
    // one outside.
    EXPECT_DOUBLE_EQ(window.GetFilterCoeff(2), 1.0) << "the centre";
    EXPECT_EQ(window.GetFilterCoeff(5), 0.0) << "past the length";
}

TEST(FirDesign, OversamplingScalesByRAndDelaysInInputSamples)
{
    COversamplingFilterCoeffs design;
    design.SetFilterLength(384);
    design.SetSampleRate(48000);
    design.SetOversamplingRate(16);
    design.SetCutoffFreq(22000);
    // The design reports the oversampled rate, 768,000, and not the input rate it was given.
    EXPECT_EQ(design.GetSampleRate(), 48000 * 16);
    // Half the filter is 192 taps, and at 16 taps to an input sample that is 12 samples.
    EXPECT_EQ(design.GetDelayOffsetInputSamples(), 12);

    // The taps sum to R: unity gain at DC once the zeros between inputs are counted.
    double sum = 0.0;
    for (int i = 0; i < 384; ++i)
        sum += design.GetFilterCoeff(i);
    EXPECT_NEAR(sum, 16.0, 1e-3);

    // Length and rate shrink together, so the delay holds: 192 / 2 / 8 and 96 / 2 / 4 are both 12.
    for (const auto& [length, r] : { std::pair { 192, 8 }, std::pair { 96, 4 } })
    {
        design.SetFilterLength(length);
        design.SetOversamplingRate(r);
        EXPECT_EQ(design.GetDelayOffsetInputSamples(), 12) << length;
    }
}

TEST(Decimator, EffectiveLengthIsOddAndAtMost505)
{
    CDecimationFilter decimator(2);
    // The length is 8 × (requested / 8) + 1 in whole numbers, with 505 as the ceiling: 100 gives
    // 97, 7 gives 1, and 8 gives 9, more than was asked. 512 would give 513 and is cut to 505.
    const std::pair<int, int> cases[] = { { 100, 97 }, { 73, 73 }, { 512, 505 }, { 5000, 505 }, { 7, 1 }, { 8, 9 } };
    for (const auto& [requested, effective] : cases)
    {
        decimator.SetFilterCoeffs(requested, 2822400, 60000, 16, 0.0);
        EXPECT_EQ(decimator.GetEffectiveLength(), effective) << requested;
        // One decimator is designed over and over, from 505 taps down to 1, so this also shows
        // that no taps of a longer design stay behind.
        EXPECT_EQ(decimator.GetCoeff(effective), 0.0f) << "taps past the length are zero";
    }
}

TEST(Decimator, KeepsAToneAtTwiceTheLevelAndMayWorkInPlace)
{
    CDecimationFilter decimator(2);
    decimator.SetSideLobeAttenuation(82.0);
    // 6.0206 dB is a factor of two, the gain expected below.
    decimator.SetFilterCoeffs(73, 2822400, 60000, 16, 6.020599913279624);
    const int delay = decimator.GetDelayOffsetInputSamples();
    // The middle of 73 taps: (73 - 1) / 2.
    EXPECT_EQ(delay, 36);

    // A tone far inside the pass band comes out at the filter's DC gain,
    // about twice its level, and delayed by half the filter.
    double gain = 0.0;
    for (int i = 0; i < decimator.GetEffectiveLength(); ++i)
        gain += decimator.GetCoeff(i);
    EXPECT_NEAR(gain, 2.0, 0.2);
    Signal tone(16 * 4096, 1000.0, 2822400.0, 0.25);
    Signal copy = tone;
    // 1,000 is no multiple of 16, so a block yields 62 or 63 frames and the decimator has to carry
    // its phase across the boundary.
    const std::vector<float> out = convertInBlocks(decimator, tone, 1000, 1000);
    ASSERT_GE(out.size(), 4000u);
    // The first outputs are skipped because the filter is still filling up from silence.
    for (std::size_t j = 100; j < 4000; ++j)
    {
        // Output j belongs to input frame 16 × j and shows the tone as it was 36 frames before.
        const double expected = 0.25 * gain * std::sin(2.0 * kPi * 1000.0 * (16.0 * double(j) - delay) / 2822400.0);
        ASSERT_NEAR(out[j], expected, 1e-3) << j;
    }

    CDecimationFilter inPlace(2);
    inPlace.SetSideLobeAttenuation(82.0);
    inPlace.SetFilterCoeffs(73, 2822400, 60000, 16, 6.020599913279624);
    std::vector<float> collected;
    for (std::size_t at = 0; at + 1000 <= copy.left.size(); at += 1000)
    {
        float* planes[2] = { copy.left.data() + at, copy.right.data() + at };
        // Input and output are the same memory. The results land at the front of the block and are
        // collected from there before the next block is taken.
        const int n = inPlace.Process(planes, planes, 1000);
        collected.insert(collected.end(), planes[0], planes[0] + n);
    }
    EXPECT_EQ(collected, out);
}

TEST(Interpolator, FortyEightToFortyFourOneLayout)
{
    CFsCwInterpolation interpolator(2);
    ASSERT_TRUE(interpolator.SetFilterCoeffs(384, 48000, 44100.0f, 22000, 16, 0.0));
    // 384 taps shared among 16 phases.
    EXPECT_EQ(interpolator.GetTapsPerPhase(), 24u);
    // One more than the 16 phases; the extra one is phase 16, compared with phase 0 below.
    EXPECT_EQ(interpolator.GetNumPhaseArrays(), 17);
    EXPECT_EQ(interpolator.GetDelayOffsetInputSamples(), 12);
    // The advance for each output frame, 17.415 phases, counted in units of 1/16384: 285,326.80,
    // held as the whole number 285,326 and a separate fraction of 0.80.
    const double step = 48000.0 * 16 / 44100.0 * 16384;
    EXPECT_EQ(interpolator.GetStepInteger(), static_cast<std::uint64_t>(step));
    EXPECT_FLOAT_EQ(interpolator.GetStepFraction(), static_cast<float>(step - std::floor(step)));

    // Phase R is phase 0 one input sample on.
    for (unsigned k = 0; k + 1 < 24; ++k)
        EXPECT_EQ(interpolator.GetPhase(16)[k], interpolator.GetPhase(0)[k + 1]);
}

TEST(Interpolator, OversamplingIsClampedAndOutOfRangeDesignsAreRejected)
{
    CFsCwInterpolation interpolator(2);
    ASSERT_TRUE(interpolator.SetFilterCoeffs(384, 48000, 44100.0f, 22000, 600, 0.0));
    EXPECT_EQ(interpolator.GetOversamplingRate(), 511);
    EXPECT_EQ(interpolator.GetNumPhaseArrays(), 512);
    // 384 taps over 511 phases need one tap each, but taps per phase go up to a multiple of four,
    // as 1,250 becomes 1,252 in the rejected design below.
    EXPECT_EQ(interpolator.GetTapsPerPhase(), 4u);

    EXPECT_FALSE(interpolator.SetFilterCoeffs(20000, 48000, 44100.0f, 22000, 16, 0.0)) << "1,252 taps a phase";
    EXPECT_FALSE(interpolator.SetFilterCoeffs(384, 0, 44100.0f, 22000, 16, 0.0));
    EXPECT_FALSE(interpolator.SetFilterCoeffs(384, 48000, 0.0f, 22000, 16, 0.0));
    EXPECT_EQ(interpolator.GetOversamplingRate(), 511) << "a rejected design changes nothing";
}

TEST(Interpolator, OneFrameBlocksAtOneToTwoAndTwoToOne)
{
    CFsCwInterpolation up(1);
    ASSERT_TRUE(up.SetFilterCoeffs(384, 22050, 44100.0f, 10000, 16, 0.0));
    float sample = 1.0f;
    float* in[1] = { &sample };
    float outputs[4];
    float* out[1] = { outputs };
    // Each input frame yields two outputs from the very first block, although the filter has no
    // history yet.
    for (int block = 0; block < 5; ++block)
        EXPECT_EQ(up.Process(in, out, 1), 2) << block;

    CFsCwInterpolation down(1);
    ASSERT_TRUE(down.SetFilterCoeffs(384, 88200, 44100.0f, 22000, 8, 0.0));
    std::vector<int> counts;
    for (int block = 0; block < 6; ++block)
        counts.push_back(down.Process(in, out, 1));
    // The position between outputs is carried over blocks of one frame: the first frame gives an
    // output, the second is passed over, and so on. A block may thus return 0.
    EXPECT_EQ(counts, (std::vector<int> { 1, 0, 1, 0, 1, 0 }));
}

TEST(Interpolator, ConvertsAToneAtUnityWithItsDelayWhateverTheBlocks)
{
    CFsCwInterpolation interpolator(2);
    interpolator.SetSideLobeAttenuation(85.0);
    ASSERT_TRUE(interpolator.SetFilterCoeffs(384, 48000, 44100.0f, 22000, 16, 0.0));
    Signal tone(48000, 1000.0, 48000.0, 0.5);
    const std::vector<float> out = convertInBlocks(interpolator, tone, 256, 512);
    // 187 blocks of 256 are 47,872 input frames, or 43,982.4 at the output rate; the fraction
    // allows one frame either way.
    EXPECT_NEAR(static_cast<double>(out.size()), 187 * 256 * 44100.0 / 48000.0, 1.0);
    for (std::size_t j = 100; j < out.size(); ++j)
    {
        // The filter's centre, 383/2 taps at 16 taps a sample, is its delay.
        const double t = double(j) / 44100.0 - (383.0 / 2.0 / 16.0) / 48000.0;
        ASSERT_NEAR(out[j], 0.5 * std::sin(2.0 * kPi * 1000.0 * t), 2e-3) << j;
    }

    // Block boundaries change nothing: 37-frame blocks give the same samples.
    interpolator.Reset();
    // 37 shares no factor with 256, so the boundaries fall in other places. A block gives about 34
    // frames, well inside the room of 64.
    const std::vector<float> odd = convertInBlocks(interpolator, tone, 37, 64);
    ASSERT_GE(odd.size(), 40000u);
    for (std::size_t j = 0; j < 40000; ++j)
        ASSERT_EQ(odd[j], out[j]) << j;
}

TEST(RateConverter, PlansTheStagesFromThePairOfRates)
{
    struct Case
    {
        unsigned in, out;
        bool decimation, interpolation;
        int oversampling;
        unsigned taps;
    };
    // Oversampling times taps is the filter length: 384 for an output of 44,100, 192 for 88,200
    // and 96 for 176,400. A rate of 2,822,400 is first divided by 16 to 176,400, which leaves the
    // interpolator nothing to do when that is the output rate. The zeros in that row are not
    // compared.
    const Case cases[] = {
        { 48000, 44100, false, true, 16, 24 },
        { 96000, 44100, false, true, 8, 48 },
        { 96000, 88200, false, true, 8, 24 },
        { 192000, 44100, false, true, 4, 96 },
        { 192000, 176400, false, true, 4, 24 },
        { 2822400, 44100, true, true, 4, 96 },
        { 2822400, 176400, true, false, 0, 0 },
    };
    for (const Case& c : cases)
    {
        CRealTimeFsConverterPcmOutput converter(2);
        // True because the pair is new to this converter; setting the same pair again returns
        // false, as the next test shows.
        EXPECT_TRUE(converter.SetSampleRates(c.in, c.out));
        EXPECT_TRUE(converter.IsProcessRequired());
        EXPECT_EQ(converter.IsDecimationActive(), c.decimation) << c.in << " to " << c.out;
        EXPECT_EQ(converter.IsInterpolationActive(), c.interpolation) << c.in << " to " << c.out;
        if (c.decimation)
        {
            EXPECT_EQ(converter.GetDecimator().GetDecimationRate(), 16);
        }
        if (c.interpolation)
        {
            EXPECT_EQ(converter.GetInterpolator().GetOversamplingRate(), c.oversampling) << c.in << " to " << c.out;
            EXPECT_EQ(converter.GetInterpolator().GetTapsPerPhase(), c.taps) << c.in << " to " << c.out;
        }
    }

    CRealTimeFsConverterPcmOutput plain(2);
    // Without rates there is no stage to run, so Process copies the frames unchanged and adds no
    // delay.
    EXPECT_FALSE(plain.IsProcessRequired());
    EXPECT_EQ(plain.GetDelayOffsetSeconds(), 0.0);
    Signal tone(64, 440.0, 44100.0, 0.5);
    Output out(64);
    EXPECT_EQ(plain.Process(tone.planes, out.planes, 64), 64);
    EXPECT_EQ(out.left, tone.left);
    EXPECT_EQ(out.right, tone.right);

    CRealTimeFsConverterPcmOutput down(2);
    down.SetSampleRates(48000, 44100);
    // The interpolator's 12 input samples at 48 kHz, a quarter of a millisecond.
    EXPECT_DOUBLE_EQ(down.GetDelayOffsetSeconds(), 12.0 / 48000.0);
}

TEST(RateConverter, UnchangedRatesKeepTheHistory)
{
    CRealTimeFsConverterPcmOutput whole(2);
    CRealTimeFsConverterPcmOutput interrupted(2);
    whole.SetSampleRates(48000, 44100);
    interrupted.SetSampleRates(48000, 44100);
    Signal tone(2048, 1000.0, 48000.0, 0.5);

    const std::vector<float> expected = convertInBlocks(whole, tone, 256, 512);
    Signal first(1024, 1000.0, 48000.0, 0.5);
    Signal second(1024, 1000.0, 48000.0, 0.5, 1024);
    std::vector<float> got = convertInBlocks(interrupted, first, 256, 512);
    // The same pair again must do nothing. Clearing the history here would start the filter from
    // silence in the middle of the tone, and the joined output would differ from the uninterrupted
    // one.
    EXPECT_FALSE(interrupted.SetSampleRates(48000, 44100));
    const std::vector<float> rest = convertInBlocks(interrupted, second, 256, 512);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, expected);
}

TEST(RateConverter, ChannelsAreClampedToEight)
{
    CRealTimeFsConverterPcmOutput converter(12);
    std::vector<std::vector<float>> data(12, std::vector<float>(16, 0.25f));
    std::vector<std::vector<float>> result(12, std::vector<float>(16, 0.0f));
    float* in[12];
    float* out[12];
    for (int c = 0; c < 12; ++c)
    {
        in[c] = data[static_cast<std::size_t>(c)].data();
        out[c] = result[static_cast<std::size_t>(c)].data();
    }
    // No rates are set, so this is the plain copy, which has to keep to eight channels as well.
    EXPECT_EQ(converter.Process(in, out, 16), 16);
    EXPECT_EQ(result[7][0], 0.25f);
    EXPECT_EQ(result[8][0], 0.0f) << "the ninth channel is not touched";
}
