/*
 * Runs shell commands that produce audio files and keeps the results in a cache folder, so a later
 * call with the same recipe only looks the file up. A recipe that needs the source WAV gets that
 * file made first and its path filled in. The finished recipe text then gives the cache name, and
 * the command runs only if no file of that name has content.
 */
#include "tests/media/MediaFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tumbra::test
{
namespace
{
bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

std::string replaced(std::string text, const std::string& key, const std::string& value)
{
    // The search goes on behind the inserted value, so a value that contains the key is not
    // expanded again and the loop ends.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// Made in a private name and renamed into place, so parallel test processes
// never see half a file.
bool make(const std::string& path, const std::string& command)
{
    // The extension stays last: the tools choose the format by it.
    const auto slash = path.rfind('/');
    // With process 77, "/c/5-a.mp3" is written as "/c/part77-5-a.mp3". It stays in the same
    // folder, which lets the rename replace it in one step.
    const std::string temporary =
        path.substr(0, slash + 1) + "part" + std::to_string(::getpid()) + "-" + path.substr(slash + 1);
    const std::string line = replaced(command, "{out}", "'" + temporary + "'") + " >/dev/null 2>&1";
    // A tool may exit with 0 and still write nothing, so the size counts too.
    if (std::system(line.c_str()) != 0 || !exists(temporary))
    {
        std::remove(temporary.c_str());
        return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}
} // namespace

std::string mediaFixture(const std::string& fileName, const std::string& command, double wavSeconds)
{
    const std::string folder = TUMBRA_MEDIA_FIXTURE_DIR;
    ::mkdir(folder.c_str(), 0755);
    std::string recipe = command;
    if (command.find("{wav}") != std::string::npos)
    {
        const std::string seconds = std::to_string(wavSeconds);
        const std::string wav = folder + "/source-" + seconds + ".wav";
        if (!exists(wav)
            && !make(wav, "sox -n -r 44100 -c 2 -b 16 -t wav {out} synth " + seconds
                              + " sine 440 sine 660 gain -6"))
            return {};
        recipe = replaced(recipe, "{wav}", "'" + wav + "'");
    }
    // Hashed after {wav} is filled in, so another length of source also gives another name.
    const std::string path =
        folder + "/" + std::to_string(std::hash<std::string> {}(recipe) % 1000000007ULL) + "-" + fileName;
    if (!exists(path) && !make(path, recipe))
        return {};
    return path;
}
} // namespace tumbra::test
