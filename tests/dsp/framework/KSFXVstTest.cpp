/*
 * Exercises the module base class through the small gain module, from construction and the memory
 * layout to commands, texts, audio and tap tempo. Most tests send numbered commands through
 * vendorSpecific, as a host would, and read the answer from a preset variable, so that a command
 * that writes nothing can be told from one that does. Calls in the other direction end in
 * recordingHost, which logs them in a global list and returns a global answer. The fixture resets
 * both globals before each test body. A few tests use the effect record's function pointers
 * instead, to cover the route from the host to the virtual methods.
 */
#include "dsp/framework/ModuleCommands.h"
#include "tests/dsp/framework/TestGainModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Module = CKSFXTestGainVst;

// What a module sent its host.
struct HostCall
{
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    // Only the address is kept. It may be compared later, but what it points to need not outlive
    // the call, which is why MIDI events are copied separately.
    void* ptr;
    float opt;
    std::vector<VstMidiEvent> midi; // copies of the MIDI events of a process-events list
};

// The host callback is a plain function pointer without room for a context, so its log and its
// answer have to be global.
std::vector<HostCall> g_hostCalls;
VstIntPtr g_hostAnswer = 0;

// Stands in for the host: logs the call and returns whatever answer the test has set.
VstIntPtr recordingHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    HostCall call { effect, opcode, index, value, ptr, opt, {} };
    if (opcode == kVstHostProcessEvents && ptr != nullptr)
    {
        const auto* list = static_cast<const VstEvents*>(ptr);
        // Events share a common header, and the type field tells which layout follows. Only MIDI
        // events may be read through the cast below.
        for (int i = 0; i < list->numEvents; ++i)
            if (list->events[i]->type == kVstMidiType)
                call.midi.push_back(*reinterpret_cast<const VstMidiEvent*>(list->events[i]));
    }
    g_hostCalls.push_back(call);
    return g_hostAnswer;
}

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The module member is constructed before SetUp runs, so the log a test sees starts after
// construction.
class ModuleBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_hostCalls.clear();
        g_hostAnswer = 0;
    }

    // The index keeps its full pointer width here, so a test can also set the bits above the lower
    // 32.
    int command(VstInt32 opcode, VstIntPtr index, void* data, float value = 0.0f)
    {
        return static_cast<int>(module.vendorSpecific(opcode, index, data, value));
    }

    float guiValue(int index)
    {
        // The preset lies outside the values the tests expect, so it comes back only when the
        // command has written nothing.
        float value = -77.0f;
        command(1, index, &value);
        return value;
    }

    // The parameter value travels by address. The trailing float is a separate argument of the
    // command and does not carry it.
    void setGui(int index, float value) { command(0, index, &value, -1.0f); }

    int tap(int code)
    {
        // The tap code goes in as the index, and 99 is none of the results the tests expect.
        std::int32_t result = 99;
        command(7, code, &result);
        return result;
    }

    // Runs silence through the module for a number of samples.
    void run(int samples)
    {
        std::array<float, 1024> left {}, right {};
        while (samples > 0)
        {
            const int n = samples < 1024 ? samples : 1024;
            float* planes[2] = { left.data(), right.data() };
            module.processReplacing(planes, planes, n);
            samples -= n;
        }
    }

    Module module { recordingHost };
};

TEST_F(ModuleBase, ConstructionFillsTheRecordAndTheSdkState)
{
    AEffect* record = module.getAeffect();
    EXPECT_EQ(record->object, &module);
    EXPECT_EQ(record->numInputs, 2);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->numPrograms, 1);
    EXPECT_EQ(record->numParams, 40);
    EXPECT_NE(record->flags & kVstEffectFlagCanReplacing, 0);
    // The first letter sits in the highest byte: T is 0x54, G 0x47, A 0x41 and N 0x4E.
    EXPECT_EQ(record->uniqueID, 0x5447414E); // "TGAN"
    EXPECT_EQ(vstFourCharId("HPFT"), 0x48504654);

    EXPECT_EQ(module.getSampleRate(), 44100.0f);
    EXPECT_EQ(module.GetSampleRate(), 44100.0f);
    // The module keeps its block size of 1024 whatever the host asks for, whereas a plain
    // AudioEffectX takes the new size.
    module.setBlockSize(256);
    EXPECT_EQ(module.getBlockSize(), 1024);
    // The flag is still false here although the constructor has already filled the memory. Command
    // 9 sets it and command 11 clears it.
    EXPECT_FALSE(module.IsDspRamInitialized());

    char text[64] = "xxxx";
    module.getProgramName(text);
    EXPECT_STREQ(text, "Default");
    EXPECT_TRUE(module.getVendorString(text));
    EXPECT_STREQ(text, "NORB");
    EXPECT_TRUE(module.getEffectName(text));
    EXPECT_STREQ(text, "TEST GAIN");
    EXPECT_EQ(module.getPlugCategory(), 1);
    // 16777216 is 0x01000000.
    EXPECT_EQ(module.getVendorVersion(), 16777216);
    EXPECT_EQ(module.GetUniqueId(), 0);
    EXPECT_TRUE(g_hostCalls.empty());
}

