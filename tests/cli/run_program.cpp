// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace rezizeza::test {
namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingDirectory,
                      const std::vector<std::string>& environment) {
    char outName[] = "/tmp/rezizeza-run-out-XXXXXX";
    char errName[] = "/tmp/rezizeza-run-err-XXXXXX";
    const int out = mkstemp(outName);
    const int err = mkstemp(errName);
    ProgramRun run;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (chdir(workingDirectory.c_str()) != 0) _exit(127);
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(out);
    close(err);
    run.standardOutput = slurp(outName);
    run.standardError = slurp(errName);
    unlink(outName);
    unlink(errName);
    return run;
}

}  // namespace rezizeza::test
