#pragma once

#include "foundation/GRVResource.h"
#include "platform/Bundle.h"
#include "Probes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A probe manager initialised over the build tree's application bundle, with
// block planes for the stages.
class ProbeFixture : public testing::Test
{
protected:
    static constexpr int kFrames = 8;

    void SetUp() override
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        manager = std::make_unique<ProbeManager>();
        ASSERT_TRUE(manager->initialize());
        for (int c = 0; c < kPlanes; ++c)
            for (int k = 0; k < kFrames; ++k)
            {
                inData[c][k] = static_cast<float>(c + 1) * 0.1f + static_cast<float>(k) * 0.01f;
                outData[c][k] = -5.0f;
                in[c] = inData[c];
                out[c] = outData[c];
            }
    }

    void TearDown() override
    {
        manager.reset();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    void pass() { manager->Process(0, in, out, kFrames); }

    // Under the manager lock: edit the working program, then queue a request.
    template <typename Edit>
    void change(Edit&& edit)
    {
        const juce::ScopedLock lock(manager->GetManagerLock());
        edit(*manager->GetWorkingGuitarProgram());
        manager->DoSomethingInProcess(CTUEffectManager::kChangeProgram);
    }

    // Only the listed slots on, in the given order; served by one pass.
    void runOnly(std::vector<int> onSlots, std::vector<int> order = { 0, 1, 2, 3, 4, 5, 6, 7, 8 })
    {
        change([&](CTUGuitarProgram& program) {
            for (auto& module : program.m_aModules)
                module.m_bOn = std::find(onSlots.begin(), onSlots.end(), module.m_iSlot) != onSlots.end();
            program.m_aiOrder = order;
        });
        while (manager->GetNumPendingRequests() > 0)
            pass();
    }

    static constexpr int kPlanes = 10;
    float inData[kPlanes][kFrames] {};
    float outData[kPlanes][kFrames] {};
    float* in[kPlanes] {};
    float* out[kPlanes] {};
    std::unique_ptr<ProbeManager> manager;
};
