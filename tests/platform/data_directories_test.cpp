// Where the show's files are looked up: the current directory first, then the user's and the
// installed data directory, ignoring letter case in each.
#include <gtest/gtest.h>

#include "platform/common/data_directories.h"
#include "platform/common/directory_files.h"
#include "support/mod_fixture.h"
#include "support/temp_dir.h"

namespace demo3 {
namespace {

using testing::TempDir;

// Null stands for an unset variable. An empty XDG_DATA_HOME counts the same as an unset one, so
// both fall back to .local/share under HOME. Without an absolute path from either variable the
// result is empty, not a guess such as the current directory.
TEST(DataDirectories, UserDirectoryFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg_data_home;
    const char* home;
    std::optional<std::filesystem::path> expected;
  };
  for (const Case& c :
       {Case{"/data", "/home/u", "/data/demo3"}, Case{nullptr, "/home/u", "/home/u/.local/share/demo3"},
        Case{"", "/home/u", "/home/u/.local/share/demo3"},
        // A relative XDG_DATA_HOME is not to be used; neither is a relative HOME.
        Case{"rel/data", "/home/u", "/home/u/.local/share/demo3"}, Case{nullptr, "rel", std::nullopt},
        Case{nullptr, nullptr, std::nullopt}}) {
    EXPECT_EQ(user_data_directory(c.xdg_data_home, c.home), c.expected)
        << (c.xdg_data_home ? c.xdg_data_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(DataDirectories, InstalledDirectoryIsShareBesideThePrograms) {
  auto installed = installed_data_directory();
  ASSERT_TRUE(installed);
  EXPECT_TRUE(installed->is_absolute());
  EXPECT_EQ(installed->filename(), "demo3");
  EXPECT_EQ(installed->parent_path().filename(), "share");
}

TEST(DataDirectories, TheCurrentDirectoryComesFirst) {
  auto path = show_search_path();
  // The assertion ends the test before front and back could touch an empty list. Since the user
  // directory can be missing, only the two ends are checked.
  ASSERT_GE(path.size(), 2u);
  EXPECT_EQ(path.front(), ".");
  // An installed directory that could not be found would compare unequal here, so this also
  // requires that there is one.
  EXPECT_EQ(path.back(), installed_data_directory());
}

TEST(DataDirectories, TheFirstDirectoryHoldingTheNameGivesTheFile) {
  TempDir own, user, installed;
  // The single byte in each file tells which copy was read. EARTH.PCX lies in two directories, and
  // 3 shows that the user's copy hides the installed one.
  testing::write_file(own / "kivi.pcx", {1});
  testing::write_file(user / "KIVI.PCX", {2});
  testing::write_file(user / "Earth.Pcx", {3});
  testing::write_file(installed / "EARTH.PCX", {4});
  testing::write_file(installed / "TEDDY1.PCX", {5});
  std::filesystem::create_directory(user / "TEDDY1.PCX");  // not a file: the search goes on
  DirectoryFiles files(SearchPath{own.path(), user.path(), installed.path()});
  EXPECT_EQ(files.read_file("KIVI.PCX"), (std::vector<std::uint8_t>{1}));
  EXPECT_EQ(files.read_file("EARTH.PCX"), (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(files.read_file("TEDDY1.PCX"), (std::vector<std::uint8_t>{5}));
  EXPECT_FALSE(files.read_file("TEDDY2.PCX"));
  // The installed directory does hold EARTH.PCX, yet a name that reaches it through a parent
  // directory finds nothing.
  EXPECT_FALSE(files.read_file("../" + installed.path().filename().string() + "/EARTH.PCX"));
}

TEST(DataDirectories, MessagesNameEveryDirectoryLookedIn) {
  EXPECT_EQ(describe_search_path({"."}), "the current directory");
  EXPECT_EQ(describe_search_path({".", "/a"}), "the current directory or /a");
  EXPECT_EQ(describe_search_path({".", "/a", "/b"}), "the current directory, /a or /b");
}

}  // namespace
}  // namespace demo3
