// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "error.h"
#include "output/save_summary.h"
#include "output/setting_mistakes.h"
#include "recognition/layout_recognition.h"

namespace rezizeza {

// The program's fixed German texts, used exactly as they stand.
inline constexpr const char* kZuerstDateiAuswaehlen = "Zuerst Datei auswählen";
inline constexpr const char* kKeineDateiAusgewaehlt = "Keine Datei ausgewählt";
inline constexpr const char* kFertig = "Fertig";
inline constexpr const char* kKeineEmpfaenger =
    "Keine Empfänger: nach der Kopfzeile folgen keine Zeilen";

inline constexpr const char* kKeineSpaltenErkannt =
    "Keine Spalten für Empfänger erkannt; die Einstellungen bleiben, wie sie sind";

// The one place where failures become the German text the user reads.
std::string germanMessage(const Error& error);

// What "Erkennen" found, each column with the heading it matched, then a line for each thing
// it did not find.
std::string recognitionReport(const Recognition& found);

// The warning for written records whose IBAN was kept: "2 IBAN nicht zerlegt".
std::string ibanNotSplitNote(std::size_t count);

// The status line's hint when the chosen encoding cannot fit the file.
std::string encodingMisfitHint(std::int64_t seemingEncoding);

// Why a line gives no record: "doppelt".
std::string leftOutReasonText(LeftOutReason reason);

// The counts of the lines a cleaned list left out, those not zero, each after " · ":
// " · 3 ohne Name oder Kontonummer · 2 ungültig · 12 doppelt".
std::string cleanedCountsText(const RecordCounts& counts);

// "Name: „D“ ist keine Spaltennummer", "Kein Trennzeichen".
std::string settingMistakeText(const SettingMistake& mistake);

// The status line's note when a field was cut to what the settings file keeps:
// "Datenanfang auf 4096 Byte gekürzt".
std::string settingCutNote(std::string_view field);

// The status line: what a save would do, or why it would fail or write nothing.
std::string saveSummaryText(const SaveSummary& summary);

// The details under "Fertig": what was written where.
std::string fertigDetails(const RecordCounts& counts, const std::filesystem::path& written);

// The end of the converter's closing line, after what it wrote: "1 Zeile mit BLZ 00000000
// übersprungen", then the IBAN warning when there is one.
std::string skippedLinesNote(const RecordCounts& counts);

// What a save does with a line, for the preview's tooltip; empty for a line written.
std::string rowFateNote(RowFate fate, bool headerLine);

// The status line's note when the preview holds fewer lines than the file.
std::string previewCutHint(std::size_t shownLines);
// After a read with quotes respected that ended inside a quoted field opened in `line` (from 0).
std::string openQuoteNote(std::size_t line);

// The start marker (UTF-8) that no line holds, or that more than one holds; nothing otherwise.
std::optional<std::string> startMarkerNote(std::string_view marker, const MarkedLines& lines);

// A short German description of an errno value.
std::string germanReason(int errnoValue);

}  // namespace rezizeza
