// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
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
#include "output/left_out_reason.h"
#include "output/recipient_filter.h"
#include "settings/import_settings.h"
#include "settings/setting_fields.h"
#include "simd/prefetch.h"
#include "text/csv_fields.h"
#include "text/marker_search.h"

namespace rezizeza {

using ColumnNumbers =
    std::array<std::int64_t, kClientFieldCount>;  // indexed by Setting, client fields only

ColumnNumbers columnNumbersOf(const ImportSettings& settings);

// How the records are made from the lines: the settings' columns and switches.
struct RecordRules {
    ColumnNumbers columns{};
    bool splitIbans = false;  // a German IBAN in the Kontonummer column gives Kontonummer and BLZ
    bool clean = false;       // values tidied, unsound and repeated recipients left out
    // When both are set, an incoming payment's recipient is its payer.
    std::int64_t payerColumn = 0;
    std::int64_t amountColumn = 0;
    bool firstRecordWritten = false;  // the file has no header line whose record is left out
};

RecordRules recordRulesOf(const ImportSettings& settings);

// The first column number above the file's column count, as the error the user is shown.
std::optional<Error> checkColumns(const RecordRules& rules, std::int64_t anz_spalten);

// The start marker the settings name, in Mac OS Roman.
MarkerSearch startMarkerOf(const ImportSettings& settings);

// Index of the last line that contains the marker (Mac OS Roman, case-sensitive); 0 when none
// does or the marker is empty.
std::size_t findStartLine(const LineStore& zeilen, const MarkerSearch& marker);

struct RecordCounts {
    std::size_t written = 0;
    std::size_t skippedZeroBlz = 0;  // lines left out for the BLZ "00000000"
    std::size_t ibanNotSplit = 0;    // written records whose IBAN is foreign or fails its check
    // Left out from a cleaned list:
    std::size_t withoutNameOrAccount = 0;
    std::size_t invalid = 0;  // an IBAN, BLZ or Kontonummer that fails its check
    std::size_t duplicate = 0;
};

// Builds the record lines of one file; keeps its buffers from line to line. Its values may
// point into its own buffers, so it is never copied.
class ClientRecordBuilder {
  public:
    ClientRecordBuilder(std::string_view trennzeichen, Quotes quotes, const RecordRules& rules);
    ClientRecordBuilder(const ClientRecordBuilder&) = delete;
    ClientRecordBuilder& operator=(const ClientRecordBuilder&) = delete;

    // Cuts `line` into its fields; false for a line without a record (BLZ 00000000).
    bool build(std::string_view line);
    // Appends the record of the line last built, Tab-joined and ending in LF, straight into the
    // room `out.extend(size)` gives (none: the record is only counted). A record longer than the
    // buffer of an Out that has `appendPiece(bytes)` goes to it field by field instead, so that
    // a long line does not make the buffer as long as its record.
    template <class Out>
    void writeRecord(Out& out) const;
    // The line last built keeps a Kontonummer that looks like an IBAN but could not be split.
    bool ibanNotSplit() const { return iban_.kind == IbanKind::NotSplit; }
    // The line last built as its record would be written.
    RecipientValues recipient() const {
        return {value(Setting::Name), value(Setting::Vorname), value(Setting::Kontonummer),
                value(Setting::BLZ), iban_};
    }

  private:
    // The record's bytes in order, as pieces to `put`: the one place that lays a record out.
    template <class Put>
    void layOut(Put&& put) const;
    std::string_view column(std::int64_t k) const {
        return k >= 1 && static_cast<std::size_t>(k) <= fields_.size()
                   ? fields_[static_cast<std::size_t>(k - 1)]
                   : std::string_view{};
    }
    std::string_view value(Setting field) const { return values_[static_cast<std::size_t>(field)]; }
    std::string_view& valueOf(Setting field) { return values_[static_cast<std::size_t>(field)]; }

