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
#include <memory>
#include <string>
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

bool isGuitarProgram(const juce::XmlElement& element)
{
    const juce::String type = element.getStringAttribute("Type");
    return element.hasTagName("Item") && (type == "Effect" || type == "EffectEx" || type == "Effect_300");
}

void collect(const juce::XmlElement& element, const juce::String& file, std::vector<SProgram>& programs)
{
    if (isGuitarProgram(element))
    {
        programs.push_back({ (file + ": " + element.getStringAttribute("Name")).toStdString(),
                             std::make_shared<juce::XmlElement>(element) });
        return;
    }
    for (const auto* child : element.getChildIterator())
        collect(*child, file, programs);
}

// The guitar programs of every XML file in the bundle's resources.
std::vector<SProgram> bundlePrograms(std::vector<juce::String>& files)
{
    const juce::File resources = juce::File(TUMBRA_APP_BUNDLE_DIR).getChildFile("Contents/Resources");
    std::vector<SProgram> programs;
    for (const auto& entry : juce::RangedDirectoryIterator(resources, true, "*.xml"))
    {
        const auto xml = juce::parseXML(entry.getFile());
        if (xml == nullptr)
            continue;
        const auto before = programs.size();
        collect(*xml, entry.getFile().getFileName(), programs);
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
    const std::vector<SProgram> programs = bundlePrograms(files);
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
        }
    }
}

