/*
 * Reduces an effect module to a set of 64-bit hashes, so that a change in what it reports or how
 * it sounds shows up as a changed number. One instance is asked for its descriptors and initial
 * texts; then a fresh instance for each sample rate and parameter setting processes the same
 * pseudo-random noise, and its output bytes are hashed. The order in which values enter a hash is
 * part of the result, so moving, adding or dropping a hashed call changes the digests. Floats are
 * hashed by their bits, with no tolerance for rounding differences.
 */
#include "tests/effects/digest/ModuleDigest.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

const float kModuleDigestRates[SModuleDigest::kNumRates] = { 44100.0f, 48000.0f };

namespace
{
// Answers 0 to each request, so a digest cannot vary with the host.
VstIntPtr silentHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float)
{
    return 0;
}

// 64-bit FNV-1a over raw bytes.
class Fnv
{
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
        {
            m_hash ^= p[i];
            // Unsigned arithmetic wraps modulo 2^64, which the hash relies on. Swapping this with
            // the XOR above would give a different hash.
            m_hash *= 0x100000001B3ull;
        }
    }
    // Hashes the object's memory, so its size and byte order count, and 0.0f and -0.0f differ. Use
    // it only for types without padding, whose bytes would be indeterminate.
    template <typename T>
    void value(const T& v)
    {
        bytes(&v, sizeof v);
    }
    // A text up to its terminator, then the terminator, so that "ab"+"c" ≠ "a"+"bc".
    void text(const char* s, std::size_t capacity)
    {
        // strnlen stops at the capacity, so a text without a terminator is not read past it.
        bytes(s, strnlen(s, capacity));
        value('\0');
    }
    std::uint64_t result() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

constexpr std::size_t kTextCapacity = 256;
constexpr int kBlockFrames = 512;

struct Text
{
    char buffer[kTextCapacity + 1];
    Text() { std::memset(buffer, 0, sizeof buffer); }
};

// The effect writes its answer through the pointer; a command it ignores leaves the count at 0 and
// the parameter loops empty.
int parameterCount(AudioEffectX& effect, int kind)
{
    int count = 0;
    effect.vendorSpecific(5, kind, &count, 0.0f);
    return count;
}

// The field number travels in the float argument. Only ask for fields of float width: field 1 is
// 32 bytes wide and would overrun the local value.
float descriptorFloat(AudioEffectX& effect, int index, int field)
{
    float value = 0.0f;
    effect.vendorSpecific(2, index, &value, static_cast<float>(field));
    return value;
}

void hashDescriptors(AudioEffectX& effect, Fnv& fnv)
{
    AEffect* record = effect.getAeffect();
    fnv.value(record->uniqueID);
    fnv.value(record->numInputs);
    fnv.value(record->numOutputs);
    fnv.value(effect.getVendorVersion());
    fnv.value(effect.getPlugCategory());
    Text name, product, vendor;
    // The return value is hashed as well as the text, so a changed answer shows even when the
    // buffer stays the same.
    fnv.value(effect.getEffectName(name.buffer));
    fnv.text(name.buffer, kTextCapacity);
    fnv.value(effect.getProductString(product.buffer));
    fnv.text(product.buffer, kTextCapacity);
    fnv.value(effect.getVendorString(vendor.buffer));
    fnv.text(vendor.buffer, kTextCapacity);
    fnv.value(parameterCount(effect, 0));
    const int count = parameterCount(effect, 1);
    fnv.value(count);
    // Fields of a descriptor row and their widths in the command protocol.
    static const int kFieldWidths[11] = { 4, 32, 8, 4, 4, 4, 4, 4, 1, 1, 1 };
    for (int p = 0; p < count; ++p)
        for (int field = 0; field < 11; ++field)
        {
            // Cleared for each field, so one the effect leaves unanswered hashes as zeros and not
            // as the previous field's bytes. 64 bytes hold the widest field, 32.
            unsigned char out[64] = {};
            effect.vendorSpecific(2, p, out, static_cast<float>(field));
            // Only the field's own width counts, 67 bytes per parameter over the eleven fields.
            fnv.bytes(out, static_cast<std::size_t>(kFieldWidths[field]));
        }
}

// Needs an instance whose parameters have not been set, since it records the starting values.
void hashInit(AudioEffectX& effect, Fnv& fnv)
{
    const int count = parameterCount(effect, 1);
    for (int p = 0; p < count; ++p)
    {
        float gui = 0.0f;
        effect.vendorSpecific(1, p, &gui, 0.0f);
        fnv.value(gui);
        // The same parameter read through the standard call, hashed beside the command's answer so
        // that either one changing is seen.
        fnv.value(effect.getParameter(p));
        Text name, label, display, string;
        effect.getParameterName(p, name.buffer);
        effect.getParameterLabel(p, label.buffer);
        effect.getParameterDisplay(p, display.buffer);
        effect.vendorSpecific(3, p, string.buffer, 0.0f);
        fnv.text(name.buffer, kTextCapacity);
        fnv.text(label.buffer, kTextCapacity);
        fnv.text(display.buffer, kTextCapacity);
        fnv.text(string.buffer, kTextCapacity);
        // The texts of the row's ends, its default and a value between them.
        const float minimum = descriptorFloat(effect, p, 5);
        const float maximum = descriptorFloat(effect, p, 6);
        const float values[] = { minimum, descriptorFloat(effect, p, 7), maximum, (minimum + maximum) * 0.5f };
        for (float value : values)
        {
            Text valueText;
            effect.vendorSpecific(12, p, valueText.buffer, value);
            fnv.text(valueText.buffer, kTextCapacity);
        }
    }
    Text program;
    effect.getProgramName(program.buffer);
    fnv.text(program.buffer, kTextCapacity);
}

