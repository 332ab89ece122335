// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/save_summary.h"

#include "output/client_file.h"
#include "text/mac_roman.h"

namespace rezizeza {
namespace {

// Counts the records a save would write instead of writing them.
struct DiscardingSink {
    void append(std::string_view) {}
};

}  // namespace

SaveSummary summariseSave(const ImportSettings& settings, const LoadedLines& loaded) {
    SaveSummary summary;
    summary.lines = loaded.zeilen.size();
    summary.columns = loaded.anz_spalten;
    summary.columnNumbers = columnNumbersOf(settings);
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    if (plan) {
        summary.headerLine = plan.value().startLine;
        DiscardingSink sink;
        summary.counts = appendClientRecords(loaded.zeilen, loaded.trennzeichen,
                                             plan.value().columns, summary.headerLine, sink);
    } else {
        summary.headerLine = findStartLine(loaded.zeilen, utf8ToMacRoman(settings.ed_startpos));
        summary.rejected = plan.error();
    }
    // The record left out is the first one built, however many lines before it had none.
    ClientRecordBuilder builder(loaded.trennzeichen, summary.columnNumbers);
    for (std::size_t i = summary.headerLine; i < loaded.zeilen.size(); ++i) {
        if (builder.build(loaded.zeilen[i])) {
            summary.leftOutLine = i;
            break;
        }
    }
    return summary;
}

RowFates::RowFates(const SaveSummary& summary, const LoadedLines& loaded)
    : headerLine_(summary.headerLine),
      leftOutLine_(summary.leftOutLine),
      loaded_(loaded),
      builder_(loaded.trennzeichen, summary.columnNumbers) {}

RowFate RowFates::fate(std::size_t row) {
    if (row < headerLine_) return RowFate::BeforeHeader;
    if (row == leftOutLine_) return RowFate::LeftOut;
    if (row >= loaded_.zeilen.size() || !builder_.build(loaded_.zeilen[row])) {
        return RowFate::Skipped;
    }
    return RowFate::Written;
}

}  // namespace rezizeza
