#include "dsp/framework/ModuleCommands.h"
#include "dsp/fixedpath/CountingStart.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// One event list the module sent: its MIDI bytes and the absolute sample it names.
struct SReceived
{
    int sample;
    unsigned char bytes[3];
    VstInt32 numEvents;
    VstInt32 type;
    VstInt32 byteSize;
    VstInt32 noteLength;
};

std::vector<SReceived> g_received;
int g_blockStart = 0;

VstIntPtr recordingHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
{
    if (opcode != kVstHostProcessEvents || ptr == nullptr)
        return 0;
    const auto* list = static_cast<const VstEvents*>(ptr);
    const auto* event = reinterpret_cast<const VstMidiEvent*>(list->events[0]);
    SReceived r {};
    r.sample = g_blockStart + event->deltaFrames;
    for (int k = 0; k < 3; ++k)
        r.bytes[k] = static_cast<unsigned char>(event->midiData[k]);
    r.numEvents = list->numEvents;
    r.type = event->type;
    r.byteSize = event->byteSize;
    r.noteLength = event->noteLength;
    g_received.push_back(r);
    return 0;
}

// Silence (or a steady level) with a short picked attack at each tap time.
std::vector<float> tapSignal(const std::vector<int>& taps, int frames, float floor = 0.0f)
{
    std::vector<float> s(static_cast<std::size_t>(frames), floor);
    for (int t : taps)
        for (int k = 0; k < 64 && t + k < frames; ++k)
            s[static_cast<std::size_t>(t + k)] += 0.5f * std::exp(-k / 20.0f) * std::sin(0.3f * static_cast<float>(k + 1));
    return s;
}

// Runs the detector in blocks of 512; returns the click output (output 2) and fills
// g_received with the events sent.
std::vector<float> run(CountingStart& module, std::vector<float> signal)
{
    g_received.clear();
    std::vector<float> through(signal.size()), click(signal.size());
    for (std::size_t start = 0; start < signal.size(); start += 512)
    {
        g_blockStart = static_cast<int>(start);
        const int frames = static_cast<int>(std::min<std::size_t>(512, signal.size() - start));
        float* in[1] = { signal.data() + start };
        float* out[2] = { through.data() + start, click.data() + start };
        module.processReplacing(in, out, frames);
    }
    EXPECT_EQ(through, signal);
    return click;
}

std::vector<int> notesOn(const std::vector<SReceived>& events)
{
    std::vector<int> notes;
    for (const SReceived& e : events)
        if (e.bytes[0] == 0x90)
            notes.push_back(e.bytes[1]);
    return notes;
}

void setGui(CountingStart& module, int index, float value)
{
    module.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, index, &value, 0.0f);
}

// A bundle whose resources hold the committed click sounds, or none.
class CountInTest : public ::testing::Test
{
protected:
    void installClickSounds()
    {
        for (const char* name : { "Click_acc.pcm", "Click_normal.pcm" })
            juce::File(TUMBRA_APP_RESOURCES).getChildFile(name).copyFileTo(m_bundle.resources().getChildFile(name));
    }

    tumbra::test::TempFolder m_folder;
    tumbra::test::ScopedMainBundle m_bundle { m_folder.file() };
};

constexpr int kBeat = 22050; // 0.5 s at 44.1 kHz
} // namespace

