// The capture finds the show's files as demo3 does: in its directory first, then in the data
// directories in order; and it refuses to write over an input found in any of them.
#include <gtest/gtest.h>

#include "platform/offline/capture.h"
#include "support/capture_show.h"

namespace demo3 {
namespace {

class CaptureDataDirectories : public testing::CaptureShow {
 protected:
  // Moves the show's files from its directory into `data`.
  void move_show_to(const std::filesystem::path& data) {
    for (const auto& entry : std::filesystem::directory_iterator(show.path())) {
      std::filesystem::rename(entry.path(), data / entry.path().filename());
    }
  }
  testing::TempDir user, installed;
};

TEST_F(CaptureDataDirectories, FilesFromTheDataDirectoriesGiveTheSameShow) {
  auto direct = run({}, "direct.txt");
  ASSERT_EQ(direct.status, 0) << direct.console;
  move_show_to(user.path());
  // The installed directory holds a copy of the module too: the user's comes first.
  std::filesystem::copy_file(user / "compomu6.it", installed / "compomu6.it");
  CaptureOptions options;
  options.data_directories = {user.path(), installed.path()};
  auto from_data = run(options, "from_data.txt");
  EXPECT_EQ(from_data.status, 0) << from_data.console;
  EXPECT_EQ(from_data.trace, direct.trace);
}

TEST_F(CaptureDataDirectories, AFileInTheShowDirectoryWinsOverTheDataDirectories) {
  std::filesystem::copy_file(show / "KIVI.PCX", user / "KIVI.PCX");
  auto plain = run({}, "plain.txt");
  // The user's own sheet in the show's directory: a different picture, so a different show.
  testing::write_file(show / "kivi.pcx", std::vector<std::uint8_t>(200, 0x11));
  std::filesystem::remove(show / "KIVI.PCX");
  CaptureOptions options;
  options.data_directories = {user.path()};
  auto own = run(options, "own.txt");
  EXPECT_EQ(own.status, 0) << own.console;
  EXPECT_NE(own.trace, plain.trace);
}

TEST_F(CaptureDataDirectories, AMissingModuleNamesEveryDirectoryLookedIn) {
  std::filesystem::remove(show / "compomu6.it");
  CaptureOptions options;
  options.data_directories = {user.path(), installed.path()};
  auto result = run(options);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.console.find("no such file in the current directory, " + user.path().string() + " or " +
                                installed.path().string() + "\n"),
            std::string::npos)
      << result.console;
}

TEST_F(CaptureDataDirectories, AnOutputOverAnInputInADataDirectoryIsRefused) {
  move_show_to(installed.path());
  CaptureOptions options;
  options.data_directories = {user.path(), installed.path()};
  options.wav_path = (installed / "EARTH.PCX").string();
  ::testing::internal::CaptureStderr();
  auto result = run(options);
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(errors.find("it is the show's EARTH.PCX"), std::string::npos) << errors;
  EXPECT_GT(std::filesystem::file_size(installed / "EARTH.PCX"), 1000u);
}

}  // namespace
}  // namespace demo3
