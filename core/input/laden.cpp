#include "input/laden.h"

#include "input/address_reader.h"
#include "input/mac_roman.h"
#include "input/preview_table.h"

namespace rezizeza {

Status laden(LoadedLines& loaded, const ImportSettings& settings) {
    loaded.trennzeichen = utf8ToMacRoman(trennzeichenAus(settings.ed_separator));
    Result<ReadLines> read =
        readAddressFile(*loaded.f, settings.pop_Encoding, loaded.trennzeichen);
    if (!read) {
        if (read.error().kind == Error::Kind::ReadFailed) {
            loaded.zeilen = {};
            loaded.anz_spalten = 0;
            loaded.previewSeparator = loaded.trennzeichen;
        }
        return read.error();
    }
    loaded.zeilen = std::move(read.value().zeilen);
    loaded.anz_spalten = read.value().anz_spalten;
    loaded.previewSeparator = loaded.trennzeichen;
    loaded.spaltenbreite = spaltenbreiteAus(settings.ed_breite);
    return Done{};
}

}  // namespace rezizeza
