// The project's own words: what a reader of the sources, the help files and
// the README sees describes this program in its own terms, and every source
// file a comment points to exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VENMORA_SOURCE_DIR;

std::string Read(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The files a reader of the project sees.
std::vector<fs::path> ProjectFiles()
{
    std::vector<fs::path> files;
    for (const char *top : {"README.md", "CMakeLists.txt", "Makefile"})
        if (fs::exists(kRoot / top))
            files.push_back(kRoot / top);
    for (const char *dir : {"src", "tests", "bench", "fuzz", "scripts", "tools", "data", ".ci"}) {
        if (!fs::exists(kRoot / dir))
            continue;
        for (const fs::directory_entry &e : fs::recursive_directory_iterator(kRoot / dir))
            if (e.is_regular_file())
                files.push_back(e.path());
    }
    return files;
}

TEST(ProjectWords, NothingPresentsTheProgramAsACopyOfAnother)
{
    if (!fs::exists(kRoot / "src"))
        GTEST_SKIP() << "the sources are not beside the tests";
    // Phrases that describe the program by another one or by the platform
    // another one runs on, given by their words: this file then never says
    // them itself, and a phrase broken over two lines of a comment is still
    // found.
    const std::vector<std::vector<std::string>> phrases = {
        {"the", "original"}, {"windows", "original"}, {"windows", "version"}, {"windows", "program"},
        {"resource", "dll"}, {"resource", "module"}, {"ported", "from"}, {"port", "of"}, {"as", "that", "platform"},
    };
    // Whole words only.
    std::vector<std::pair<std::string, std::regex>> searches;
    for (const std::vector<std::string> &words : phrases) {
        std::string pattern = "(^|[^a-z0-9_])";
        std::string shown;
        for (const std::string &w : words) {
            pattern += (shown.empty() ? "" : "[\\s/#*]+") + w;
            shown += (shown.empty() ? "" : " ") + w;
        }
        searches.emplace_back(shown, std::regex(pattern + "($|[^a-z0-9_])"));
    }
    for (const fs::path &file : ProjectFiles()) {
        const std::string text = Lower(Read(file));
        for (const auto &[shown, search] : searches)
            EXPECT_FALSE(std::regex_search(text, search)) << file.string() << " says \"" << shown << "\"";
    }
}

TEST(ProjectWords, EverySourceFileACommentPointsToExists)
{
    if (!fs::exists(kRoot / "src"))
        GTEST_SKIP() << "the sources are not beside the tests";
    const std::regex path(R"(src/[A-Za-z0-9_/]+\.(cpp|h))");
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!e.is_regular_file())
            continue;
        const std::string text = Read(e.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), path); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(fs::exists(kRoot / it->str())) << e.path().string() << " points to " << it->str();
    }
}

// A comment that counts members by numbers of a list it does not show
// ("tables k 0-8 and 17-22") tells the reader nothing: say what they hold.
TEST(ProjectWords, NoCommentCountsByTheNumbersOfAListItDoesNotShow)
{
    if (!fs::exists(kRoot / "src"))
        GTEST_SKIP() << "the sources are not beside the tests";
    const std::regex numbering(R"(//.*\bk [0-9]+(-[0-9]+)?( and|,))");
    for (const fs::directory_entry &e : fs::recursive_directory_iterator(kRoot / "src")) {
        if (!e.is_regular_file())
            continue;
        const std::string text = Read(e.path());
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, numbering)) << e.path().string() << ": " << m.str();
    }
}

} // namespace
