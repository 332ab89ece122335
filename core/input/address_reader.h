// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "error.h"
#include "files/file_io.h"
#include "files/regular_file.h"
#include "input/line_collector.h"
#include "lines/line_store.h"
#include "settings/import_settings.h"
#include "text/marker_search.h"

namespace rezizeza {

// How an address file is read.
struct ReadFormat {
    std::int64_t encodingIndex = 0;  // of the encoding popup
    std::string separator;           // Mac OS Roman
    Quotes quotes = Quotes::Deleted;
};

// The format the settings ask for.
ReadFormat readFormatOf(const ImportSettings& settings);

struct ReadLines {
    LineStore zeilen;
    std::int64_t columnCount = 0;
    // With quotes respected: a quote was still open at the end, so the rest of the file from it
    // on is one field.
    bool quoteOpen = false;
};

// Reads the whole file into Mac OS Roman lines, counting columns by the separator. Fails with
// ReadFailed.
Result<ReadLines> readAddressLines(RegularFile& file, const ReadFormat& format,
                                   FileIo& io = systemIo());

// Takes the lines of a file a batch at a time, in order, each batch with the first and the
// last of its lines that hold the marker the reader looks for.
class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void lines(const LineStore& batch, const MarkedLines& marked) = 0;
};

// The same reading, but the lines go to `sink` in batches as they are cut and are not kept, so
// that memory stays at a few blocks plus the longest line whatever the file's size; `zeilen`
// stays empty. The marker is looked for where the lines are cut, beside the sink's work.
Result<ReadLines> streamAddressLines(RegularFile& file, const ReadFormat& format,
                                     const MarkerSearch& marker, LineSink& sink,
                                     FileIo& io = systemIo());

}  // namespace rezizeza
