// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace rezizeza::test {

struct ProgramOptions {
    std::string workingDirectory = "/";
    std::vector<std::string> environment;  // extra variables, "NAME=value"
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
    std::optional<rlim_t> memoryLimit = std::nullopt;  // bytes of address space
    bool asNobody = false;                 // gives up root first, so that file permissions apply
    std::vector<int> ignoredSignals = {};  // as nohup ignores SIGHUP
};

struct ProgramRun {
    int exitStatus = -1;  // 128 + signal when killed
    std::string standardOutput;
    std::string standardError;
    bool blocked = false;  // did not end in time and was killed
};

// A program started with standard input from /dev/null and both output streams captured.
class RunningProgram {
  public:
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const ProgramOptions& options = {});
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    ~RunningProgram();

    pid_t pid() const { return pid_; }
    // Waits for the end, killing the program when it takes longer than `timeout`.
    ProgramRun wait(std::chrono::seconds timeout = std::chrono::seconds(60));

  private:
    pid_t pid_ = -1;
    std::string outName_ = "/tmp/rezizeza-run-out-XXXXXX";
    std::string errName_ = "/tmp/rezizeza-run-err-XXXXXX";
};

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramOptions& options = {});

}  // namespace rezizeza::test
