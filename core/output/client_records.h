// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "lines/line_store.h"
#include "output/iban.h"
#include "settings/import_settings.h"
#include "settings/setting_fields.h"
#include "simd/prefetch.h"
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
    // Appends the record of the line last built, Tab-joined and ending in LF, straight into the
    // room `out.extend(size)` gives (none: the record is only counted).
    template <class Out>
    void writeRecord(Out& out) const;
    // The line last built keeps a Kontonummer that looks like an IBAN but could not be split.
    bool ibanNotSplit() const { return iban_.kind == IbanKind::NotSplit; }

  private:
    std::string_view value(Setting field) const {
        const std::int64_t k = columns_[static_cast<std::size_t>(field)];
        return k >= 1 && static_cast<std::size_t>(k) <= fields_.size()
                   ? fields_[static_cast<std::size_t>(k - 1)]
                   : std::string_view{};
    }
    // The account number column, where a German IBAN may stand.
    std::string_view account() const { return value(Setting::Kontonummer); }

    std::string_view trennzeichen_;
    Quotes quotes_;
    ColumnNumbers columns_;
    bool splitIbans_;
    std::size_t widest_;  // fields needed: the largest column number asked for
    VectorPath path_ = activeVectorPath();
    std::vector<std::string_view> fields_;
    std::string scratch_;  // quoted values that needed unescaping
    IbanSplit iban_;       // of the line last built
};

// The records of consecutive lines, one line at a time: every line but those with the BLZ
// "00000000" gives a record, and the first record, from the header line in the usual file,
// is left out. Out is anything with `char* extend(std::size_t size)`: room for the next `size`
// bytes, which the caller fills at once, or nullptr when the bytes are not wanted.
class ClientRecords {
  public:
    ClientRecords(std::string_view trennzeichen, Quotes quotes, const ColumnNumbers& columns,
                  bool splitIbans)
        : builder_(trennzeichen, quotes, columns, splitIbans) {}

    template <class Out>
    void take(std::string_view line, Out& out) {
        // Lines lie one after another: ask for those a few lines on before they are needed.
        prefetchAhead(line.data(), kPrefetchAhead);
        prefetchAhead(line.data(), kPrefetchAhead + 64);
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
    static constexpr std::size_t kPrefetchAhead = 2048;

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

// Copies a field of a record and returns the end of the copy; fields are short, so most take
// two overlapping loads and stores instead of a call.
inline char* copyField(char* to, std::string_view field) {
    const char* from = field.data();
    const std::size_t n = field.size();
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        char head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + n - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + n - 16, tail, 16);
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
    return to + n;
}

template <class Out>
void ClientRecordBuilder::writeRecord(Out& out) const {
    static constexpr std::string_view kClient = "CLIENT\t";
    // No first name (empty, or the single blank some exports write) leaves the bare name.
    const std::string_view name = value(Setting::Name);
    std::string_view vorname = value(Setting::Vorname);
    if (vorname == " ") vorname = {};
    // A split IBAN stands for the account and bank code; the BLZ rule looked at the column.
    const bool split = iban_.kind == IbanKind::German;
    const std::string_view konto = split ? iban_.accountNumber() : account();
    const std::string_view blz = split ? iban_.blz() : value(Setting::BLZ);
    // Every field after the account follows in its own column.
    constexpr auto kRest = static_cast<std::size_t>(Setting::Strasse);
    std::array<std::string_view, kClientFieldCount - kRest> rest;
    std::size_t size = kClient.size() + name.size() + (vorname.empty() ? 0 : 2 + vorname.size()) +
                       1 + konto.size() + 1 + blz.size() + 1;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        rest[i] = value(static_cast<Setting>(kRest + i));
        size += 1 + rest[i].size();
    }
    char* to = out.extend(size);
    if (to == nullptr) return;
    to = copyField(to, kClient);
    to = copyField(to, name);
    if (!vorname.empty()) {
        *to++ = ',';
        *to++ = ' ';
        to = copyField(to, vorname);
    }
    *to++ = '\t';
    to = copyField(to, konto);
    *to++ = '\t';
    to = copyField(to, blz);
    for (const std::string_view field : rest) {
        *to++ = '\t';
        to = copyField(to, field);
    }
    *to = '\n';
}

}  // namespace rezizeza