    std::string_view trennzeichen_;
    Quotes quotes_;
    RecordRules rules_;
    bool payerRule_;                     // both the payer's and the amount column are set
    std::size_t widest_;                 // fields needed: the largest column number asked for
    std::optional<char> tidySeparator_;  // lets a whole line be found tidy at once
    VectorPath path_ = activeVectorPath();
    std::vector<std::string_view> fields_;
    std::string scratch_;  // quoted values that needed unescaping
    std::array<std::string_view, kClientFieldCount> values_;  // of the line last built
    std::array<std::string, kClientFieldCount> tidied_;       // values whose blanks were tidied
    IbanSplit iban_;                                          // of the line last built
};

// The records of consecutive lines: every line but those with the BLZ "00000000" gives a
// record; the first record, from the header line in the usual file, is left out unless the rules
// say the file has none; with the list cleaned, the recipient filter leaves out more. Out is
// anything with `char* extend(std::size_t size)`: room for the next `size` bytes, which the
// caller fills at once, or nullptr when the bytes are not wanted.
class ClientRecords {
  public:
    ClientRecords(std::string_view trennzeichen, Quotes quotes, const RecordRules& rules)
        : firstRecordWritten_(rules.firstRecordWritten) {
        for (auto& builder : builders_) builder.emplace(trennzeichen, quotes, rules);
        if (rules.clean) filter_.emplace();
    }

    // Why the line gives no record; none when its record was written.
    template <class Out>
    std::optional<LeftOutReason> take(std::string_view line, Out& out) {
        ClientRecordBuilder& builder = *builders_[0];
        if (const auto reason = reasonBeforeFilter(builder, line)) return leaveOut(*reason);
        if (filter_) {
            if (const auto reason = filter_->reasonToLeaveOut(builder.recipient())) {
                return leaveOut(*reason);
            }
        }
        write(builder, out);
        return std::nullopt;
    }
    // The lines from `from` on, as take() each, when nobody asks why a line gave no record.
    // With the list cleaned, a record waits for the table of recipients written before while
    // the next few are built: its place in the table is fetched from memory meanwhile.
    template <class Out>
    void takeAll(const LineStore& lines, std::size_t from, Out& out) {
        if (!filter_) {
            for (std::size_t i = from; i < lines.size(); ++i) take(lines[i], out);
            return;
        }
        // The records waiting, oldest first: builders_[(oldest + k) % kBuilders].
        std::size_t oldest = 0;
        std::size_t waiting = 0;
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (waiting == kBuilders) {
                writeUnlessDuplicate(oldest, out);
                oldest = (oldest + 1) % kBuilders;
                --waiting;
            }
            const std::size_t next = (oldest + waiting) % kBuilders;
            ClientRecordBuilder& builder = *builders_[next];
            auto reason = reasonBeforeFilter(builder, lines[i]);
            if (!reason) reason = filter_->reasonBesidesDuplicate(builder.recipient(), keys_[next]);
            if (reason) {
                leaveOut(*reason);
            } else {
                ++waiting;
            }
        }
        for (; waiting > 0; --waiting) {
            writeUnlessDuplicate(oldest, out);
            oldest = (oldest + 1) % kBuilders;
        }
    }
    // Starts again as at the first line.
    void restart() {
        counts_ = {};
        firstCollected_ = false;
        if (filter_) filter_->clear();
    }
    const RecordCounts& counts() const { return counts_; }

  private:
    static constexpr std::size_t kPrefetchAhead = 2048;
    // Records built at once in takeAll(): enough work between a key's fetch and its use to
    // hide a trip to memory.
    static constexpr std::size_t kBuilders = 4;

