#pragma once

#include "effects/manager/TUEffectManager.h"
#include "foundation/GRVResource.h"
#include "platform/Bundle.h"

#include <gtest/gtest.h>

// The manager singleton, initialised over the application bundle of the build
// tree (its real templates and sounds).
class ManagerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_APP_BUNDLE_DIR));
        CGRVResource::CreateInstance();
        manager = CGRVSingleton<CTUEffectManager>::CreateInstance();
        ASSERT_TRUE(manager->initialize());
    }

    void TearDown() override
    {
        CGRVSingleton<CTUEffectManager>::DestroyInstance();
        CGRVResource::DestroyInstance();
        platform::Bundle::setMainBundleFolder({});
    }

    CTUEffectManager* manager = nullptr;
};
