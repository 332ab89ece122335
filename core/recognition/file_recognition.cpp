// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/file_recognition.h"

#include <string>

#include "files/regular_file.h"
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

}  // namespace

Result<Recognition> recogniseFile(const std::filesystem::path& file) {
    const Result<Sample> sample = firstBytes(file);
    if (!sample) return sample.error();
    return recogniseLayout(sample.value().bytes, sample.value().complete);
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
    for (std::size_t k = 0; k < kClientFieldCount; ++k) {
        const std::int64_t column = found.columns[k];
        settings.*clientFields()[k].text = column > 0 ? std::to_string(column) : std::string();
    }
    settings.ibanZerlegen = found.ibanZerlegen;
    settings.csv = found.csv;
}

}  // namespace rezizeza
