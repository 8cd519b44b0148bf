#include "ManagerFixture.h"

#include "bench/GuitarSignal.h"
#include "dsp/framework/ModuleCommands.h"
#include "effects/TUEffectAttributes.h"
#include "effects/items/TUFXData.h"
#include "library/TULibData.h"
#include "platform/fft/RealFft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Every guitar program the bundle ships, in the files as the build lays them
// out, is checked as a guitarist meets it: each knob of each of its models
// holds a value within the model's range, and the program, loaded through the
// real effect manager onto the real modules, is heard (a plucked-guitar phrase
// comes out within 20 dB of its input level) and coloured (its spectrum
// differs from the dry phrase's). A mock that multiplies by a gain could not
// tell a program of zeros from a good one; the real chain can.
namespace
{
constexpr int kBlock = 512;

struct SProgram
{
    std::string where; // file and program name
    std::shared_ptr<juce::XmlElement> item;
};

const juce::StringArray kGuitarTypes { "Effect", "EffectEx", "Effect_300" };
const juce::StringArray kQXRTypes { "QXR", "QXR_300" };

void collect(const juce::XmlElement& element, const juce::StringArray& types, const juce::String& file,
             std::vector<SProgram>& programs)
{
    if (element.hasTagName("Item") && types.contains(element.getStringAttribute("Type")))
    {
        programs.push_back({ (file + ": " + element.getStringAttribute("Name")).toStdString(),
                             std::make_shared<juce::XmlElement>(element) });
        return;
    }
    for (const auto* child : element.getChildIterator())
        collect(*child, types, file, programs);
}

// The items of the given types in every XML file of the bundle's resources,
// and the names of the files that hold any.
std::vector<SProgram> bundlePrograms(const juce::StringArray& types, std::vector<juce::String>& files)
{
    const juce::File resources = juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources");
    std::vector<SProgram> programs;
    for (const auto& entry : juce::RangedDirectoryIterator(resources, true, "*.xml"))
    {
        const auto xml = juce::parseXML(entry.getFile());
        if (xml == nullptr)
            continue;
        const auto before = programs.size();
        collect(*xml, types, entry.getFile().getFileName(), programs);
        if (programs.size() > before)
            files.push_back(entry.getFile().getFileName());
    }
    return programs;
}

double rms(const std::vector<float>& plane)
{
    double sum = 0.0;
    for (const float v : plane)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, plane.size())));
}

double decibels(double ratio)
{
    return 20.0 * std::log10(std::max(ratio, 1.0e-12));
}

// Levels of the octave bands from 63 Hz to 8 kHz, each relative to the whole
// signal's level (dB), averaged over frames of 8,192 samples.
std::vector<double> octaveShape(const std::vector<float>& signal, double rate)
{
    constexpr int kN = 8192;
    constexpr int kBands = 8;
    platform::RealFft<double> fft(kN);
    std::vector<double> frame(kN);
    std::array<double, kBands> energy {};
    double total = 0.0;
    for (std::size_t at = 0; at + kN <= signal.size(); at += kN)
    {
        for (int i = 0; i < kN; ++i)
            frame[static_cast<std::size_t>(i)] = signal[at + static_cast<std::size_t>(i)]
                                                 * (0.5 - 0.5 * std::cos(2.0 * M_PI * i / kN));
        fft.forward(frame.data());
        for (int k = 1; k < kN / 2; ++k)
        {
            const double e = frame[2 * static_cast<std::size_t>(k)] * frame[2 * static_cast<std::size_t>(k)]
                             + frame[2 * static_cast<std::size_t>(k) + 1] * frame[2 * static_cast<std::size_t>(k) + 1];
            total += e;
            const double hz = k * rate / kN;
            // Band n runs from 44.2 * 2^n Hz for an octave (centres 63 Hz to 8 kHz).
            const int band = static_cast<int>(std::floor(std::log2(hz / 44.2)));
            if (band >= 0 && band < kBands)
                energy[static_cast<std::size_t>(band)] += e;
        }
    }
    std::vector<double> shape;
    for (const double e : energy)
        shape.push_back(10.0 * std::log10(std::max(e, 1.0e-30) / std::max(total, 1.0e-30)));
    return shape;
}