// One second of the fixed noise through a fresh instance, every output plane hashed
// block by block.
std::uint64_t hashOutput(AudioEffectX* (*create)(audioMasterCallback), float rate, int setting)
{
    std::unique_ptr<AudioEffectX> effect(create(silentHost));
    effect->setSampleRate(rate);
    effect->setBlockSize(kBlockFrames);
    effect->resume();
    // At defaults no parameter is written at all, so the output shows the state the effect was
    // built with.
    if (setting != kDigestAtDefaults)
    {
        const int count = parameterCount(*effect, 1);
        for (int p = 0; p < count; ++p)
        {
            const float minimum = descriptorFloat(*effect, p, 5);
            const float maximum = descriptorFloat(*effect, p, 6);
            const float step = descriptorFloat(*effect, p, 4);
            float value = setting == kDigestAtMinimum ? minimum : maximum;
            if (setting == kDigestAtMiddle)
            {
                const float half = (maximum - minimum) * 0.5f;
                // The middle is rounded down to the step grid: from 0 to 10 in steps of 3, half is
                // 5, floor(5 / 3) is 1, and the value is 3. Without a step it is 5.
                value = step > 0.0f ? minimum + step * std::floor(half / step) : minimum + half;
            }
            effect->vendorSpecific(0, p, &value, 0.0f);
        }
    }

    const AEffect* record = effect->getAeffect();
    const auto numInputs = static_cast<std::size_t>(record->numInputs);
    const auto numOutputs = static_cast<std::size_t>(record->numOutputs);
    std::vector<std::vector<float>> inputs(numInputs, std::vector<float>(kBlockFrames));
    std::vector<std::vector<float>> outputs(numOutputs, std::vector<float>(kBlockFrames));
    // These point into the planes above, which must not be resized while the pointers are in use.
    std::vector<float*> in(numInputs), out(numOutputs);
    for (std::size_t ch = 0; ch < numInputs; ++ch)
        in[ch] = inputs[ch].data();
    for (std::size_t ch = 0; ch < numOutputs; ++ch)
        out[ch] = outputs[ch].data();

    // Must not be zero, because the shifts and XORs below would then yield zero forever.
    // Restarting from the same seed gives each run the same sequence.
    std::uint32_t seed = 0x2545F491u;
    Fnv fnv;
    const int total = static_cast<int>(rate);
    for (int done = 0; done < total; done += kBlockFrames)
    {
        // The last block is shorter: 44100 frames are 86 blocks of 512 and one of 68.
        const int frames = std::min(kBlockFrames, total - done);
        // One generator runs on through the planes, so channels get different noise, and the loop
        // order decides which sample goes where.
        for (auto& plane : inputs)
            for (int i = 0; i < frames; ++i)
            {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                // Maps the 32-bit range to -1 to 1: the largest seed, 4294967295, divided by
                // 2147483647.5 is 2, giving 1.0. Doubles keep all 32 bits until the final
                // rounding.
                plane[static_cast<std::size_t>(i)] = static_cast<float>(static_cast<double>(seed) / 2147483647.5 - 1.0);
            }
        // A plane the effect does not write then hashes as silence instead of repeating the
        // previous block.
        for (auto& plane : outputs)
            std::fill(plane.begin(), plane.end(), 0.0f);
        effect->processReplacing(in.data(), out.data(), frames);
        for (auto& plane : outputs)
            fnv.bytes(plane.data(), static_cast<std::size_t>(frames) * sizeof(float));
    }
    effect->suspend();
    return fnv.result();
}
} // namespace

// The instance used for descriptors and texts is destroyed before the output runs, which build
// their own, so no state carries over. The setting index is passed on as the setting itself, so
// the kDigestAt constants have to match the columns.
SModuleDigest TakeModuleDigest(AudioEffectX* (*create)(audioMasterCallback))
{
    SModuleDigest digest;
    {
        std::unique_ptr<AudioEffectX> effect(create(silentHost));
        Fnv descriptors, init;
        hashDescriptors(*effect, descriptors);
        hashInit(*effect, init);
        digest.descriptors = descriptors.result();
        digest.init = init.result();
    }
    for (int r = 0; r < SModuleDigest::kNumRates; ++r)
        for (int s = 0; s < SModuleDigest::kNumSettings; ++s)
            digest.output[r][s] = hashOutput(create, kModuleDigestRates[r], s);
    return digest;
}

// Writes the digest as a C++ initializer row: type and kind, the two text hashes, then one line of
// four settings per rate. Changing the number of rates or settings means changing the format and
// arguments here too.
std::string FormatModuleDigestRow(int type, int kind, const SModuleDigest& digest)
{
    char line[512];
    const auto& o = digest.output;
    // Padding to 16 hex digits keeps the columns aligned when a hash has leading zeros.
    std::snprintf(line, sizeof line,
                  "    { %d, %d, { 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull,\n"
                  "      { { 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull },\n"
                  "        { 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull } } } },\n",
                  type, kind, digest.descriptors, digest.init, o[0][0], o[0][1], o[0][2], o[0][3], o[1][0], o[1][1],
                  o[1][2], o[1][3]);
    return line;
}
