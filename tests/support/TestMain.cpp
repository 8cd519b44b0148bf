// Every test process gets a home folder of its own, so no test reads or
// writes the real user's files, and tests may run in parallel.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
// Each test starts from fresh preferences and application data, whatever the
// tests before it in this process saved: a test's outcome never depends on
// which tests ran first.
class FreshApplicationData : public testing::EmptyTestEventListener
{
public:
    explicit FreshApplicationData(std::filesystem::path home) : m_home(std::move(home)) {}

    void OnTestStart(const testing::TestInfo&) override
    {
        std::error_code ignored;
        for (const char* folder : { ".local/share/NORB", ".cache/NORB" })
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

    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshApplicationData(home));
    const int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
