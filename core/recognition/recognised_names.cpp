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

// One row of the name table; its rank adds 10 per step to a match's score, so with ranks 0 to 2 a
// whole-cell match scores at most 20 and always beats a match on a slash-separated piece, which
// starts at 101.
struct KnownName {
    Setting field;
    int rank;  // among the names of one field: 0 the plainest
    std::string_view name;
};

// Column names as they appear in exports and address lists, written as they are written
// there; they are folded like the cells before comparing.
constexpr KnownName kKnownNames[] = {
    {Setting::Name, 0, "Name"},
    {Setting::Name, 0, "Nachname"},
    {Setting::Name, 0, "Familienname"},
    {Setting::Name, 0, "Last name"},
    {Setting::Name, 0, "Surname"},
    {Setting::Name, 0, "Family name"},
    {Setting::Name, 1, "Empfänger"},
    {Setting::Name, 1, "Empfängername"},
    {Setting::Name, 1, "Name Empfänger"},
    {Setting::Name, 1, "Zahlungsempfänger*in"},
    {Setting::Name, 1, "Name Zahlungsempfänger"},
    {Setting::Name, 1, "Begünstigter"},
    {Setting::Name, 1, "Name Begünstigter"},
    {Setting::Name, 1, "Payee"},
    {Setting::Name, 1, "Recipient"},
    {Setting::Name, 1, "Beneficiary"},
    {Setting::Name, 1, "Gegenpartei"},
    {Setting::Name, 1, "Counterparty"},
    {Setting::Name, 2, "Auftraggeber"},
    {Setting::Name, 2, "Kontoinhaber"},
    {Setting::Name, 2, "Inhaber"},
    {Setting::Name, 2, "Zahlungspflichtige*r"},
    {Setting::Name, 2, "Zahlungspflichtiger"},
    {Setting::Name, 2, "Payer"},
    {Setting::Name, 2, "Account holder"},
    {Setting::Vorname, 0, "Vorname"},
    {Setting::Vorname, 0, "First name"},
    {Setting::Vorname, 0, "Given name"},
    {Setting::Kontonummer, 0, "Kontonummer"},
    {Setting::Kontonummer, 0, "Konto-Nr."},
    {Setting::Kontonummer, 0, "Konto"},
    {Setting::Kontonummer, 0, "IBAN"},
    {Setting::Kontonummer, 0, "Account"},
    {Setting::Kontonummer, 0, "Account number"},
    {Setting::Kontonummer, 0, "Account no."},
    {Setting::Kontonummer, 1, "IBAN Empfänger"},
    {Setting::Kontonummer, 1, "Empfänger IBAN"},
    {Setting::Kontonummer, 1, "IBAN Zahlungsempfänger"},
    {Setting::Kontonummer, 1, "Kontonummer Empfänger"},
    {Setting::Kontonummer, 1, "Gegenkonto"},
    {Setting::Kontonummer, 1, "Kto.-Nr."},
    {Setting::BLZ, 0, "BLZ"},
    {Setting::BLZ, 0, "Bankleitzahl"},
    {Setting::BLZ, 0, "Bank code"},
    {Setting::BLZ, 0, "Sort code"},
    {Setting::BLZ, 1, "BLZ Empfänger"},
    {Setting::BLZ, 2, "BIC"},
    {Setting::BLZ, 2, "BIC Empfänger"},
    {Setting::BLZ, 2, "SWIFT"},
    {Setting::BLZ, 2, "SWIFT-Code"},
    {Setting::Strasse, 0, "Straße"},
    {Setting::Strasse, 0, "Str."},
    {Setting::Strasse, 0, "Street"},
    {Setting::Strasse, 0, "Straße und Hausnummer"},
    {Setting::Strasse, 0, "Straße Hausnummer"},
    {Setting::Strasse, 0, "Street address"},
    {Setting::Strasse, 1, "Adresse"},
    {Setting::Strasse, 1, "Anschrift"},
    {Setting::Strasse, 1, "Address"},
    {Setting::Ort, 0, "Ort"},
    {Setting::Ort, 0, "PLZ Ort"},
    {Setting::Ort, 0, "PLZ und Ort"},
    {Setting::Ort, 0, "Wohnort"},
    {Setting::Ort, 0, "Stadt"},
    {Setting::Ort, 0, "City"},
    {Setting::Ort, 0, "Town"},
    {Setting::Kommentar, 0, "Kommentar"},
    {Setting::Kommentar, 0, "Bemerkung"},
    {Setting::Kommentar, 0, "Bemerkungen"},
    {Setting::Kommentar, 0, "Anmerkung"},
    {Setting::Kommentar, 0, "Notiz"},
    {Setting::Kommentar, 0, "Notizen"},
    {Setting::Kommentar, 0, "Comment"},
    {Setting::Kommentar, 0, "Note"},
    {Setting::Kommentar, 0, "Notes"},
    {Setting::Kommentar, 1, "Buchungstext"},
    {Setting::Kommentar, 2, "Umsatztyp"},
    {Setting::Kommentar, 2, "Umsatzart"},
    {Setting::Kommentar, 2, "Buchungsart"},
    {Setting::Kommentar, 2, "Transaction type"},
    {Setting::Verwendungszweck, 0, "Verwendungszweck"},
    {Setting::Verwendungszweck, 0, "Zweck"},
    {Setting::Verwendungszweck, 0, "Betreff"},
    {Setting::Verwendungszweck, 0, "Purpose"},
    {Setting::Verwendungszweck, 0, "Reference"},
    {Setting::Verwendungszweck, 0, "Payment reference"},
    {Setting::Verwendungszweck, 1, "Memo"},
    {Setting::Verwendungszweck, 1, "Beschreibung"},
    {Setting::Verwendungszweck, 1, "Description"},
};

