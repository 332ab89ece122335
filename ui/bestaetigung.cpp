// SPDX-License-Identifier: GPL-3.0-or-later
#include "bestaetigung.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "window_flags.h"

namespace rezizeza::ui {
namespace {

// Geneva where the platform has it, else the system font.
QFont geneva(int pixelSize) {
    // The family list is tried in order, so Geneva is used where it is installed and the
    // application font's family otherwise.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Geneva"), QApplication::font().family()});
    font.setPixelSize(pixelSize);
    return font;
}

}  // namespace

// Modal, with a maximise button beside kCloseAndMinimise; the parent owns it when one is given.
Bestaetigung::Bestaetigung(QWidget* parent)
    : QDialog(parent, Qt::Dialog | kCloseAndMinimise | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("wBestaetigung"));
    setModal(true);
    setWindowTitle(QStringLiteral("Bestätigung"));
    setMinimumSize(64, 64);
    resize(302, 133);

    auto* text = new QLabel(QStringLiteral("Script ausgeführt"), this);
    text->setObjectName(QStringLiteral("StaticText1"));
    text->setGeometry(60, 19, 182, 30);
    text->setAlignment(Qt::AlignCenter);
    // 16-pixel Geneva for the message, and 10 pixels for the button.
    text->setFont(geneva(16));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("pbOK"));
    ok->setGeometry(116, 72, 69, 20);
    ok->setFont(geneva(10));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Bestaetigung::pbOK_Action);
}

// accept() closes the dialog with the Accepted result, ending exec() if it was run that way.
void Bestaetigung::pbOK_Action() { accept(); }

}  // namespace rezizeza::ui