class BundlePrograms : public ManagerFixture
{
protected:
    // The stages the audio callback runs for the guitar, in its order: input
    // high-pass and tuner, emphasis, pickup, the chain, de-emphasis.
    void runBlock(const float* input, float* left, float* right)
    {
        std::copy(input, input + kBlock, planes[0].begin());
        float* mixerLeft[] = { planes[0].data() };
        float* guitar[] = { planes[1].data() };
        manager->Process(1, mixerLeft, guitar, kBlock);
        manager->Process(9, guitar, mixerLeft, kBlock);
        manager->Process(2, mixerLeft, guitar, kBlock);
        float* chainIn[] = { planes[1].data(), planes[1].data(), planes[0].data() };
        float* chainOut[] = { planes[2].data(), planes[3].data(), planes[4].data() };
        manager->Process(0, chainIn, chainOut, kBlock);
        float* chain[] = { planes[2].data(), planes[3].data() };
        float* out[] = { left, right };
        manager->Process(10, chain, out, kBlock);
    }

    // The take through the chain as it is now, after the hand-over of what
    // was queued; the output as left and right.
    std::array<std::vector<float>, 2> play(const std::vector<float>& take)
    {
        std::vector<float> scratch(kBlock);
        for (int pass = 0; pass < 4 && manager->GetNumPendingRequests() > 0; ++pass)
            runBlock(take.data(), scratch.data(), scratch.data());
        std::array<std::vector<float>, 2> out { std::vector<float>(take.size()), std::vector<float>(take.size()) };
        for (std::size_t at = 0; at + kBlock <= take.size(); at += kBlock)
            runBlock(take.data() + at, out[0].data() + at, out[1].data() + at);
        return out;
    }

    std::array<std::vector<float>, 5> planes { std::vector<float>(kBlock), std::vector<float>(kBlock),
                                               std::vector<float>(kBlock), std::vector<float>(kBlock),
                                               std::vector<float>(kBlock) };
};
} // namespace

