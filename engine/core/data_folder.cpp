/*
 * Picks the folder for persistent data, and reads and replaces whole files in it or elsewhere.
 * Reading opens first, then checks type and size on the open descriptor, then reads to the end.
 * Writing fills a temporary file and renames it over the target only once all its bytes are
 * flushed, so a failure on the way leaves the old file in place. Both report failures as text in
 * `error`.
 */
#include "engine/core/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::filesystem::path DefaultDataFolder() {
  // A variable that is set but empty counts as unset, here and below.
  if (const char* dir = std::getenv("VENDLE_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "vendle";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "vendle";
  }
  return std::filesystem::current_path() / "vendle-data";
}

namespace {

std::string Cause(int number) {
  return std::system_category().message(number);
}

// Closes the descriptor when the reader or writer returns.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                           std::string& error) {
  // Non-blocking, so that opening a pipe returns at once; the type is checked on what was
  // opened, so nothing can swap the file in between.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    error = Cause(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) {
    error = Cause(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    error = "it is not a regular file";
    return std::nullopt;
  }
  std::string tooLarge = "it is larger than " + std::to_string(maxBytes >> 10) + " KiB";
  if (static_cast<uintmax_t>(status.st_size) > maxBytes) {
    error = tooLarge;
    return std::nullopt;
  }
  std::string contents;
  contents.resize(static_cast<size_t>(status.st_size));
  size_t filled = 0;
  for (;;) {
    // The size from fstat is only a first guess; only a read of 0 bytes ends the loop. A 100-byte
    // file fills its 100 bytes, the buffer grows to 4196, the next read returns 0, and the result
    // is trimmed back to 100.
    if (filled == contents.size()) {
      if (contents.size() > maxBytes) {  // it grew while being read
        error = tooLarge;
        return std::nullopt;
      }
      contents.resize(contents.size() + 4096);
    }
    ssize_t got = ::read(file.fd, contents.data() + filled, contents.size() - filled);
    // A signal interrupted the call before any byte was read, so it is simply repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Cause(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  contents.resize(filled);
  return contents;
}

bool WriteWholeFileAtomically(const std::filesystem::path& path, const std::string& contents,
                              std::string& error) {
  std::error_code ignored;
  // The result is ignored because a folder that couldn't be made shows up as an error when the
  // temporary file is opened.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::filesystem::path temporary = path;
  // It sits in the target's own folder because rename can't cross file systems; the process id
  // keeps two processes from sharing one temporary file.
  temporary += ".tmp" + std::to_string(::getpid());
  // Takes the error number by value, since removing the temporary file may change errno.
  auto fail = [&](int number) {
    error = Cause(number);
    std::filesystem::remove(temporary, ignored);
    return false;
  };
  {
    Descriptor out{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (out.fd < 0) {
      error = Cause(errno);
      return false;
    }
    for (size_t written = 0; written < contents.size();) {
      ssize_t put = ::write(out.fd, contents.data() + written, contents.size() - written);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return fail(errno);
      // A write may take fewer bytes than offered, so the loop goes on from where it stopped.
      written += static_cast<size_t>(put);
    }
    // Must come before the rename, or a crash could leave the final name on contents that never
    // reached the disk.
    if (::fsync(out.fd) != 0) return fail(errno);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);
  return true;
}

}  // namespace engine
