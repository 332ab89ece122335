// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/file_recognition.h"

#include <span>
#include <string>
#include <vector>

#include "files/regular_file.h"
#include "input/address_reader.h"
#include "recognition/encoding_recognition.h"
#include "settings/setting_fields.h"
#include "text/mac_roman.h"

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

// Counts, for each text, whether more than one line of the file holds it.
class RepeatedTexts final : public LineSink {
  public:
    explicit RepeatedTexts(std::span<const std::string> texts) {
        for (const std::string& text : texts) searches_.emplace_back(text);
        seen_.resize(texts.size());
        repeated_.resize(texts.size());
    }

    void lines(const LineStore& batch, const MarkedLines&) override {
        for (std::size_t k = 0; k < searches_.size(); ++k) {
            if (repeated_[k]) continue;
            const MarkedLines marked = searches_[k].markedLinesIn(batch);
            if (!marked.first) continue;
            repeated_[k] = seen_[k] || marked.first != marked.last;
            seen_[k] = true;
        }
    }
    bool repeated(std::size_t k) const { return repeated_[k]; }

  private:
    std::vector<MarkerSearch> searches_;
    std::vector<bool> seen_;
    std::vector<bool> repeated_;
};

// The first of the marker choices that only one line of the whole file holds; the whole header
// line, the last choice, when none does.
Result<std::string> uniqueMarker(const std::filesystem::path& file, const Recognition& found) {
    const std::span<const std::string> cells =
        std::span(found.markerChoices).first(found.markerChoices.size() - 1);
    Result<RegularFile> opened = RegularFile::open(file);
    if (!opened) return opened.error();
    ImportSettings settings;
    applyRecognition(found, settings);
    RepeatedTexts texts(cells);
    const Result<ReadLines> read =
        streamAddressLines(opened.value(), readFormatOf(settings), MarkerSearch({}), texts);
    if (!read) return read.error();
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!texts.repeated(k)) return cells[k];
    }
    return found.markerChoices.back();
}

}  // namespace

Result<Recognition> recogniseFile(const std::filesystem::path& file) {
    const Result<Sample> sample = firstBytes(file);
    if (!sample) return sample.error();
    Recognition found = recogniseLayout(sample.value().bytes, sample.value().complete);
    // The sample showed the choices unique among its lines; the rest of the file may not.
    if (!sample.value().complete && found.markerChoices.size() > 1) {
        const Result<std::string> marker = uniqueMarker(file, found);
        if (!marker) return marker.error();
        found.startMarker = macRomanToUtf8(marker.value());
    }
    return found;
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
