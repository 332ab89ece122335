// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/address_reader.h"

#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include "input/line_collector.h"
#include "text/decoder.h"

namespace rezizeza {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

Result<ReadLines> readWholeFile(RegularFile& file, std::int64_t encodingIndex,
                                std::string_view trennzeichen, FileIo& io) {
    const Encoding encoding = encodingOfIndex(encodingIndex);
    // Decoded text is never longer than the file, except for rare transliterations.
    LineCollector collector(std::string(trennzeichen), file.size() + 1);
    // Single-byte encodings are decoded while the lines are cut, in one pass over the bytes.
    const std::array<std::string, 256>* table =
        isSingleByte(encoding) ? &singleByteTable(encoding) : nullptr;
    Decoder decoder(encoding);
    std::string block(kBlockSize, '\0');
    std::string decoded;
    for (;;) {
        const Result<std::size_t> got = file.read(block, io);
        if (!got) return got.error();
        if (got.value() == 0) break;
        const std::string_view bytes(block.data(), got.value());
        if (table) {
            collector.addSingleByte(bytes, *table);
            continue;
        }
        decoded.clear();
        decoder.decode(bytes, decoded);
        collector.add(decoded);
    }
    decoded.clear();
    decoder.finish(decoded);
    collector.add(decoded);
    collector.finish();
    return ReadLines{std::move(collector.lines()), collector.columnCount()};
}

}  // namespace

Result<ReadLines> readAddressLines(RegularFile& file, std::int64_t encodingIndex,
                                   std::string_view trennzeichen, FileIo& io) {
    // A file too big for memory (or one that claims to be, as a sparse file can) gets a
    // message instead of ending the program.
    try {
        return readWholeFile(file, encodingIndex, trennzeichen, io);
    } catch (const std::bad_alloc&) {
        return file.readError(ENOMEM);
    }
}

}  // namespace rezizeza
