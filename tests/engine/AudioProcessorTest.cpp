/*
 * Drives an audio processor one device callback at a time and checks what reaches the device, the
 * song source and the recorder taps. Each test sets up a rate and buffer with start(), switches
 * processing on, then calls pass(), which refills the output planes with NaN before handing them
 * over. The input and output planes persist in the fixture between passes, so a test sets its
 * input first and reads the results after. The expected counts follow from the ratio of 44100 to
 * the device rate.
 */
#include "EngineFixture.h"

#include "tests/support/AllocationCounter.h"

#include <limits>

namespace
{
class Processor : public EngineFixture
{
protected:
    // The device manager's three calls for a device of that rate and buffer.
    void start(double rate, int buffer)
    {
        // The block is twice the device buffer, so a buffer of 256 gives the block size of 512
        // that the tests below count with.
        processor->SetBlockSize(2 * buffer);
        processor->SetSampleRate(rate);
        processor->Resume();
    }

    // One device callback; the outputs start as NaN so that unwritten frames show.
    void pass(int frames, int inputs = 2, int outputs = 2)
    {
        // resize keeps samples a test has already stored and adds zeros only for new frames, so
        // input set before the call survives. An unset plane is silent.
        for (auto* plane : { &in[0], &in[1] })
            plane->resize(static_cast<std::size_t>(frames), 0.0f);
        for (auto& plane : out)
            plane.assign(static_cast<std::size_t>(frames), std::numeric_limits<float>::quiet_NaN());
        const float* inputPlanes[2] = { in[0].data(), in[1].data() };
        // Pointers for all planes are filled in whatever the counts say, so inputs may be at most
        // 2 and outputs at most 3.
        float* outputPlanes[3] = { out[0].data(), out[1].data(), out[2].data() };
        processor->OnIOCallback(inputPlanes, inputs, outputPlanes, outputs, frames);
    }

    // The comparison is negated because NaN equals nothing: a frame the callback left unwritten
    // fails here, whatever value is expected.
    bool outputIs(float value, int channels = 2) const
    {
        for (int c = 0; c < channels; ++c)
            for (const float v : out[static_cast<std::size_t>(c)])
                if (!(v == value))
                    return false;
        return true;
    }

    // Checks only that each frame is finite. Silence passes too, so this shows that frames were
    // written, not that there is sound.
    bool outputWritten(int channels = 2) const
    {
        for (int c = 0; c < channels; ++c)
            for (const float v : out[static_cast<std::size_t>(c)])
                if (!std::isfinite(v))
                    return false;
        return true;
    }

    std::vector<float> in[2];
    std::vector<float> out[3];
};
} // namespace

TEST_F(Processor, AtTheInternalRateNoConverterRunsAndTheRingStaysPut)
{
    start(44100.0, 256);
    EXPECT_EQ(processor->GetBlockSize(), 512u);
    EXPECT_EQ(processor->GetStride(), 513u);
    processor->SetEnabled(true);
    for (int i = 0; i < 5; ++i)
    {
        pass(256);
        EXPECT_EQ(processor->GetLastInternalFrames(), 256);
        EXPECT_EQ(song.framesOfCall(i), 256);
        EXPECT_TRUE(outputWritten());
    }
    EXPECT_EQ(processor->GetRingWriteIndex(), 0u);
    // With the write index still at 0, the read index sits kRingLag frames behind it, wrapped
    // round to the top of the ring.
    EXPECT_EQ(processor->GetRingReadIndex(), CTUAudioProcessor::kRingFrames - CTUAudioProcessor::kRingLag);
}