TEST_F(BundlePrograms, EveryShippedProgramHoldsEachKnobInRangeAndIsHeardAndColoured)
{
    std::vector<juce::String> files;
    const std::vector<SProgram> programs = bundlePrograms(kGuitarTypes, files);
    for (const char* expected : { "GuitarProgram_Template.xml", "PresetGuitarPrograms.xml" })
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected << " carries programs";

    const std::vector<float> take = tumbra::bench::GuitarTake(8.0);
    const double dryLevel = rms(take);
    const CTUEffectAttributes attributes(*manager);
    for (const double rate : { 44100.0, 48000.0 })
    {
        manager->SetSampleRate(rate);
        manager->SetBlockSize(kBlock);
        manager->Resume();
        const std::vector<double> dryShape = octaveShape(take, rate);
        for (const SProgram& program : programs)
        {
            SCOPED_TRACE(program.where + " at " + std::to_string(static_cast<int>(rate)) + " Hz");
            for (int slot = 0; slot < kTUNumChainSlots; ++slot)
            {
                const auto* element = program.item->getChildByName(CTUFXData::sm_asSlotTags[slot]);
                ASSERT_NE(element, nullptr) << "slot " << slot;
                const int model = element->getIntAttribute("Model", -1);
                AudioEffectX* module = manager->GetVstInstance(0, slot, model);
                ASSERT_NE(module, nullptr) << "slot " << slot << " model " << model;
                const int knobs = attributes.GetNumVstParams(slot, model);
                EXPECT_GE(element->getIntAttribute("NumParams"), knobs) << "slot " << slot;
                for (int k = 0; k < knobs; ++k)
                {
                    const juce::String name = "Param" + juce::String(k + 1);
                    if (!element->hasAttribute(name))
                    {
                        ADD_FAILURE() << "slot " << slot << " has no " << name;
                        continue;
                    }
                    const double value = element->getDoubleAttribute(name);
                    EXPECT_GE(value, ModuleCommands::DescriptorValue(module, k, ModuleCommands::kFieldMinimum))
                        << "slot " << slot << " " << name;
                    EXPECT_LE(value, ModuleCommands::DescriptorValue(module, k, ModuleCommands::kFieldMaximum))
                        << "slot " << slot << " " << name;
                }
            }

            auto* item = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(*program.item));
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(manager->SetGuitarProgram(item, true));
            item->Release();
            const auto out = play(take);

            std::vector<float> mid(take.size());
            for (std::size_t i = 0; i < take.size(); ++i)
                mid[i] = 0.5f * (out[0][i] + out[1][i]);
            const double level = decibels(std::max(rms(out[0]), rms(out[1])) / dryLevel);
            EXPECT_GT(level, -20.0) << "heard";
            EXPECT_LT(level, 20.0);

            const std::vector<double> shape = octaveShape(mid, rate);
            double change = 0.0;
            for (std::size_t band = 0; band < shape.size(); ++band)
                change = std::max(change, std::abs(shape[band] - dryShape[band]));
            EXPECT_GT(change, 3.0) << "coloured: the largest change of an octave band's share, dB";

            // The expression pedal moves a knob of a switched-in module that
            // the pedal may drive, within the knob's range; rocked fully
            // forward it leaves the program as loud as it was loaded, and
            // rocked back it is heard to act.
            const CTUGuitarProgram* loaded = manager->GetCurrentGuitarProgram();
            ASSERT_NE(loaded, nullptr);
            const int pedalSlot = loaded->m_iPedalTargetSlot;
            const int pedalKnob = loaded->m_iPedalTargetParam;
            ASSERT_TRUE(pedalSlot >= 0 && pedalSlot < kTUNumChainSlots) << "the pedal drives a module";
            const auto& target = loaded->m_aModules[static_cast<std::size_t>(pedalSlot)];
            EXPECT_TRUE(target.m_bOn) << "the pedal's module is switched in";
            AudioEffectX* pedalModule = manager->GetVstInstance(0, pedalSlot, target.m_iModel);
            ASSERT_NE(pedalModule, nullptr);
            EXPECT_TRUE(ModuleCommands::DescriptorFlag(pedalModule, pedalKnob, ModuleCommands::kFieldPedalAssignable));
            EXPECT_GE(loaded->m_dPedalMin, ModuleCommands::DescriptorValue(pedalModule, pedalKnob, ModuleCommands::kFieldMinimum));
            EXPECT_LE(loaded->m_dPedalMax, ModuleCommands::DescriptorValue(pedalModule, pedalKnob, ModuleCommands::kFieldMaximum));
            const auto levelAt = [&](int position) {
                manager->SetExpPedalValue(position);
                const auto pedalled = play(take);
                return decibels(std::max(rms(pedalled[0]), rms(pedalled[1])) / dryLevel);
            };
            EXPECT_LT(levelAt(0), level - 6.0) << "the pedal fully back, dB";
            EXPECT_NEAR(levelAt(127), level, 0.5) << "the pedal fully forward, dB";
        }
    }
}


namespace
{
// Sines on 40 bins of the canceler's frames spread over [lo, hi), made once
// per band.
const std::vector<float>& bandTones(int lo, int hi, std::size_t frames)
{
    static std::map<std::pair<int, int>, std::vector<float>> made;
    auto& tones = made[{ lo, hi }];
    if (tones.empty())
    {
        tones.assign(frames, 0.0f);
        constexpr int kTones = 40;
        for (int n = 0; n < kTones; ++n)
        {
            const int bin = lo + static_cast<int>(std::pow(static_cast<double>(hi - lo), (n + 0.5) / kTones)) - 1;
            const double phase = 2.399963 * n; // spread, so that the tones do not pile up into peaks
            for (std::size_t i = 0; i < frames; ++i)
                tones[i] += static_cast<float>(0.02 * std::sin(2.0 * M_PI * bin * static_cast<double>(i) / 8192.0 + phase));
        }
    }
    return tones;
}

// The band's tones as a stereo source panned with a constant-power law to the
// place x the canceler measures (0 the centre, -1 and 1 one channel alone):
// |x| = 1 - cos(pan * pi / 2).
std::array<std::vector<float>, 2> sourceAt(double x, int lo, int hi, std::size_t frames)
{
    const double pan = (x < 0.0 ? -1.0 : 1.0) * std::acos(1.0 - std::min(std::abs(x), 1.0)) * 2.0 / M_PI;
    const double angle = (pan + 1.0) * M_PI / 4.0;
    const std::vector<float>& tones = bandTones(lo, hi, frames);
    std::array<std::vector<float>, 2> out { std::vector<float>(frames), std::vector<float>(frames) };
    for (std::size_t i = 0; i < frames; ++i)
    {
        out[0][i] = static_cast<float>(tones[i] * std::cos(angle));
        out[1][i] = static_cast<float>(tones[i] * std::sin(angle));
    }
    return out;
}
} // namespace