// A plug-in that derives from AudioEffectX directly keeps the base defaults and
// receives the dispatcher's vendor-specific opcode with its four arguments.
class DirectEffect : public AudioEffectX
{
public:
    explicit DirectEffect(audioMasterCallback host) : AudioEffectX(host, 1, 3) {}
    void processReplacing(float**, float**, VstInt32) override {}
    VstIntPtr vendorSpecific(VstInt32 opcode, VstIntPtr index, void* data, float value) override
    {
        seen = { opcode, index, data, value };
        // Differs from the 0 that an unrouted opcode returns, so the test can tell that the
        // override's own result came back.
        return 7;
    }
    struct Arguments
    {
        VstInt32 opcode;
        VstIntPtr index;
        void* data;
        // Starts out zeroed, so an opcode of 0 means that the override has not been called.
        float value;
    } seen {};
};

TEST(AudioEffectX, DefaultsAndDispatcherRouting)
{
    DirectEffect effect(nullptr);
    AEffect* record = effect.getAeffect();
    EXPECT_EQ(record->numInputs, 1);
    EXPECT_EQ(record->numOutputs, 2);
    EXPECT_EQ(record->flags & kVstEffectFlagCanReplacing, 0);
    EXPECT_EQ(record->uniqueID, vstFourCharId("NoEf"));
    EXPECT_EQ(record->numParams, 3);
    effect.setBlockSize(256);
    EXPECT_EQ(effect.getBlockSize(), 256);
    effect.setInitialDelay(8192);
    EXPECT_EQ(record->initialDelay, 8192);
    char name[32] = "x";
    effect.getProgramName(name);
    EXPECT_STREQ(name, "");

    int data = 0;
    // 2^40 + 3 does not fit in 32 bits, so a dispatcher that narrowed the argument would hand on
    // just 3.
    const VstIntPtr wide = (static_cast<VstIntPtr>(1) << 40) | 3;
    // The dispatcher's index becomes the vendor opcode and its value becomes the index, so 12 and
    // wide each move one place.
    EXPECT_EQ(record->dispatcher(record, kVstEffectVendorSpecific, 12, wide, &data, 2.5f), 7);
    EXPECT_EQ(effect.seen.opcode, 12);
    EXPECT_EQ(effect.seen.index, wide);
    EXPECT_EQ(effect.seen.data, &data);
    EXPECT_EQ(effect.seen.value, 2.5f);
    // Cleared so that the next check cannot pass or fail on the arguments of the previous call.
    effect.seen = {};
    EXPECT_EQ(record->dispatcher(record, 49, 12, wide, &data, 2.5f), 0);
    EXPECT_EQ(effect.seen.opcode, 0);
    EXPECT_FALSE(effect.sendVstEventsToHost(nullptr)); // no host to send to
}

TEST_F(ModuleBase, RecordEntriesReachTheModule)
{
    AEffect* record = module.getAeffect();
    // Position 1 is the top of the range, and the gain runs from −120 to 120.
    record->setParameter(record, Module::kGain, 1.0f);
    EXPECT_EQ(guiValue(Module::kGain), 120.0f);
    EXPECT_EQ(record->getParameter(record, Module::kGain), 1.0f);
    float value = 0.0f;
    // Through the record, the command number 1 goes in the index place and the parameter in the
    // value place.
    record->dispatcher(record, kVstEffectVendorSpecific, 1, Module::kHpfFc, &value, 0.0f);
    EXPECT_EQ(value, 1.0f);

    std::array<float, 4> left { 0.5f, 0.5f, 0.5f, 0.5f }, right = left;
    float* planes[2] = { left.data(), right.data() };
    record->processReplacing(record, planes, planes, 4);
    // The planes serve as input and output at once, so a changed first sample shows that the call
    // reached the module's processing.
    EXPECT_NE(left[0], 0.5f);
}

