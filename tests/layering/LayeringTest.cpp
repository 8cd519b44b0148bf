#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Every file of the lower layers that includes the shell or a view; the CD
// import's pane is itself a view and may.
std::vector<std::string> upwardIncludes()
{
    static const std::regex upward("^[[:space:]]*#[[:space:]]*include[[:space:]]+\"(app/shell|gui)/[^\"]*\"",
                                   std::regex::extended);
    const fs::path source = TUMBRA_SOURCE_DIR;
    std::vector<std::string> found;
    for (const char* layer : { "foundation", "platform", "app/core", "dsp", "effects", "engine", "media", "library",
                               "legacy" })
        for (const auto& entry : fs::recursive_directory_iterator(source / layer))
        {
            const auto relative = fs::relative(entry.path(), source).string();
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")
                || relative.rfind("library/import/TUCDImporterPane.", 0) == 0)
                continue;
            std::ifstream in(entry.path());
            int number = 0;
            for (std::string line; std::getline(in, line);)
            {
                ++number;
                if (std::regex_search(line, upward))
                    found.push_back(relative + ":" + std::to_string(number) + ": " + line);
            }
        }
    return found;
}

TEST(Layering, NoLowerLayerIncludesTheShellOrTheViews)
{
    for (const auto& include : upwardIncludes())
        ADD_FAILURE() << include;
}
} // namespace

// Inside another CMake project the top of the build is the outer project's:
// every path of ours is made from PROJECT_SOURCE_DIR and PROJECT_BINARY_DIR.
TEST(Layering, NoCMakeFileNamesTheOuterProjectsFolders)
{
    const fs::path source = TUMBRA_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::recursive_directory_iterator(); ++it)
    {
        const auto& entry = *it;
        const auto name = entry.path().filename().string();
        // Build folders and the repository's own files are not the tree.
        if (entry.is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.'))
            it.disable_recursion_pending();
        if (!entry.is_regular_file() || (name != "CMakeLists.txt" && entry.path().extension() != ".cmake"))
            continue;
        const auto relative = fs::relative(entry.path(), source).string();
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);)
        {
            ++number;
            if (line.find("${CMAKE_BINARY_DIR}") != std::string::npos || line.find("${CMAKE_SOURCE_DIR}") != std::string::npos)
                ADD_FAILURE() << relative << ":" << number << ": " << line;
        }
    }
}
