// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>

namespace rezizeza::bench {

// The generated address list of `lines` data lines (Windows-1252, ";", quoted, CRLF),
// made once per process by bench/gen_addresses.py and removed at exit.
const std::filesystem::path& addressList(std::size_t lines);

// A scratch folder for output files, removed at exit.
const std::filesystem::path& scratchFolder();

}  // namespace rezizeza::bench
