#pragma once

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <thread>

namespace tumbra::test
{
// A stand-in "xdg-open" first in PATH for the object's life: every start
// writes one line, its argument count and its arguments, each followed by
// "|".
class FakeXdgOpen
{
public:
    FakeXdgOpen()
    {
        const auto helper = m_folder.child("xdg-open");
        writeFile(helper, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" + log().getFullPathName()
                              + "'\necho >> '" + log().getFullPathName() + "'\n");
        helper.setExecutePermission(true);
        m_path = std::make_unique<ScopedEnvironment>("PATH", m_folder.path().toStdString() + ":/usr/bin:/bin");
    }

    // The starts so far, after waiting up to five seconds for at least
    // `expected` of them (and a moment more for any late one).
    juce::StringArray starts(int expected) const
    {
        for (int waited = 0; lines().size() < expected && waited < 5000; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return lines();
    }

    const TempFolder& folder() const noexcept { return m_folder; }

private:
    juce::File log() const { return m_folder.child("opened.txt"); }
    juce::StringArray lines() const
    {
        juce::StringArray result;
        result.addLines(log().loadFileAsString());
        result.removeEmptyStrings();
        return result;
    }

    TempFolder m_folder;
    std::unique_ptr<ScopedEnvironment> m_path;
};
} // namespace tumbra::test
