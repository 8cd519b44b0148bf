// Every test process gets a home folder of its own, so no test reads or
// writes the real user's files, and tests may run in parallel.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace
{
// An X error (a window that went away between a request and its answer) is
// harmless to the toolkit, whose own handler says nothing while it runs. But
// it puts the handler back as it found it when a test's GUI shuts down, and
// Xlib's own would end the whole test process at the next such error. This one
// is installed first, in the same library the toolkit loads, so every test
// process treats X errors as the running program does, and says which.
int reportXError(Display* display, XErrorEvent* error)
{
    using GetErrorText = int (*)(Display*, int, char*, int);
    char text[128] = "";
    if (auto* getText = reinterpret_cast<GetErrorText>(dlsym(RTLD_DEFAULT, "XGetErrorText")))
        getText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error (request %d, resource 0x%lx): %s\n", error->request_code, error->resourceid, text);
    return 0;
}

void treatXErrorsAsTheProgramDoes()
{
    using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
    if (void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto* setHandler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler")))
            setHandler(reportXError);
}

// Each test starts from fresh preferences, application data and user
// folders, whatever the tests before it in this process saved: a test's
// outcome never depends on which tests ran first. These are every folder of
// the home that the programs write into (a take goes to the music folder,
// the updater's download to the desktop).
class FreshApplicationData : public testing::EmptyTestEventListener
{
public:
    explicit FreshApplicationData(std::filesystem::path home) : m_home(std::move(home)) {}

    void OnTestStart(const testing::TestInfo&) override
    {
        std::error_code ignored;
        for (const char* folder : { ".local/share/NORB", ".cache/NORB", "Music", "Desktop" })
            std::filesystem::remove_all(m_home / folder, ignored);
    }

private:
    std::filesystem::path m_home;
};
} // namespace

int main(int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tumbra-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 2;
    const std::filesystem::path home(pattern);

    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_MUSIC_DIR", (home / "Music").c_str(), 1);
    std::filesystem::create_directories(home / "tmp");

    treatXErrorsAsTheProgramDoes();
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshApplicationData(home));
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
