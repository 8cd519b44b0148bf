// Songs as they reach the device: files made by sox, lame and ffmpeg, played
// by the real song player and heard in the final mix.
#include "tests/engine/SongMixFixture.h"
#include "tests/media/MediaFixtures.h"
#include "tests/support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <functional>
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
    // drive taken away leaves it unreadable past what was read. Played once
    // and repeating: a song that would repeat ends all the same.
    for (const int repeat : { 0, 2 })
    {
        SCOPED_TRACE(repeat);
        host.ends.store(0);
        host.unreadable.store(0);
        tumbra::test::TempFolder folder;
        const juce::File song = folder.child("going.wav");
        ASSERT_TRUE(fixture("long.wav", "sox -n -r 44100 -c 2 -b 16 {out} synth 20 sine 440 gain -6").copyFileTo(song));
        ASSERT_TRUE(play(song));
        player->SetRepeatMode(repeat);
        bool cut = false;
        double heardWhenTold = -1.0;
        const HeardMix mix = listen(14.0, [&](double heard) {
            if (!cut && heard >= 1.0)
                cut = ::truncate(song.getFullPathName().toRawUTF8(), 44 + 2 * 176400) == 0;
            // The message thread serves the player's messages as it goes.
            juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
            if (heardWhenTold < 0.0 && host.unreadable.load() > 0)
                heardWhenTold = heard;
        });
        ASSERT_TRUE(cut);
        // What was read before is heard, then the song ends.
        EXPECT_GT(mix.soundedUntil(), 2.0);
        EXPECT_LT(mix.soundedUntil(), 12.0);
        EXPECT_TRUE(waitFor([&] { return host.ends.load() == 1 && host.unreadable.load() == 1; }));
        EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kStopped);
        EXPECT_EQ(host.unreadable.load(), 1);
        // The box says the song has stopped: it is not shown while the song
        // still sounds.
        ASSERT_GE(heardWhenTold, 0.0) << "the user was told while listening";
        EXPECT_GE(heardWhenTold, mix.soundedUntil());
        // The song keeps the length it was heard to have; played again, it
        // ends at once, silent, and the user is not told twice.
        EXPECT_GT(player->GetTotalTimeAsSecond(), 2.0);
        host.ends.store(0);
        player->Play();
        EXPECT_EQ(listen(0.5, [](double) { juce::MessageManager::getInstance()->runDispatchLoopUntil(0); })
                      .soundedUntil(),
                  0.0);
        EXPECT_TRUE(waitFor([&] { return host.ends.load() == 1; }));
        EXPECT_EQ(player->GetPlayingStatus(), CTUSongPlayerControl::kStopped);
        EXPECT_EQ(host.unreadable.load(), 1);
    }
    player->SetRepeatMode(0);
}

namespace
{
// The frequency of the left plane around frame at, from its zero crossings
// over 10 ms (interpolated between samples); 0 without two crossings.
double frequencyAt(const std::vector<float>& plane, std::size_t at)
{
    constexpr std::size_t kWindow = 441;
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t k = at + 1; k < at + kWindow && k < plane.size(); ++k)
        if ((plane[k - 1] < 0.0f) != (plane[k] < 0.0f))
        {
            const double t = static_cast<double>(k - 1) + plane[k - 1] / (plane[k - 1] - plane[k]);
            first = first < 0.0 ? t : first;
            last = t;
            ++crossings;
        }
    return crossings >= 2 ? 44100.0 * (crossings - 1) / (2.0 * (last - first)) : 0.0;
}

// A 16-bit stereo WAV at 44.1 kHz of that many seconds, frame by frame
// from frame(k, left, right).
juce::File writeSong(const juce::File& file, double seconds,
                     const std::function<void(int, float&, float&)>& frame)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), 44100.0, 2, 16, {}, 0));
    const auto frames = static_cast<int>(seconds * 44100.0);
    juce::AudioBuffer<float> buffer(2, frames);
    for (int k = 0; k < frames; ++k)
    {
        float left = 0.0f, right = 0.0f;
        frame(k, left, right);
        buffer.setSample(0, k, left);
        buffer.setSample(1, k, right);
    }
    writer->writeFromAudioSampleBuffer(buffer, 0, frames);
    return file;
}

