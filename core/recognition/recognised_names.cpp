// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/recognised_names.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "text/mac_roman.h"

namespace rezizeza {
namespace {

// Stands for a character that is neither ASCII nor an umlaut: often an umlaut that went
// through one encoding too many ("Ã¤"), so a run of them may stand for one umlaut.
constexpr char kGarbled = '\x01';

struct KnownName {
    ClientField field;
    int rank;  // among the names of one field: 0 the plainest
    std::string_view name;
};

// Column names as they appear in exports and address lists, written as they are written
// there; they are folded like the cells before comparing.
constexpr KnownName kKnownNames[] = {
    {ClientField::Name, 0, "Name"},
    {ClientField::Name, 0, "Nachname"},
    {ClientField::Name, 0, "Familienname"},
    {ClientField::Name, 0, "Last name"},
    {ClientField::Name, 0, "Surname"},
    {ClientField::Name, 0, "Family name"},
    {ClientField::Name, 1, "Empfänger"},
    {ClientField::Name, 1, "Empfängername"},
    {ClientField::Name, 1, "Name Empfänger"},
    {ClientField::Name, 1, "Zahlungsempfänger*in"},
    {ClientField::Name, 1, "Name Zahlungsempfänger"},
    {ClientField::Name, 1, "Begünstigter"},
    {ClientField::Name, 1, "Name Begünstigter"},
    {ClientField::Name, 1, "Payee"},
    {ClientField::Name, 1, "Recipient"},
    {ClientField::Name, 1, "Beneficiary"},
    {ClientField::Name, 1, "Gegenpartei"},
    {ClientField::Name, 1, "Counterparty"},
    {ClientField::Name, 2, "Auftraggeber"},
    {ClientField::Name, 2, "Kontoinhaber"},
    {ClientField::Name, 2, "Inhaber"},
    {ClientField::Name, 2, "Zahlungspflichtige*r"},
    {ClientField::Name, 2, "Zahlungspflichtiger"},
    {ClientField::Name, 2, "Payer"},
    {ClientField::Name, 2, "Account holder"},
    {ClientField::Vorname, 0, "Vorname"},
    {ClientField::Vorname, 0, "First name"},
    {ClientField::Vorname, 0, "Given name"},
    {ClientField::Kontonummer, 0, "Kontonummer"},
    {ClientField::Kontonummer, 0, "Konto-Nr."},
    {ClientField::Kontonummer, 0, "Konto"},
    {ClientField::Kontonummer, 0, "IBAN"},
    {ClientField::Kontonummer, 0, "Account"},
    {ClientField::Kontonummer, 0, "Account number"},
    {ClientField::Kontonummer, 0, "Account no."},
    {ClientField::Kontonummer, 1, "IBAN Empfänger"},
    {ClientField::Kontonummer, 1, "Empfänger IBAN"},
    {ClientField::Kontonummer, 1, "IBAN Zahlungsempfänger"},
    {ClientField::Kontonummer, 1, "Kontonummer Empfänger"},
    {ClientField::Kontonummer, 1, "Gegenkonto"},
    {ClientField::Kontonummer, 1, "Kto.-Nr."},
    {ClientField::BLZ, 0, "BLZ"},
    {ClientField::BLZ, 0, "Bankleitzahl"},
    {ClientField::BLZ, 0, "Bank code"},
    {ClientField::BLZ, 0, "Sort code"},
    {ClientField::BLZ, 1, "BLZ Empfänger"},
    {ClientField::BLZ, 2, "BIC"},
    {ClientField::BLZ, 2, "BIC Empfänger"},
    {ClientField::BLZ, 2, "SWIFT"},
    {ClientField::BLZ, 2, "SWIFT-Code"},
    {ClientField::Strasse, 0, "Straße"},
    {ClientField::Strasse, 0, "Str."},
    {ClientField::Strasse, 0, "Street"},
    {ClientField::Strasse, 0, "Straße und Hausnummer"},
    {ClientField::Strasse, 0, "Straße Hausnummer"},
    {ClientField::Strasse, 0, "Street address"},
    {ClientField::Strasse, 1, "Adresse"},
    {ClientField::Strasse, 1, "Anschrift"},
    {ClientField::Strasse, 1, "Address"},
    {ClientField::Ort, 0, "Ort"},
    {ClientField::Ort, 0, "PLZ Ort"},
    {ClientField::Ort, 0, "PLZ und Ort"},
    {ClientField::Ort, 0, "Wohnort"},
    {ClientField::Ort, 0, "Stadt"},
    {ClientField::Ort, 0, "City"},
    {ClientField::Ort, 0, "Town"},
    {ClientField::Kommentar, 0, "Kommentar"},
    {ClientField::Kommentar, 0, "Bemerkung"},
    {ClientField::Kommentar, 0, "Bemerkungen"},
    {ClientField::Kommentar, 0, "Anmerkung"},
    {ClientField::Kommentar, 0, "Notiz"},
    {ClientField::Kommentar, 0, "Notizen"},
    {ClientField::Kommentar, 0, "Comment"},
    {ClientField::Kommentar, 0, "Note"},
    {ClientField::Kommentar, 0, "Notes"},
    {ClientField::Kommentar, 1, "Buchungstext"},
    {ClientField::Kommentar, 2, "Umsatztyp"},
    {ClientField::Kommentar, 2, "Umsatzart"},
    {ClientField::Kommentar, 2, "Buchungsart"},
    {ClientField::Kommentar, 2, "Transaction type"},
    {ClientField::Verwendungszweck, 0, "Verwendungszweck"},
    {ClientField::Verwendungszweck, 0, "Zweck"},
    {ClientField::Verwendungszweck, 0, "Betreff"},
    {ClientField::Verwendungszweck, 0, "Purpose"},
    {ClientField::Verwendungszweck, 0, "Reference"},
    {ClientField::Verwendungszweck, 0, "Payment reference"},
    {ClientField::Verwendungszweck, 1, "Memo"},
    {ClientField::Verwendungszweck, 1, "Beschreibung"},
    {ClientField::Verwendungszweck, 1, "Description"},
};

// Columns of the account holder's own account: never the recipient's Kontonummer or BLZ.
constexpr std::string_view kOwnAccountNames[] = {
    "Auftragskonto",      "IBAN Auftragskonto", "BIC Auftragskonto", "Kontonummer Auftraggeber",
    "Konto Auftraggeber", "IBAN Auftraggeber",  "Auftraggeberkonto", "Eigenes Konto",
    "Mein Konto",         "Own account",
};

// Length of a gender ending ("*in", "*innen", "*r", also after ":", "_" or "/") at `at`, or 0.
std::size_t genderEndingAt(std::string_view text, std::size_t at) {
    if (std::string_view("*:_/").find(text[at]) == std::string_view::npos) return 0;
    for (const std::string_view ending : {"innen", "in", "r"}) {
        const std::size_t after = at + 1 + ending.size();
        if (text.substr(at + 1, ending.size()) != ending) continue;
        if (after == text.size() ||
            std::string_view(" /)").find(text[after]) != std::string_view::npos) {
            return 1 + ending.size();
        }
    }
    return 0;
}

std::string withoutGenderEndings(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (const std::size_t ending = genderEndingAt(text, at)) {
            at += ending - 1;
        } else {
            out += text[at];
        }
    }
    return out;
}

// Lower-case letters and digits only: umlauts spelt out, text in brackets dropped, every
// other character gone, a character outside ASCII kept as kGarbled. Input is UTF-8.
std::string folded(std::string_view utf8) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kUmlauts = {
        {{"ä", "ae"},
         {"ö", "oe"},
         {"ü", "ue"},
         {"Ä", "ae"},
         {"Ö", "oe"},
         {"Ü", "ue"},
         {"ß", "ss"}}};
    std::string out;
    int bracketDepth = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = std::min<std::size_t>(lead < 0x80    ? 1
                                                         : lead >= 0xF0 ? 4
                                                         : lead >= 0xE0 ? 3
                                                                        : 2,
                                                         utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        at += length;
        if (character == "(") ++bracketDepth;
        if (character == ")" && bracketDepth > 0) --bracketDepth;
        if (bracketDepth > 0) continue;
        if (length == 1) {
            const char c = character[0];
            if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
            if (c == '?') out += kGarbled;  // what the decoder writes for a lost character
            continue;
        }
        const auto* umlaut = std::find_if(kUmlauts.begin(), kUmlauts.end(),
                                          [&](const auto& u) { return u.first == character; });
        if (umlaut != kUmlauts.end()) {
            out += umlaut->second;
        } else {
            out += kGarbled;
        }
    }
    return out;
}