TEST_F(ModuleBase, DspRamHoldsTheConstantsAndTheCommonBlock)
{
    const float* ram = module.DspRam();
    static const std::uint32_t kGroups[12] = { 0x00000000, 0x3F800000, 0xBF800000, 0x3F000000,
                                               0xBF000000, 0x40000000, 0xC0000000, 0x7FFFFFFF,
                                               0x80000000, 0x3C23D70A, 0x4F000000, 0x30000000 };
    // Each constant fills four lanes, so twelve groups take 48 words and the common block starts
    // at word 48. The comparison uses bits because 0x7FFFFFFF read as a float is a NaN, which
    // never equals itself.
    for (int group = 0; group < 12; ++group)
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(bitsOf(ram[group * 4 + lane]), kGroups[group]) << "group " << group;

    const float* common = module.CommonRam();
    EXPECT_EQ(common, ram + 48);
    // 516 bytes are 129 words: 48 of constants and 81 of the common block. The module's own memory
    // follows without a gap, so a word added to either block would move it.
    EXPECT_EQ(reinterpret_cast<const char*>(module.ModuleRam()) - reinterpret_cast<const char*>(ram), 516);
    EXPECT_FLOAT_EQ(common[0], 0.99609172f);
    EXPECT_EQ(common[17], 44100.0f);
    std::int32_t word18;
    // This word holds an integer in an array of floats, so its bytes are copied out instead of
    // being converted.
    std::memcpy(&word18, &common[18], 4);
    EXPECT_EQ(word18, 256);
    for (int word : { 2, 5 })
        EXPECT_EQ(common[word], 1.0f);
    for (int word : { 3, 4 })
        EXPECT_EQ(common[word], 0.7777778f);
    for (int word : { 9, 10, 11, 12, 73, 74, 75, 76 })
        EXPECT_EQ(common[word], 0.995f) << word;
    for (int word : { 50, 51, 57, 58, 59, 60, 61, 62, 63, 64 })
        EXPECT_EQ(common[word], 0.5f) << word;
    EXPECT_EQ(common[20], 120.0f);
    int zeros = 0;
    // The 26 words checked above are the only ones that may differ from zero. Word 18 counts among
    // them, since the bits of the integer 256 read as a tiny nonzero float.
    for (int word = 0; word < 81; ++word)
        zeros += common[word] == 0.0f ? 1 : 0;
    EXPECT_EQ(zeros, 81 - 26);
}

TEST_F(ModuleBase, SmoothingCoefficientFollowsTheRateOnlyOnRequest)
{
    module.setSampleRate(48000.0f);
    EXPECT_EQ(module.GetSampleRate(), 48000.0f);
    // A new rate alone leaves the stored coefficient as it was. It changes when UpdateParamIntCoef
    // or command 9 computes it again.
    EXPECT_FLOAT_EQ(module.CommonRam()[0], 0.99609172f);
    module.UpdateParamIntCoef();
    EXPECT_FLOAT_EQ(module.CommonRam()[0], 0.99640869f);
    EXPECT_EQ(module.CommonRam()[17], 44100.0f);

    // Spoiled on purpose, so that the value found after command 9 must have been written by it.
    module.CommonRam()[17] = 1.0f;
    EXPECT_EQ(command(9, 0, nullptr), 0); // InitializeDspRam rebuilds the common block at the current rate
    // Word 17 returns to 44100 even at a rate of 48000; it is the coefficient in word 0 that
    // follows the rate.
    EXPECT_EQ(module.CommonRam()[17], 44100.0f);
    EXPECT_FLOAT_EQ(module.CommonRam()[0], 0.99640869f);
    EXPECT_TRUE(module.IsDspRamInitialized());
    command(11, 0, nullptr);
    EXPECT_FALSE(module.IsDspRamInitialized());
}

TEST_F(ModuleBase, AddEventWritesOnlyImmediateEvents)
{
    float word = 1.0f;
    // A positive first argument leaves the target alone, while zero or a negative one writes at
    // once. The integer version follows the same rule.
    Module::AddEventFloat(1, &word, 2.0f);
    EXPECT_EQ(word, 1.0f);
    Module::AddEventFloat(0, &word, 3.0f);
    EXPECT_EQ(word, 3.0f);
    Module::AddEventFloat(-5, &word, 4.0f);
    EXPECT_EQ(word, 4.0f);
    std::int32_t integer = 1;
    Module::AddEventInt(7, &integer, 2);
    EXPECT_EQ(integer, 1);
    Module::AddEventInt(0, &integer, -3);
    EXPECT_EQ(integer, -3);
}

