// SPDX-License-Identifier: GPL-3.0-or-later
#include "workload.h"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace rezizeza::bench {
namespace {

class Folder {
  public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "rezizeza-bench.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

Folder& folder() {
    static Folder instance;
    return instance;
}

}  // namespace

const std::filesystem::path& scratchFolder() { return folder().path(); }

const std::filesystem::path& addressList(std::size_t lines) {
    static std::map<std::size_t, std::filesystem::path> made;
    auto it = made.find(lines);
    if (it != made.end()) return it->second;
    const std::filesystem::path file =
        folder().path() / ("addresses-" + std::to_string(lines) + ".csv");
    const std::string command = std::string("python3 '") + REZIZEZA_WORKLOAD_SCRIPT + "' " +
                                std::to_string(lines) + " '" + file.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("workload generator failed: " + command);
    }
    return made.emplace(lines, file).first->second;
}

}  // namespace rezizeza::bench
