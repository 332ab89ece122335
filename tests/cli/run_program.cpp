// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "test_support.h"

namespace rezizeza::test {
namespace {

// What the emulator reserves for itself: about 200 MB before its program starts, and for each
// of the program's threads a stack and heap of its own beside the program's.
constexpr rlim_t kEmulatorAddressSpace = rlim_t{768} << 20;

std::vector<std::string> emulator() {
    std::istringstream words(REZIZEZA_EMULATOR);  // words joined by blanks
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

}  // namespace

RunningProgram::RunningProgram(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const ProgramOptions& options) {
    const int out = ::mkstemp(outName_.data());
    const int err = ::mkstemp(errName_.data());
    if (out < 0 || err < 0) throw std::runtime_error("mkstemp failed");
    // A cross-built program runs under the emulator that CMake names for it. The emulator
    // ignores the address-space limit its program sets, so the limit is set from outside, with
    // room for the emulator's own reservations.
    const std::vector<std::string> emulatorWords = emulator();
    std::vector<std::string> argvStrings;
    const bool limitFromOutside = !emulatorWords.empty() && options.memoryLimit;
    if (limitFromOutside) {
        argvStrings = {"prlimit",
                       "--as=" + std::to_string(*options.memoryLimit + kEmulatorAddressSpace),
                       "--"};
    }
    argvStrings.insert(argvStrings.end(), emulatorWords.begin(), emulatorWords.end());
    argvStrings.push_back(program);
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        if (null < 0 || ::dup2(null, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0 || ::chdir(options.workingDirectory.c_str()) != 0) {
            _exit(120);
        }
        // glibc reserves 64 MB of address space for a thread's own heap whenever it still fits
        // under the limit; with one heap for all threads, what fits no longer depends on which
        // thread allocates first.
        if (options.memoryLimit) ::putenv(const_cast<char*>("MALLOC_ARENA_MAX=1"));
        for (const std::string& variable : options.environment) {
            ::putenv(const_cast<char*>(variable.c_str()));
        }
        if (options.fileSizeLimit) {
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
        }
        if (options.memoryLimit && !limitFromOutside) {
            const rlimit limit{*options.memoryLimit, *options.memoryLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(123);
        }
        for (const int signal : options.ignoredSignals) ::signal(signal, SIG_IGN);
        if (options.asNobody && !dropRoot()) _exit(122);
        ::execvp(argv[0], argv.data());
        _exit(127);
    }
    ::close(out);
    ::close(err);
}

RunningProgram::~RunningProgram() {
    if (pid_ > 0) wait(std::chrono::seconds(0));
    ::unlink(outName_.c_str());
    ::unlink(errName_.c_str());
}

ProgramRun RunningProgram::wait(std::chrono::seconds timeout) {
    ProgramRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            run.blocked = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.standardOutput = readFile(outName_);
    run.standardError = readFile(errName_);
    return run;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProgramOptions& options) {
    return RunningProgram(program, arguments, options).wait();
}

}  // namespace rezizeza::test
