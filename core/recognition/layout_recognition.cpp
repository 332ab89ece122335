// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/layout_recognition.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "input/line_collector.h"
#include "output/iban.h"
#include "recognition/encoding_recognition.h"
#include "recognition/recognised_names.h"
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

// The last line with the most filled fields and at least two cells that name client fields.
std::optional<std::size_t> findHeader(const std::vector<std::vector<std::string>>& cells) {
    std::size_t widest = 0;
    for (const auto& line : cells) widest = std::max(widest, filledWidth(line));
    for (std::size_t i = cells.size(); i-- > 0;) {
        if (filledWidth(cells[i]) != widest) continue;
        const auto named = std::count_if(cells[i].begin(), cells[i].end(), [](const auto& cell) {
            return recogniseColumnName(cell).has_value();
        });
        if (named >= 2) return i;
    }
    return std::nullopt;
}

// Each field gets the column that names it most plainly; a column serves one field.
ColumnNumbers columnsOf(const std::vector<std::string>& header) {
    struct Candidate {
        int score;
        std::size_t column;
        Setting field;
    };
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < header.size(); ++k) {
        if (const auto match = recogniseColumnName(header[k])) {
            candidates.push_back({match->score, k, match->field});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    ColumnNumbers columns{};
    for (const Candidate& c : candidates) {
        auto& column = columns[static_cast<std::size_t>(c.field)];
        if (column == 0) column = static_cast<std::int64_t>(c.column + 1);
    }
    return columns;
}

// A text of the header line found in no later line, as the reader stores lines with quotes
// respected or not: one of its cells, else the whole line; nothing when no text will do.
std::optional<std::string> startMarkerFor(const JoinedLines& joined, std::size_t header,
                                          const std::vector<std::string>& cells, bool csv) {
    const auto& lines = joined.lines;
    const std::string headerPlain = withoutQuotes(lines[header]);
    const auto singlesOut = [&](std::string_view marker) {
        if (marker.empty() || lines[header].find(marker) == std::string::npos ||
            headerPlain.find(marker) == std::string::npos) {
            return false;
        }
        for (std::size_t i = header + 1; i < lines.size(); ++i) {
            if (lines[i].find(marker) != std::string::npos ||
                withoutQuotes(lines[i]).find(marker) != std::string::npos) {
                return false;
            }
        }
        return true;
    };
    for (const std::string& cell : cells) {
        const std::size_t first = cell.find_first_not_of(' ');
        if (first == std::string::npos || cell.find('"') != std::string::npos) continue;
        const std::string_view text =
            std::string_view(cell).substr(first, cell.find_last_not_of(' ') + 1 - first);
        if (singlesOut(text)) return std::string(text);
    }
    const std::string whole = csv ? lines[header] : headerPlain;
    if (singlesOut(whole)) return whole;
    return std::nullopt;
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
    if (!header) return found;

    found.columns = columnsOf(cells[*header]);
    const std::int64_t konto = found.columns[static_cast<std::size_t>(Setting::Kontonummer)];
    found.ibanZerlegen = konto > 0 && mostlyIbans(joined, *header, separator, konto);
    if (*header == 0) {
        found.headerLine = 0;
    } else if (const auto marker = startMarkerFor(joined, *header, cells[*header], found.csv)) {
        found.headerLine = *header;
        found.startMarker = macRomanToUtf8(*marker);
    }
    return found;
}

}  // namespace rezizeza
