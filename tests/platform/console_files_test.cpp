// The console's code page 437 output and the case-blind lookup of the show's files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/common/cp437_console.h"
#include "platform/common/directory_files.h"
#include "platform/common/locale_charset.h"
#include "support/mod_fixture.h"
#include "support/temp_dir.h"

namespace demo3 {
namespace {

using testing::TempDir;

TEST(Cp437, ConvertsTheHighHalfToUtf8) {
  EXPECT_EQ(cp437_to_utf8("O-ou: Tiedostoa ei l\x94ydy!\n"), "O-ou: Tiedostoa ei l\xC3\xB6ydy!\n");
  // 0x80 and 0xFF are the two ends of the high half. The shade 0xB0 and the block 0xDB take three
  // bytes each in UTF-8, the other four characters two.
  EXPECT_EQ(cp437_to_utf8("\x80\x9B\xB0\xDB\xE1\xFF"),
            "\xC3\x87\xC2\xA2\xE2\x96\x91\xE2\x96\x88\xC3\x9F\xC2\xA0");
  EXPECT_EQ(cp437_to_utf8("plain ASCII!@#"), "plain ASCII!@#");
}

// The show's "ö" (0x94), "ß" (0xE1) and a shade block (0xB0) in the charset of a locale.
TEST(Cp437, ConvertsToTheLocalesCharsetTransliteratingWhatItLacks) {
  // ISO-8859-1 has both letters but no shade block, which becomes a question mark. KOI8-R lacks
  // the letters, so they turn into "o" and "ss", but has the shade at 0x90. A charset name that is
  // not known gives the same bytes as plain ASCII.
  const struct {
    const char* charset;
    std::string expected;
  } cases[] = {
      {"UTF-8", "l\xC3\xB6ydy \xC3\x9F \xE2\x96\x91"},
      {"ISO-8859-1", "l\xF6ydy \xDF ?"},
      {"ANSI_X3.4-1968", "loydy ss ?"},
      {"KOI8-R", "loydy ss \x90"},
      {"no such charset", "loydy ss ?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437_to_charset("l\x94ydy \xE1 \xB0", c.charset), c.expected) << c.charset;
  }
}

TEST(Cp437, ConsoleWritesInItsCharset) {
  TempDir dir;
  auto path = dir / "out";
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Both consoles are temporaries on one descriptor. The second line can only follow the first in
  // the file if the first console leaves the descriptor open when it is destroyed; the test closes
  // it itself.
  Cp437Console(fd, to_charset("ANSI_X3.4-1968"), "test").write("O-ou: Tiedostoa ei l\x94ydy!\n");
  Cp437Console(fd, to_charset("UTF-8"), "test").write("l\x94ydy\n");
  ::close(fd);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "O-ou: Tiedostoa ei loydy!\nl\xC3\xB6ydy\n");
}

TEST(DirectoryFiles, NamesMatchWithoutRegardToCase) {
  TempDir dir;
  // Each file has its own bytes, so the result also tells which file was found.
  testing::write_file(dir / "ERROR.PCX", {1, 2, 3});
  testing::write_file(dir / "fontmap.pcx", {4});
  DirectoryFiles files(dir.path());
  EXPECT_EQ(files.read_file("ERROR.pcx"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(files.read_file("error.PCX"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(files.read_file("FONTMAP.PCX"), (std::vector<std::uint8_t>{4}));
  EXPECT_FALSE(files.read_file("EARTH.PCX"));
}

TEST(DirectoryFiles, OnlyPlainNamesInTheDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  // The file does exist here, so the refusal of "sub/KIVI.PCX" below comes from the separator in
  // the name and not from a missing file.
  testing::write_file(dir / "sub" / "KIVI.PCX", {9});
  std::filesystem::create_directory(dir / "TEDDY1.PCX");  // a directory is not a picture
  DirectoryFiles files(dir.path());
  EXPECT_FALSE(files.read_file("sub/KIVI.PCX"));
  EXPECT_FALSE(files.read_file("../KIVI.PCX"));
  EXPECT_FALSE(files.read_file("TEDDY1.PCX"));
  EXPECT_FALSE(files.read_file(""));
}

TEST(DirectoryFiles, ExactSpellingWinsOverOthers) {
  TempDir dir;
  // The two names are separate files only where the file system tells case apart; the contents 1
  // and 2 show which was read.
  testing::write_file(dir / "Kivi.pcx", {1});
  testing::write_file(dir / "KIVI.PCX", {2});
  EXPECT_EQ(DirectoryFiles(dir.path()).read_file("KIVI.PCX"), (std::vector<std::uint8_t>{2}));
}

TEST(DirectoryFiles, AFileThatCannotBeReadIsNamedWithTheReason) {
  TempDir dir;
  std::filesystem::create_directory(dir / "KIVI.PCX");
  // A blocking open of a FIFO for reading waits for a writer, and none ever comes here: a lookup
  // that opened it that way would hang the test.
  ASSERT_EQ(mkfifo((dir / "EARTH.PCX").c_str(), 0600), 0);
  // Sparse: the size alone refuses it, nothing is read.
  testing::write_file(dir / "TEDDY1.PCX", {});
  // One byte past the limit is the smallest size that must be refused.
  std::filesystem::resize_file(dir / "TEDDY1.PCX", kLargestInputBytes + 1);
  // A link that leads back to itself, under the exact name and under another spelling of it.
  std::filesystem::create_symlink("TEDDY2.PCX", dir / "TEDDY2.PCX");
  std::filesystem::create_symlink("fontmap.pcx", dir / "fontmap.pcx");
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"ERROR.PCX", "cannot read \"ERROR.PCX\": no such file in the current directory"},
      {"KIVI.PCX", "cannot read \"KIVI.PCX\": not a regular file"},
      {"EARTH.PCX", "cannot read \"EARTH.PCX\": not a regular file"},
      {"TEDDY1.PCX", "cannot read \"TEDDY1.PCX\": larger than 128 MiB, more than any show file needs"},
      {"TEDDY2.PCX", "cannot read \"TEDDY2.PCX\": Too many levels of symbolic links"},
      {"FONTMAP.PCX", "cannot read \"FONTMAP.PCX\": Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    // A new object for each case, so that the error checked cannot be left over from the case
    // before.
    DirectoryFiles files(dir.path());
    EXPECT_FALSE(files.read_file(c.name));
    // The message quotes the name as asked for, not as spelled on disk: the link fontmap.pcx is
    // reported as FONTMAP.PCX.
    EXPECT_EQ(files.error(), c.error);
  }
}

}  // namespace
}  // namespace demo3
