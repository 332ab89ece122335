// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "about_window.h"
#include "fenster1.h"
#include "menue.h"
#include "qt_dialogs.h"

namespace rezizeza::ui {

void bindApplicationCommands(Menue& menue) {
    QObject::connect(menue.item(QStringLiteral("AboutMenue")), &QAction::triggered, &menue,
                     [] { About::showInstance(); });
}

std::optional<std::filesystem::path> addressFileArgument(const QStringList& arguments) {
    if (arguments.size() < 2 || arguments[1].isEmpty()) return std::nullopt;
    return filePathOf(arguments[1]);
}

int runProgram(QApplication& app, std::optional<std::filesystem::path> settingsFile,
               std::optional<std::filesystem::path> addressFile) {
    QApplication::setApplicationName(QStringLiteral("rezizeza-import"));
    QApplication::setApplicationVersion(QStringLiteral(REZIZEZA_VERSION));
    // The toolkit's own dialogs speak German too, where its translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }

    QtDialogs dialogs;
    auto* menue = new Menue;
    bindApplicationCommands(*menue);
    Fenster1 fenster1(dialogs, menue, std::move(settingsFile));
    // The settings are restored before the window takes any input.
    fenster1.session().windowOpened();
    fenster1.show();
    // Read once the window is on screen, as if chosen in the dialog.
    if (addressFile) {
        QMetaObject::invokeMethod(
            &fenster1, [&fenster1, file = *addressFile] { fenster1.session().chooseAndRead(file); },
            Qt::QueuedConnection);
    }
    return app.exec();
}

}  // namespace rezizeza::ui