    std::optional<LeftOutReason> reasonBeforeFilter(ClientRecordBuilder& builder,
                                                    std::string_view line) {
        // Lines lie one after another: ask for those a few lines on before they are needed.
        prefetchAhead(line.data(), kPrefetchAhead);
        prefetchAhead(line.data(), kPrefetchAhead + 64);
        if (!builder.build(line)) return LeftOutReason::ZeroBlz;
        if (!firstCollected_) {
            firstCollected_ = true;
            if (!firstRecordWritten_) return LeftOutReason::FirstRecord;
        }
        return std::nullopt;
    }
    template <class Out>
    void write(const ClientRecordBuilder& builder, Out& out) {
        builder.writeRecord(out);
        ++counts_.written;
        if (builder.ibanNotSplit()) ++counts_.ibanNotSplit;
    }
    template <class Out>
    void writeUnlessDuplicate(std::size_t index, Out& out) {
        if (filter_->remember(keys_[index])) {
            write(*builders_[index], out);
        } else {
            leaveOut(LeftOutReason::Duplicate);
        }
    }
    LeftOutReason leaveOut(LeftOutReason reason);

    std::array<std::optional<ClientRecordBuilder>, kBuilders> builders_;
    std::array<RecipientKey, kBuilders> keys_;  // of the records waiting in takeAll()
    std::optional<RecipientFilter> filter_;     // with the list cleaned
    bool firstRecordWritten_;
    RecordCounts counts_;
    bool firstCollected_ = false;
};

// The lines from `startLine` on through `records`, their records appended to `out`;
// `leftOut(line, reason)` hears of every line that gives none. Returns false when it ended
// early because `stop` was set, which it looks at every few thousand lines.
template <class Out, class LeftOut>
bool takeLines(ClientRecords& records, const LineStore& zeilen, std::size_t startLine, Out& out,
               LeftOut&& leftOut, const std::atomic<bool>& stop) {
    constexpr std::size_t kLinesBetweenLooks = 4096;
    for (std::size_t i = startLine; i < zeilen.size(); ++i) {
        if ((i - startLine) % kLinesBetweenLooks == 0 && stop.load(std::memory_order_relaxed)) {
            return false;
        }
        if (const auto reason = records.take(zeilen[i], out)) leftOut(i, *reason);
    }
    return true;
}

// The records of the lines from `startLine` on, appended to `out`.
template <class Out>
RecordCounts appendClientRecords(const LineStore& zeilen, std::string_view trennzeichen,
                                 Quotes quotes, const RecordRules& rules, std::size_t startLine,
                                 Out& out) {
    ClientRecords records(trennzeichen, quotes, rules);
    records.takeAll(zeilen, startLine, out);
    return records.counts();
}

// Takes records without keeping them: for counting them, or for a run whose output cannot be
// written but whose read must still be judged.
struct DiscardedRecords {
    char* extend(std::size_t) { return nullptr; }
    void restart() {}
};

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

template <class Put>
void ClientRecordBuilder::layOut(Put&& put) const {
    put(std::string_view("CLIENT\t"));
    put(value(Setting::Name));
    if (const std::string_view vorname = value(Setting::Vorname); !vorname.empty()) {
        put(std::string_view(", "));
        put(vorname);
    }
    put(std::string_view("\t"));
    put(value(Setting::Kontonummer));
    put(std::string_view("\t"));
    put(value(Setting::BLZ));
    // Every field after the account follows in its own column.
    for (std::size_t i = static_cast<std::size_t>(Setting::Strasse); i < kClientFieldCount; ++i) {
        put(std::string_view("\t"));
        put(values_[i]);
    }
    put(std::string_view("\n"));
}

template <class Out>
void ClientRecordBuilder::writeRecord(Out& out) const {
    std::size_t size = 0;
    layOut([&size](std::string_view piece) { size += piece.size(); });
    if constexpr (requires(std::string_view piece) { out.appendPiece(piece); }) {
        if (size > Out::kBufferSize) {
            layOut([&out](std::string_view piece) { out.appendPiece(piece); });
            return;
        }
    }
    char* to = out.extend(size);
    if (to == nullptr) return;
    layOut([&to](std::string_view piece) { to = copyField(to, piece); });
}

}  // namespace rezizeza
