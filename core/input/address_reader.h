#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "error.h"
#include "input/line_store.h"

namespace rezizeza {

struct ReadLines {
    LineStore zeilen;
    std::int64_t anz_spalten = 0;
};

// How the reader gets bytes from an open file; replaceable so that tests can fail a read.
using ReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t size);

// Reads the whole address file in the popup's encoding (`encodingIndex`) into Mac OS Roman
// lines, counting columns by `trennzeichen` (Mac OS Roman). Fails with FileMissing or
// NotRegularFile before anything is read, or with ReadFailed.
Result<ReadLines> readAddressFile(const std::filesystem::path& file, std::int64_t encodingIndex,
                                  std::string_view trennzeichen, ReadFunction readBytes = nullptr);

}  // namespace rezizeza
