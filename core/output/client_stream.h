// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "error.h"
#include "files/file_io.h"
#include "files/regular_file.h"
#include "input/address_reader.h"
#include "output/client_records.h"
#include "output/setting_mistakes.h"
#include "settings/import_settings.h"

namespace rezizeza {

struct Conversion {
    RecordCounts counts;
    std::size_t headerLine = 0;  // index of the last line holding the start marker
    MarkedLines startMarker;     // the first and the last line holding it
    // A quote was left open: the rest of the file from this line on became one field.
    std::optional<std::size_t> openQuoteLine;
};

// Turns each line into its record as it is read. The records start at the last line that holds
// the start marker, so the output starts afresh at the last such line of each batch.
template <class Out>
class ClientRecordStream final : public LineSink {
  public:
    ClientRecordStream(const ImportSettings& settings, const ReadFormat& format, Out& out)
        : records_(format.separator, format.quotes, recordRulesOf(settings)), out_(out) {}

    // `marked`: the batch's first and last line that hold the start marker.
    void lines(const LineStore& batch, const MarkedLines& marked) override {
        if (marked.first && !marked_.first) marked_.first = lines_ + *marked.first;
        std::size_t from = 0;
        if (const auto header = marked.last) {
            marked_.last = lines_ + *header;
            out_.restart();
            records_.restart();
            from = *header;
        }
        records_.takeAll(batch, from, out_);
        lines_ += batch.size();
    }
    const RecordCounts& counts() const { return records_.counts(); }
    std::size_t headerLine() const { return marked_.last.value_or(0); }
    const MarkedLines& marked() const { return marked_; }
    std::size_t lineCount() const { return lines_; }

  private:
    ClientRecords records_;
    Out& out_;
    std::size_t lines_ = 0;  // in the batches before
    MarkedLines marked_;     // in the whole file
};

// Converts `source` in one pass, writing the records to `out` (anything with append() and
// restart()) without keeping the lines: the same records the window writes from its loaded
// lines. The column check needs the whole file, so it comes at the end: the caller discards
// the output when it fails.
template <class Out>
Result<Conversion> streamClientRecords(RegularFile& source, const ImportSettings& settings,
                                       Out& out, FileIo& io = systemIo()) {
    const ReadFormat format = readFormatOf(settings);
    ClientRecordStream<Out> stream(settings, format, out);
    const Result<ReadLines> read =
        streamAddressLines(source, format, startMarkerOf(settings), stream, io);
    if (!read) return read.error();
    if (auto refused =
            saveRefusal(recordRulesOf(settings), read.value().columnCount, format.separator)) {
        return *refused;
    }
    Conversion converted{stream.counts(), stream.headerLine(), stream.marked(), {}};
    // The rest of the file from the open quote on is one field: the last line.
    if (read.value().quoteOpen) converted.openQuoteLine = stream.lineCount() - 1;
    return converted;
}

}  // namespace rezizeza
