// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "error.h"
#include "input/address_reader.h"

namespace rezizeza::test {

// Opening and reading an address file in one step.
Result<ReadLines> readAddressFile(const std::filesystem::path& file, std::int64_t encodingIndex,
                                  std::string_view trennzeichen, ReadFunction readBytes = nullptr);

// Mac OS Roman bytes as UTF-8 text.
std::string macRomanToUtf8(std::string_view macRoman);

}  // namespace rezizeza::test
