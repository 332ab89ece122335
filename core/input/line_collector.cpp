#include "input/line_collector.h"

#include <utility>

#include "input/fields.h"

namespace rezizeza {

LineCollector::LineCollector(std::string separator, std::size_t expectedBytes)
    : separator_(std::move(separator)) {
    lines_.reserveBytes(expectedBytes);
}

void LineCollector::add(std::string_view text) {
    std::string& out = lines_.text();
    for (const char c : text) {
        if (afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            if (c == '\n') continue;
        }
        if (c == '\n' || c == '\r') {
            endLine();
            afterCarriageReturn_ = c == '\r';
            continue;
        }
        lineHasBytes_ = true;
        // Trailing white space goes before quotes are deleted, so a quote protects the
        // blanks in front of it.
        if (c == '"') {
            keep_ = out.size();
            continue;
        }
        out.push_back(c);
        if (c != ' ' && c != '\t') keep_ = out.size();
    }
}

void LineCollector::finish() {
    // At least one line, and no empty line after a final line end.
    if (lineHasBytes_ || lines_.empty()) endLine();
}

void LineCollector::endLine() {
    std::string& out = lines_.text();
    out.resize(keep_);
    const std::string_view line = std::string_view(out).substr(lines_.currentLineStart());
    if (containsSeparator(line, separator_)) {
        const std::int64_t count = fieldCount(line, separator_);
        if (count > columnCount_) columnCount_ = count;
    }
    lines_.endLine();
    keep_ = out.size();
    lineHasBytes_ = false;
}

}  // namespace rezizeza
