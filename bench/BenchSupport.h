#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tumbra::bench
{
constexpr double kSampleRate = 44100.0;

// Reports the real-time factor of a benchmark that processed framesPerIteration
// frames per iteration: seconds of audio per CPU second.
inline void reportRealTimeFactor(benchmark::State& state, double framesPerIteration)
{
    state.counters["rtf"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * framesPerIteration / kSampleRate,
        benchmark::Counter::kIsRate);
}

// A private folder for one benchmark family's files: a subfolder of one
// folder made for this run under the cache folder (never the shared system
// temporary folder), all removed when the program ends. Empty when it cannot
// be made.
inline std::string privateFolder(const std::string& family)
{
    static const struct Root
    {
        std::string path;
        Root()
        {
            const char* cache = std::getenv("XDG_CACHE_HOME");
            const char* home = std::getenv("HOME");
            const std::filesystem::path base = cache != nullptr && *cache != '\0'
                                                   ? std::filesystem::path(cache)
                                                   : std::filesystem::path(home != nullptr ? home : ".") / ".cache";
            std::error_code error;
            std::filesystem::create_directories(base, error);
            std::string pattern = (base / "tumbra-bench-XXXXXX").string();
            if (const char* made = mkdtemp(pattern.data()))
                path = made;
        }
        ~Root()
        {
            std::error_code error;
            if (!path.empty())
                std::filesystem::remove_all(path, error);
        }
    } root;
    if (root.path.empty())
        return {};
    const auto folder = std::filesystem::path(root.path) / family;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder.string();
}
} // namespace tumbra::bench
