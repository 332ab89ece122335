// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "lines/line_store.h"
#include "settings/import_settings.h"
#include "settings/setting_fields.h"

namespace rezizeza {

using ColumnNumbers =
    std::array<std::int64_t, kClientFieldCount>;  // indexed by Setting, client fields only

ColumnNumbers columnNumbersOf(const ImportSettings& settings);

// The first column number above the file's column count, as the error the user is shown.
std::optional<Error> checkColumns(const ColumnNumbers& columns, std::int64_t anz_spalten);

// Index of the last line that contains the marker (Mac OS Roman, case-sensitive); 0 when none
// does or the marker is empty.
std::size_t findStartLine(const LineStore& zeilen, std::string_view marker);

struct RecordCounts {
    std::size_t written = 0;
    std::size_t skippedZeroBlz = 0;  // lines left out for the BLZ "00000000"
    std::size_t ibanNotSplit = 0;    // written records whose IBAN is foreign or fails its check
};

// Builds one client record per line from `startLine` on and appends every one but the first
// to `out` as Tab-joined text ending in LF. Out is anything with append(std::string_view).
// `splitIbans`: a German IBAN in the Kontonummer column gives Kontonummer and BLZ.
template <class Out>
RecordCounts appendClientRecords(const LineStore& zeilen, std::string_view trennzeichen,
                                 const ColumnNumbers& columns, bool splitIbans,
                                 std::size_t startLine, Out& out);

// Builds the record lines of one file; keeps its buffers from line to line.
class ClientRecordBuilder {
  public:
    ClientRecordBuilder(std::string_view trennzeichen, const ColumnNumbers& columns,
                        bool splitIbans);

    // The record of `line` followed by LF, or false for a line without a record (BLZ 00000000).
    bool build(std::string_view line);
    std::string_view record() const { return record_; }
    // The last record built kept a Kontonummer that looks like an IBAN but could not be split.
    bool ibanNotSplit() const { return ibanNotSplit_; }

  private:
    std::string_view value(Setting field) const;

    std::string_view trennzeichen_;
    ColumnNumbers columns_;
    bool splitIbans_;
    std::size_t widest_;  // fields needed: the largest column number asked for
    std::vector<std::string_view> fields_;
    std::string record_;
    bool ibanNotSplit_ = false;
};

template <class Out>
RecordCounts appendClientRecords(const LineStore& zeilen, std::string_view trennzeichen,
                                 const ColumnNumbers& columns, bool splitIbans,
                                 std::size_t startLine, Out& out) {
    RecordCounts counts;
    bool firstCollected = false;
    ClientRecordBuilder builder(trennzeichen, columns, splitIbans);
    for (std::size_t i = startLine; i < zeilen.size(); ++i) {
        if (!builder.build(zeilen[i])) {
            ++counts.skippedZeroBlz;
            continue;
        }
        // The first record comes from the header line in the usual file and is left out.
        if (!firstCollected) {
            firstCollected = true;
            continue;
        }
        out.append(builder.record());
        ++counts.written;
        if (builder.ibanNotSplit()) ++counts.ibanNotSplit;
    }
    return counts;
}

}  // namespace rezizeza
