// A program file loaded into the effect manager and played: the whole
// chain of modules runs a few blocks of a guitar signal with the program's
// values, however odd they are.

#include "effects/items/TUFXData.h"
#include "effects/items/TUProgramItems.h"
#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "foundation/GRVXmlFile.h"
#include "fuzz/FuzzSupport.h"
#include "library/TULibData.h"
#include "platform/Bundle.h"

#include <cmath>

namespace
{
constexpr int kFrames = 64;
constexpr int kPlanes = 10;
constexpr int kBlocks = 4;

CTUEffectManager* manager = nullptr;
float inData[kPlanes][kFrames];
float outData[kPlanes][kFrames];
float* in[kPlanes];
float* out[kPlanes];
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tumbra::fuzz::privateHome();
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    Tumbra::RegisterProgramItems();
    manager = CGRVSingleton<CTUEffectManager>::CreateInstance();
    if (!manager->initialize())
        tumbra::fuzz::fail("the effect manager does not start");
    manager->enableEffectProcess(true);
    for (int c = 0; c < kPlanes; ++c)
    {
        in[c] = inData[c];
        out[c] = outData[c];
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto root = CGRVXmlFile::ParseBytes(data, size, Tumbra::kMaxProgramFileBytes);
    if (root == nullptr)
        return 0;
    auto* node = CTULibData::CreateDataWithXml(*root);
    auto* item = dynamic_cast<CTUItemData*>(node);
    if (item != nullptr)
        manager->SetGuitarProgram(item, true);
    if (node != nullptr)
        node->Release();

    // A plucked string's worth of signal, the same every run.
    for (int block = 0; block < kBlocks; ++block)
    {
        for (int c = 0; c < kPlanes; ++c)
            for (int k = 0; k < kFrames; ++k)
                inData[c][k] = 0.5f * std::sin(0.05f * static_cast<float>(block * kFrames + k))
                               * std::exp(-0.002f * static_cast<float>(block * kFrames + k));
        manager->Process(0, in, out, kFrames); // the guitar chain's stage
    }
    return 0;
}