// A song that steps between 440 and 660 Hz every 100 ms, phase-continuous:
// where it is heard at which frame shows its tempo.
juce::File writeSteppingSong(const juce::File& file, double seconds)
{
    double phase = 0.0;
    return writeSong(file, seconds, [&](int k, float& left, float& right) {
        const double hz = (k / 4410) % 2 == 0 ? 440.0 : 660.0;
        phase += 2.0 * kPi * hz / 44100.0;
        left = right = 0.25f * static_cast<float>(std::sin(phase));
    });
}
} // namespace

// The stretch runs on the player's thread a little ahead of the callback:
// a pitch or tempo change made between two callbacks is heard within 100 ms
// of output (measured in the frames the device got).
TEST_F(SongMix, APitchOrTempoChangeIsHeardWithinATenthOfASecond)
{
    constexpr double kChangeAt = 1.5;
    {
        SCOPED_TRACE("pitch +500 cents");
        ASSERT_TRUE(play(fixture("tone440.wav", "sox -n -r 44100 -c 2 -b 16 {out} synth 4 sine 440 gain -6")));
        std::size_t changed = 0;
        const HeardMix mix = listen(2.5, [&](double heard) {
            if (changed == 0 && heard >= kChangeAt)
            {
                player->SetPitchRatio(std::pow(2.0, 5.0 / 12.0));
                player->setPitchChangeEnabled(true);
                changed = mix.left.size();
            }
        });
        ASSERT_GT(changed, 0u);
        EXPECT_NEAR(frequencyAt(mix.left, changed - 441), 440.0, 5.0);
        std::size_t heard = changed;
        while (heard + 441 < mix.left.size() && std::abs(frequencyAt(mix.left, heard) - 587.3) > 10.0)
            heard += 22;
        // from the change to the end of the first window at the new pitch
        const double late = static_cast<double>(heard + 441 - changed) / 44100.0;
        EXPECT_LT(late, 0.1);
        RecordProperty("pitch_change_heard_after_ms", std::to_string(late * 1000.0));
        player->setPitchChangeEnabled(false);
    }
    {
        SCOPED_TRACE("tempo 50 %");
        tumbra::test::TempFolder folder;
        ASSERT_TRUE(play(writeSteppingSong(folder.child("steps.wav"), 4.0)));
        std::size_t changed = 0;
        const HeardMix mix = listen(3.0, [&](double heard) {
            if (changed == 0 && heard >= kChangeAt)
            {
                player->SetTempoRatio(0.5);
                player->setTempoChangeEnabled(true);
                changed = mix.left.size();
            }
        });
        ASSERT_GT(changed, 0u);
        // Where the heard tone steps, in frames.
        std::vector<std::size_t> steps;
        bool high = frequencyAt(mix.left, 44100) > 550.0;
        for (std::size_t k = 44100; k + 441 < mix.left.size(); k += 11)
        {
            const double hz = frequencyAt(mix.left, k);
            if (hz > 0.0 && (hz > 550.0) != high)
            {
                high = !high;
                steps.push_back(k);
            }
        }
        const auto after = std::find_if(steps.begin(), steps.end(), [&](std::size_t k) { return k > changed; });
        ASSERT_TRUE(after != steps.begin() && steps.end() - after > 3);
        // The last step before the change is song time 0; heard at tempo 1
        // until the change reaches the output d seconds after it is made,
        // and at half speed from there, the third step after (0.3 s of the
        // song on) comes 2 (0.3 - s0) - d after the change.
        const double s0 = static_cast<double>(changed - *(after - 1)) / 44100.0;
        const double third = static_cast<double>(*(after + 2) - changed) / 44100.0;
        const double d = 2.0 * (0.3 - s0) - third;
        EXPECT_GT(d, -0.01);
        EXPECT_LT(d, 0.1);
        RecordProperty("tempo_change_heard_after_ms", std::to_string(d * 1000.0));
    }
}