// Whether a folded cell spells a folded name; a run of garbled characters may stand for
// one umlaut or ß.
bool spells(std::string_view cell, std::string_view name) {
    if (cell.empty() || name.empty()) return cell.empty() && name.empty();
    if (cell[0] != kGarbled) return cell[0] == name[0] && spells(cell.substr(1), name.substr(1));
    const std::size_t run = std::min(cell.find_first_not_of(kGarbled), cell.size());
    for (const std::string_view spelt : {"ae", "oe", "ue", "ss"}) {
        if (name.starts_with(spelt) && spells(cell.substr(run), name.substr(2))) return true;
    }
    return false;
}

struct FoldedNames {
    std::vector<std::string> known;  // parallel to kKnownNames
    std::vector<std::string> ownAccount;
};

const FoldedNames& foldedNames() {
    static const FoldedNames names = [] {
        FoldedNames n;
        for (const KnownName& k : kKnownNames) {
            n.known.push_back(folded(withoutGenderEndings(k.name)));
        }
        for (const std::string_view own : kOwnAccountNames) n.ownAccount.push_back(folded(own));
        return n;
    }();
    return names;
}

}  // namespace

std::optional<NameMatch> recogniseColumnName(std::string_view cell) {
    const std::string text = withoutGenderEndings(macRomanToUtf8(cell));
    // The whole cell first, then its parts, an earlier part before a later one.
    std::vector<std::string> pieces{folded(text)};
    if (text.find('/') != std::string::npos) {
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t slash = std::min(text.find('/', start), text.size());
            pieces.push_back(folded(std::string_view(text).substr(start, slash - start)));
            start = slash + 1;
        }
    }
    const FoldedNames& names = foldedNames();
    std::optional<NameMatch> best;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        for (const std::string& own : names.ownAccount) {
            if (spells(pieces[k], own)) return std::nullopt;
        }
        const int penalty = k == 0 ? 0 : 100 + static_cast<int>(k);
        for (std::size_t i = 0; i < names.known.size(); ++i) {
            const int score = penalty + 10 * kKnownNames[i].rank;
            if ((!best || score < best->score) && spells(pieces[k], names.known[i])) {
                best = NameMatch{kKnownNames[i].field, score};
            }
        }
    }
    return best;
}

}  // namespace rezizeza
