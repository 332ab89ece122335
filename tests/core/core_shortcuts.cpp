// SPDX-License-Identifier: GPL-3.0-or-later
#include "core_shortcuts.h"

#include "text/mac_roman.h"

namespace rezizeza::test {

Result<ReadLines> readAddressFile(const std::filesystem::path& file, std::int64_t encodingIndex,
                                  std::string_view trennzeichen, FileIo& io) {
    Result<RegularFile> opened = RegularFile::open(file);
    // A failed open returns its error as is; otherwise the encoding index and a copy of the
    // separator go to readAddressLines as its settings, with the given io.
    if (!opened) return opened.error();
    return readAddressLines(opened.value(), {encodingIndex, std::string(trennzeichen)}, io);
}

}  // namespace rezizeza::test
