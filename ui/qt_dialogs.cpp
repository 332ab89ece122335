// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "bestaetigung.h"

namespace rezizeza::ui {
namespace {

std::filesystem::path toPath(const QString& fileName) {
    // The file system's own bytes, so that names in any encoding survive.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

void QtDialogs::showMessage(const std::string& text) { showDetailedMessage(text, {}); }

void QtDialogs::showDetailedMessage(const std::string& text, const std::string& details) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Brelvan Rezizeza-Import"),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(QString::fromStdString(details));
    box.exec();
}

std::optional<std::filesystem::path> QtDialogs::chooseFileToOpen() {
    // No filter: every file can be chosen, whatever its type or extension.
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                                        QStringLiteral("Adress-Datei auswählen"));
    if (chosen.isEmpty()) return std::nullopt;
    return toPath(chosen);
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
    return toPath(dialog.selectedFiles().constFirst());
}

void QtDialogs::showConfirmation() {
    Bestaetigung confirmation(QApplication::activeWindow());
    confirmation.exec();
}

void QtDialogs::endProgram(int status) { QCoreApplication::exit(status); }

}  // namespace rezizeza::ui