// Four taps half a second apart: note-ons 60, 20, 20, 91 within one evaluation block
// of their taps, then the tempo message and note 90 one averaged interval after the fourth.
TEST_F(CountInTest, FourTapsStartPlaybackOneBeatLater)
{
    installClickSounds();
    CountingStart module(recordingHost);
    setGui(module, CountingStart::kTimingAdjustment, 0.0f); // no advance
    module.resume();
    const std::vector<int> taps = { 1000, 1000 + kBeat, 1000 + 2 * kBeat, 1000 + 3 * kBeat };
    const std::vector<float> click = run(module, tapSignal(taps, 1000 + 5 * kBeat));

    ASSERT_EQ(g_received.size(), 6u);
    const int notes[4] = { 60, 20, 20, 91 };
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        const SReceived& e = g_received[static_cast<std::size_t>(k)];
        EXPECT_EQ(e.bytes[0], 0x90);
        EXPECT_EQ(e.bytes[1], notes[k]);
        EXPECT_EQ(e.bytes[2], 127);
        EXPECT_GE(e.sample, taps[static_cast<std::size_t>(k)]);
        EXPECT_LE(e.sample, taps[static_cast<std::size_t>(k)] + 27);
        EXPECT_EQ(e.numEvents, 1);
        EXPECT_EQ(e.type, kVstMidiType);
        EXPECT_EQ(e.byteSize, 32);
        EXPECT_EQ(e.noteLength, 100);
    }
    const int average = module.GetAverageInterval();
    EXPECT_NEAR(average, kBeat, 30);
    const SReceived& tempo = g_received[4];
    const SReceived& start = g_received[5];
    EXPECT_EQ(tempo.bytes[0], 0xF0);
    EXPECT_EQ(tempo.bytes[1], 90);
    EXPECT_EQ(tempo.bytes[2], (44100u * 7680u / static_cast<unsigned>(average)) & 0xFFu);
    EXPECT_EQ(start.bytes[0], 0x90);
    EXPECT_EQ(start.bytes[1], 90);
    EXPECT_EQ(start.bytes[2], 127);
    // The fourth tap is detected one sample before its event's offset; the start comes
    // A samples after that detection.
    EXPECT_EQ(start.sample, g_received[3].sample - 1 + average);
    EXPECT_EQ(tempo.sample, start.sample);
    EXPECT_EQ(module.GetState(), CountingStart::State::Waiting);

    // Each tap is answered by a click on output 2.
    for (int k = 0; k < 4; ++k)
    {
        float loudest = 0.0f;
        for (int i = g_received[static_cast<std::size_t>(k)].sample; i < g_received[static_cast<std::size_t>(k)].sample + 500; ++i)
            loudest = std::fmax(loudest, std::fabs(click[static_cast<std::size_t>(i)]));
        EXPECT_GT(loudest, 0.1f) << k;
    }
}

// With the largest advance (500 ms) and taps 0.25 s apart the average less the advance
// is negative, so the start follows the fourth tap's detection after one sample.
TEST_F(CountInTest, AdvanceBeyondTheIntervalStartsOneSampleAfterTheFourthTap)
{
    CountingStart module(recordingHost);
    setGui(module, CountingStart::kTimingAdjustment, -500.0f);
    module.resume();
    const int beat = kBeat / 2;
    run(module, tapSignal({ 500, 500 + beat, 500 + 2 * beat, 500 + 3 * beat }, 5 * kBeat));
    ASSERT_EQ(notesOn(g_received), (std::vector<int> { 60, 20, 20, 91, 90 }));
    EXPECT_EQ(module.GetAverageInterval(), 1);
    EXPECT_EQ(g_received.back().sample, g_received[3].sample - 1 + 1);
}

