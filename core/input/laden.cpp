// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/laden.h"

#include "input/address_reader.h"

namespace rezizeza {

Status laden(const std::filesystem::path& file, const ImportSettings& settings,
             LoadedLines& loaded) {
    const ReadFormat format = readFormatOf(settings);
    loaded.trennzeichen = format.separator;
    Result<RegularFile> opened = RegularFile::open(file);
    // A missing file or one that is no regular file keeps the old lines; one that exists but
    // cannot be opened has, like a failed read, already cost them.
    if (!opened && opened.error().kind != Error::Kind::ReadFailed) return opened.error();
    // The old lines go before the new ones are read, so that both are never held at once.
    loaded.zeilen.release();
    loaded.anz_spalten = 0;
    loaded.previewSeparator = loaded.trennzeichen;
    loaded.source = {};
    loaded.seemingEncoding.reset();
    loaded.quotes = format.quotes;
    loaded.quoteOpen = false;
    if (!opened) return opened.error();
    Result<ReadLines> read = readAddressLines(opened.value(), format);
    if (!read) return read.error();
    loaded.zeilen = std::move(read.value().zeilen);
    loaded.anz_spalten = read.value().columnCount;
    loaded.source = opened.value().identity();
    loaded.previewSeparator = loaded.trennzeichen;
    loaded.quoteOpen = read.value().quoteOpen;
    loaded.spaltenbreite = spaltenbreiteAus(settings.ed_breite);
    return Done{};
}

bool rereadAfterChangeOf(Setting setting) {
    switch (setting) {
        case Setting::Encoding:
        case Setting::Separator:
        case Setting::Csv:
        case Setting::ErsteZeileDaten:
            return true;
        default:
            return false;
    }
}

}  // namespace rezizeza
