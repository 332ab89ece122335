// SPDX-License-Identifier: GPL-3.0-or-later
#include "recognition/header_vocabulary.h"

namespace rezizeza {
namespace {

using K = HeaderKind;
using R = HeaderRole;

// Words are written as exports write them; case, umlauts spelt ae/oe/ue, ß/ss, blanks,
// punctuation and bracketed units do not matter. Role words that inflect are written as their
// stem: the endings -r, -n, -s, -en, -in, -innen are matched by rule, as are combinations of a
// role word with a kind word in either order ("Name Zahlungsbeteiligter", "Empfänger-IBAN").
constexpr HeaderWord kVocabulary[] = {
    // Names.
    {"Name", K::Name, R::None, 0},             // address lists; most banks beside a role word
    {"Nachname", K::Name, R::None, 0},         // address and member lists
    {"Familienname", K::Name, R::None, 0},     // address lists
    {"Last name", K::Name, R::None, 0},        // English address books
    {"Surname", K::Name, R::None, 0},          // English address books
    {"Family name", K::Name, R::None, 0},      // English address books
    {"Vorname", K::FirstName, R::None, 0},     // address and member lists
    {"First name", K::FirstName, R::None, 0},  // English address books
    {"Given name", K::FirstName, R::None, 0},  // English address books
    // Accounts and banks.
    {"Kontonummer", K::Account, R::None, 0},     // savings banks, DKB, address lists
    {"Konto-Nr.", K::Account, R::None, 0},       // older cooperative-bank exports
    {"Kto.-Nr.", K::Account, R::None, 0},        // address lists
    {"Konto", K::Account, R::None, 0},           // address lists
    {"IBAN", K::Account, R::None, 0},            // every current export
    {"Account", K::Account, R::None, 0},         // English exports
    {"Account number", K::Account, R::None, 0},  // English exports, money-transfer services
    {"Account no.", K::Account, R::None, 0},     // English exports
    {"BLZ", K::Blz, R::None, 0},                 // savings banks (MT940 form), DKB, lists
    {"Bankleitzahl", K::Blz, R::None, 0},        // address lists, older exports
    {"Bank code", K::Blz, R::None, 0},           // English exports
    {"Sort code", K::Blz, R::None, 0},           // British exports
    {"BIC", K::Bic, R::None, 0},                 // every current export
    {"SWIFT", K::Bic, R::None, 0},               // "BIC (SWIFT-Code)", English exports
    {"SWIFT-Code", K::Bic, R::None, 0},          // English exports
    // Addresses.
    {"Straße", K::Street, R::None, 0},                 // address lists
    {"Str.", K::Street, R::None, 0},                   // address lists
    {"Straße und Hausnummer", K::Street, R::None, 0},  // address lists
    {"Straße Hausnummer", K::Street, R::None, 0},      // address lists
    {"Street", K::Street, R::None, 0},                 // English address books
    {"Street address", K::Street, R::None, 0},         // English address books
    {"Adresse", K::Street, R::None, 1},                // address lists
    {"Anschrift", K::Street, R::None, 1},              // address lists
    {"Address", K::Street, R::None, 1},                // English address books
    {"Ort", K::City, R::None, 0},                      // address lists
    {"PLZ Ort", K::City, R::None, 0},                  // address lists
    {"PLZ und Ort", K::City, R::None, 0},              // address lists
    {"Wohnort", K::City, R::None, 0},                  // member lists
    {"Stadt", K::City, R::None, 0},                    // address lists
    {"City", K::City, R::None, 0},                     // English address books
    {"Town", K::City, R::None, 0},                     // English address books
    // Remarks and booking texts.
    {"Kommentar", K::Comment, R::None, 0},          // address lists
    {"Bemerkung", K::Comment, R::None, 1},          // address lists; cooperative banks' own note
    {"Bemerkungen", K::Comment, R::None, 0},        // address lists
    {"Anmerkung", K::Comment, R::None, 0},          // address lists
    {"Notiz", K::Comment, R::None, 0},              // address lists
    {"Notizen", K::Comment, R::None, 0},            // address lists
    {"Comment", K::Comment, R::None, 0},            // English address books
    {"Note", K::Comment, R::None, 0},               // English exports
    {"Notes", K::Comment, R::None, 0},              // English address books
    {"Buchungstext", K::Comment, R::None, 1},       // savings and cooperative banks, DKB old
    {"Umsatztyp", K::Comment, R::None, 2},          // DKB new
    {"Umsatzart", K::Comment, R::None, 2},          // commercial banks
    {"Buchungsart", K::Comment, R::None, 2},        // direct banks
    {"Vorgang", K::Comment, R::None, 2},            // direct banks, older cooperative exports
    {"Transaction type", K::Comment, R::None, 2},   // English exports
    {"Type", K::Comment, R::None, 2},               // English exports, mobile banks
    {"Typ", K::Comment, R::None, 2},                // payment services
    {"Verwendungszweck", K::Purpose, R::None, 0},   // every German bank
    {"Zweck", K::Purpose, R::None, 0},              // address lists
    {"Betreff", K::Purpose, R::None, 0},            // payment services
    {"Purpose", K::Purpose, R::None, 0},            // English exports
    {"Reference", K::Purpose, R::None, 0},          // English exports
    {"Payment reference", K::Purpose, R::None, 0},  // mobile banks, money-transfer services
    {"Memo", K::Purpose, R::None, 1},               // English budgeting exports
    {"Beschreibung", K::Purpose, R::None, 1},       // credit-card statements
    {"Description", K::Purpose, R::None, 1},        // English exports
    {"Buchungsdetails", K::Purpose, R::None, 1},    // commercial banks
    // Amounts and dates: they tell a transaction export from an address list.
    {"Betrag", K::Amount, R::None, 0},       // every German bank ("Betrag (€)")
    {"Umsatz", K::Amount, R::None, 0},       // cooperative banks, direct banks
    {"Amount", K::Amount, R::None, 0},       // English exports
    {"Brutto", K::Amount, R::None, 1},       // payment services
    {"Soll", K::Amount, R::None, 2},         // commercial banks: debits alone
    {"Haben", K::Amount, R::None, 2},        // commercial banks: credits alone
    {"Debit", K::Amount, R::None, 2},        // English exports: debits alone
    {"Credit", K::Amount, R::None, 2},       // English exports: credits alone
    {"Buchungstag", K::Date, R::None, 0},    // savings and cooperative banks, DKB old
    {"Buchungsdatum", K::Date, R::None, 0},  // DKB new
    {"Buchung", K::Date, R::None, 0},        // direct banks
    {"Datum", K::Date, R::None, 0},          // payment services, mobile banks
    {"Date", K::Date, R::None, 0},           // English exports
    {"Booking date", K::Date, R::None, 0},   // English exports, mobile banks
    {"Value date", K::Date, R::None, 1},     // English exports
    {"Wertstellung", K::Date, R::None, 1},   // DKB, direct banks
    {"Wert", K::Date, R::None, 1},           // commercial banks
    {"Valuta", K::Date, R::None, 1},         // cooperative banks
    {"Valutadatum", K::Date, R::None, 1},    // savings banks
    // Columns no field takes; they tell a header line from data all the same.
    {"PLZ", K::Detail, R::None, 0},              // address lists
    {"Postleitzahl", K::Detail, R::None, 0},     // address lists
    {"Land", K::Detail, R::None, 0},             // address lists
    {"Country", K::Detail, R::None, 0},          // English address books
    {"E-Mail", K::Detail, R::None, 0},           // address and member lists
    {"Telefon", K::Detail, R::None, 0},          // address and member lists
    {"Telefonnummer", K::Detail, R::None, 0},    // address and member lists
    {"Phone", K::Detail, R::None, 0},            // English address books
    {"Anrede", K::Detail, R::None, 0},           // address lists
    {"Firma", K::Detail, R::None, 0},            // address lists
    {"Company", K::Detail, R::None, 0},          // English address books
    {"Währung", K::Detail, R::None, 0},          // every German bank
    {"Currency", K::Detail, R::None, 0},         // English exports
    {"Saldo", K::Detail, R::None, 0},            // direct banks
    {"Balance", K::Detail, R::None, 0},          // English exports
    {"Kategorie", K::Detail, R::None, 0},        // cooperative and commercial banks
    {"Category", K::Detail, R::None, 0},         // English budgeting exports
    {"Mandatsreferenz", K::Detail, R::None, 0},  // every German bank
    {"Gläubiger-ID", K::Detail, R::None, 0},     // every German bank
    {"Kundenreferenz", K::Detail, R::None, 0},   // every German bank
    // The other side of a payment.
    {"Zahlungsbeteiligte", K::Name, R::Other, 0},  // cooperative banks, current export
    {"Gegenpartei", K::Name, R::Other, 0},         // direct banks
    {"Counterparty", K::Name, R::Other, 0},        // English exports
    {"Partner", K::Name, R::Other, 0},             // mobile banks ("Partner Name", "Partner Iban")
    {"Gegenkonto", K::Account, R::Other, 0},       // accounting exports
    {"Empfänger", K::Name, R::Payee, 0},           // most banks, alone or beside a payer word
    {"Zahlungsempfänger", K::Name, R::Payee, 0},   // DKB new, cooperative banks
    {"Begünstigte", K::Name, R::Payee, 0},         // savings banks, DKB, commercial banks
    {"Payee", K::Name, R::Payee, 0},               // English exports
    {"Recipient", K::Name, R::Payee, 0},           // English exports
    {"Beneficiary", K::Name, R::Payee, 0},         // English exports
    {"Zahlungspflichtige", K::Name, R::Payer, 0},  // savings banks, DKB new
    {"Auftraggeber", K::Name, R::Payer, 0},        // paired with a payee word, or alone
    {"Absender", K::Name, R::Payer, 0},            // payment services
    {"Sender", K::Name, R::Payer, 0},              // payment services
    {"Payer", K::Name, R::Payer, 0},               // English exports, money-transfer services
    // The account holder's own account: never a recipient's.
    {"Auftragskonto", K::Account, R::Own, 0},      // savings and cooperative banks
    {"Auftraggeberkonto", K::Account, R::Own, 0},  // commercial banks
    {"Eigenes Konto", K::Account, R::Own, 0},      // accounting exports
    {"Mein Konto", K::Account, R::Own, 0},         // direct banks
    {"Own account", K::Account, R::Own, 0},        // English exports
    {"Kontoinhaber", K::Name, R::Own, 0},          // preambles of many exports
    {"Account holder", K::Name, R::Own, 0},        // English exports
    // Fillers.
    {"des", K::None, R::None, 0},             // "Name des Zahlungsempfängers"
    {"der", K::None, R::None, 0},             // "IBAN der Gegenpartei"
    {"von", K::None, R::None, 0},             // "Name von Empfänger"
    {"in", K::None, R::None, 0},              // "Umsatz in EUR"
    {"EUR", K::None, R::None, 0},             // "Umsatz in EUR", "Betrag EUR"
    {"Euro", K::None, R::None, 0},            // "Betrag Euro"
    {"of", K::None, R::None, 0},              // "Name of payee"
    {"Bankverbindung", K::None, R::None, 0},  // address lists: "Bankverbindung IBAN"
    {"Nr.", K::None, R::None, 0},             // "IBAN-Nr.", "BLZ Nr."
    {"Nummer", K::None, R::None, 0},          // "IBAN-Nummer"
};

}  // namespace

std::span<const HeaderWord> headerVocabulary() { return kVocabulary; }

}  // namespace rezizeza
