#pragma once

#include "app/core/Preferences.h"
#include "tests/gui/toolkit/ToolkitFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace preferencestest
{
// The toolkit over the built bundle and a settings store from its template.
class PageTest : public toolkittest::ToolkitTest
{
protected:
    PageTest() { Preferences::CreateInstance()->Load(); }
    ~PageTest() override
    {
        while (Preferences::sm_pInstance != nullptr)
            Preferences::DestroyInstance();
    }

    // The page's control of that name and kind; fails the test without one.
    template <class T>
    static T& child(juce::Component& page, const char* name)
    {
        for (auto* component : page.getChildren())
            if (component->getName() == name)
                if (auto* typed = dynamic_cast<T*>(component))
                    return *typed;
        ADD_FAILURE() << name;
        throw std::runtime_error(name);
    }
};
} // namespace preferencestest
