#pragma once

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace tumbra::test
{
// A stand-in "xdg-open" first in PATH for the object's life: every start
// writes a file of its own (so that starts at the same moment never share
// one) holding one line, its argument count and its arguments, each
// followed by "|".
class FakeXdgOpen
{
public:
    FakeXdgOpen()
    {
        const auto folder = m_folder.path();
        writeFile(helper(), "#!/bin/sh\nline=$(printf '%s|' \"$#\" \"$@\")\nprintf '%s\\n' \"$line\" >\"$(mktemp '" + folder
                                + "/start.XXXXXX')\"\n");
        helper().setExecutePermission(true);
        m_path = std::make_unique<ScopedEnvironment>("PATH", folder.toStdString() + ":/usr/bin:/bin");
    }

    // The starts so far, once every process this one started has ended. A
    // start is complete when the call that made it returns (its process is
    // then this one's child, from the fork on), so a start that should not
    // have happened is among them too.
    juce::StringArray starts() const
    {
        waitForChildProcessesToEnd();
        return lines();
    }

    const TempFolder& folder() const noexcept { return m_folder; }

private:
    juce::File helper() const { return m_folder.child("xdg-open"); }

    juce::StringArray lines() const
    {
        juce::StringArray result;
        for (const auto& record : m_folder.file().findChildFiles(juce::File::findFiles, false, "start.*"))
            result.addLines(record.loadFileAsString());
        result.removeEmptyStrings();
        return result;
    }

    TempFolder m_folder;
    std::unique_ptr<ScopedEnvironment> m_path;
};
} // namespace tumbra::test
