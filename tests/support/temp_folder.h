#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace testing_support {

/// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("vendle-test-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Makes writing `file` fail while the object lives: its folder turns read-only, and, for a
/// user whom that does not stop (root), the temporary name a safe write uses is taken by a
/// folder.
class UnwritableFile {
 public:
  explicit UnwritableFile(const std::filesystem::path& file)
      : folder_(file.parent_path()), blocker_(file.string() + ".tmp" + std::to_string(::getpid())) {
    if (::geteuid() == 0) std::filesystem::create_directory(blocker_);
    ::chmod(folder_.c_str(), 0500);
  }
  ~UnwritableFile() {
    ::chmod(folder_.c_str(), 0700);
    std::error_code ignored;
    std::filesystem::remove(blocker_, ignored);
  }
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;

 private:
  std::filesystem::path folder_;
  std::filesystem::path blocker_;
};

}  // namespace testing_support
