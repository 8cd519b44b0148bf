// Songs as they reach the device: files made by sox, lame and ffmpeg, played
// by the real song player and heard in the final mix.
#include "tests/engine/SongMixFixture.h"
#include "tests/media/MediaFixtures.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <string>
#include <unistd.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;

juce::File fixture(const std::string& name, const std::string& command, double wavSeconds = 1.0)
{
    const std::string path = tumbra::test::mediaFixture(name, command, wavSeconds);
    EXPECT_FALSE(path.empty()) << command;
    return juce::File(path);
}

// The amplitude of a sine of that frequency in [from, to) seconds of a plane,
// through a four-term Blackman-Harris window (side lobes 92 dB down).
double amplitudeAt(const std::vector<float>& plane, double frequency, double from, double to)
{
    const auto a = static_cast<std::size_t>(from * 44100.0);
    const auto n = static_cast<std::size_t>((to - from) * 44100.0);
    double re = 0.0, im = 0.0, gain = 0.0;
    for (std::size_t k = 0; k < n; ++k)
    {
        const double x = 2.0 * kPi * static_cast<double>(k) / static_cast<double>(n - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        const double phase = 2.0 * kPi * frequency * static_cast<double>(k) / 44100.0;
        re += w * plane[a + k] * std::cos(phase);
        im += w * plane[a + k] * std::sin(phase);
        gain += w;
    }
    return 2.0 * std::hypot(re, im) / gain;
}

class SongMix : public SongMixFixture
{
};
} // namespace

TEST_F(SongMix, AOneChannelSongIsHeardOnBothSidesAtItsOwnLevel)
{
    // A 440 Hz sine at half scale: RMS 0.354 on each side.
    const juce::File songs[] = {
        fixture("mono.wav", "sox -n -r 44100 -c 1 -b 16 {out} synth 4 sine 440 gain -6"),
        fixture("mono.mp3",
                "sox -n -r 44100 -c 1 -b 16 -t wav - synth 4 sine 440 gain -6 | lame --quiet -m m -b 192 - {out}"),
    };
    for (const auto& song : songs)
    {
        ASSERT_TRUE(play(song));
        const HeardMix mix = listen(3.0);
        const double left = mix.rms(0, 1.5, 3.0);
        const double right = mix.rms(1, 1.5, 3.0);
        EXPECT_NEAR(left, 0.354, 0.02) << song.getFileName();
        EXPECT_NEAR(right, left, 0.005) << song.getFileName();
        RecordProperty(song.getFileExtension().substring(1).toStdString() + "LeftRight",
                       std::to_string(left) + " " + std::to_string(right));
    }
}

TEST_F(SongMix, ASongBelowTheMixRateKeepsItsImagesOutOfHearing)
{
    // A 1 kHz tone at half scale; the converter's images of it lie at every
    // multiple of the song's rate, plus and minus 1 kHz, folded into the
    // mix's band.
    for (const int rate : { 8000, 11025, 16000, 22050, 24000, 32000 })
    {
        SCOPED_TRACE(rate);
        const std::string command =
            "sox -n -r " + std::to_string(rate) + " -c 2 -b 16 {out} synth 4 sine 1000 gain -6";
        ASSERT_TRUE(play(fixture("tone" + std::to_string(rate) + ".wav", command)));
        const HeardMix mix = listen(3.2);
        const double tone = amplitudeAt(mix.left, 1000.0, 1.6, 3.1);
        EXPECT_NEAR(tone, 0.5, 0.03);
        double loudest = -300.0, loudestAt = 0.0;
        for (int multiple = 1; multiple * rate - 1000 < 44100; ++multiple)
            for (const int side : { -1000, 1000 })
            {
                double image = std::fmod(multiple * rate + side, 44100.0);
                if (image > 22050.0)
                    image = 44100.0 - image;
                // An image at a multiple of the mix's own rate folds onto the tone.
                if (std::abs(image - 1000.0) < 1.0)
                    continue;
                const double dB = 20.0 * std::log10(amplitudeAt(mix.left, image, 1.6, 3.1) / tone);
                if (dB > loudest)
                {
                    loudest = dB;
                    loudestAt = image;
                }
            }
        EXPECT_LT(loudest, -80.0) << "the image at " << loudestAt << " Hz";
        RecordProperty("loudestImage" + std::to_string(rate), std::to_string(loudest));
    }
}

TEST_F(SongMix, AFileWhoseLengthFieldPromisesTooMuchPlaysAllItHoldsAndEnds)
{
    // A WAV that ffmpeg streamed (data size 0xFFFFFFFF), and a WAV and an
    // AIFF of 4 s with their last second cut off: each plays its 3 s to the
    // end.
    const auto cut = [&](const char* type) {
        const std::string whole = std::string("{out}.whole.") + type;
        return "sox -n -r 44100 -c 2 -b 16 " + whole + " synth 4 sine 440 gain -6 && head -c -176400 " + whole
            + " | tee {out} && rm " + whole;
    };
    const std::pair<juce::File, const char*> songs[] = {
        { fixture("streamed.wav", "ffmpeg -v quiet -i {wav} -f wav - | tee {out}", 3.0), "streamed" },
        { fixture("cut.wav", cut("wav")), "cut WAV" },
        { fixture("cut.aiff", cut("aiff")), "cut AIFF" },
    };
    for (const auto& [song, what] : songs)
    {
        SCOPED_TRACE(what);
        host.ends.store(0);
        ASSERT_TRUE(play(song));
        EXPECT_NEAR(player->GetTotalTimeAsSecond(), 3.0, 0.001);
        const HeardMix mix = listen(4.5);
        EXPECT_NEAR(mix.soundedUntil() - mix.soundedFrom(), 3.0, 0.02);
        RecordProperty(std::string(what), std::to_string(mix.soundedUntil() - mix.soundedFrom()));
        EXPECT_TRUE(waitFor([&] { return host.ends.load() == 1; }));
        EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kStopped);
        EXPECT_EQ(host.unreadable.load(), 0);
    }
}

TEST_F(SongMix, ASongWhoseFileGoesAwayWhilePlayingEndsAndTheUserIsTold)
{
    // Twenty seconds; after one second heard the file is cut to two, as a
    // drive taken away leaves it unreadable past what was read.
    tumbra::test::TempFolder folder;
    const juce::File song = folder.child("going.wav");
    ASSERT_TRUE(fixture("long.wav", "sox -n -r 44100 -c 2 -b 16 {out} synth 20 sine 440 gain -6").copyFileTo(song));
    ASSERT_TRUE(play(song));
    bool cut = false;
    const HeardMix mix = listen(14.0, [&](double heard) {
        if (!cut && heard >= 1.0)
            cut = ::truncate(song.getFullPathName().toRawUTF8(), 44 + 2 * 176400) == 0;
    });
    ASSERT_TRUE(cut);
    // What was read before is heard, then the song ends.
    EXPECT_GT(mix.soundedUntil(), 2.0);
    EXPECT_LT(mix.soundedUntil(), 12.0);
    EXPECT_TRUE(waitFor([&] { return host.ends.load() == 1 && host.unreadable.load() == 1; }));
    EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kStopped);
    EXPECT_EQ(host.unreadable.load(), 1);
}