TEST_F(Processor, At48kHzEveryPassGivesTheDeviceItsFramesWhileTheInternalCountVaries)
{
    start(48000.0, 256);
    EXPECT_EQ(processor->GetBlockSize(), 512u);
    // 512 * 44100 / 48000 is 470.4, and the stride is the whole part plus one. The same rule gives
    // 513 at equal rates.
    EXPECT_EQ(processor->GetStride(), 471u);
    processor->SetEnabled(true);
    long internal = 0;
    constexpr int kPasses = 200;
    for (int i = 0; i < kPasses; ++i)
    {
        pass(256);
        ASSERT_TRUE(outputWritten()) << "pass " << i;
        const int frames = song.framesOfCall(i);
        // 256 device frames are 235.2 internal ones, so a pass pulls 235 or 236, and the fraction
        // must carry over between passes.
        ASSERT_TRUE(frames == 235 || frames == 236) << frames;
        internal += frames;
    }
    // The exact total is 51200 * 0.91875 = 47040. A tolerance of 2 over 200 passes catches drift
    // that the per-pass check would miss.
    EXPECT_NEAR(static_cast<double>(internal), kPasses * 256 * 44100.0 / 48000.0, 2.0);
    EXPECT_EQ(processor->GetRingReadIndex(),
              (kPasses * 256u - CTUAudioProcessor::kRingLag) & (CTUAudioProcessor::kRingFrames - 1));
}

TEST_F(Processor, BelowHalfTheInternalRateBothInputPlanesKeepTheirOwnSignal)
{
    // 16 kHz: a pass of 512 device frames gives about 1,411 internal ones,
    // more than the block size. The second input is the first times -0.5,
    // which the converter keeps exactly, unless one plane runs into the other.
    start(16000.0, 256);
    ASSERT_EQ(processor->GetStride(), 1412u);
    processor->SetEnabled(true);
    for (int i = 0; i < 4; ++i)
    {
        in[0].resize(512);
        in[1].resize(512);
        for (int k = 0; k < 512; ++k)
        {
            // The phase runs on across passes through i * 512 + k, so the sine has no jump at a
            // pass boundary.
            in[0][static_cast<std::size_t>(k)] = 0.5f * std::sin(0.01f * static_cast<float>(i * 512 + k));
            in[1][static_cast<std::size_t>(k)] = -0.5f * in[0][static_cast<std::size_t>(k)];
        }
        pass(512);
    }
    const int internal = processor->GetLastInternalFrames();
    ASSERT_GT(internal, 512);
    // Exact equality is possible because scaling by -0.5 changes only a float's sign and exponent,
    // so rounding falls alike in both planes.
    for (int k = 0; k < internal; ++k)
        ASSERT_EQ(processor->GetInputPlane(1)[k], -0.5f * processor->GetInputPlane(0)[k]) << k;
}

TEST_F(Processor, ASlowDeviceIsConvertedWithoutImages)
{
    // A cut-off above the device's half rate would let the images of every
    // input sample through: a steady input would come out rippling.
    start(16000.0, 256);
    processor->SetEnabled(true);
    for (int i = 0; i < 6; ++i)
    {
        in[0].assign(512, 0.5f);
        pass(512);
    }
    // Only the last pass is checked, by which time the converter has settled from its silent
    // start.
    for (int k = 0; k < processor->GetLastInternalFrames(); ++k)
        ASSERT_NEAR(processor->GetInputPlane(0)[k], 0.5f, 5e-3f) << k;
}

TEST_F(Processor, ACallbackLongerThanTheBlockRunsInSlices)
{
    start(48000.0, 256);
    processor->SetEnabled(true);
    pass(1500);
    EXPECT_TRUE(outputWritten());
    ASSERT_EQ(song.calls(), 3) << "512 + 512 + 476 frames";
    // A full slice of 512 gives 470.4 internal frames, so at most 471, which is also the stride at
    // this rate.
    for (int i = 0; i < song.calls(); ++i)
        EXPECT_LE(song.framesOfCall(i), 471);
}

TEST_F(Processor, MuteSilencesTheDeviceButNotTheTapsAndClearsEnabled)
{
    PeakTap tap;
    processor->addRecorderCallback(&tap);
    start(44100.0, 256);
    processor->SetEnabled(true);
    pass(256);
    const float unmuted = tap.masterPeak;
    ASSERT_GT(unmuted, 0.0f) << "the song reaches the mix";

    processor->SetMute();
    pass(256);
    EXPECT_TRUE(outputIs(0.0f));
    EXPECT_EQ(tap.masterCalls, 2);
    EXPECT_GT(tap.masterPeak, 0.0f) << "the taps still hear the mix";
    EXPECT_FALSE(processor->IsEnabled());

    processor->SetEnabled(true); // the idle tick; mute wins in every pass
    pass(256);
    EXPECT_TRUE(outputIs(0.0f));
    EXPECT_FALSE(processor->IsEnabled());
}

