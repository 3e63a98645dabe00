/*
 * Checks how the package folder and the data folder are chosen from given arguments, the
 * executable's place and the XDG and home variables. Each table case builds its own folder tree in
 * a scratch root and passes the environment in as a struct, so the machine's real variables play
 * no part in the table. The remaining tests cover creating the data folder late and making
 * relative paths absolute.
 */
#include "platform/store/folders.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/platform/store/store_test_support.h"

namespace el {
namespace {

using test::TempFolder;

// One row of the table: the inputs to Resolve, the folders to create first, and the two expected
// results. An empty optional leaves that input unset, which is a different case from an optional
// holding "".
struct FolderCase {
    const char* name;
    std::optional<std::string> packageArg;  // relative to the scratch root via {root}
    std::optional<std::string> dataArg;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::vector<std::string> existing;  // folders under the scratch root that exist
    std::string executable;             // relative to the scratch root
    std::string expectedPackage;        // relative to the scratch root
    std::string expectedData;           // relative to the scratch root unless it starts with '/'
};

// GoogleTest finds this overload through the namespace of FolderCase and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class FoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FoldersTest, Resolves) {
    const auto& c = GetParam();
    TempFolder root;
    // Puts the scratch root in place of the first {root} marker. Text without a marker comes back
    // unchanged, so "relative/data" stays relative and "" stays empty.
    auto rooted = [&](std::string text) {
        const std::string marker = "{root}";
        if (auto at = text.find(marker); at != std::string::npos)
            text.replace(at, marker.size(), root.Path().string());
        return text;
    };
    // Only folders are made. The executable is just a path here and never exists on disk.
    for (const auto& folder : c.existing)
        std::filesystem::create_directories(root / folder);

    FolderEnvironment environment;
    environment.executable = root / c.executable;
    if (c.xdg)
        environment.xdgDataHome = rooted(*c.xdg);
    if (c.home)
        environment.home = rooted(*c.home);
    // Set for every case, but only source_tree_fallback creates this folder, so in the other cases
    // the path leads nowhere.
    environment.sourceAssets = root / "src" / "assets";
    std::optional<std::filesystem::path> packageDir, dataDir;
    if (c.packageArg)
        packageDir = rooted(*c.packageArg);
    // An argument of "" becomes an optional holding an empty path, not an unset one;
    // empty_given_folder_is_ignored relies on that difference.
    if (c.dataArg)
        dataDir = rooted(*c.dataArg);

    LogCapture log;
    // The console switch is global to the process, so it is turned back on right after the call,
    // before any expectation can fail and print.
    Log::SetConsoleEnabled(false);
    auto folders = Folders::Resolve(packageDir, dataDir, environment);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(folders.PackageDir(), (root / c.expectedPackage).lexically_normal());
    // The expected data folder is written with {root} and goes through rooted, whereas the
    // expected package folder is joined to the root directly.
    EXPECT_EQ(folders.DataDir(), std::filesystem::path(rooted(c.expectedData)).lexically_normal());
}

// The rows fix the order of choice. In the first, both bin/assets and share/elementaria exist and
// the one beside the binary wins. In source_tree_fallback the binary is in build, which has no
// assets beside it, and there is no share/elementaria, so src/assets is taken; its empty XDG value
// counts as unset, which sends the data to .local/share/elementaria under home. The lambda at the
// end turns each case name into the test's suffix, so names must be unique and fit for an
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, FoldersTest,
                         ::testing::Values(FolderCase{"assets_next_to_binary",
                                                      std::nullopt,
                                                      std::nullopt,
                                                      "{root}/xdg",
                                                      "{root}/home",
                                                      {"bin/assets", "share/elementaria"},
                                                      "bin/elementaria",
                                                      "bin/assets",
                                                      "{root}/xdg/elementaria"},
                                           FolderCase{"installed_share_folder",
                                                      std::nullopt,
                                                      std::nullopt,
                                                      std::nullopt,
                                                      "{root}/home",
                                                      {"share/elementaria"},
                                                      "bin/elementaria",
                                                      "share/elementaria",
                                                      "{root}/home/.local/share/elementaria"},
                                           FolderCase{"source_tree_fallback",
                                                      std::nullopt,
                                                      std::nullopt,
                                                      "",
                                                      "{root}/home",
                                                      {"src/assets"},
                                                      "build/elementaria",
                                                      "src/assets",
                                                      "{root}/home/.local/share/elementaria"},
                                           FolderCase{"relative_xdg_is_ignored",
                                                      std::nullopt,
                                                      std::nullopt,
                                                      "relative/data",
                                                      "{root}/home",
                                                      {"bin/assets"},
                                                      "bin/elementaria",
                                                      "bin/assets",
                                                      "{root}/home/.local/share/elementaria"},
                                           FolderCase{"given_folders_win",
                                                      "{root}/pkg",
                                                      "{root}/data",
                                                      "{root}/xdg",
                                                      "{root}/home",
                                                      {"bin/assets", "pkg"},
                                                      "bin/elementaria",
                                                      "pkg",
                                                      "{root}/data"},
                                           FolderCase{"empty_given_folder_is_ignored",
                                                      std::nullopt,
                                                      "",
                                                      "{root}/xdg",
                                                      "{root}/home",
                                                      {"bin/assets"},
                                                      "bin/elementaria",
                                                      "bin/assets",
                                                      "{root}/xdg/elementaria"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Resolve only works out paths. Nothing may appear on disk until CreateDataDir, which also has to
// make the missing parent "a".
TEST(Folders, DataFolderIsCreatedOnDemand) {
    TempFolder root;
    auto folders = Folders::Resolve(std::nullopt, root / "a" / "b", FolderEnvironment{});
    EXPECT_FALSE(std::filesystem::exists(root / "a"));
    ASSERT_TRUE(folders.CreateDataDir());
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
    EXPECT_EQ(folders.SaveStoreFile(), root / "a" / "b" / "save.db");
}

TEST(Folders, RelativeGivenFolderIsMadeAbsolute) {
    auto folders = Folders::Resolve(std::nullopt, std::filesystem::path("some/data"), FolderEnvironment{});
    EXPECT_TRUE(folders.DataDir().is_absolute());
    // A relative argument is taken from the current working directory, unlike a relative XDG
    // value, which the table expects to be ignored.
    EXPECT_EQ(folders.DataDir(), (std::filesystem::current_path() / "some" / "data").lexically_normal());
}

}  // namespace
}  // namespace el