namespace
{
// A song of a centre part (220 Hz, on both sides) and a side part (1,320 Hz,
// on the left only), each at a quarter of full scale.
juce::File writeCentreAndSideSong(const juce::File& file, double seconds)
{
    return writeSong(file, seconds, [](int k, float& left, float& right) {
        const double t = k / 44100.0;
        right = static_cast<float>(0.25 * std::sin(2.0 * kPi * 220.0 * t));
        left = right + static_cast<float>(0.25 * std::sin(2.0 * kPi * 1320.0 * t));
    });
}

// A shipped-style QXR program on the centre: reducing it, or extracting it.
CTUItemData* centreProgram(bool extract)
{
    juce::XmlElement xml("Item");
    xml.setAttribute("Type", "QXR_300");
    xml.setAttribute("Name", extract ? "Extract Centre" : "Reduce Centre");
    xml.setAttribute("ID", juce::Uuid().toString());
    const double values[] = { extract ? 1.0 : 0.0, 1, 1, 0.2, 0, extract ? 1.2 : 1.0, 37, 1115, 1 };
    for (int n = 0; n < 9; ++n)
        xml.setAttribute("Param" + juce::String(n + 1), values[n]);
    xml.setAttribute("LoHiBoost", 0);
    return dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(xml));
}
} // namespace

