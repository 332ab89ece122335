// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/file_recognition.h"

#include <string>

#include "files/regular_file.h"
#include "recognition/encoding_recognition.h"
#include "settings/setting_fields.h"
#include "text/mac_roman.h"
#include "text/marker_search.h"

namespace rezizeza {
namespace {

// Enough for preambles, a header and a few hundred lines to count separators in.
constexpr std::size_t kSampleBytes = 256 * 1024;

struct Sample {
    std::string bytes;
    bool complete = false;  // the bytes are the whole file
};

Result<Sample> firstBytes(const std::filesystem::path& file) {
    Result<RegularFile> opened = RegularFile::open(file);
    if (!opened) return opened.error();
    Sample sample{std::string(kSampleBytes, '\0')};
    std::size_t filled = 0;
    while (filled < sample.bytes.size()) {
        const Result<std::size_t> got =
            opened.value().read(std::span(sample.bytes).subspan(filled));
        if (!got) return got.error();
        if (got.value() == 0) break;
        filled += got.value();
    }
    sample.complete = filled < sample.bytes.size();
    sample.bytes.resize(filled);
    return sample;
}

}  // namespace

Result<Recognition> recogniseFile(const std::filesystem::path& file) {
    const Result<Sample> sample = firstBytes(file);
    if (!sample) return sample.error();
    Recognition found = recogniseLayout(sample.value().bytes, sample.value().complete);
    // The sample showed the cells unique among its lines; a later line may hold one of them,
    // but no line holds the whole header line without holding every cell: it marks the same
    // start as any cell that turns out unique, and is the choice of last resort anyway.
    if (!sample.value().complete && !found.markerChoices.empty()) {
        found.startMarker = macRomanToUtf8(found.markerChoices.back());
    }
    return found;
}

void settleStartMarker(Recognition& found, const LineStore& lines) {
    for (const std::string& choice : found.markerChoices) {
        const MarkedLines marked = MarkerSearch(choice).markedLinesIn(lines);
        if ((marked.first && marked.first == marked.last) ||
            &choice == &found.markerChoices.back()) {
            found.startMarker = macRomanToUtf8(choice);
            return;
        }
    }
}

void locateHeaderLine(Recognition& found, std::size_t startLine) {
    if (found.headerLine) found.headerLine = startLine;
}

std::optional<std::int64_t> seemingEncoding(const std::filesystem::path& file,
                                            std::int64_t chosen) {
    const Result<Sample> sample = firstBytes(file);
    if (!sample) return std::nullopt;
    return encodingMisfit(sample.value().bytes, sample.value().complete, chosen);
}

void applyRecognition(const Recognition& found, ImportSettings& settings) {
    settings.pop_Encoding = found.encoding;
    settings.ed_separator = found.separator;
    settings.ed_startpos = found.startMarker;
    settings.ersteZeileDaten = found.ersteZeileDaten;
    settings.csv = found.csv;
    if (!found.headerLine) return;
    settings.ibanZerlegen = found.ibanZerlegen;
    const auto number = [](std::int64_t column) {
        return column > 0 ? std::to_string(column) : std::string();
    };
    for (std::size_t k = 0; k < kClientFieldCount; ++k) {
        settings.*clientFields()[k].text = number(found.columns[k]);
    }
    settings.ed_zahlername = number(found.zahlername);
    settings.ed_betrag = number(found.betrag);
    settings.bereinigen = found.bereinigen;
}

}  // namespace rezizeza
