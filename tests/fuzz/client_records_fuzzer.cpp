// SPDX-License-Identifier: GPL-3.0-or-later
// Builds client records from any settings and any lines: the settings text comes first, then a
// form feed, then the lines (cut at LF, kept otherwise as they are). Every written record must
// be one line that starts with CLIENT, and the counts must add up, the cleaned list's too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "output/client_file.h"
#include "settings/settings_file.h"
#include "string_sink.h"
#include "text/fields.h"
#include "text/mac_roman.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rezizeza;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t formFeed = input.find('\f');
    if (formFeed == std::string_view::npos) return 0;

    ImportSettings settings;
    applySettingsText(input.substr(0, formFeed), settings);
    LoadedLines loaded;
    loaded.trennzeichen = utf8ToMacRoman(trennzeichenAus(settings.ed_separator));
    std::string_view rest = input.substr(formFeed + 1);
    for (;;) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        loaded.zeilen.append(line);
        if (containsSeparator(line, loaded.trennzeichen)) {
            loaded.anz_spalten =
                std::max(loaded.anz_spalten, fieldCount(line, loaded.trennzeichen));
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }

    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    if (!plan) {
        check(plan.error().kind == (loaded.trennzeichen.empty() ? Error::Kind::NoSeparator
                                                                : Error::Kind::ColumnTooLarge));
        return 0;
    }
    check(plan.value().startLine < loaded.zeilen.size());
    rezizeza::test::StringSink sink;
    const RecordCounts counts =
        appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes, plan.value().rules,
                            plan.value().startLine, sink);
    const std::size_t considered = loaded.zeilen.size() - plan.value().startLine;
    // Each line is written or left out for one reason; only the first record goes uncounted.
    const std::size_t decided = counts.written + counts.skippedZeroBlz +
                                counts.withoutNameOrAccount + counts.invalid + counts.duplicate;
    check(decided <= considered);
    check(counts.ibanNotSplit <= counts.written);
    check(decided + (plan.value().rules.firstRecordWritten ? 0 : 1) >= considered);
    // Lines hold no LF here, so every record is exactly one line.
    check(static_cast<std::size_t>(std::count(sink.bytes.begin(), sink.bytes.end(), '\n')) ==
          counts.written);
    for (std::size_t at = 0; at < sink.bytes.size(); at = sink.bytes.find('\n', at) + 1) {
        check(std::string_view(sink.bytes).substr(at).starts_with("CLIENT\t"));
    }
    return 0;
}
