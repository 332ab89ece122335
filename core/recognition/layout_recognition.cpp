// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/layout_recognition.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "input/line_collector.h"
#include "output/iban.h"
#include "recognition/column_choice.h"
#include "recognition/encoding_recognition.h"
#include "recognition/header_cells.h"
#include "text/csv_fields.h"
#include "text/csv_line_joiner.h"
#include "text/decoder.h"
#include "text/fields.h"
#include "text/mac_roman.h"

namespace rezizeza {
namespace {

constexpr std::array<std::string_view, 5> kSeparators = {";", ",", "\t", "|", ":"};

std::string decodedSample(std::string_view bytes, std::int64_t encoding, bool complete) {
    Decoder decoder(encodingOfIndex(encoding));
    std::string text;
    decoder.decode(bytes, text);
    decoder.finish(text);
    if (!complete) {
        // The last line is probably cut off.
        const std::size_t lastEnd = text.find_last_of("\r\n");
        text.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    }
    return text;
}

// Lines as the reader with quotes respected stores them, quotes kept.
struct JoinedLines {
    std::vector<std::string> lines;
    std::int64_t joinedBreaks = 0;
};

JoinedLines joinedLines(std::string_view text, std::string_view separator) {
    CsvLineJoiner joiner{std::string(separator)};
    std::string joined(text);
    joined.resize(joiner.join(joined));
    // Cut and trimmed by the reader's own rule.
    LineCollector collector{std::string(separator), Quotes::Csv};
    collector.add(joined);
    collector.finish();
    JoinedLines result;
    result.joinedBreaks = joiner.joinedBreaks();
    const LineStore& lines = collector.lines();
    for (std::size_t i = 0; i < lines.size(); ++i) result.lines.emplace_back(lines[i]);
    return result;
}

std::string withoutQuotes(std::string_view line) {
    std::string out(line);
    std::erase(out, '"');
    return out;
}

std::vector<std::string> cellsOf(std::string_view line, std::string_view separator) {
    std::vector<std::string_view> views;
    std::string scratch;
    csvSplitFields(line, separator, static_cast<std::size_t>(-1), views, scratch);
    return {views.begin(), views.end()};
}

// Fields of a line, trailing empty ones not counted.
std::size_t filledWidth(const std::vector<std::string>& cells) {
    std::size_t width = cells.size();
    while (width > 0 && cells[width - 1].empty()) --width;
    return width;
}

// The separator found in the most lines; then the most lines with the same field count;
// then more fields; then the order of kSeparators.
std::string_view recogniseSeparator(std::string_view text) {
    std::string_view best = kSeparators[0];
    std::tuple<std::size_t, std::size_t, std::int64_t> bestScore{};
    for (const std::string_view separator : kSeparators) {
        std::map<std::int64_t, std::size_t> linesPerCount;
        std::size_t linesWith = 0;
        for (const std::string& line : joinedLines(text, separator).lines) {
            if (!csvContainsSeparator(line, separator)) continue;
            ++linesWith;
            ++linesPerCount[csvFieldCount(line, separator)];
        }
        std::tuple<std::size_t, std::size_t, std::int64_t> score{linesWith, 0, 0};
        for (const auto& [count, lines] : linesPerCount) {
            if (lines >= std::get<1>(score)) score = {linesWith, lines, count};
        }
        if (score > bestScore) {
            best = separator;
            bestScore = score;
        }
    }
    return best;
}

// A cell that speaks for a header: it names a kind or a role, and is neither a preamble's
// label nor the holder's own account, which preambles name.
bool headingCell(const std::string& cell) {
    if (isLabel(cell)) return false;
    const auto read = readHeaderCell(cell);
    return read && read->side != HeaderSide::Own;
}

bool looksLikeHeader(const std::vector<std::string>& cells) {
    return std::count_if(cells.begin(), cells.end(), headingCell) >= 2;
}

// Among the lines that look like a header, the last one before the data: the last followed
// by a line that looks like a record of it (no header, more than half its fields); else the
// last of them, as in a file without data.
std::optional<std::size_t> findHeader(const std::vector<std::vector<std::string>>& cells) {
    std::optional<std::size_t> header;
    bool beforeData = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!looksLikeHeader(cells[i])) continue;
        std::size_t next = i + 1;
        while (next < cells.size() && filledWidth(cells[next]) == 0) ++next;
        const bool data = next < cells.size() && !looksLikeHeader(cells[next]) &&
                          2 * cells[next].size() > filledWidth(cells[i]);
        if (data || !beforeData) header = i;
        beforeData = beforeData || data;
    }
    return header;
}

