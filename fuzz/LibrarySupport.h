#pragma once

// What the targets over the library's readers share: the application's
// bundle, its resources and a library loaded from its template in the
// private home folder. Header only, so that only those targets link the
// library.

#include "foundation/GRVResource.h"
#include "fuzz/FuzzSupport.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tumbra::fuzz
{
// With windows for the readers that run behind a progress window: the
// framework's GUI side then lives for the whole run, as the application's
// own does (the run needs a display).
inline CTULibraryManager* startLibrary(const char* bundleFolder, bool withWindows)
{
    privateHome();
    if (withWindows)
        new juce::ScopedJuceInitialiser_GUI;
    platform::Bundle::setMainBundleFolder(juce::File(bundleFolder));
    CGRVResource::CreateInstance();
    auto* library = CTULibraryManager::CreateInstance();
    library->Load();
    return library;
}
} // namespace tumbra::fuzz
