// A stand-in for a machine whose standard random device is slow (a
// processor whose seed instruction retries, a device that blocks): loaded
// with LD_PRELOAD under a benchmark, every word the device gives costs a
// tenth of a millisecond, and the number of words is told when the program
// ends, so that a run shows both that its figures hold and that no path
// asks the device once per song.
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdio>

namespace
{
std::atomic<unsigned long> s_words { 0 };

struct Teller
{
    ~Teller() { std::fprintf(stderr, "random_device words: %lu\n", s_words.load()); }
} s_teller;
} // namespace

// The library's own word function, by its name, in front of the real one.
unsigned int slowRandomDeviceWord(void* device) __asm__("_ZNSt13random_device9_M_getvalEv");
unsigned int slowRandomDeviceWord(void* device)
{
    using Word = unsigned int (*)(void*);
    static const auto real = reinterpret_cast<Word>(dlsym(RTLD_NEXT, "_ZNSt13random_device9_M_getvalEv"));
    ++s_words;
    const timespec pause { 0, 100000 };
    nanosleep(&pause, nullptr);
    return real(device);
}
