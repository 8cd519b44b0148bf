/*
 * Checks the filter designers and control curves against worked values and against the response
 * that the coefficients produce. A designer fills the fixture's coefficient record, and magnitude
 * then evaluates that record as a transfer function at a chosen frequency. The checks look mostly
 * at the ends of the band and the centre, where the gain is known in advance. The tests depend on
 * the sign convention of the feedback terms, which are added in the recursion.
 */
#include "tests/dsp/framework/TestGainModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// |H| of y = b0·x + b1·x1 + b2·x2 + a1·y1 + a2·y2 at frequency f.
double magnitude(const SEQCoefficients& c, double f, double fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
    const std::complex<double> z2 = z1 * z1;
    const auto num = static_cast<double>(c.b0) + static_cast<double>(c.b1) * z1 + static_cast<double>(c.b2) * z2;
    // The feedback terms are added in the recursion, so they change sign when moved to the
    // denominator.
    const auto den = 1.0 - static_cast<double>(c.a1) * z1 - static_cast<double>(c.a2) * z2;
    return std::abs(num / den);
}

double decibels(double gain)
{
    return 20.0 * std::log10(gain);
}

// Each test gets a new fixture, so a changed sample rate does not carry over. Within a test, c is
// overwritten by the next design.
class Designers : public ::testing::Test
{
protected:
    CKSFXTestGainVst module { nullptr };
    SEQCoefficients c {};
    static constexpr double fs = 44100.0;
};

TEST_F(Designers, FirstOrderFiltersGiveTheWorkedValues)
{
    // The pole is exp(−2π·1/44100) = 0.9998575 and b0 is (1 + a1)/2, which makes the gain 2·b0/(1
    // + a1) = 1 at half the sample rate.
    module.CalculateHpfCoeffs(1.0f, &c);
    EXPECT_FLOAT_EQ(c.a1, 0.99985754f);
    EXPECT_FLOAT_EQ(c.b0, 0.99992877f);
    EXPECT_EQ(c.b1, -c.b0);
    EXPECT_EQ(c.b2, 0.0f);
    EXPECT_EQ(c.a2, 0.0f);
    EXPECT_NEAR(magnitude(c, fs / 2, fs), 1.0, 1e-6);

    // Here a1 = exp(−2π·1000/44100) = 0.8672 and b0 = 1 − a1, which gives unity gain at 0 Hz.
    module.CalculateLpfCoeffs(1000.0f, &c);
    EXPECT_FLOAT_EQ(c.a1, 0.86720848f);
    EXPECT_FLOAT_EQ(c.b0, 0.13279152f);
    EXPECT_EQ(c.b1, 0.0f);
    EXPECT_NEAR(magnitude(c, 0.0, fs), 1.0, 1e-6);
}

TEST_F(Designers, TimeConstantFollowsTheRate)
{
    // 40 ms is 1764 samples at 44100 Hz, and 0.99609172 to that power is 0.001: the time is that
    // of a fall to a thousandth. At 48000 Hz it takes 1920 samples.
    EXPECT_FLOAT_EQ(module.CalculateTimeConstantCoeff(40.0f), 0.99609172f);
    module.setSampleRate(48000.0f);
    EXPECT_FLOAT_EQ(module.CalculateTimeConstantCoeff(40.0f), 0.99640869f);
}

TEST_F(Designers, ZeroGainGivesIdentitySections)
{
    for (float f : { 20.0f, 1000.0f, 12000.0f })
    {
        for (float q : { 0.0f, 0.7f, 10.0f })
        {
            module.CalculatePEqCoeffs(f, 0.0f, q, &c);
            EXPECT_EQ(c.b0, 1.0f);
            EXPECT_EQ(c.b1, 0.0f);
            EXPECT_EQ(c.b2, 0.0f);
            EXPECT_EQ(c.a1, 0.0f);
            EXPECT_EQ(c.a2, 0.0f);
        }
        const double w = 2.0 * kPi * f / fs;
        // A flat shelf keeps a pole and a zero that cancel, as b1 = −a1 = k. At 1000 Hz k is about
        // −0.867. The division needs a cosine other than zero, so 11025 Hz could not be in the
        // list.
        const float k = static_cast<float>(std::sin(w) - 1.0) / static_cast<float>(std::cos(w));
        using Designer = void (CKSFXVst::*)(float, float, SEQCoefficients*);
        for (Designer shelf : { &CKSFXVst::CalculateLowSEqCoeffs, &CKSFXVst::CalculateHighSEq1Coeffs,
                                &CKSFXVst::CalculateHighSEq2Coeffs })
        {
            (module.*shelf)(f, 0.0f, &c);
            EXPECT_FLOAT_EQ(c.b0, 1.0f) << f;
            EXPECT_FLOAT_EQ(c.b1, k) << f;
            EXPECT_FLOAT_EQ(c.a1, -k) << f;
            EXPECT_NEAR(magnitude(c, 3000.0, fs), 1.0, 1e-6) << f;
        }
    }
}

