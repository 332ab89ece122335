// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace rezizeza::bench {

// The generated address list of `lines` data lines (Windows-1252, ";", quoted, CRLF),
// made once per process by bench/gen_addresses.py and removed at exit. With a `blz` (such as
// 10000000, whose method accepts every account) every data line but the 00000000 ones has it.
const std::filesystem::path& addressList(std::size_t lines, const std::string& blz = {});

// A scratch folder for output files, removed at exit.
const std::filesystem::path& scratchFolder();

}  // namespace rezizeza::bench
