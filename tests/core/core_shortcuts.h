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
                                  std::string_view trennzeichen, FileIo& io = systemIo());

}  // namespace rezizeza::test