TEST_F(Designers, PeakingSectionsReachTheirGainAtTheCentreAndMirror)
{
    for (float gain : { 12.0f, 6.0f, -6.0f, -12.0f })
    {
        module.CalculatePEqCoeffs(1000.0f, gain, 2.0f, &c);
        EXPECT_NEAR(decibels(magnitude(c, 1000.0, fs)), gain, 0.01) << gain;
        EXPECT_NEAR(magnitude(c, 0.0, fs), 1.0, 1e-5) << gain;
        EXPECT_NEAR(magnitude(c, fs / 2, fs), 1.0, 1e-5) << gain;
        // Equal middle terms above and below the fraction bar.
        EXPECT_EQ(c.b1, -c.a1);
    }
    SEQCoefficients cut {};
    module.CalculatePEqCoeffs(1000.0f, 6.0f, 2.0f, &c);
    module.CalculatePEqCoeffs(1000.0f, -6.0f, 2.0f, &cut);
    // Boost and cut of the same size must be reciprocal, so their decibel values cancel at any
    // frequency, not just at the centre.
    for (double f : { 300.0, 700.0, 1500.0, 4000.0 })
        EXPECT_NEAR(decibels(magnitude(c, f, fs)), -decibels(magnitude(cut, f, fs)), 0.01) << f;
}

// The resonator is fed with x[n] − x[n−1] instead of x[n] − x[n−2]: its peak at the
// centre is 1 / (2·cos(ω/2)), about −6 dB, rather than unity.
TEST_F(Designers, BandPassHasAFirstOrderNumerator)
{
    module.CalculateBpfCoeffs(1000.0f, 2.0f, &c);
    EXPECT_EQ(c.b1, -c.b0);
    EXPECT_EQ(c.b2, 0.0f);
    EXPECT_NEAR(magnitude(c, 0.0, fs), 0.0, 1e-9);
    const double w = 2.0 * kPi * 1000.0 / fs;
    // At 1000 Hz ω/2 is 0.0712, so the expected peak is 1/(2·0.99746) = 0.5013.
    EXPECT_NEAR(magnitude(c, 1000.0, fs), 1.0 / (2.0 * std::cos(w / 2.0)), 1e-4);
    EXPECT_LT(magnitude(c, 500.0, fs), magnitude(c, 1000.0, fs));
    EXPECT_LT(magnitude(c, 2000.0, fs), magnitude(c, 1000.0, fs));
}

// A shelf request in decibels with the levels expected at 0 Hz and at half the sample rate. The
// end away from the shelf must stay at 0 dB.
struct ShelfCase
{
    const char* name;
    void (CKSFXVst::*designer)(float, float, SEQCoefficients*);
    float gain;
    double dcDb;
    double nyquistDb;
};

TEST_F(Designers, ShelvesReachTheirGainAtTheirEnd)
{
    static const ShelfCase kCases[] = {
        { "low +6", &CKSFXVst::CalculateLowSEqCoeffs, 6.0f, 6.0, 0.0 },
        { "low -6", &CKSFXVst::CalculateLowSEqCoeffs, -6.0f, -6.0, 0.0 },
        { "high1 +9", &CKSFXVst::CalculateHighSEq1Coeffs, 9.0f, 0.0, 9.0 },
        { "high1 -9", &CKSFXVst::CalculateHighSEq1Coeffs, -9.0f, 0.0, -9.0 },
        { "high2 +9", &CKSFXVst::CalculateHighSEq2Coeffs, 9.0f, 0.0, 9.0 },
        { "high2 -9", &CKSFXVst::CalculateHighSEq2Coeffs, -9.0f, 0.0, -9.0 },
    };
    for (const auto& shelf : kCases)
    {
        (module.*shelf.designer)(800.0f, shelf.gain, &c);
        EXPECT_NEAR(decibels(magnitude(c, 0.0, fs)), shelf.dcDb, 0.001) << shelf.name;
        EXPECT_NEAR(decibels(magnitude(c, fs / 2, fs)), shelf.nyquistDb, 0.001) << shelf.name;
        EXPECT_EQ(c.b2, 0.0f);
        EXPECT_EQ(c.a2, 0.0f);
    }
    module.CalculateLowSEqCoeffs(800.0f, 6.0f, &c);
    // 10^(6/20) = 1.9953, and its reciprocal is 0.5012.
    EXPECT_NEAR(magnitude(c, 0.0, fs), 1.9953, 1e-4);
    module.CalculateLowSEqCoeffs(800.0f, -6.0f, &c);
    EXPECT_NEAR(magnitude(c, 0.0, fs), 0.5012, 1e-4);
}

TEST(Curves, GiveTheirValuesWithoutClamping)
{
    // The points fit x² for A, (1 − x)² for RevA, 1 − (1 − x)² for C and 1 − x² for RevC. The
    // argument 2 shows that input beyond 1 is not cut off.
    EXPECT_EQ(CKSFXVst::CalculateCCurve(0.5f), 0.75f);
    EXPECT_EQ(CKSFXVst::CalculateRevACurve(0.5f), 0.25f);
    EXPECT_EQ(CKSFXVst::CalculateRevCCurve(1.0f), 0.0f);
    EXPECT_EQ(CKSFXVst::CalculateACurve(2.0f), 4.0f);
    EXPECT_EQ(CKSFXVst::CalculateACurve(0.5f), 0.25f);
    EXPECT_EQ(CKSFXVst::CalculateRevCCurve(0.5f), 0.75f);
    EXPECT_EQ(CKSFXVst::CalculateCCurve(2.0f), 0.0f);
}
} // namespace
