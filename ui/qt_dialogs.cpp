// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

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
        // Details end in a path ("Gespeichert als …"): room for 80 characters of it on one line,
        // which also leaves the title bar room for the whole title.
        const int wide = box.fontMetrics().averageCharWidth() * (80 + 16);
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
            grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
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