TEST_F(ModuleBase, DescriptorFieldsAreCopiedWithTheirWidths)
{
    struct FieldCase
    {
        int field;
        int width;
    };
    // Field number and its width in bytes. A width of 0 marks numbers that must write nothing: 11,
    // a negative one and one far too large.
    static const FieldCase kFields[] = { { 0, 4 }, { 1, 32 }, { 2, 8 }, { 3, 4 }, { 4, 4 }, { 5, 4 },
                                         { 6, 4 }, { 7, 4 }, { 8, 1 }, { 9, 1 }, { 10, 1 }, { 11, 0 },
                                         { -1, 0 }, { 1000000, 0 } };
    for (const auto& f : kFields)
    {
        std::array<unsigned char, 40> buffer;
        // The fill pattern makes each byte the command did not touch recognisable.
        buffer.fill(0xAB);
        // The field number is the float value truncated toward zero.
        const float fieldValue = static_cast<float>(f.field) + (f.field < 0 ? -0.75f : 0.75f);
        // Field 3 is sent as 3.75 and field −1 as −1.75, so rounding to the nearest integer would
        // pick 4 and −2 instead.
        EXPECT_EQ(command(2, Module::kHpfFc, buffer.data(), fieldValue), 0);
        int written = 0;
        while (written < 40 && buffer[static_cast<std::size_t>(written)] != 0xAB)
            ++written;
        // A field's bytes may themselves contain 0xAB only in a float; none of these rows do.
        EXPECT_LE(written, f.width) << "field " << f.field;
        // Nothing may be written past the field's width, since a caller may supply a buffer of
        // just that size.
        for (int i = f.width; i < 40; ++i)
            ASSERT_EQ(buffer[static_cast<std::size_t>(i)], 0xAB) << "field " << f.field << " byte " << i;
    }

    char name[32];
    command(2, Module::kHpfFc, name, 1.0f);
    EXPECT_EQ(std::memcmp(name, "HPF Fc", 6), 0);
    // The rest of the 32 bytes is filled with zeros, so nothing of the caller's old buffer shows
    // through after the name.
    for (int i = 6; i < 32; ++i)
        EXPECT_EQ(name[i], 0) << i;

    std::int32_t steps = 0;
    command(2, Module::kHpfFc, &steps, 3.0f);
    EXPECT_EQ(steps, 2000);
    float minimum = 0.0f;
    command(2, Module::kGain, &minimum, 5.0f);
    EXPECT_EQ(minimum, -120.0f);
    unsigned char tapTarget = 0;
    command(2, Module::kTime, &tapTarget, 10.0f);
    EXPECT_EQ(tapTarget, 1);

    // An index the module does not have writes nothing.
    float untouched = -5.0f;
    command(2, Module::kNumParams, &untouched, 5.0f);
    command(2, -1, &untouched, 5.0f);
    EXPECT_EQ(untouched, -5.0f);
}

TEST_F(ModuleBase, QueriesAnswerOrLeaveThePresetOutput)
{
    // Indices 0 and 1 ask for two different counts. The preset is restored before index 2, whose
    // answer must be no write at all.
    int count = -1;
    command(5, 0, &count);
    EXPECT_EQ(count, 4);
    command(5, 1, &count);
    EXPECT_EQ(count, 5);
    count = -1;
    command(5, 2, &count);
    EXPECT_EQ(count, -1);
    command(6, 0, &count);
    EXPECT_EQ(count, 1);

    char text[32] = {};
    // Command 3 formats the parameter's present value, and command 12 the value passed as the
    // float argument. That is how 440Hz appears while the parameter still has its default of 1.
    command(3, Module::kGain, text);
    EXPECT_STREQ(text, "0.0dB");
    std::memset(text, 0, sizeof text);
    command(12, Module::kHpfFc, text, 440.0f);
    EXPECT_STREQ(text, "440Hz");
    std::memset(text, 0, sizeof text);
    // The value 7 is an index into the tempo factors, whose entry 7 reads 4/3.
    command(12, Module::kFactor, text, 7.0f);
    EXPECT_STREQ(text, "4/3");

    char name[32] = "x";
    module.getParameterName(Module::kVoice, name);
    EXPECT_STREQ(name, "VOICE");
    // For an index out of range, names and labels become empty strings. The commands behave
    // differently and leave the caller's data as it was.
    module.getParameterName(Module::kNumParams, name);
    EXPECT_STREQ(name, "");
    char label[8] = "x";
    module.getParameterLabel(Module::kHpfFc, label);
    EXPECT_STREQ(label, "Hz");
    std::strcpy(label, "x");
    module.getParameterLabel(99, label);
    EXPECT_STREQ(label, "");
    module.getParameterDisplay(Module::kTime, text);
    EXPECT_STREQ(text, "500");

    float untouched = -5.0f;
    command(1, Module::kNumParams, &untouched);
    EXPECT_EQ(untouched, -5.0f);
    EXPECT_EQ(module.getParameter(Module::kNumParams), 0.0f);
}

