// make_pictures: draws the show's seven PCX pictures into a directory, and on request their contact sheet.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "contact_sheet.h"
#include "pcx_encoder.h"
#include "pictures.h"

namespace {

// Reads the options, makes all the pictures in memory, then writes each one encoded to the output
// directory, with the contact sheet last if a path was given. Exceptions from any of these steps
// after option parsing end in one message on stderr and exit code 1.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this one test covers both opening
  // and writing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the show's pictures (KIVI, ERROR, EARTH, FONTMAP, TEDDY1-3) as PCX files."};
  std::string out_dir = ".";
  std::string sheet_path;
  app.add_option("-o,--out-dir", out_dir, "Directory for the seven PCX files")->capture_default_str();
  app.add_option("--contact-sheet", sheet_path,
                 "Also write a PNG contact sheet of the pictures to this file");
  // This macro returns from main itself on a bad option or --help, before anything is drawn.
  CLI11_PARSE(app, argc, argv);

  try {
    const auto all = pictures::make_all_pictures();
    std::filesystem::create_directories(out_dir);
    for (const auto& p : all)
      write_file(std::filesystem::path(out_dir) / p.file_name, pictures::encode_pcx(p.picture));
    if (!sheet_path.empty()) pictures::write_png(sheet_path, pictures::contact_sheet(all));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
