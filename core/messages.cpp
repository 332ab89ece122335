// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages.h"

#include <algorithm>
#include <cerrno>

#include "settings/settings_file.h"
#include "text/decoder.h"

namespace rezizeza {

// Each errno value listed gets a German text, and some share one: EACCES and EPERM both read as
// access denied, EMFILE and ENFILE as too many open files, EFBIG and EOVERFLOW as a file too
// large, and EBUSY and ETXTBSY as a file in use.
std::string germanReason(int errnoValue) {
    switch (errnoValue) {
        case EACCES:
        case EPERM:
            return "Zugriff verweigert";
        case ENOENT:
            return "Datei oder Ordner nicht vorhanden";
        case ENOTDIR:
            return "Ein Teil des Pfades ist kein Ordner";
        case EISDIR:
            return "Das Ziel ist ein Ordner";
        case ENOSPC:
            return "Kein Speicherplatz mehr auf dem Datenträger";
        case EDQUOT:
            return "Speicherkontingent überschritten";
        case EFBIG:
            return "Die Datei ist zu groß";
        case EROFS:
            return "Der Datenträger ist schreibgeschützt";
        case EIO:
            return "Ein-/Ausgabefehler";
        case ENAMETOOLONG:
            return "Dateiname zu lang";
        case EMFILE:
        case ENFILE:
            return "Zu viele offene Dateien";
        case ENOMEM:
            return "Nicht genug Arbeitsspeicher";
        case ELOOP:
            return "Zu viele symbolische Verknüpfungen";
        case ESTALE:
            return "Die Datei wurde während des Lesens verändert";
        // An interrupted call reads the same as a cancellation, so the user sees "Abgebrochen" for
        // both.
        case ECANCELED:
        case EINTR:
            return "Abgebrochen";
        case EBUSY:
        case ETXTBSY:
            return "Die Datei ist in Gebrauch";
        case EOVERFLOW:
            return "Die Datei ist zu groß";
        case EOPNOTSUPP:
            return "Vom Dateisystem nicht unterstützt";
        case ETIMEDOUT:
            return "Zeitüberschreitung";
        case ENXIO:
        case ENODEV:
            return "Gerät nicht vorhanden";
        default:
            // The system's own text would be English; the number lets support look it up.
            return "Systemfehler " + std::to_string(errnoValue);
    }
}

// error.subject is put in as it stands: reading texts put "Datei" before it, while saving texts
// start with it. error.code is read as an errno value only for ReadFailed and WriteFailed.
std::string germanMessage(const Error& error) {
    switch (error.kind) {
        case Error::Kind::FileMissing:
            return "Datei " + error.subject + " ist nicht vorhanden";
        case Error::Kind::NotRegularFile:
            return "Datei " + error.subject +
                   " ist keine gewöhnliche Datei und kann nicht eingelesen werden";
        case Error::Kind::ReadFailed:
            return "Datei " + error.subject +
                   " konnte nicht gelesen werden: " + germanReason(error.code);
        case Error::Kind::WriteFailed:
            return error.subject + " konnte nicht gespeichert werden: " + germanReason(error.code);
        case Error::Kind::TargetNotRegularFile:
            return error.subject +
                   " konnte nicht gespeichert werden: Das Ziel ist keine gewöhnliche Datei";
        case Error::Kind::TargetIsAddressFile:
            return error.subject +
                   " konnte nicht gespeichert werden: Das Ziel ist die eingelesene Adressdatei";
        case Error::Kind::ColumnTooLarge:
            return "Eintrag in " + error.subject + " zu groß, so viele Spalten gibt es nicht";
        case Error::Kind::NoSeparator:
            return "Kein Trennzeichen";
        // A cancellation has no text, so the empty string gives the caller nothing to show.
        case Error::Kind::Cancelled:
            return {};
        case Error::Kind::SettingValueCut:
            // Here error.code holds the byte limit the values were cut to, not an errno value.
            return "Einstellungen aus " + error.subject + ": zu lange Einträge wurden auf " +
                   std::to_string(error.code) + " Byte gekürzt";
        case Error::Kind::NoRecipients:
            return "Keine Empfänger – nichts gespeichert";
    }
    // Reached only by a value outside the listed kinds, which gets the same empty text as a
    // cancellation.
    return {};
}

std::string settingMistakeText(const SettingMistake& mistake) {
    // A separator mistake always reads "Kein Trennzeichen", taken from germanMessage so both texts
    // stay the same, and mistake.text is not shown; any other setting names its column and quotes
    // the entered text.
    if (mistake.setting == Setting::Separator) {
        return germanMessage({Error::Kind::NoSeparator, {}});
    }
    return std::string(settingOf(mistake.setting).columnName) + ": „" + mistake.text +
           "“ ist keine Spaltennummer";
}

namespace {

// Maps a stored encoding index through encodingOfIndex to the entry of kEncodingItems at that
// position.
std::string encodingName(std::int64_t index) {
    return std::string(kEncodingItems[static_cast<std::size_t>(encodingOfIndex(index))]);
}

}  // namespace

std::string recognitionReport(const Recognition& found) {
    // kTabGetippt is shown as the word Tab, and any other separator as its own characters;
    // headerLine counts from 0 and is shown from 1.
    std::string report = "Gefunden: Encoding " + encodingName(found.encoding) + ", Trennzeichen " +
                         (found.separator == kTabGetippt ? std::string("Tab") : found.separator);
    if (found.headerLine) report += ", Kopfzeile Zeile " + std::to_string(*found.headerLine + 1);
    if (found.ersteZeileDaten) report += ", Erste Zeile enthält Daten";
    if (found.ibanZerlegen) report += ", IBAN zerlegen";
    if (found.csv) report += ", Anführungszeichen beachten";
    if (found.bereinigen) report += ", Empfängerliste bereinigen";
    // k is a column number from 1; zero or less means the column was not found and adds no line.
    // The heading is added only when headerCells reaches that column: k = 3 reads headerCells[2],
    // so with two cells the line ends at "Spalte 3".
    const auto column = [&](const char* field, std::int64_t k) {
        if (k <= 0) return;
        const auto index = static_cast<std::size_t>(k - 1);
        report += "\n" + std::string(field) + ": Spalte " + std::to_string(k);
        if (index < found.headerCells.size()) {
            report += " „" + found.headerCells[index] + "“";
        }
    };
    // Client fields come first, in the order of clientFields(), then Zahlername and Betrag.
    for (std::size_t k = 0; k < found.columns.size(); ++k) {
        column(clientFields()[k].columnName, found.columns[k]);
    }
    column(settingOf(Setting::Zahlername).columnName, found.zahlername);
    column(settingOf(Setting::Betrag).columnName, found.betrag);
    // Without a header line the report ends here, so the "not found" lines below appear only when
    // a header was found.
    if (!found.headerLine) {
        report += found.ersteZeileDaten
                      ? "\nKeine Kopfzeile gefunden: die Spalten bleiben, wie sie eingetragen sind"
                      : "\nKeine Kopfzeile gefunden";
        return report;
    }
    // Only client fields get a "not found" line; a missing Zahlername or Betrag is simply left
    // out.
    for (std::size_t k = 0; k < found.columns.size(); ++k) {
        if (found.columns[k] == 0) {
            report +=
                "\nKeine Spalte für " + std::string(clientFields()[k].columnName) + " gefunden";
        }
    }
    return report;
}

// line counts from 0, and the text shows it from 1.
std::string openQuoteNote(std::size_t line) {
    return "Ein Anführungszeichen in Zeile " + std::to_string(line + 1) +
           " ist bis zum Dateiende offen: der Rest der Datei ist ein Feld";
}

std::optional<std::string> startMarkerNote(std::string_view marker, const MarkedLines& lines) {
    // No marker set means there is nothing to say.
    if (marker.empty()) return std::nullopt;
    // No line holds the marker, so the text tells that the first line is taken as the header
    // instead.
    if (!lines.first) {
        return "Datenanfang „" + std::string(marker) +
               "“ kommt in der Datei nicht vor – die erste Zeile gilt als Kopfzeile";
    }
    // first equal to last means a single line holds the marker, which needs no note. Otherwise
    // both are shown from 1: first = 4 and last = 9 give "Zeile 5 und Zeile 10".
    if (lines.first == lines.last) return std::nullopt;
    return "Datenanfang kommt in Zeile " + std::to_string(*lines.first + 1) + " und Zeile " +
           std::to_string(*lines.last + 1) + " vor; die letzte gilt";
}

namespace {

std::string counted(std::size_t n, const char* one, const char* many) {
    // The singular is used only for exactly one, so zero takes the plural: counted(0, "Zeile",
    // "Zeilen") gives "0 Zeilen".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string leftOutReasonText(LeftOutReason reason) {
    switch (reason) {
        case LeftOutReason::FirstRecord:
            return "erster Datensatz ab der Kopfzeile";
        case LeftOutReason::ZeroBlz:
            return "BLZ 00000000";
        case LeftOutReason::IbanInvalid:
            return "IBAN ungültig";
        case LeftOutReason::NoNameOrAccount:
            return "ohne Name oder Kontonummer";
        case LeftOutReason::BlzUnknown:
            return "BLZ unbekannt";
        case LeftOutReason::AccountInvalid:
            return "Kontonummer ungültig";
        case LeftOutReason::Duplicate:
            return "doppelt";
    }
    // Reached only by a value outside the listed reasons.
    return {};
}

std::string cleanedCountsText(const RecordCounts& counts) {
    // All counts zero give an empty string; saveSummaryText relies on that to tell whether a
    // cleaned list left anything out.
    std::string text;
    const auto add = [&](std::size_t n, const char* what) {
        if (n > 0) text += " · " + std::to_string(n) + " " + what;
    };
    add(counts.withoutNameOrAccount, "ohne Name oder Kontonummer");
    add(counts.invalid, "ungültig");
    add(counts.duplicate, "doppelt");
    return text;
}

std::string settingCutNote(std::string_view field) {
    // The limit shown is kMaxSettingValueBytes, the same for every field.
    return std::string(field) + " auf " + std::to_string(kMaxSettingValueBytes) + " Byte gekürzt";
}

std::string saveSummaryText(const SaveSummary& summary) {
    // A negative column count is shown as 0, because cast straight to size_t it would become a
    // huge number. The header line, counted from 0, is named only when there are lines.
    std::string text = counted(summary.lines, "Zeile", "Zeilen") + " · " +
                       counted(static_cast<std::size_t>(std::max<std::int64_t>(summary.columns, 0)),
                               "Spalte", "Spalten");
    if (summary.lines > 0) text += " · Kopfzeile: Zeile " + std::to_string(summary.headerLine + 1);
    const std::string cleaned = cleanedCountsText(summary.counts);
    // A mistake that makes the save fail stands in place of the counts, the others after them.
    if (summary.rejected) {
        text += " · " + germanMessage(*summary.rejected);
    } else if (summary.counts.written == 0 && cleaned.empty()) {
        text += " · " + std::string(kKeineEmpfaenger);
    } else {
        text += " · " + std::to_string(summary.counts.written) + " Empfänger · " +
                std::to_string(summary.counts.skippedZeroBlz) + " übersprungen (BLZ 00000000)";
        if (summary.counts.ibanNotSplit > 0) {
            text += " · " + ibanNotSplitNote(summary.counts.ibanNotSplit);
        }
        text += cleaned;
    }
    // Every mistake is listed except a separator mistake when the rejection is itself NoSeparator:
    // both read "Kein Trennzeichen", which would then stand twice.
    for (const SettingMistake& mistake : summary.mistakes) {
        const bool said = mistake.setting == Setting::Separator && summary.rejected &&
                          summary.rejected->kind == Error::Kind::NoSeparator;
        if (!said) text += " · " + settingMistakeText(mistake);
    }
    // The notes follow, each only when it applies: the start marker, a quote left open (its line
    // given from 0), and an encoding that seems not to fit.
    if (const auto note = startMarkerNote(summary.startMarker, summary.startMarkerLines)) {
        text += " · " + *note;
    }
    if (summary.openQuoteLine) text += " · " + openQuoteNote(*summary.openQuoteLine);
    if (summary.seemingEncoding) text += " · " + encodingMisfitHint(*summary.seemingEncoding);
    return text;
}

std::string fertigDetails(const RecordCounts& counts, const std::filesystem::path& written) {
    // absolute() with an error_code does not throw; when it fails, full is empty and the path is
    // shown as given.
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(written, ignored);
    return std::to_string(counts.written) + " Empfänger geschrieben, " +
           counted(counts.skippedZeroBlz, "Zeile", "Zeilen") + " übersprungen (BLZ 00000000)" +
           cleanedCountsText(counts) + "\nGespeichert als " +
           (full.empty() ? written : full).string();
}

// Same counts as fertigDetails but without the written count and path: skipped lines first, then
// the IBAN warning, then the cleaned-out counts.
std::string skippedLinesNote(const RecordCounts& counts) {
    std::string text =
        counted(counts.skippedZeroBlz, "Zeile", "Zeilen") + " mit BLZ 00000000 übersprungen";
    if (counts.ibanNotSplit > 0) text += ", " + ibanNotSplitNote(counts.ibanNotSplit);
    return text + cleanedCountsText(counts);
}

std::string rowFateNote(RowFate fate, bool headerLine) {
    // "Kopfzeile" or "Diese Zeile" begins the texts that depend on the line. For LeftOut, a line
    // that is not the header is always named as the first record after the header.
    const std::string line = headerLine ? "Kopfzeile" : "Diese Zeile";
    const auto cleanedOut = [&](LeftOutReason reason) {
        return line + " wird weggelassen: " + leftOutReasonText(reason);
    };
    // Each cleaned-out fate reuses its reason text, so Duplicate on an ordinary line gives "Diese
    // Zeile wird weggelassen: doppelt". Written gives an empty note and so no tooltip.
    switch (fate) {
        case RowFate::BeforeHeader:
            return "Vor der Kopfzeile: wird nicht geschrieben";
        case RowFate::LeftOut:
            return headerLine ? line + ": wird nicht geschrieben"
                              : "Erster Datensatz ab der Kopfzeile: wird nicht geschrieben";
        case RowFate::Skipped:
            return line + " wird übersprungen: BLZ 00000000";
        case RowFate::Written:
            return {};
        case RowFate::IbanInvalid:
            return cleanedOut(LeftOutReason::IbanInvalid);
        case RowFate::WithoutNameOrAccount:
            return cleanedOut(LeftOutReason::NoNameOrAccount);
        case RowFate::BlzUnknown:
            return cleanedOut(LeftOutReason::BlzUnknown);
        case RowFate::AccountInvalid:
            return cleanedOut(LeftOutReason::AccountInvalid);
        case RowFate::Duplicate:
            return cleanedOut(LeftOutReason::Duplicate);
    }
    // Reached only by a value outside the listed fates.
    return {};
}

std::string previewCutHint(std::size_t shownLines) {
    return "Vorschau zeigt nur die ersten " + std::to_string(shownLines) + " Zeilen";
}

std::string ibanNotSplitNote(std::size_t count) {
    return std::to_string(count) + " IBAN nicht zerlegt";
}

// The encoding's name comes from encodingName, as in the recognition report.
std::string encodingMisfitHint(std::int64_t seemingEncoding) {
    return "Die Datei scheint " + encodingName(seemingEncoding) +
           " zu sein; „Erkennen“ stellt es ein";
}

}  // namespace rezizeza
