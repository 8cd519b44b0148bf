#include "platform/Process.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace platform
{
namespace
{
bool spawnDetached(const juce::String& program, const juce::StringArray& arguments, bool searchPath)
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    texts.emplace_back(program.toStdString());
    for (const auto& argument : arguments)
        texts.emplace_back(argument.toStdString());
    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The child starts in a session of its own, so it outlives the caller's
    // terminal and signals sent to the caller's process group.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return false;
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    pid_t child = 0;
    const int result = searchPath
        ? posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ)
        : posix_spawn(&child, argv[0], nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return false;

    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }).detach();
    return true;
}
} // namespace

bool launchDetached(const juce::File& executable, const juce::StringArray& arguments)
{
    const auto path = executable.getFullPathName();
    if (!juce::File::isAbsolutePath(path) || !executable.existsAsFile()
        || access(path.toRawUTF8(), X_OK) != 0)
        return false;
    return spawnDetached(path, arguments, false);
}

bool launchDetachedFromPath(const juce::String& programName, const juce::StringArray& arguments)
{
    if (programName.isEmpty() || programName.containsChar('/'))
        return false;
    return spawnDetached(programName, arguments, true);
}

bool openWithDesktop(const juce::String& target)
{
    // No shell ever sees the target; what is left to refuse is what the
    // helper itself would misread: nothing, an option, a control character.
    if (target.isEmpty() || target.startsWithChar('-'))
        return false;
    for (const auto c : target)
        if (c < ' ' || c == 0x7f)
            return false;
    return launchDetachedFromPath("xdg-open", {target});
}

bool openInDefaultBrowser(const juce::String& address)
{
    const auto scheme = address.upToFirstOccurrenceOf("://", false, false).toLowerCase();
    const auto rest = address.fromFirstOccurrenceOf("://", false, false);
    const auto host = rest.upToFirstOccurrenceOf("/", false, false).upToFirstOccurrenceOf("?", false, false);
    if ((scheme != "http" && scheme != "https") || host.isEmpty() || host.startsWithChar('@'))
        return false;
    for (const auto c : address)
        if (c <= ' ' || c == 0x7f)
            return false;
    return openWithDesktop(address);
}

bool openWithDefaultApplication(const juce::File& file)
{
    // A full path always starts with "/", so the helper never reads it as an
    // option.
    if (!file.exists() || !file.getFullPathName().startsWithChar('/'))
        return false;
    return openWithDesktop(file.getFullPathName());
}
} // namespace platform
