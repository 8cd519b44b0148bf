#pragma once

#include "app/core/Preferences.h"

// A loaded preferences store (the test's own home folder, the bundle's
// template merged in) from construction to destruction. Needs the resource
// singleton when the template is to be merged.
struct PreferencesScope
{
    PreferencesScope() { Preferences::CreateInstance()->Load(); }
    ~PreferencesScope() { Preferences::DestroyInstance(); }
    PreferencesScope(const PreferencesScope&) = delete;
    PreferencesScope& operator=(const PreferencesScope&) = delete;

    Preferences& operator*() const { return *Preferences::sm_pInstance; }
    Preferences* operator->() const { return Preferences::sm_pInstance; }
};
