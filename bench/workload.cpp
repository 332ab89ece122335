// SPDX-License-Identifier: GPL-3.0-or-later
#include "workload.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace rezizeza::bench {
namespace {

// Owns one temporary folder made by mkdtemp and removes its whole tree when destroyed; copying is
// deleted so that exactly one object owns the folder and removes it once.
class Folder {
  public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rezizeza-bench.XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, so the pattern must be a
        // writable string; the path is kept only after it succeeds.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing at exit; a folder that cannot
        // be removed is left behind.
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

Folder& folder() {
    // Made on first use and destroyed at program exit, which removes every generated file.
    static Folder instance;
    return instance;
}

}  // namespace

const std::filesystem::path& scratchFolder() { return folder().path(); }

const std::filesystem::path& addressList(std::size_t lines, const std::string& blz) {
    // One file per pair of line count and blz, generated once per process; the returned reference
    // stays valid because map nodes never move.
    static std::map<std::pair<std::size_t, std::string>, std::filesystem::path> made;
    const auto key = std::pair(lines, blz);
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    const std::filesystem::path file = folder().path() / ("addresses-" + std::to_string(lines) +
                                                          (blz.empty() ? "" : "-" + blz) + ".csv");
    // For example, 1000 lines with blz 10000000 become addresses-1000-10000000.csv.
    std::string command = std::string("python3 '") + REZIZEZA_WORKLOAD_SCRIPT + "' " +
                          std::to_string(lines) + " '" + file.string() + "'";
    if (!blz.empty()) command += " cp1252 ';' " + blz;
    // A failed generator throws without caching anything, so a later call runs the generator
    // again.
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("workload generator failed: " + command);
    }
    return made.emplace(key, file).first->second;
}

}  // namespace rezizeza::bench