// Columns of the account holder's own account: never the recipient's Kontonummer or BLZ.
constexpr std::string_view kOwnAccountNames[] = {
    "Auftragskonto",      "IBAN Auftragskonto", "BIC Auftragskonto", "Kontonummer Auftraggeber",
    "Konto Auftraggeber", "IBAN Auftraggeber",  "Auftraggeberkonto", "Eigenes Konto",
    "Mein Konto",         "Own account",
};

// Length of a gender ending ("*in", "*innen", "*r", also after ":", "_" or "/") at `at`, or 0.
std::size_t genderEndingAt(std::string_view text, std::size_t at) {
    // Callers keep `at` below the text's size. An ending counts only after one of these four
    // marks, so a plain "in" inside a word is never cut.
    if (std::string_view("*:_/").find(text[at]) == std::string_view::npos) return 0;
    // The ending must close the text or be followed by a blank, "/" or ")": "Zahlungspflichtige*r
    // (EUR)" gives 2 at the "*", but "/rate" gives 0 because "a" follows the "r".
    for (const std::string_view ending : {"innen", "in", "r"}) {
        const std::size_t after = at + 1 + ending.size();
        // `at + 1` is at most the size, so substr yields a shorter or empty view rather than
        // throwing.
        if (text.substr(at + 1, ending.size()) != ending) continue;
        if (after == text.size() ||
            std::string_view(" /)").find(text[after]) != std::string_view::npos) {
            return 1 + ending.size();
        }
    }
    return 0;
}

// The ending's mark and letters are all skipped, the loop's own increment covering the last of
// them: "Zahlungsempfänger*in" becomes "Zahlungsempfänger".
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
    // Only precomposed umlauts are listed; any other multi-byte character folds to kGarbled.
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
    // The length comes from the lead byte alone and is clamped to what remains, so a sequence cut
    // off at the end never reads past the text; a stray continuation byte counts as the start of a
    // two-byte one.
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = std::min<std::size_t>(lead < 0x80    ? 1
                                                         : lead >= 0xF0 ? 4
                                                         : lead >= 0xE0 ? 3
                                                                        : 2,
                                                         utf8.size() - at);
        const std::string_view character = utf8.substr(at, length);
        at += length;
        // Bracketed text is dropped, nested brackets counted: "Betrag (EUR)" folds to "betrag". An
        // unmatched ")" is ignored, and an unclosed "(" drops the rest of the cell.
        if (character == "(") ++bracketDepth;
        if (character == ")" && bracketDepth > 0) --bracketDepth;
        if (bracketDepth > 0) continue;
        if (length == 1) {
            const char c = character[0];
            if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
            // A lost character becomes kGarbled, so that `spells` can still take it for an umlaut.
            if (c == '?') out += kGarbled;  // what the decoder writes for a lost character
            continue;
        }
        const auto* umlaut = std::find_if(kUmlauts.begin(), kUmlauts.end(),
                                          [&](const auto& u) { return u.first == character; });
        if (umlaut != kUmlauts.end()) {
            out += umlaut->second;
        } else {
            // Each unknown character gives one kGarbled: "Ã¤" gives two, which `spells` reads as a
            // single run.
            out += kGarbled;
        }
    }
    return out;
}