TEST_F(ModuleBase, ParametersRoundTripBetweenUnitsAndPositions)
{
    setGui(Module::kGain, 60.0f);
    EXPECT_EQ(guiValue(Module::kGain), 60.0f);
    // (60 + 120)/240 = 0.75.
    EXPECT_FLOAT_EQ(module.getParameter(Module::kGain), 0.75f);
    // The unit is a tenth of a decibel: 60 means +6 dB, and 10^(6/20) = 10^0.3 = 1.9953.
    EXPECT_FLOAT_EQ(module.ModuleRam()->fGainTarget, static_cast<float>(std::pow(10.0, 0.3)));

    module.setParameter(Module::kHpfFc, 1.0f);
    EXPECT_EQ(guiValue(Module::kHpfFc), 2000.0f);
    // Writing back the position just read must not move the value, or a host that saves and
    // restores positions would make it drift.
    module.setParameter(Module::kHpfFc, module.getParameter(Module::kHpfFc));
    EXPECT_EQ(guiValue(Module::kHpfFc), 2000.0f);
    module.setParameter(Module::kFactor, 0.5f);
    // Halfway through the twelve factors 0 to 11 lies 5.5, and the result is cut down to 5.
    EXPECT_EQ(guiValue(Module::kFactor), 5.0f);
}

TEST_F(ModuleBase, UnknownOpcodesDoNothing)
{
    setGui(Module::kGain, 30.0f);
    // A copy of the module's whole DSP memory, so that a stray write by an unknown command shows
    // up wherever it lands.
    const std::vector<float> before(module.DspRam(), module.DspRam() + Module::kDspRamBytes / 4);
    float data = 99.0f;
    for (int opcode : { 13, 14, 50, 255, -1 })
    {
        EXPECT_EQ(command(opcode, Module::kGain, &data, 1.0f), 0) << opcode;
        EXPECT_EQ(data, 99.0f);
    }
    const std::vector<float> after(module.DspRam(), module.DspRam() + Module::kDspRamBytes / 4);
    EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * 4), 0);
    EXPECT_EQ(guiValue(Module::kGain), 30.0f);
}

TEST_F(ModuleBase, CommandIndexUsesItsLow32Bits)
{
    // The 5 in the upper half must be ignored. A command that used the whole index would find no
    // such parameter and leave the value unset.
    const VstIntPtr index = (static_cast<VstIntPtr>(5) << 32) | Module::kHpfFc;
    float value = 1234.0f;
    command(0, index, &value);
    EXPECT_EQ(guiValue(Module::kHpfFc), 1234.0f);
}

TEST_F(ModuleBase, TextsAreBounded)
{
    char name[40] = "Rhythm Section With A Very Long Name";
    module.setProgramName(name);
    char out[40];
    std::memset(out, 'z', sizeof out);
    module.getProgramName(out);
    // 24 characters survive and the terminator takes byte 24, so byte 25 must keep its fill.
    EXPECT_STREQ(out, "Rhythm Section With A Ve");
    EXPECT_EQ(out[25], 'z');

    char small[8];
    std::memset(small, 'z', sizeof small);
    // The size of 4 includes the terminator, which leaves room for three characters.
    CKSFXVst::Strcpy(small, 4, "ABCDEF");
    EXPECT_STREQ(small, "ABC");
    EXPECT_EQ(small[4], 'z');

    std::memset(small, 'z', sizeof small);
    // The count of 32 exceeds the buffer, so the size of 8 wins, and the space after the text is
    // filled with zeros.
    CKSFXVst::Strncpy(small, 8, "AB", 32);
    EXPECT_EQ(std::memcmp(small, "AB\0\0\0\0\0\0", 8), 0);
    std::memset(small, 'z', sizeof small);
    CKSFXVst::Strncpy(small, 4, "ABCDEF", 32); // fills the width: no terminator
    EXPECT_EQ(std::memcmp(small, "ABCDzzzz", 8), 0);
    std::memset(small, 'z', sizeof small);
    // A count below the text's length copies just those two characters, adds no terminator and
    // leaves the rest alone.
    CKSFXVst::Strncpy(small, 8, "ABCDEF", 2);
    EXPECT_EQ(std::memcmp(small, "ABzzzzzz", 8), 0);
}