TEST_F(Processor, ProcessingStartsInThePassThatSeesEnabledAndRunsOneMorePassAfter)
{
    start(48000.0, 256);
    pass(256);
    EXPECT_TRUE(outputIs(0.0f));
    EXPECT_EQ(song.calls(), 0) << "nothing is pulled before processing is enabled";

    processor->SetEnabled(true);
    pass(256);
    EXPECT_EQ(song.calls(), 1);
    // Clearing enabled does not cut the sound at once: the next pass still pulls the song, and the
    // one after is silent.
    processor->SetEnabled(false);
    pass(256);
    EXPECT_EQ(song.calls(), 2) << "one full pass after enabled clears";
    EXPECT_TRUE(outputWritten());
    pass(256);
    EXPECT_EQ(song.calls(), 2);
    EXPECT_TRUE(outputIs(0.0f));
}

TEST_F(Processor, OneInputLeavesTheSecondCapturePlaneAsItWas)
{
    PeakTap tap;
    processor->addRecorderCallback(&tap);
    start(44100.0, 256);
    processor->SetEnabled(true);
    // The second plane holds 7 although only one input is announced, so any read past the channel
    // count would show up.
    in[1].assign(256, 7.0f);
    pass(256, 1, 1);
    EXPECT_EQ(processor->GetCapturePlane(1)[0], 0.0f) << "silence after Resume";
    EXPECT_EQ(tap.guitarChannels, 1);
    EXPECT_EQ(tap.masterChannels, 1) << "extra taps get the output channel count";
    EXPECT_TRUE(outputWritten(1));

    pass(256, 2, 3);
    EXPECT_EQ(processor->GetCapturePlane(1)[0], 7.0f);
    EXPECT_EQ(tap.masterChannels, 2);
    EXPECT_EQ(out[2], std::vector<float>(256, 0.0f)) << "a third output is silenced";
    in[1].assign(256, 0.0f);
    pass(256, 1, 2);
    EXPECT_EQ(processor->GetCapturePlane(1)[0], 7.0f) << "a missing channel keeps what it held";
}

TEST_F(Processor, TapsRunInOrderOncePerEntry)
{
    std::vector<std::string> log;
    PeakTap a, b, never;
    a.name = "a";
    b.name = "b";
    a.log = b.log = &log;
    processor->addRecorderCallback(&a);
    processor->addRecorderCallback(&b);
    processor->addRecorderCallback(&a);
    // This tap was never added, so removing it must leave the list unchanged.
    processor->removeRecorderCallback(&never);
    start(44100.0, 256);
    processor->SetEnabled(true);
    pass(256);
    EXPECT_EQ(log, (std::vector<std::string> { "a", "b", "a" }));
    EXPECT_EQ(a.guitarCalls, 2);

    // Removes one entry, the earliest: a, b, a becomes b, a. Dropping the last would leave a, b,
    // and dropping both just b.
    processor->removeRecorderCallback(&a);
    log.clear();
    pass(256);
    EXPECT_EQ(log, (std::vector<std::string> { "b", "a" }));
}

TEST_F(Processor, APassAllocatesNothing)
{
    PeakTap tap;
    processor->addRecorderCallback(&tap);
    start(48000.0, 256);
    processor->SetEnabled(true);
    // Sizes the planes before their addresses are taken, and runs the first pass before counting
    // begins.
    pass(256);
    const float* inputPlanes[2] = { in[0].data(), in[1].data() };
    float* outputPlanes[2] = { out[0].data(), out[1].data() };
    tumbra::test::AllocationCounter counter;
    // Calls the processor directly so that the vector work in pass() stays out of the count.
    for (int i = 0; i < 20; ++i)
        processor->OnIOCallback(inputPlanes, 2, outputPlanes, 2, 256);
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(Processor, AfterSuspendPassesAreSilentUntilResume)
{
    start(48000.0, 256);
    processor->SetEnabled(true);
    processor->Suspend();
    pass(256);
    EXPECT_TRUE(outputIs(0.0f));
    EXPECT_EQ(song.calls(), 0);
    // Enabled is not set again: the request made before Suspend still holds, so the first pass
    // after Resume pulls the song.
    processor->Resume();
    pass(256);
    EXPECT_EQ(song.calls(), 1);
}
