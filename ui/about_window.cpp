// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "output/account_check.h"
#include "window_flags.h"

namespace rezizeza::ui {
namespace {

// The help text for the dialog's main label, with blank lines separating its paragraphs.
QString aboutText() {
    return QStringLiteral(
        "Bei vielen Programmen und auch auf manchen Webseiten (z.B. DKB, LBB etc.) kann man die "
        "Umsätze als CSV-Datei abspeichern. Hierbei werden die einzelnen Datenfelder durch ein "
        "Komma oder Semikolon getrennt. Leider ist nicht festgelegt, in welcher Spalte welcher "
        "Datensatz steht (also z.B. wo Datum und wo Betrag auftauchen). Mit diesem kleinen "
        "Import-Programm werden die Daten eingeladen und angezeigt und Sie können dann selbst "
        "festlegen, welche Spalte jeweils welchem Datentyp in Brelvan entsprechen. Damit sollten "
        "Sie in der Lage sein, alle möglichen Export-Dateien in Brelvan zu importieren.\n\n"
        "Die Daten müssen im csv-Format vorliegen und diese Datei dann mit \"Datei auswählen\" "
        "ausgewählt werden. Danach erscheint in der Listbox unten der Inhalt der Datei. Da kann "
        "man ermitteln, in welcher Spalte welcher Datentyp ist und die Nummer der Spalte rechts "
        "eintragen. Danach den Kontonamen so eingeben, wie er in der Kontenmappe in Brelvan "
        "angelegt wurde und auf \"An Brelvan senden\" klicken.\n"
        "Wenn in Brelvan keine Daten ankommen, stimmt etwas nicht und es wurde kein gültiger "
        "Datensatz erzeugt.\n\n\n"
        "Varnholt");
}

}  // namespace

// The static QPointer turns null when the dialog is deleted on close, so the next call builds a
// new one; while one is open, the call only shows, raises and activates it.
About* About::showInstance() {
    static QPointer<About> instance;
    if (!instance) instance = new About;
    instance->show();
    instance->raise();
    instance->activateWindow();
    return instance;
}

// Private, so showInstance is the only way to make one; with no parent it is a window of its own,
// and it is not modal.
About::About() : QDialog(nullptr, Qt::Dialog | kCloseAndMinimise) {
    setObjectName(QStringLiteral("About"));
    // Closing ends the instance, so the next request builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Über Brelvan CSV-Import"));
    setMinimumSize(64, 64);
    // Fixed design size; the children below are placed by absolute geometry and do not follow a
    // resize.
    resize(600, 349);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("PushButton1"));
    ok->setGeometry(260, 309, 80, 20);
    ok->setDefault(true);
    // Clicking OK closes the dialog, which WA_DeleteOnClose turns into deleting it.
    connect(ok, &QPushButton::clicked, this, &About::PushButton1_Action);

    auto* text = new QLabel(aboutText(), this);
    text->setObjectName(QStringLiteral("StaticText5"));
    text->setGeometry(20, 24, 560, 273);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label's font at 12 pixels; the same object is reused at 10 pixels for the details line.
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);

    // Beside the designed text, under the button: what the account check relies on.
    const std::string validFrom = bankDataValidFrom();
    auto* details =
        new QLabel(QString::fromStdString("Kontoprüfung mit libktoblzcheck, Bankdaten " +
                                          (validFrom.empty() ? std::string("ohne bekanntes Datum")
                                                             : "gültig ab " + validFrom)),
                   this);
    details->setObjectName(QStringLiteral("details"));
    // At y 332, below the OK button, which ends at 329 (309 plus 20).
    details->setGeometry(20, 332, 560, 14);
    details->setAlignment(Qt::AlignCenter);
    font.setPixelSize(10);
    details->setFont(font);
    // Disabled, so it is drawn in the style's disabled colours.
    details->setEnabled(false);
}

void About::PushButton1_Action() { close(); }

}  // namespace rezizeza::ui
