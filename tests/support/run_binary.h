#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace testing_support {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

/// The game binary CTest passes in VENDLE_BINARY, or empty when unknown.
inline std::string GameBinary() {
  const char* path = std::getenv("VENDLE_BINARY");
  return path ? path : "";
}

/// Runs a shell command line (the test's own, fixed arguments) and collects its output.
inline ProcessResult RunCommand(const std::string& command) {
  ProcessResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  while (size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    result.output.append(buffer.data(), read);
  }
  int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace testing_support

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>

namespace testing_support {

/// A program started in the background with its output on a pipe; stopped when it goes.
class BackgroundProcess {
 public:
  /// Runs `command` through the shell (the test's own, fixed arguments).
  explicit BackgroundProcess(const std::string& command) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipeEnds[1], STDOUT_FILENO);
      ::dup2(pipeEnds[1], STDERR_FILENO);
      ::close(pipeEnds[0]);
      ::close(pipeEnds[1]);
      ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipeEnds[1]);
    output_ = pipeEnds[0];
  }
  ~BackgroundProcess() {
    Stop();
    if (output_ >= 0) ::close(output_);
  }
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  /// Reads output until a line holds `marker` followed by a number; that number, or nullopt
  /// at the deadline or when the program ends first.
  std::optional<std::string> WaitForNumberAfter(const std::string& marker,
                                                std::chrono::seconds patience) {
    auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
      size_t end;
      while ((end = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        size_t at = line.find(marker);
        if (at == std::string::npos) continue;
        size_t begin = at + marker.size();
        size_t end = line.find_first_not_of("0123456789", begin);
        std::string number =
            line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!number.empty()) return number;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || output_ < 0) return std::nullopt;
      pollfd ready{output_, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
      char buffer[4096];
      ssize_t read = ::read(output_, buffer, sizeof buffer);
      if (read <= 0) return std::nullopt;
      pending_.append(buffer, static_cast<size_t>(read));
      all_.append(buffer, static_cast<size_t>(read));
    }
  }

  /// Everything read so far.
  const std::string& output() const { return all_; }

  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
  std::string all_;
};

}  // namespace testing_support
