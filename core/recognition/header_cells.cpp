// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/header_cells.h"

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
        if (character == "€") continue;  // a unit, like "(€)"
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

// Adds to `ends` each place in `cell` from `at` on where a spelling of `word` ends; a run of
// garbled characters may stand for one umlaut or ß.
void spellingEnds(std::string_view cell, std::size_t at, std::string_view word,
                  std::vector<std::size_t>& ends) {
    while (!word.empty()) {
        if (at == cell.size()) return;
        if (cell[at] == kGarbled) {
            const std::size_t run = std::min(cell.find_first_not_of(kGarbled, at), cell.size());
            for (const std::string_view spelt : {"ae", "oe", "ue", "ss"}) {
                if (word.starts_with(spelt)) spellingEnds(cell, run, word.substr(2), ends);
            }
            return;
        }
        if (cell[at] != word[0]) return;
        ++at;
        word.remove_prefix(1);
    }
    ends.push_back(at);
}

const std::vector<std::string>& foldedVocabulary() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> list;
        for (const HeaderWord& w : headerVocabulary()) {
            list.push_back(folded(withoutGenderEndings(w.word)));
        }
        return list;
    }();
    return words;
}

// One reading of a part of a cell: at most one role word and one kind word, fillers aside.
struct Reading {
    const HeaderWord* role = nullptr;
    const HeaderWord* kind = nullptr;
    int words = 0;
};

constexpr int kMostWords = 4;

// Into `best`: the reading of the folded `part` from `at` on with the fewest words, after the
// words read before `at`.
void readFrom(std::string_view part, std::size_t at, const Reading& sofar,
              std::optional<Reading>& best) {
    if (at == part.size()) {
        if ((sofar.role || sofar.kind) && (!best || sofar.words < best->words)) best = sofar;
        return;
    }
    if (sofar.words == kMostWords || (best && sofar.words + 1 >= best->words)) return;
    const auto vocabulary = headerVocabulary();
    const auto& words = foldedVocabulary();
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < vocabulary.size(); ++i) {
        const HeaderWord& word = vocabulary[i];
        const bool isRole = word.role != HeaderRole::None;
        const bool isKind = !isRole && word.kind != HeaderKind::None;
        if ((isRole && sofar.role) || (isKind && sofar.kind)) continue;
        ends.clear();
        spellingEnds(part, at, words[i], ends);
        if (isRole) {
            // Inflected and gendered forms: "Empfängers", "Begünstigten", "Empfängerin".
            const std::size_t plain = ends.size();
            for (std::size_t e = 0; e < plain; ++e) {
                for (const std::string_view ending : {"r", "n", "s", "en", "in", "innen"}) {
                    if (part.substr(ends[e]).starts_with(ending)) {
                        ends.push_back(ends[e] + ending.size());
                    }
                }
            }
        }
        Reading next = sofar;
        ++next.words;
        if (isRole) next.role = &word;
        if (isKind) next.kind = &word;
        for (const std::size_t end : ends) readFrom(part, end, next, best);
    }
}

struct PartReading {
    HeaderKind kind;
    HeaderRole role;
    int rank;
};

// A column numbered as one of several of its kind ("Name 1", "Name2", "Empfaenger 2"): one
// or two digits after the words. The first of them, or one numbered 0, is read as the plain
// kind; the others rank below it.
constexpr std::size_t kMostNumberDigits = 2;

std::optional<PartReading> readPart(std::string_view text) {
    std::string part = folded(text);
    const std::size_t words = part.find_last_not_of("0123456789") + 1;  // 0 when digits only
    int number = 0;
    if (words > 0 && part.size() - words <= kMostNumberDigits) {
        for (std::size_t at = words; at < part.size(); ++at) number = number * 10 + part[at] - '0';
        part.resize(words);
    }
    if (part.empty()) return std::nullopt;
    std::optional<Reading> best;
    readFrom(part, 0, Reading{}, best);
    if (!best) return std::nullopt;
    // A kind word says what the column holds, a role word whose it is; alone, a role word
    // names its own kind ("Empfänger": a name, "Auftragskonto": an account).
    const HeaderWord& kind = best->kind ? *best->kind : *best->role;
    return PartReading{kind.kind, best->role ? best->role->role : HeaderRole::None,
                       kind.rank + (number > 1 ? 1 : 0)};
}

HeaderSide sideOf(const std::vector<PartReading>& parts) {
    const auto has = [&](HeaderRole role) {
        return std::any_of(parts.begin(), parts.end(),
                           [&](const PartReading& p) { return p.role == role; });
    };
    if (has(HeaderRole::Own)) return HeaderSide::Own;
    if (has(HeaderRole::Other)) return HeaderSide::Other;
    const auto payment = std::find_if(parts.begin(), parts.end(), [](const PartReading& p) {
        return p.role == HeaderRole::Payee || p.role == HeaderRole::Payer;
    });
    if (payment == parts.end()) return HeaderSide::Unnamed;
    const bool payeeFirst = payment->role == HeaderRole::Payee;
    if (has(HeaderRole::Payee) && has(HeaderRole::Payer)) {
        return payeeFirst ? HeaderSide::PayeeFirst : HeaderSide::PayerFirst;
    }
    return payeeFirst ? HeaderSide::Payee : HeaderSide::Payer;
}

}  // namespace

std::optional<HeaderCell> readHeaderCell(std::string_view cell) {
    const std::string text = withoutGenderEndings(macRomanToUtf8(cell));
    std::vector<PartReading> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t slash = std::min(text.find('/', start), text.size());
        if (const auto part = readPart(std::string_view(text).substr(start, slash - start))) {
            parts.push_back(*part);
        }
        start = slash + 1;
    }
    if (parts.empty()) return std::nullopt;
    // Of alternatives, the plainest names the kind ("Vorgang/Verwendungszweck": the purpose).
    const auto plainest = std::min_element(
        parts.begin(), parts.end(),
        [](const PartReading& a, const PartReading& b) { return a.rank < b.rank; });
    return HeaderCell{plainest->kind, sideOf(parts), plainest->rank};
}

bool isLabel(std::string_view cell) {
    const std::size_t last = cell.find_last_not_of(' ');
    return last != std::string_view::npos && cell[last] == ':';
}

}  // namespace rezizeza