// Whether a folded cell spells a folded name; a run of garbled characters may stand for
// one umlaut or ß.
bool spells(std::string_view cell, std::string_view name) {
    // Both empty means the whole name was spelt; only one empty means a mismatch.
    if (cell.empty() || name.empty()) return cell.empty() && name.empty();
    // Compares one character per call, so the depth of the recursion is bounded by the cell's
    // length.
    if (cell[0] != kGarbled) return cell[0] == name[0] && spells(cell.substr(1), name.substr(1));
    // The whole run of kGarbled characters is matched against one two-letter spelling: "empf" +
    // two garbled + "nger" matches "empfaenger" with a run of 2.
    const std::size_t run = std::min(cell.find_first_not_of(kGarbled), cell.size());
    // Folded names hold no kGarbled themselves, since the tables' non-ASCII characters are all
    // umlauts or ß.
    for (const std::string_view spelt : {"ae", "oe", "ue", "ss"}) {
        if (name.starts_with(spelt) && spells(cell.substr(run), name.substr(2))) return true;
    }
    return false;
}

// Built from the two name tables, folded just as cells are, so that comparing is a plain `spells`
// call.
struct FoldedNames {
    // Index i here and in kKnownNames is the same entry, which gives each match its field and
    // rank.
    std::vector<std::string> known;  // parallel to kKnownNames
    std::vector<std::string> ownAccount;
};

const FoldedNames& foldedNames() {
    // Folded once, on the first call, by the static local's initialiser.
    static const FoldedNames names = [] {
        FoldedNames n;
        for (const KnownName& k : kKnownNames) {
            // Gender endings come off before folding, as they do for cells, so
            // "Zahlungsempfänger*in" folds to "zahlungsempfaenger".
            n.known.push_back(folded(withoutGenderEndings(k.name)));
        }
        for (const std::string_view own : kOwnAccountNames) n.ownAccount.push_back(folded(own));
        return n;
    }();
    return names;
}

}  // namespace

std::optional<NameMatch> recogniseColumnName(std::string_view cell) {
    // Cells arrive as Mac OS Roman; folding reads UTF-8, so the conversion comes first.
    const std::string text = withoutGenderEndings(macRomanToUtf8(cell));
    // The whole cell first, then its parts, an earlier part before a later one.
    std::vector<std::string> pieces{folded(text)};
    // The loop runs to `start == size`, so a trailing "/" adds an empty piece, which matches no
    // name. "Auftraggeber / Begünstigter" gives the whole cell, then "auftraggeber" and
    // "beguenstigter".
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
        // A piece naming the holder's own account rejects the whole cell, even after an earlier
        // piece matched: "IBAN / Auftragskonto" gives nothing.
        for (const std::string& own : names.ownAccount) {
            if (spells(pieces[k], own)) return std::nullopt;
        }
        // Pieces get 100 plus their position, so an earlier piece wins over a later one of the
        // same rank. In the example above, "auftraggeber" (rank 2) scores 121 and "beguenstigter"
        // (rank 1) scores 112, and the latter wins.
        const int penalty = k == 0 ? 0 : 100 + static_cast<int>(k);
        for (std::size_t i = 0; i < names.known.size(); ++i) {
            const int score = penalty + 10 * kKnownNames[i].rank;
            // Strict "<" keeps the first table entry among equal scores, and `spells` runs only
            // when a match could still improve the score.
            if ((!best || score < best->score) && spells(pieces[k], names.known[i])) {
                best = NameMatch{kKnownNames[i].field, score};
            }
        }
    }
    return best;
}

}  // namespace rezizeza
