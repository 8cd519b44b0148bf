#include "platform/Process.h"

#include <spawn.h>

#include <string>
#include <vector>

extern char** environ;

namespace platform
{
bool startProcess(const juce::String& program, const juce::StringArray& arguments, bool searchPath)
{
    if (program.isEmpty() || (!searchPath && !program.containsChar('/')))
        return false;

    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    texts.emplace_back(program.toStdString());
    for (const auto& argument : arguments)
        texts.emplace_back(argument.toStdString());

    std::vector<char*> argv;
    for (auto& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int result = searchPath
        ? posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ)
        : posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    return result == 0;
}
} // namespace platform
