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
#include "output/iban.h"
#include "settings/import_settings.h"
#include "settings/setting_fields.h"
#include "text/csv_fields.h"
#include "text/marker_search.h"

namespace rezizeza {

using ColumnNumbers =
    std::array<std::int64_t, kClientFieldCount>;  // indexed by Setting, client fields only

ColumnNumbers columnNumbersOf(const ImportSettings& settings);

// The first column number above the file's column count, as the error the user is shown.
std::optional<Error> checkColumns(const ColumnNumbers& columns, std::int64_t anz_spalten);

// The start marker the settings name, in Mac OS Roman.
MarkerSearch startMarkerOf(const ImportSettings& settings);

// Index of the last line that contains the marker (Mac OS Roman, case-sensitive); 0 when none
// does or the marker is empty.
std::size_t findStartLine(const LineStore& zeilen, const MarkerSearch& marker);

struct RecordCounts {
    std::size_t written = 0;
    std::size_t skippedZeroBlz = 0;  // lines left out for the BLZ "00000000"
    std::size_t ibanNotSplit = 0;    // written records whose IBAN is foreign or fails its check
};

// Builds the record lines of one file; keeps its buffers from line to line.
class ClientRecordBuilder {
  public:
    // `splitIbans`: a German IBAN in the Kontonummer column gives Kontonummer and BLZ.
    ClientRecordBuilder(std::string_view trennzeichen, Quotes quotes, const ColumnNumbers& columns,
                        bool splitIbans);

    // Cuts `line` into its fields; false for a line without a record (BLZ 00000000).
    bool build(std::string_view line);
    // Appends the record of the line last built, Tab-joined and ending in LF, piece by piece
    // straight into `out`'s buffer.
    template <class Out>
    void writeRecord(Out& out) const;
    // The line last built keeps a Kontonummer that looks like an IBAN but could not be split.
    bool ibanNotSplit() const { return iban_.kind == IbanKind::NotSplit; }

  private:
    std::string_view value(Setting field) const;
    // The account number column, where a German IBAN may stand.
    std::string_view account() const { return value(Setting::Kontonummer); }

    std::string_view trennzeichen_;
    Quotes quotes_;
    ColumnNumbers columns_;
    bool splitIbans_;
    std::size_t widest_;  // fields needed: the largest column number asked for
    std::vector<std::string_view> fields_;
    std::string scratch_;  // quoted values that needed unescaping
    IbanSplit iban_;       // of the line last built
};

// The records of consecutive lines, one line at a time: every line but those with the BLZ
// "00000000" gives a record, and the first record, from the header line in the usual file,
// is left out. Out is anything with append(std::string_view).
class ClientRecords {
  public:
    ClientRecords(std::string_view trennzeichen, Quotes quotes, const ColumnNumbers& columns,
                  bool splitIbans)
        : builder_(trennzeichen, quotes, columns, splitIbans) {}

    template <class Out>
    void take(std::string_view line, Out& out) {
        if (!builder_.build(line)) {
            ++counts_.skippedZeroBlz;
            return;
        }
        if (!firstCollected_) {
            firstCollected_ = true;
            return;
        }
        builder_.writeRecord(out);
        ++counts_.written;
        if (builder_.ibanNotSplit()) ++counts_.ibanNotSplit;
    }
    // Starts again as at the first line.
    void restart() {
        counts_ = {};
        firstCollected_ = false;
    }
    const RecordCounts& counts() const { return counts_; }

  private:
    ClientRecordBuilder builder_;
    RecordCounts counts_;
    bool firstCollected_ = false;
};

// The records of the lines from `startLine` on, appended to `out`.
template <class Out>
RecordCounts appendClientRecords(const LineStore& zeilen, std::string_view trennzeichen,
                                 Quotes quotes, const ColumnNumbers& columns, bool splitIbans,
                                 std::size_t startLine, Out& out) {
    ClientRecords records(trennzeichen, quotes, columns, splitIbans);
    for (std::size_t i = startLine; i < zeilen.size(); ++i) records.take(zeilen[i], out);
    return records.counts();
}

template <class Out>
void ClientRecordBuilder::writeRecord(Out& out) const {
    out.append("CLIENT\t");
    out.append(value(Setting::Name));
    // No first name (empty, or the single blank some exports write) leaves the bare name.
    const std::string_view vorname = value(Setting::Vorname);
    if (!vorname.empty() && vorname != " ") {
        out.append(", ");
        out.append(vorname);
    }
    // A split IBAN stands for the account and bank code; the BLZ rule looked at the column.
    const bool split = iban_.kind == IbanKind::German;
    out.append("\t");
    out.append(split ? iban_.accountNumber() : account());
    out.append("\t");
    out.append(split ? iban_.blz() : value(Setting::BLZ));
    // Every field after the account follows in its own column.
    for (auto field = static_cast<std::size_t>(Setting::Strasse); field < kClientFieldCount;
         ++field) {
        out.append("\t");
        out.append(value(static_cast<Setting>(field)));
    }
    out.append("\n");
}

}  // namespace rezizeza