// Irregular, too distant, too close or too late taps and a loud level between the
// first taps reset the detector; a tap after a reset starts a new count.
TEST_F(CountInTest, IrregularTapsResetTheDetector)
{
    struct Case
    {
        const char* name;
        std::vector<int> taps;
        float floor;
        std::vector<int> notes;
    };
    const Case cases[] = {
        { "third tap at 0.7 of the interval", { 1000, 1000 + kBeat, 1000 + kBeat + kBeat * 7 / 10 }, 0.0f, { 60, 20 } },
        { "first interval above 2 s", { 1000, 1000 + 110250 }, 0.0f, { 60, 60 } },
        { "taps 150 ms apart count once", { 1000, 1000 + 6615 }, 0.0f, { 60 } },
        { "fourth tap at 1.3 of the average",
          { 1000, 1000 + kBeat, 1000 + 2 * kBeat, 1000 + 2 * kBeat + kBeat * 13 / 10 }, 0.0f, { 60, 20, 20, 60 } },
        { "steady loud level before and between the taps", { 30000, 30000 + kBeat, 30000 + 2 * kBeat }, 0.1f, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CountingStart module(recordingHost);
        module.resume();
        run(module, tapSignal(c.taps, c.taps.back() + 2 * kBeat, c.floor));
        EXPECT_EQ(notesOn(g_received), c.notes);
    }
}

// Suspended, the detector still follows the taps but sends nothing and plays no click.
TEST_F(CountInTest, SuspendedModuleStaysSilent)
{
    installClickSounds();
    CountingStart module(recordingHost);
    module.resume();
    module.suspend();
    const std::vector<float> click =
        run(module, tapSignal({ 1000, 1000 + kBeat, 1000 + 2 * kBeat, 1000 + 3 * kBeat }, 5 * kBeat));
    EXPECT_TRUE(g_received.empty());
    for (float y : click)
        ASSERT_EQ(y, 0.0f);
}

// Without the click resources the click is silent; the events still go out.
TEST_F(CountInTest, MissingClickSoundsGiveASilentClick)
{
    CountingStart module(recordingHost);
    ASSERT_EQ(module.GetClickPlayer()->GetAccentLength(), 0);
    ASSERT_EQ(module.GetClickPlayer()->GetNormalLength(), 0);
    module.resume();
    const std::vector<float> click = run(module, tapSignal({ 1000, 1000 + kBeat }, 2 * kBeat));
    EXPECT_EQ(notesOn(g_received), (std::vector<int> { 60, 20 }));
    for (float y : click)
        ASSERT_EQ(y, 0.0f);

    installClickSounds();
    CountingStart withSounds(recordingHost);
    const juce::File accent = juce::File(TUMBRA_APP_RESOURCES).getChildFile("Click_acc.pcm");
    EXPECT_EQ(withSounds.GetClickPlayer()->GetAccentLength(), accent.getSize() / 2);
    EXPECT_GT(withSounds.GetClickPlayer()->GetNormalLength(), 0);
}

TEST_F(CountInTest, ParametersAndTextsThroughTheCommandProtocol)
{
    CountingStart module(nullptr);
    EXPECT_EQ(module.getAeffect()->uniqueID, vstFourCharId("QPCS"));
    EXPECT_EQ(module.getAeffect()->numInputs, 1);
    EXPECT_EQ(module.getAeffect()->numOutputs, 2);

    float value = 0.0f;
    setGui(module, CountingStart::kCountVolume, 90.0f);
    EXPECT_FLOAT_EQ(module.getParameter(CountingStart::kCountVolume), 0.9f);
    module.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, CountingStart::kCountVolume, &value, 0.0f);
    EXPECT_FLOAT_EQ(value, 90.0f);
    setGui(module, CountingStart::kCountVolume, 5000.0f); // kept within 0 to 10
    EXPECT_EQ(module.getParameter(CountingStart::kCountVolume), 10.0f);

    setGui(module, CountingStart::kTimingAdjustment, -250.0f);
    EXPECT_FLOAT_EQ(module.getParameter(CountingStart::kTimingAdjustment), 0.5f);
    char text[64] = {};
    module.vendorSpecific(ModuleCommands::kOpGetParameterString, CountingStart::kTimingAdjustment, text, 0.0f);
    EXPECT_STREQ(text, "0.2500");
    module.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, CountingStart::kTimingAdjustment, &value, 0.0f);
    EXPECT_FLOAT_EQ(value, -250.0f);
    module.vendorSpecific(ModuleCommands::kOpGetParameterString, CountingStart::kSense, text, 0.0f);
    EXPECT_STREQ(text, "0.4700");

    for (int index : { 0, 1 })
    {
        std::int32_t count = 0;
        module.vendorSpecific(ModuleCommands::kOpGetNumParameters, index, &count, 0.0f);
        EXPECT_EQ(count, 3);
    }
    char field[64];
    std::memset(field, 'x', sizeof field);
    module.vendorSpecific(ModuleCommands::kOpGetParameterDescription, CountingStart::kCountVolume, field, 1.0f);
    EXPECT_STREQ(field, "Count Volume");
    EXPECT_EQ(field[13], 'x'); // the name and its terminator, no more
    module.vendorSpecific(ModuleCommands::kOpGetParameterDescription, CountingStart::kTimingAdjustment, field, 2.0f);
    EXPECT_STREQ(field, "msec");
    float number = 0.0f;
    module.vendorSpecific(ModuleCommands::kOpGetParameterDescription, CountingStart::kTimingAdjustment, &number, 5.0f);
    EXPECT_EQ(number, -500.0f);

    // Indices outside 0 to 2 change and write nothing.
    float untouched = 7.0f;
    module.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, 3, &untouched, 0.0f);
    module.vendorSpecific(ModuleCommands::kOpGetParameterDescription, 3, &untouched, 7.0f);
    EXPECT_EQ(untouched, 7.0f);
    std::strcpy(text, "keep");
    module.getParameterName(3, text);
    module.getParameterDisplay(-1, text);
    EXPECT_STREQ(text, "keep");
    module.getParameterName(CountingStart::kTimingAdjustment, text);
    EXPECT_STREQ(text, "offset sample");
    module.getParameterLabel(CountingStart::kTimingAdjustment, text);
    EXPECT_STREQ(text, "msec");
}
