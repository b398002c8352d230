#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/data_folder.h"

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

/// The whole text of a file (at most 1 MiB), or "<why not>".
inline std::string FileText(const std::filesystem::path& file) {
  std::string error;
  return engine::ReadRegularFile(file, 1u << 20, error).value_or("<" + error + ">");
}

/// Lets no file this process writes grow past `bytes` while the object lives, as a disk that
/// fills up part-way through a write: the write beyond fails (the signal it would raise is
/// ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limited);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

}  // namespace testing_support
