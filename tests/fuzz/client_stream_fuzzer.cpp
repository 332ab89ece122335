// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's one pass against the window's path: the settings text comes first, then a
// form feed, then the address file's bytes. Both must fail alike or write the same bytes with
// the same counts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/laden.h"
#include "output/client_file.h"
#include "output/client_stream.h"
#include "settings/settings_file.h"
#include "string_sink.h"

namespace {

using namespace rezizeza;

// abort without a message, which the fuzzing engine reports as a crash together with the input.
void check(bool condition) {
    if (!condition) std::abort();
}

// One file for the whole run, rewritten for every input.
const std::string& addressFile() {
    // The lambda runs once, on the first call; mkstemp fills the X characters in place, which is
    // why it needs the writable pattern.data().
    static const std::string name = [] {
        std::string pattern = "/tmp/rezizeza-fuzz-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        check(fd >= 0);
        ::close(fd);
        return pattern;
    }();
    return name;
}

void writeAddressFile(std::string_view bytes) {
    // "wb" truncates, so no byte of an earlier, longer input is left in the file.
    FILE* file = std::fopen(addressFile().c_str(), "wb");
    check(file != nullptr);
    // A short write or a failed close aborts, because comparing two readers of a broken file would
    // prove nothing.
    check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    check(std::fclose(file) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t formFeed = input.find('\f');
    // Inputs without a form feed are skipped, since they hold no address file.
    if (formFeed == std::string_view::npos) return 0;
    ImportSettings settings;
    // The lenient reader turns any bytes into settings, so every input reaches both paths.
    applySettingsText(input.substr(0, formFeed), settings);
    writeAddressFile(input.substr(formFeed + 1));

    LoadedLines loaded;
    // Loading must succeed whatever the bytes; a failure here aborts.
    check(laden(addressFile(), settings, loaded).ok());
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    test::StringSink window;
    RecordCounts windowCounts;
    // The window writes only when planning succeeded; otherwise windowCounts stays at its defaults
    // and is never compared.
    if (plan) {
        windowCounts = appendClientRecords(loaded.zeilen, loaded.trennzeichen, loaded.quotes,
                                           plan.value().rules, plan.value().startLine, window);
    }

    Result<RegularFile> opened = RegularFile::open(addressFile());
    check(opened.ok());
    test::StringSink streamed;
    const Result<Conversion> converted = streamClientRecords(opened.value(), settings, streamed);
    // Both paths succeed or both fail; when they fail, plan.error() below is valid because the
    // plan failed as well.
    check(converted.ok() == plan.ok());
    if (!converted) {
        check(converted.error().kind == plan.error().kind);
        check(converted.error().subject == plan.error().subject);
        return 0;
    }
    // On success the written bytes must match byte for byte.
    check(streamed.bytes == window.bytes);
    check(converted.value().counts.written == windowCounts.written);
    check(converted.value().counts.skippedZeroBlz == windowCounts.skippedZeroBlz);
    check(converted.value().counts.ibanNotSplit == windowCounts.ibanNotSplit);
    check(converted.value().counts.withoutNameOrAccount == windowCounts.withoutNameOrAccount);
    check(converted.value().counts.invalid == windowCounts.invalid);
    check(converted.value().counts.duplicate == windowCounts.duplicate);
    // The converter names an open quote line exactly when loading left a quote open.
    check(converted.value().openQuoteLine.has_value() == loaded.quoteOpen);
    // Both must find the start marker on the same first and last lines.
    check(converted.value().startMarker.first == plan.value().startMarkerLines.first);
    check(converted.value().startMarker.last == plan.value().startMarkerLines.last);
    return 0;
}
