// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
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

// Bytes of a single-byte encoding through its table, without cutting lines.
std::string decodeSingleByte(std::string_view bytes, const std::array<std::string, 256>& table);

}  // namespace rezizeza::test