TEST(KSFXIdioms, FlushGuardLimitAndSmooth)
{
    float buffer[4] = { 1e-10f, -1e-10f, 1e-9f, -4.7e-10f };
    EXPECT_EQ(KSFX::FlushInput(buffer[0]), 0.0f);
    EXPECT_EQ(KSFX::FlushInput(buffer[1]), 0.0f);
    EXPECT_EQ(KSFX::FlushInput(buffer[2]), 1e-9f);
    // 2^-31 is about 4.657e-10. The sign plays no part, since −1e-10 is flushed as well.
    EXPECT_EQ(KSFX::FlushInput(buffer[3]), -4.7e-10f); // just above 2^-31
    // FlushInput also stores the zero in the variable it was given, so a caller's input buffer
    // changes along with the returned value.
    EXPECT_EQ(buffer[0], 0.0f);
    EXPECT_EQ(buffer[1], 0.0f);
    EXPECT_EQ(buffer[2], 1e-9f);

    EXPECT_EQ(KSFX::Guard(3e-10f), 0.0f);
    EXPECT_EQ(KSFX::Guard(-3e-10f), 0.0f);
    EXPECT_EQ(KSFX::Guard(0.5f), 0.5f);
    EXPECT_NEAR(KSFX::Guard(-0.25f), -0.25f, 3e-8f); // ordinary values only pick up rounding
    EXPECT_EQ(KSFX::Guard(1e-38f), 0.0f);

    EXPECT_EQ(KSFX::Limit(1.5f), 1.0f);
    EXPECT_EQ(KSFX::Limit(-7.0f), -1.0f);
    EXPECT_EQ(KSFX::Limit(0.25f), 0.25f);

    const float c = 0.99609172f;
    // The first argument is the present state and the second the target. With this coefficient one
    // step covers about 0.39 percent of the way, and exact equality also fixes the form of the
    // arithmetic.
    EXPECT_EQ(KSFX::Smooth(0.0f, 1.0f, c), 1.0f * (1.0f - c));
    EXPECT_EQ(KSFX::Smooth(0.5f, 0.5f, c), 0.5f * (1.0f - c) + 0.5f * c);
}

TEST_F(ModuleBase, ProcessingFlushesTheCallersInputAndAppliesTheGain)
{
    setGui(Module::kGain, 60.0f); // +6 dB
    std::vector<float> left(44100), right(44100), outLeft(44100), outRight(44100);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = 0.25f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 1000.0 * static_cast<double>(i) / 44100.0));
        right[i] = -left[i];
    }
    left[0] = 1e-10f;
    // Copied before processing, because the first instance writes its flushed samples back into
    // left and right. The second one must start from the same tiny first sample.
    std::vector<float> inPlaceLeft = left, inPlaceRight = right;

    float* in[2] = { left.data(), right.data() };
    float* out[2] = { outLeft.data(), outRight.data() };
    // 44 blocks of 1000 and a last one of 100, each within the module's block size of 1024.
    for (int offset = 0; offset < 44100; offset += 1000)
    {
        const int n = std::min(1000, 44100 - offset);
        float* inBlock[2] = { in[0] + offset, in[1] + offset };
        float* outBlock[2] = { out[0] + offset, out[1] + offset };
        module.processReplacing(inBlock, outBlock, n);
    }
    EXPECT_EQ(left[0], 0.0f);

    // Only the last 4100 samples count. By then the smoothed gain has settled, and the peak should
    // be 0.25·1.9953 = 0.4988.
    float peak = 0.0f;
    for (std::size_t i = 40000; i < 44100; ++i)
        peak = std::fmax(peak, std::fabs(outLeft[i]));
    EXPECT_NEAR(peak, 0.25f * 1.9952623f, 0.002f);
    // The right input is the negated left one, so equal treatment of both channels gives exactly
    // opposite outputs.
    EXPECT_EQ(outRight[43000], -outLeft[43000]);

    // The same audio processed in place by a second instance gives the same samples.
    Module second(recordingHost);
    // The second instance needs the same gain and the same block division before its output can be
    // compared bit for bit.
    float valueSixDb = 60.0f;
    second.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, Module::kGain, &valueSixDb, -1.0f);
    float* planes[2] = { inPlaceLeft.data(), inPlaceRight.data() };
    for (int offset = 0; offset < 44100; offset += 1000)
    {
        const int n = std::min(1000, 44100 - offset);
        float* block[2] = { planes[0] + offset, planes[1] + offset };
        second.processReplacing(block, block, n);
    }
    EXPECT_EQ(std::memcmp(inPlaceLeft.data(), outLeft.data(), outLeft.size() * 4), 0);

    // ClearDspRam empties the histories and keeps the coefficients.
    command(10, 0, nullptr);
    EXPECT_EQ(module.ModuleRam()->afX1[0], 0.0f);
    EXPECT_EQ(module.ModuleRam()->afY1[1], 0.0f);
    // The gain target survives the clearing, so the user's setting still holds when audio resumes.
    EXPECT_FLOAT_EQ(module.ModuleRam()->fGainTarget, 1.9952623f);
}