// Every line with text has the same number of fields, more than one: a table without header.
bool steadyFieldCount(const std::vector<std::vector<std::string>>& cells) {
    std::map<std::size_t, std::size_t> linesPerCount;
    std::size_t filled = 0;
    for (const auto& line : cells) {
        if (filledWidth(line) == 0) continue;
        ++filled;
        ++linesPerCount[line.size()];
    }
    // A balance line or two at the end may differ.
    for (const auto& [count, lines] : linesPerCount) {
        if (count > 1 && 10 * lines >= 9 * filled) return true;
    }
    return false;
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

// A few cells are enough: the header's first cells differ from data in nearly every file, and
// each choice costs a search through the whole file.
constexpr std::size_t kMarkerCells = 3;

// Texts of the header line that no other line holds, as the reader stores lines with quotes
// respected or not: up to kMarkerCells of its cells in order, then the whole line, which
// stands even when it is not unique (a file with its header twice).
std::vector<std::string> markerChoicesFor(const JoinedLines& joined, std::size_t header,
                                          const std::vector<std::string>& cells, bool csv) {
    const auto& lines = joined.lines;
    const std::string headerPlain = withoutQuotes(lines[header]);
    const auto singlesOut = [&](std::string_view marker) {
        if (marker.empty() || lines[header].find(marker) == std::string::npos ||
            headerPlain.find(marker) == std::string::npos) {
            return false;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i != header && (lines[i].find(marker) != std::string::npos ||
                                withoutQuotes(lines[i]).find(marker) != std::string::npos)) {
                return false;
            }
        }
        return true;
    };
    std::vector<std::string> choices;
    for (const std::string& cell : cells) {
        if (choices.size() == kMarkerCells) break;
        const std::string text = trimmed(cell);
        if (text.find('"') != std::string::npos) continue;
        if (singlesOut(text) && std::find(choices.begin(), choices.end(), text) == choices.end()) {
            choices.push_back(text);
        }
    }
    choices.push_back(csv ? lines[header] : headerPlain);
    return choices;
}

// At least half the values of the account column after the header have the shape of an IBAN.
bool mostlyIbans(const JoinedLines& joined, std::size_t header, std::string_view separator,
                 std::int64_t column) {
    std::size_t values = 0, ibans = 0;
    std::string scratch;
    for (std::size_t i = header + 1; i < joined.lines.size(); ++i) {
        const std::string_view value = csvNthField(joined.lines[i], separator, column, scratch);
        if (value.find_first_not_of(' ') == std::string_view::npos) continue;
        ++values;
        if (splitIban(value).kind != IbanKind::NotIban) ++ibans;
    }
    return values > 0 && 2 * ibans >= values;
}

// Quotes matter when a quoted field holds the separator or a line break.
bool quotesMatter(const JoinedLines& joined, std::string_view separator) {
    return joined.joinedBreaks > 0 ||
           std::any_of(joined.lines.begin(), joined.lines.end(), [&](const std::string& line) {
               return fieldCount(line, separator) != csvFieldCount(line, separator);
           });
}

}  // namespace

bool Recognition::namesRecipients() const {
    return columns[static_cast<std::size_t>(Setting::Name)] > 0 ||
           columns[static_cast<std::size_t>(Setting::Kontonummer)] > 0;
}

Recognition recogniseLayout(std::string_view firstBytes, bool complete) {
    Recognition found;
    found.encoding = recogniseEncoding(firstBytes, complete);
    const std::string text = decodedSample(firstBytes, found.encoding, complete);
    const std::string_view separator = recogniseSeparator(text);
    found.separator = trennzeichenText(separator);

    const JoinedLines joined = joinedLines(text, separator);
    found.csv = quotesMatter(joined, separator);
    std::vector<std::vector<std::string>> cells;
    for (const std::string& line : joined.lines) cells.push_back(cellsOf(line, separator));
    const std::optional<std::size_t> header = findHeader(cells);
    if (!header) {
        found.ersteZeileDaten = steadyFieldCount(cells);
        return found;
    }

    std::vector<std::optional<HeaderCell>> read;
    for (const std::string& cell : cells[*header]) {
        read.push_back(readHeaderCell(cell));
        found.headerCells.push_back(trimmed(macRomanToUtf8(cell)));
    }
    const ChosenColumns chosen = chooseColumns(read);
    found.columns = chosen.columns;
    found.zahlername = chosen.zahlername;
    found.betrag = chosen.betrag;
    found.bereinigen = chosen.transactions;
    const std::int64_t konto = found.columns[static_cast<std::size_t>(Setting::Kontonummer)];
    found.ibanZerlegen = konto > 0 && mostlyIbans(joined, *header, separator, konto);
    found.headerLine = *header;
    if (*header > 0) {
        found.markerChoices = markerChoicesFor(joined, *header, cells[*header], found.csv);
        found.startMarker = macRomanToUtf8(found.markerChoices.front());
    }
    return found;
}

}  // namespace rezizeza
