// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes through the decoder and line collector, in every encoding and with several
// separators, cut into blocks of a size the input chooses. The lines must not depend on where
// the blocks were cut nor on the vector path, and every stored line must obey the reader's rules.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/line_collector.h"
#include "simd/vector_path.h"
#include "text/decoder.h"
#include "text/fields.h"

namespace {

using namespace rezizeza;

// Separators as they reach the reader (Mac OS Roman): single, multi-character, Tab, a letter
// with an umlaut, a quote (deleted from every line, so it never matches) and the empty text.
constexpr std::array<std::string_view, 9> kSeparators = {";",    ",",  "\t", ";;", "<->",
                                                         "\x8A", "\"", "",   " "};

struct Collected {
    LineStore lines;
    std::int64_t columns;
};

Collected collect(Encoding encoding, std::string_view separator, std::string_view bytes,
                  std::size_t blockSize, VectorPath path) {
    Decoder decoder(encoding, path);
    LineCollector collector{std::string(separator)};
    std::string decoded;
    for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
        decoded.clear();
        decoder.decode(bytes.substr(at, blockSize), decoded);
        collector.add(decoded);
    }
    decoded.clear();
    decoder.finish(decoded);
    collector.add(decoded);
    collector.finish();
    return {std::move(collector.lines()), collector.columnCount()};
}

// The reader's own path for single-byte encodings: decoding fused with line cutting.
Collected collectSingleByte(Encoding encoding, std::string_view separator, std::string_view bytes,
                            std::size_t blockSize, VectorPath path) {
    LineCollector collector{std::string(separator), Quotes::Deleted, 0, path};
    for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
        collector.addSingleByte(bytes.substr(at, blockSize), singleByteTable(encoding));
    }
    collector.finish();
    return {std::move(collector.lines()), collector.columnCount()};
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Index 6 stands for an index outside the popup, as a hand-edited settings file gives.
    const std::int64_t encodingIndex = data[0] % 7 == 6 ? -1 : data[0] % 7;
    const std::string_view separator = kSeparators[data[1] % kSeparators.size()];
    const std::size_t blockSize = 1 + (data[1] >> 4) * 7u;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const Encoding encoding = encodingOfIndex(encodingIndex);

    // The widest decoder on the whole input, the plain one on blocks.
    const Collected whole = collect(encoding, separator, bytes,
                                    std::max<std::size_t>(bytes.size(), 1), activeVectorPath());
    const Collected blocks = collect(encoding, separator, bytes, blockSize, VectorPath::Plain);

    if (isSingleByte(encoding)) {
        // Every vector path this processor runs, the plain loop among them.
        for (const VectorPath path : availableVectorPaths()) {
            const Collected fused = collectSingleByte(encoding, separator, bytes, blockSize, path);
            check(fused.columns == whole.columns);
            check(fused.lines.size() == whole.lines.size());
            for (std::size_t i = 0; i < whole.lines.size(); ++i)
                check(fused.lines[i] == whole.lines[i]);
        }
    }

    check(whole.lines.size() >= 1);
    check(whole.lines.size() == blocks.lines.size());
    check(whole.columns == blocks.columns);
    std::int64_t widest = 0;
    for (std::size_t i = 0; i < whole.lines.size(); ++i) {
        const std::string_view line = whole.lines[i];
        check(line == blocks.lines[i]);
        check(line.find_first_of("\r\n\"") == std::string_view::npos);
        if (containsSeparator(line, separator))
            widest = std::max(widest, fieldCount(line, separator));
    }
    check(whole.columns == widest);
    return 0;
}
