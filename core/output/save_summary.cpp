// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/save_summary.h"

#include "output/client_file.h"

namespace rezizeza {
namespace {

// Counts the records a save would write instead of writing them.
struct DiscardingSink {
    char* extend(std::size_t) { return nullptr; }
};

}  // namespace

SaveSummary summariseSave(const ImportSettings& settings, const LoadedLines& loaded) {
    SaveSummary summary;
    summary.lines = loaded.zeilen.size();
    summary.columns = loaded.anz_spalten;
    summary.quoteOpen = loaded.quoteOpen;
    summary.seemingEncoding = loaded.seemingEncoding;
    summary.columnNumbers = columnNumbersOf(settings);
    summary.splitIbans = settings.ibanZerlegen;
    summary.mistakes = settingMistakes(settings, loaded.trennzeichen);
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    if (plan) {
        summary.headerLine = plan.value().startLine;
        DiscardingSink sink;
        summary.counts = appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes,
                                             plan.value().columns, plan.value().splitIbans,
                                             summary.headerLine, sink);
    } else {
        summary.headerLine = findStartLine(loaded.zeilen, startMarkerOf(settings));
        summary.rejected = plan.error();
    }
    // The record left out is the first one built, however many lines before it had none.
    ClientRecordBuilder builder(loaded.trennzeichen, loaded.quotes, summary.columnNumbers,
                                summary.splitIbans);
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
      builder_(loaded.trennzeichen, loaded.quotes, summary.columnNumbers, summary.splitIbans) {}

RowFate RowFates::fate(std::size_t row) {
    if (row < headerLine_) return RowFate::BeforeHeader;
    if (row == leftOutLine_) return RowFate::LeftOut;
    if (row >= loaded_.zeilen.size() || !builder_.build(loaded_.zeilen[row])) {
        return RowFate::Skipped;
    }
    return RowFate::Written;
}

}  // namespace rezizeza