// Tap notifications, as the host's foot switch sends them.
struct TapStep
{
    int code;          // 0 first tap, 1 next tap, 2 cancel, −1 run samples
    int samples;       // for −1
    int expected;      // result written for codes 0 and 1
};

struct TapCase
{
    const char* name;
    // An index into the tempo factors, not a multiplier: 6 stands for 1, 9 for 2, 11 for 4 and 0
    // for 1/6.
    int factor;
    std::vector<TapStep> steps;
    float timeAfter; // TIME at the end
};

TEST_F(ModuleBase, TapTempoSequences)
{
    const int timeout = Module::kTapTimeoutSamples;
    // TIME becomes the tapped interval in milliseconds times the factor: 22050 samples are 500 ms,
    // and factor 2 makes that 1000. Fractions are cut off, as 1000/6 gives 166, and the result is
    // held between 1 and 4000, so 2000·4 ends at 4000. A refused tap answers −1 and leaves TIME
    // alone. An accepted next tap ends the wait, so another one is refused. Exactly the time-out
    // is still accepted, one sample more is not.
    const std::vector<TapCase> cases = {
        { "next tap without a first", 6, { { 1, 0, -1 } }, 500.0f },
        { "first then next", 6, { { 0, 0, 0 }, { -1, 22050, 0 }, { 1, 0, 500 } }, 500.0f },
        { "a second next tap", 6, { { 0, 0, 0 }, { -1, 33075, 0 }, { 1, 0, 750 }, { 1, 0, -1 } }, 750.0f },
        { "cancelled", 6, { { 0, 0, 0 }, { -1, 1000, 0 }, { 2, 0, 0 }, { 1, 0, -1 } }, 500.0f },
        { "factor 2", 9, { { 0, 0, 0 }, { -1, 22050, 0 }, { 1, 0, 1000 } }, 1000.0f },
        { "factor 1/6", 0, { { 0, 0, 0 }, { -1, 44100, 0 }, { 1, 0, 166 } }, 166.0f },
        { "clamped to the maximum", 11, { { 0, 0, 0 }, { -1, 88200, 0 }, { 1, 0, 4000 } }, 4000.0f },
        { "clamped to the minimum", 0, { { 0, 0, 0 }, { 1, 0, 1 } }, 1.0f },
        { "time-out", 6, { { 0, 0, 0 }, { -1, timeout + 1, 0 }, { 1, 0, -1 } }, 500.0f },
        { "just before the time-out", 6, { { 0, 0, 0 }, { -1, timeout, 0 }, { 1, 0, 4000 } }, 4000.0f },
    };
    for (const auto& c : cases)
    {
        // A new instance per case, so neither a pending tap nor a changed TIME reaches the next
        // row.
        Module fresh(recordingHost);
        float factor = static_cast<float>(c.factor);
        fresh.vendorSpecific(ModuleCommands::kOpSetParameterFromGui, Module::kFactor, &factor, -1.0f);
        for (const auto& step : c.steps)
        {
            if (step.code < 0)
            {
                std::array<float, 1024> l {}, r {};
                // Time passes for the tap counter only while audio is processed, so the wait is
                // made of silent blocks, the last one shorter if need be.
                for (int left = step.samples; left > 0; left -= 1024)
                {
                    float* planes[2] = { l.data(), r.data() };
                    fresh.processReplacing(planes, planes, std::min(left, 1024));
                }
                continue;
            }
            std::int32_t result = 99;
            fresh.vendorSpecific(ModuleCommands::kOpNotifyDsp, step.code, &result, 0.0f);
            // The rows carry no expected result for a cancel, so it is judged by what the
            // following tap answers.
            if (step.code != 2)
            {
                EXPECT_EQ(result, step.expected) << c.name << ", code " << step.code;
            }
        }
        float time = 0.0f;
        fresh.vendorSpecific(ModuleCommands::kOpGetParameterFromGui, Module::kTime, &time, 0.0f);
        EXPECT_EQ(time, c.timeAfter) << c.name;
    }
}

