// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>

#include "bestaetigung.h"

namespace rezizeza::ui {

std::filesystem::path filePathOf(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

void QtDialogs::showMessage(const std::string& text) { showDetailedMessage(text, {}); }

void QtDialogs::showDetailedMessage(const std::string& text, const std::string& details) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brelvan Rezizeza-Import"),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(QString::fromStdString(details));
    if (!details.empty()) {
        // Details end in a path ("Gespeichert als …"): each line on one line, up to a path of
        // 80 characters, which also leaves the title bar room for the whole title.
        const QFontMetrics metrics(box.font());
        int wide = 0;
        for (const QString& line : box.informativeText().split(QLatin1Char('\n'))) {
            wide = std::max(wide, metrics.horizontalAdvance(line));
        }
        const QString longest = QStringLiteral("Gespeichert als ") + QString(80, QLatin1Char('n'));
        wide = std::min(wide, metrics.horizontalAdvance(longest)) + 2 * metrics.averageCharWidth();
        // The box sizes itself to its labels when shown; the details' label is its own.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setMinimumWidth(wide);
        }
    }
    box.exec();
}

std::optional<std::filesystem::path> QtDialogs::chooseFileToOpen() {
    // No filter: every file can be chosen, whatever its type or extension.
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                        QStringLiteral("Adress-Datei auswählen"));
    if (chosen.isEmpty()) return std::nullopt;
    return filePathOf(chosen);
}

std::optional<std::filesystem::path> QtDialogs::chooseFileToSave(
    const std::filesystem::path& proposed, const std::string& mimeType) {
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("REZIZEZA.TAB speichern"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // "All files" beside the type, so that an earlier REZIZEZA.TAB shows and can be replaced.
    dialog.setMimeTypeFilters(
        {QString::fromStdString(mimeType), QStringLiteral("application/octet-stream")});
    dialog.selectMimeTypeFilter(QStringLiteral("application/octet-stream"));
    if (proposed.has_parent_path()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(proposed.parent_path())));
    }
    dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(proposed.filename())));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return filePathOf(dialog.selectedFiles().constFirst());
}

void QtDialogs::showConfirmation() {
    Bestaetigung confirmation(QApplication::activeWindow());
    confirmation.exec();
}

void QtDialogs::endProgram(int status) { QCoreApplication::exit(status); }

}  // namespace rezizeza::ui
