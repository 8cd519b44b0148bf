#pragma once

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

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

    // The starts so far, once at least `expected` of them have come and no
    // helper runs any more. A start is complete when the call that made it
    // returns (the helper is then running), so a start that should not have
    // happened is among them too.
    juce::StringArray starts(int expected) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((lines().size() < expected || helperRuns()) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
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

    // Whether a process still runs the helper script (its command line
    // names it).
    bool helperRuns() const
    {
        const auto script = helper().getFullPathName();
        for (const auto& process : juce::File("/proc").findChildFiles(juce::File::findDirectories, false))
        {
            if (!process.getFileName().containsOnly("0123456789"))
                continue;
            std::ifstream in(process.getChildFile("cmdline").getFullPathName().toStdString());
            const std::string commandLine((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (commandLine.find(script.toStdString()) != std::string::npos)
                return true;
        }
        return false;
    }

    TempFolder m_folder;
    std::unique_ptr<ScopedEnvironment> m_path;
};
} // namespace tumbra::test