// Every canceler setting the bundle ships: the default and factory QXR
// programs in their own mode, and the editor's easy-edit presets, which it
// applies in either mode. Loaded through the effect manager, each one in
// reduce mode takes a source where its beam points out of its band and leaves
// one on the far side as it is; in extract mode it keeps the first and takes
// out the second.
TEST_F(BundlePrograms, EveryShippedCancelerSettingReducesOrExtractsWhatItsBeamPointsAt)
{
    std::vector<juce::String> files;
    const std::vector<SProgram> settings = bundlePrograms(kQXRTypes, files);
    for (const char* expected : { "QXRProgram_Template.xml", "PresetQXRPrograms.xml", "QXREasyEditPresets_Reduce.xml",
                                  "QXREasyEditPresets_Extract.xml" })
        EXPECT_NE(std::find(files.begin(), files.end(), expected), files.end()) << expected << " carries settings";

    constexpr std::size_t kFrames = 2 * 44100;
    constexpr std::size_t kSettled = 44100; // the smoothing's first frames are left out
    AudioEffectX* canceler = manager->GetVstInstance(CTUEffectManager::kGroupCanceler, -1, -1);
    ASSERT_NE(canceler, nullptr);
    for (const SProgram& setting : settings)
    {
        const bool easyEdit = setting.item->hasAttribute("Pan");
        std::vector<int> modes { setting.item->getIntAttribute("Param1") };
        if (easyEdit)
            modes = { 0, 1 };
        for (const int mode : modes)
        {
            SCOPED_TRACE(setting.where + (mode == 0 ? " reducing" : " extracting"));
            juce::XmlElement element(*setting.item);
            element.setAttribute("Param1", mode);
            auto* item = dynamic_cast<CTUItemData*>(CTULibData::CreateDataWithXml(element));
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(manager->SetQXRProgram(item, true));
            item->Release();

            const double direction = element.getDoubleAttribute("Param5");
            // Stored as reals ("8.0e1" in the default program).
            const int lo = static_cast<int>(element.getDoubleAttribute("Param7"));
            const int hi = static_cast<int>(element.getDoubleAttribute("Param8"));
            const double far = direction > 0.0 ? -0.84 : 0.84;
            double change[2] = {};
            for (int which = 0; which < 2; ++which)
            {
                auto in = sourceAt(which == 0 ? direction : far, lo, hi, kFrames);
                std::array<std::vector<float>, 2> out { std::vector<float>(kFrames), std::vector<float>(kFrames) };
                canceler->resume();
                for (std::size_t at = 0; at < kFrames; at += kBlock)
                {
                    float* inputs[] = { in[0].data() + at, in[1].data() + at };
                    float* outputs[] = { out[0].data() + at, out[1].data() + at };
                    canceler->processReplacing(inputs, outputs, static_cast<int>(std::min<std::size_t>(kBlock, kFrames - at)));
                }
                double inEnergy = 0.0, outEnergy = 0.0;
                const std::size_t latency = 8192;
                for (int c = 0; c < 2; ++c)
                    for (std::size_t i = kSettled; i + latency < kFrames; ++i)
                    {
                        inEnergy += static_cast<double>(in[static_cast<std::size_t>(c)][i]) * in[static_cast<std::size_t>(c)][i];
                        const float o = out[static_cast<std::size_t>(c)][i + latency];
                        outEnergy += static_cast<double>(o) * o;
                    }
                change[which] = 10.0 * std::log10(std::max(outEnergy, 1.0e-30) / inEnergy);
            }
            const double& pointed = change[0];
            const double& other = change[1];
            if (mode == 0)
            {
                EXPECT_LT(pointed, -20.0) << "the source where the beam points, dB";
                EXPECT_NEAR(other, 0.0, 1.0) << "a source on the far side, dB";
            }
            else
            {
                EXPECT_NEAR(pointed, 0.0, 1.0) << "the source where the beam points, dB";
                EXPECT_LT(other, -20.0) << "a source on the far side, dB";
            }
        }
    }
}
