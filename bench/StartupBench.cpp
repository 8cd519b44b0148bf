#include "bench/BenchSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// From the start of the program to its main window mapped on the display,
// each run with a fresh home folder, as a first start after installation
// meets it. Runs on the display DISPLAY names (a virtual one with a window
// manager, as the GUI tests use: tests/app/shell/run_with_display.sh); the
// window is the program's first top-level window that becomes viewable,
// found by its _NET_WM_PID. The time column is the mean; "median_ms" is the
// median of the runs.
namespace
{
constexpr int kRuns = 5;
constexpr double kGiveUpSeconds = 30.0;

// The build's program, or the one TUMBRA_STARTUP_PROGRAM names (another
// build's, to compare two in one run).
const std::string& programPath()
{
    static const std::string path = [] {
        const char* other = std::getenv("TUMBRA_STARTUP_PROGRAM");
        return other != nullptr && *other != '\0' ? std::string(other)
                                                  : std::string(TUMBRA_BENCH_BUNDLE_DIR) + "/Contents/MacOS/Tumbra";
    }();
    return path;
}

bool ownedBy(Display* display, Window window, Atom pidAtom, pid_t pid)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                         &after, &data)
                          == Success
                      && data != nullptr && format == 32 && count == 1;
    const bool owned = read && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data != nullptr)
        XFree(data);
    return owned;
}

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes {};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// The program's window among the top-level windows and, under a window
// manager, the children of its frames.
bool programWindowMapped(Display* display, Atom pidAtom, pid_t pid)
{
    const auto search = [&](Window parent, int depth, auto& self) -> bool {
        Window root = 0, parentOut = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, parent, &root, &parentOut, &children, &count) == 0)
            return false;
        bool found = false;
        for (unsigned int i = 0; i < count && !found; ++i)
            found = (ownedBy(display, children[i], pidAtom, pid) && viewable(display, children[i]))
                    || (depth > 0 && self(children[i], depth - 1, self));
        if (children != nullptr)
            XFree(children);
        return found;
    };
    return search(DefaultRootWindow(display), 1, search);
}

// Errors from windows that vanish while they are looked at are expected.
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

void endProgram(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 1000; ++i)
    {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void BM_StartupToMainWindowMapped(benchmark::State& state)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        state.SkipWithError("no display: run under tests/app/shell/run_with_display.sh");
        return;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const std::string homes = tumbra::bench::privateFolder("startup");
    std::vector<double> runs;
    for (auto _ : state)
    {
        const std::string home = homes + "/run" + std::to_string(runs.size());
        std::filesystem::create_directories(home);
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0)
        {
            setenv("HOME", home.c_str(), 1);
            for (const auto& [name, folder] : { std::pair<const char*, const char*> { "XDG_CONFIG_HOME", "/.config" },
                                                { "XDG_DATA_HOME", "/.local/share" },
                                                { "XDG_CACHE_HOME", "/.cache" },
                                                { "XDG_MUSIC_DIR", "/Music" } })
                setenv(name, (home + folder).c_str(), 1);
            execl(programPath().c_str(), programPath().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        bool mapped = false;
        while (!mapped)
        {
            mapped = programWindowMapped(display, pidAtom, pid);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (mapped || waitpid(pid, nullptr, WNOHANG) == pid || seconds > kGiveUpSeconds)
                break;
            usleep(500); // a poll of the display, not a wait for the program
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        endProgram(pid);
        std::filesystem::remove_all(home);
        if (!mapped)
        {
            state.SkipWithError("the program ended or showed no window");
            break;
        }
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    XCloseDisplay(display);
    if (runs.empty())
        return;
    std::sort(runs.begin(), runs.end());
    state.counters["median_ms"] = runs[runs.size() / 2];
    state.counters["fastest_ms"] = runs.front();
    state.counters["slowest_ms"] = runs.back();
}
BENCHMARK(BM_StartupToMainWindowMapped)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);
} // namespace
