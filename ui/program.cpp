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

int runProgram(QApplication& app, std::optional<std::filesystem::path> settingsFile) {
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
    return app.exec();
}

}  // namespace rezizeza::ui
