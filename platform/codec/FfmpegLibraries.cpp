#include "platform/codec/FfmpegLibraries.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace platform::codec
{
namespace
{
// The libraries of the version the program was built against, by their
// major version, as the linker would have named them.
#define TUMBRA_FFMPEG_LIBRARY(name, major) "lib" name ".so." AV_STRINGIFY(major)
constexpr const char* kLibraries[] = {
    TUMBRA_FFMPEG_LIBRARY("avutil", LIBAVUTIL_VERSION_MAJOR),
    TUMBRA_FFMPEG_LIBRARY("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
    TUMBRA_FFMPEG_LIBRARY("avcodec", LIBAVCODEC_VERSION_MAJOR),
    TUMBRA_FFMPEG_LIBRARY("avformat", LIBAVFORMAT_VERSION_MAJOR),
};
#undef TUMBRA_FFMPEG_LIBRARY

// Loaded once and kept for the whole run: the handles are never closed.
bool load(Ffmpeg& functions)
{
    void* handles[std::size(kLibraries)] = {};
    for (std::size_t i = 0; i < std::size(kLibraries); ++i)
        if ((handles[i] = ::dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL)) == nullptr)
            return false;
    const auto find = [&handles](const char* name) -> void* {
        for (void* handle : handles)
            if (void* symbol = ::dlsym(handle, name))
                return symbol;
        return nullptr;
    };
    bool complete = true;
#define TUMBRA_FFMPEG_FIND(name)                                                  \
    functions.name = reinterpret_cast<decltype(functions.name)>(find(#name)); \
    complete = complete && functions.name != nullptr;
    TUMBRA_FFMPEG_FUNCTIONS(TUMBRA_FFMPEG_FIND)
#undef TUMBRA_FFMPEG_FIND
    return complete;
}
} // namespace

const Ffmpeg* ffmpeg()
{
    static Ffmpeg functions;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] { loaded = load(functions); });
    return loaded ? &functions : nullptr;
}

void loadFfmpegAhead()
{
    // Left to run: the load is bounded, touches no state of the program's,
    // and an exit in the middle of it waits for the loader.
    std::thread([] { ffmpeg(); }).detach();
}
} // namespace platform::codec
