// Feeds arbitrary bytes to the preferences as their file: the reader, the values it keeps,
// and the writer that stores them again (whose file must read back the same values).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace {

std::filesystem::path FuzzFile() {
  static const std::filesystem::path file = [] {
    auto folder = std::filesystem::temp_directory_path() /
                  ("vendle-prefs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / "prefs.json";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = FuzzFile();
  std::string error;
  if (!engine::WriteWholeFileAtomically(
          file, std::string(reinterpret_cast<const char*>(data), size), error)) {
    return 0;
  }
  engine::Log log;
  log.echo = false;
  engine::Prefs prefs(file, log);
  std::string text = prefs.GetString("nickname");
  float best = prefs.GetFloat("lvl0", -1);
  prefs.SetString("nickname", text);  // rewrites every kept value
  engine::Prefs again(file, log);
  if (again.GetString("nickname") != text) std::abort();
  if (again.GetFloat("lvl0", -1) != best) std::abort();
  return 0;
}
