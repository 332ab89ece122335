// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace rezizeza::test {

struct ProgramRun {
    int exitStatus = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs a program in `workingDirectory` with the given extra environment ("NAME=value"),
// capturing both output streams.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory,
                      const std::vector<std::string>& environment = {});

}  // namespace rezizeza::test
