// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/address_reader.h"

#include <cerrno>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "files/handoff.h"
#include "files/read_ahead.h"
#include "text/csv_fields.h"
#include "text/csv_line_joiner.h"
#include "text/decoder.h"
#include "text/mac_roman.h"

namespace rezizeza {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

// The separator as bytes of a single-byte encoding, so that quoted line breaks can be joined
// before decoding: line ends and quotes are the same bytes in every such encoding.
std::string rawSeparator(std::string_view separator, const std::array<std::string, 256>& table) {
    std::string raw;
    for (const char c : separator) {
        std::size_t b = 0;
        while (b < table.size() && table[b] != std::string_view(&c, 1)) ++b;
        raw += b < table.size() ? static_cast<char>(b) : c;
    }
    return raw;
}

// Reads and cuts the whole file; `deliver`, when given, takes the completed lines after each
// block.
Result<ReadLines> readBlocks(RegularFile& file, const ReadFormat& format,
                             const std::function<void(LineCollector&)>* deliver, FileIo& io) {
    const Encoding encoding = encodingOfIndex(format.encodingIndex);
    // Decoded text is never longer than the file, except for rare transliterations; lines that
    // are passed on need room for a block and the line being cut.
    LineCollector collector(format.separator, format.quotes,
                            deliver ? 2 * kBlockSize : file.size() + 1);
    // A look-alike never cuts a line differently from the characters the file holds.
    Decoder decoder(encoding, activeVectorPath(),
                    StructureBytes(format.separator, format.quotes == Quotes::Csv));
    // Single-byte encodings are decoded while the lines are cut, in one pass over the bytes.
    const std::array<std::string, 256>* table = decoder.table();
    std::optional<CsvLineJoiner> joiner;
    if (format.quotes == Quotes::Csv) {
        joiner.emplace(table ? rawSeparator(format.separator, *table) : format.separator);
    }
    // Other encodings are decoded on the reading thread, beside the cutting.
    ReadAhead::BlockStep decode;
    if (!table) {
        decode = [&decoder](std::string_view bytes, bool end, std::string& out) {
            if (end) {
                out.clear();
                decoder.finish(out);
            } else {
                decoder.decodeOver(bytes, out);
            }
        };
    }
    ReadAhead blocks(file, kBlockSize, io, decode);
    const auto collect = [&](char* text, std::size_t size) {
        if (joiner) size = joiner->join(std::span<char>(text, size));
        const std::string_view joined(text, size);
        if (table) {
            collector.addSingleByte(joined, *table);
        } else {
            collector.add(joined);
        }
        if (deliver) (*deliver)(collector);
    };
    for (;;) {
        const Result<std::string_view> got = blocks.next();
        if (!got) return got.error();
        const std::string_view block = got.value();
        if (block.empty()) break;
        // The joiner works in place, on the block the reader no longer touches.
        collect(const_cast<char*>(block.data()), block.size());
    }
    collector.finish();
    if (deliver) (*deliver)(collector);
    return ReadLines{std::move(collector.lines()), collector.columnCount(),
                     joiner && joiner->quoteOpen()};
}

// A file too big for memory (or one that claims to be, as a sparse file can) gets a message
// instead of ending the program.
Result<ReadLines> readGuarded(RegularFile& file, const ReadFormat& format,
                              const std::function<void(LineCollector&)>* deliver, FileIo& io) {
    try {
        return readBlocks(file, format, deliver, io);
    } catch (const std::bad_alloc&) {
        return file.readError(ENOMEM);
    }
}

}  // namespace

ReadFormat readFormatOf(const ImportSettings& settings) {
    return {settings.pop_Encoding, utf8ToMacRoman(trennzeichenAus(settings.ed_separator)),
            settings.csv ? Quotes::Csv : Quotes::Deleted};
}

Result<ReadLines> readAddressLines(RegularFile& file, const ReadFormat& format, FileIo& io) {
    return readGuarded(file, format, nullptr, io);
}

Result<ReadLines> streamAddressLines(RegularFile& file, const ReadFormat& format,
                                     const MarkerSearch& marker, LineSink& sink, FileIo& io) {
    struct MarkedBatch {
        LineStore lines;
        MarkedLines marked;
    };
    try {
        // The sink takes each batch on a thread of its own while the next one is cut.
        Handoff<MarkedBatch> batches(Handoff<MarkedBatch>::Behind{}, [&sink](MarkedBatch& batch) {
            sink.lines(batch.lines, batch.marked);
        });
        MarkedBatch batch;  // the cutter's, swapped for one the sink is done with
        const std::function<void(LineCollector&)> deliver = [&](LineCollector& collector) {
            collector.takeLines(batch.lines);
            batch.marked = marker.markedLinesIn(batch.lines);
            batches.put(batch);
        };
        Result<ReadLines> read = readGuarded(file, format, &deliver, io);
        if (read) batches.wait();
        return read;
    } catch (const std::bad_alloc&) {
        return file.readError(ENOMEM);
    }
}

}  // namespace rezizeza
