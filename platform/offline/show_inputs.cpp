// Whether an output of the capture would overwrite one of the show's files, found as the show finds
// them (ignoring letter case, through links), or would be written twice.
#include "platform/offline/show_inputs.h"

#include "platform/common/directory_files.h"
#include "platform/offline/output_file.h"

namespace demo3 {
namespace {

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ignored;
  return std::filesystem::equivalent(a, b, ignored);
}

// The output is the input, or a name in the show's directory that the show would take for it.
bool overwrites(const std::filesystem::path& output, const std::filesystem::path& show_directory,
                std::string_view input) {
  auto found = find_file_ignoring_case(show_directory, input);
  if (found && same_file(output, *found)) return true;
  auto parent = output.parent_path().empty() ? std::filesystem::path(".") : output.parent_path();
  return equal_ignoring_case(output.filename().string(), input) && same_file(parent, show_directory);
}

// Both are one file now, or would be: a new name spelt two ways, or reached through a link.
bool same_output(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a == b || same_file(a, b)) return true;
  std::filesystem::path resolved_a, resolved_b;
  std::string unresolved;  // the output's own creation reports it
  return resolve_output(a, resolved_a, unresolved) && resolve_output(b, resolved_b, unresolved) &&
         resolved_a == resolved_b;
}

}  // namespace

bool outputs_allowed(const std::vector<std::filesystem::path>& show_directories,
                     const std::vector<std::filesystem::path>& outputs, std::string& error) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const auto& show_directory : show_directories) {
      for (std::string_view input : kShowInputs) {
        if (overwrites(outputs[i], show_directory, input)) {
          error = "will not write " + outputs[i].string() + ": it is the show's " + std::string(input);
          return false;
        }
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (same_output(outputs[i], outputs[j])) {
        error = "will not write " + outputs[i].string() + " twice: " + outputs[j].string() + " names it too";
        return false;
      }
    }
  }
  return true;
}

}  // namespace demo3
