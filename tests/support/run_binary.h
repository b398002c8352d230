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