// Guitar isolation changed while the song stands still (paused, stopped,
// or paused with the rest of the song already decoded) is heard from the
// first frame of the next play, which starts where the song stood: the
// player makes the audio it had canceled ahead with the old setting again,
// the canceler run in on the song before, so that even its smoothed
// reduction is whole from the start.
TEST_F(SongMix, AnIsolationChangeWhileStillIsHeardFromTheFirstFrameOfPlay)
{
    constexpr double kSongSeconds = 6.0;
    tumbra::test::TempFolder folder;
    const juce::File song = writeCentreAndSideSong(folder.child("centre-and-side.wav"), kSongSeconds);
    CTUItemData* reduce = centreProgram(false);
    CTUItemData* extract = centreProgram(true);
    ASSERT_NE(reduce, nullptr);
    ASSERT_NE(extract, nullptr);
    const auto setMode = [&](bool toExtract) {
        effects->SetParameter(CTUEffectManager::kGroupCanceler, 0, toExtract ? 1.0 : 0.0, -1, true);
    };
    // Silent callbacks, as the device goes on while the song stands still,
    // until the player has nothing left to reposition, its lead for the
    // next play is ready and the condition holds.
    const auto waitStill = [&](const std::function<bool()>& also) {
        for (int block = 0; block < 2000; ++block)
        {
            if (!player->IsSeekPending() && !player->IsBusy() && player->GetStretchedRingFill() >= kBlock && also())
                return true;
            listen(static_cast<double>(kBlock) / 44100.0);
        }
        return false;
    };
    struct Case
    {
        const char* what;
        bool toExtract; // else from Extract to Reduce
        std::function<void()> standStill;
        std::function<void()> change;
        bool restDecoded = false; // the rings hold the song's end
    };
    const Case cases[] = {
        { "paused, the mode switched to Extract", true, [&] { player->Pause(); }, [&] { setMode(true); } },
        { "paused, the mode switched to Reduce", false, [&] { player->Pause(); }, [&] { setMode(false); } },
        { "stopped, an Extract program loaded", true, [&] { player->Stop(); },
          [&] { EXPECT_TRUE(effects->SetQXRProgram(extract, true)); } },
        { "paused with the rest decoded, the mode switched", true,
          [&] {
              // Played on near the end until the rings hold all the rest.
              player->SetCurPositionBySecond(kSongSeconds - 1.0);
              for (int block = 0; block < 2000 && !player->IsDecodingFinished(); ++block)
                  listen(static_cast<double>(kBlock) / 44100.0);
              player->Pause();
          },
          [&] { setMode(true); }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(effects->SetQXRProgram(c.toExtract ? reduce : extract, true));
        effects->DisableQXRBypass(false);
        ASSERT_TRUE(play(song));
        listen(1.5);

        c.standStill();
        // The thread fills ahead with the old setting first.
        ASSERT_TRUE(waitStill([&] {
            return c.restDecoded ? player->IsDecodingFinished() : player->GetDryRingFill() > CTUSongFill::kHighWater;
        }));
        const double position = player->GetCurPositionAsSecond();
        c.change();
        ASSERT_TRUE(waitStill([] { return true; }));
        EXPECT_EQ(player->GetCurPositionAsSecond(), position);

        player->Play();
        const HeardMix heard = listen(0.8);
        // Where the song stood, the song is heard at once; at its start it
        // comes after the canceler's latency, as always.
        const double latency = player->GetLatency() / 44100.0;
        const double from = std::max(0.0, latency - position);
        const double centre = amplitudeAt(heard.right, 220.0, from, from + 0.1);
        const double side = amplitudeAt(heard.left, 1320.0, from, from + 0.1);
        if (c.toExtract)
        {
            EXPECT_GT(centre, 0.15) << "the centre extracted";
            EXPECT_LT(side, 0.05) << "the side left out";
        }
        else
        {
            // Reduced as far as it is later on: some 40 dB.
            EXPECT_LT(centre, 0.005) << "the centre reduced";
            EXPECT_GT(side, 0.2) << "the side kept";
        }
        EXPECT_LT(heard.soundedFrom(), from + 0.015);
        if (const double end = kSongSeconds + latency - position; end < 0.8)
        {
            EXPECT_NEAR(heard.soundedUntil(), end, 0.015) << "the rest of the song";
        }
        RecordProperty(std::string("centre_side_") + std::to_string(&c - cases),
                       std::to_string(centre) + " " + std::to_string(side));
        player->Stop();
    }
    reduce->Release();
    extract->Release();
}

namespace
{
// A guitarist's practice song: a plucked guitar, 90 % to the left, over a
// bass in the centre. The guitar's notes (a decaying harmonic series)
// repeat every second, so that every second of the song has the same peaks;
// the song's own peak goes to PEAK.
juce::File writeLeftGuitarSong(const juce::File& file, double seconds, float& peak)
{
    static constexpr double kNotes[] = { 329.63, 246.94, 196.0, 293.66 };
    peak = 0.0f;
    return writeSong(file, seconds, [&peak](int k, float& left, float& right) {
        const double t = k / 44100.0;
        const double sinceNote = std::fmod(t, 0.25);
        const double hz = kNotes[static_cast<int>(t / 0.25) % 4];
        double guitar = 0.0;
        for (int h = 1; h <= 6; ++h)
            guitar += std::sin(2.0 * kPi * hz * h * sinceNote) * std::exp(-sinceNote * (6.0 + 4.0 * h)) / h;
        guitar *= 0.3;
        const double bass = 0.1 * std::sin(2.0 * kPi * 110.0 * t) + 0.1 * std::sin(2.0 * kPi * 165.0 * t);
        left = static_cast<float>(0.9969 * guitar + bass);
        right = static_cast<float>(0.0785 * guitar + bass);
        peak = std::max({ peak, std::abs(left), std::abs(right) });
    });
}

CTUItemData* qxrProgram(const char* name, const std::vector<double>& values, int loHiBoost)
{
    juce::XmlElement xml("Item");
    xml.setAttribute("Type", "QXR_300");
    xml.setAttribute("Name", name);
    xml.setAttribute("ID", juce::Uuid().toString());
    for (std::size_t n = 0; n < values.size(); ++n)
        xml.setAttribute("Param" + juce::String(static_cast<int>(n) + 1), values[n]);
    xml.setAttribute("LoHiBoost", loHiBoost);
    return dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(xml));
}

float peakOf(const HeardMix& mix, double from, double to)
{
    const auto a = static_cast<std::size_t>(from * 44100.0);
    const auto b = std::min(mix.left.size(), static_cast<std::size_t>(to * 44100.0));
    float peak = 0.0f;
    for (std::size_t k = a; k < b; ++k)
        peak = std::max({ peak, std::abs(mix.left[k]), std::abs(mix.right[k]) });
    return peak;
}
} // namespace