TEST_F(ModuleBase, TapWaitingShowsAsDspValue)
{
    // DSP value 0 reads 1 from the first tap until the wait ends, here through a cancel.
    float waiting = -1.0f;
    command(4, 0, &waiting);
    EXPECT_EQ(waiting, 0.0f);
    tap(0);
    command(4, 0, &waiting);
    EXPECT_EQ(waiting, 1.0f);
    tap(2);
    command(4, 0, &waiting);
    EXPECT_EQ(waiting, 0.0f);
}

TEST(TempoFactors, TextsAndMultipliers)
{
    static const char* const kTexts[] = { "1/6", "1/4", "1/3", "1/2", "2/3", "3/4", "1", "4/3", "3/2", "2", "3", "4" };
    static const float kMultipliers[] = { 1.0f / 6, 0.25f, 1.0f / 3, 0.5f, 2.0f / 3, 0.75f, 1, 4.0f / 3, 1.5f, 2, 3, 4 };
    // 6000 divides evenly by 6, 4 and 3, so each product is a whole number and can be compared
    // exactly.
    static const float kOf6000[] = { 1000, 1500, 2000, 3000, 4000, 4500, 6000, 8000, 9000, 12000, 18000, 24000 };
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_STREQ(CKSFXVst::m_asFactorValueString[i], kTexts[i]);
        EXPECT_FLOAT_EQ(CKSFXVst::GetTempoFactor(i), kMultipliers[i]);
        EXPECT_EQ(CKSFXVst::ApplyTempoFactor(6000.0f, i), kOf6000[i]) << i;
    }
    // An index beyond either end of the table gives 0 instead of reading outside it.
    EXPECT_EQ(CKSFXVst::GetTempoFactor(12), 0.0f);
    EXPECT_EQ(CKSFXVst::ApplyTempoFactor(6000.0f, -1), 0.0f);
}

TEST_F(ModuleBase, EventsReachTheHostAsAProcessEventsList)
{
    VstMidiEvent note;
    note.deltaFrames = 17;
    note.noteLength = 100;
    // 0x90 does not fit in a signed char, hence the cast here and the conversion to unsigned char
    // when it is compared below.
    note.midiData[0] = static_cast<char>(0x90);
    note.midiData[1] = 90;
    note.midiData[2] = 127;
    VstEvents list;
    list.numEvents = 1;
    list.events[0] = reinterpret_cast<VstEvent*>(&note);

    // The result follows the host's answer: 0 counts as refused and 1 as accepted. The list
    // reaches the host both times, so two calls are logged.
    EXPECT_FALSE(module.sendVstEventsToHost(&list));
    g_hostAnswer = 1;
    EXPECT_TRUE(module.sendVstEventsToHost(&list));

    ASSERT_EQ(g_hostCalls.size(), 2u);
    const HostCall& call = g_hostCalls[1];
    EXPECT_EQ(call.effect, module.getAeffect());
    EXPECT_EQ(call.opcode, 8);
    // The host receives the caller's own list, not a copy, so the list must stay valid during the
    // call.
    EXPECT_EQ(call.ptr, &list);
    ASSERT_EQ(call.midi.size(), 1u);
    // The test never sets the size or the fourth MIDI byte, so 32 and 0 come from the event's own
    // initial values.
    EXPECT_EQ(call.midi[0].byteSize, 32);
    EXPECT_EQ(call.midi[0].deltaFrames, 17);
    EXPECT_EQ(static_cast<unsigned char>(call.midi[0].midiData[0]), 0x90);
    EXPECT_EQ(call.midi[0].midiData[1], 90);
    EXPECT_EQ(call.midi[0].midiData[2], 127);
    EXPECT_EQ(call.midi[0].midiData[3], 0);
}
} // namespace
