// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/save_summary.h"

#include <algorithm>
#include <atomic>

#include "output/client_file.h"

namespace rezizeza {
SaveSummary summariseSave(const ImportSettings& settings, const LoadedLines& loaded) {
    SaveSummary summary;
    summary.lines = loaded.zeilen.size();
    summary.columns = loaded.anz_spalten;
    // The rest of the file from the open quote on is one field: the last line.
    if (loaded.quoteOpen && !loaded.zeilen.empty()) {
        // The open quote swallows everything after it into one field, so the last line index is
        // the one reported.
        summary.openQuoteLine = loaded.zeilen.size() - 1;
    }
    summary.seemingEncoding = loaded.seemingEncoding;
    summary.columnNumbers = columnNumbersOf(settings);
    summary.startMarker = settings.ed_startpos;
    summary.mistakes = settingMistakes(settings, loaded.trennzeichen);
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    summary.startMarkerLines =
        plan ? plan.value().startMarkerLines : startMarkerOf(settings).markedLinesIn(loaded.zeilen);
    summary.headerLine = summary.startMarkerLines.last.value_or(0);
    if (!plan) summary.rejected = plan.error();
    // The rows are marked even when the columns are rejected: what the user fixes next.
    ClientRecords records(loaded.trennzeichen, loaded.quotes, recordRulesOf(settings));
    // Shared so that copies of the summary and every RowFates built from it use one vector.
    auto leftOut = std::make_shared<std::vector<LeftOutRow>>();
    DiscardedRecords sink;
    // Never set, so takeLines always runs to the last line here.
    static const std::atomic<bool> kNoStop{false};
    takeLines(
        records, loaded.zeilen, summary.headerLine, sink,
        [&](std::size_t line, LeftOutReason reason) {
            leftOut->push_back({line, reason});
        },
        kNoStop);
    // When the columns are rejected, counts keep their defaults, since the save would write
    // nothing.
    if (!summary.rejected) summary.counts = records.counts();
    summary.leftOutRows = std::move(leftOut);
    return summary;
}

// Each reason has its own fate, except FirstRecord, which becomes LeftOut, and ZeroBlz, which
// becomes Skipped.
RowFate rowFateOf(LeftOutReason reason) {
    switch (reason) {
        case LeftOutReason::FirstRecord:
            return RowFate::LeftOut;
        case LeftOutReason::ZeroBlz:
            return RowFate::Skipped;
        case LeftOutReason::IbanInvalid:
            return RowFate::IbanInvalid;
        case LeftOutReason::NoNameOrAccount:
            return RowFate::WithoutNameOrAccount;
        case LeftOutReason::BlzUnknown:
            return RowFate::BlzUnknown;
        case LeftOutReason::AccountInvalid:
            return RowFate::AccountInvalid;
        case LeftOutReason::Duplicate:
            return RowFate::Duplicate;
    }
    // Reached only for a value outside the enum's listed reasons.
    return RowFate::Skipped;
}

RowFates::RowFates(const SaveSummary& summary, const LoadedLines& loaded)
    : headerLine_(summary.headerLine),
      lines_(loaded.zeilen.size()),
      leftOut_(summary.leftOutRows) {}

// The binary search relies on leftOutRows being in line order. Example: with headerLine 3 and
// left-out rows {3 FirstRecord, 7 Duplicate}, row 2 is BeforeHeader, 3 is LeftOut, 5 is Written
// and 7 is Duplicate.
RowFate RowFates::fate(std::size_t row) const {
    if (row < headerLine_) return RowFate::BeforeHeader;
    if (row >= lines_) return RowFate::Skipped;
    // Null for a summary whose leftOutRows was never set; then every row from the header line on
    // counts as Written.
    if (leftOut_) {
        const auto found = std::lower_bound(
            leftOut_->begin(), leftOut_->end(), row,
            [](const LeftOutRow& left, std::size_t line) { return left.line < line; });
        if (found != leftOut_->end() && found->line == row) return rowFateOf(found->reason);
    }
    return RowFate::Written;
}

}  // namespace rezizeza