// Guitar isolation switched on and off, and its program changed, while the
// song plays, at the tempo as recorded and slowed down: the Lo/Hi boost
// that comes with the canceled song is heard with it, not over the dry song
// still playing out before the switch lands, and the rings fade into each
// other. No sample over a switch is louder than the louder of the two
// settings' own peaks (the stretcher's peaks shift a little with where its
// windows fall: 1 % is given for them, against bursts of 20 to 40 % before),
// and the song is heard all along: every setting's peaks and every stretch
// between switches within 20 dB of the song's own (peaks of silence would
// allow silence).
TEST_F(SongMix, SwitchingTheIsolationWhilePlayingMakesNoBurst)
{
    constexpr double kSongSeconds = 12.0;
    constexpr double kHeard = 9.0;
    constexpr double kEvery = 0.73;
    tumbra::test::TempFolder folder;
    float songPeak = 0.0f;
    const juce::File song = writeLeftGuitarSong(folder.child("left-guitar.wav"), kSongSeconds, songPeak);
    const float audible = 0.1f * songPeak;
    CTUItemData* left = qxrProgram("Reduce Left Guitar", { 0, 1, 1, 0.3, -0.84, 1, 15, 1115, 1 }, 30);
    CTUItemData* right = qxrProgram("Reduce Right Guitar", { 0, 1, 1, 0.3, 0.84, 1, 15, 1115, 1 }, 30);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // The settings in turn: isolation off, on with the left program, the
    // right program, the left again.
    enum Setting { kOff, kLeft, kRight, kNumSettings };
    const auto apply = [&](Setting setting) {
        if (setting == kOff)
            effects->EnableQXRBypass(false);
        else
        {
            EXPECT_TRUE(effects->SetQXRProgram(setting == kLeft ? left : right, true));
            effects->DisableQXRBypass(false);
        }
    };
    const auto playAt = [&](double tempo) {
        EXPECT_TRUE(play(song));
        player->SetTempoRatio(tempo);
        player->setTempoChangeEnabled(tempo != 1.0);
    };
    const Setting turns[] = { kOff, kLeft, kRight, kLeft };
    for (const double tempo : { 1.0, 0.8 })
    {
        SCOPED_TRACE(tempo);
        float peaks[kNumSettings] = {};
        for (const Setting setting : { kOff, kLeft, kRight })
        {
            apply(setting);
            playAt(tempo);
            peaks[setting] = peakOf(listen(kHeard), 1.0, kHeard);
            player->Stop();
            EXPECT_GT(peaks[setting], audible) << "setting " << setting << " alone; the song peaks at " << songPeak;
        }
        apply(kLeft);
        playAt(tempo);
        std::vector<std::pair<double, Setting>> switches;
        Setting now = kLeft;
        const HeardMix mix = listen(kHeard, [&](double heard) {
            if (heard > 1.0 + kEvery * static_cast<double>(switches.size()))
            {
                const Setting next = turns[switches.size() % std::size(turns)];
                apply(next);
                switches.emplace_back(heard, now);
                now = next;
            }
        });
        player->Stop();
        ASSERT_GT(switches.size(), 8u);
        for (std::size_t i = 0; i < switches.size(); ++i)
        {
            const auto [at, from] = switches[i];
            const Setting to = turns[i % std::size(turns)];
            const float allowed = 1.01f * std::max(peaks[from], peaks[to]);
            const float peak = peakOf(mix, at, at + kEvery);
            EXPECT_GT(peak, audible) << "from setting " << from << " to " << to << " at " << at << " s";
            EXPECT_LE(peak, allowed) << "from setting " << from << " to " << to << " at " << at << " s; the peaks "
                                     << peaks[kOff] << " off, " << peaks[kLeft] << " left, " << peaks[kRight]
                                     << " right";
            RecordProperty("switch_" + std::to_string(tempo) + "_" + std::to_string(i),
                           std::to_string(peak / std::max(peaks[from], peaks[to])));
        }
    }
    left->Release();
    right->Release();
}
