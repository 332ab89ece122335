// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <csignal>

#include "program.h"
#include "settings/settings_file.h"
#include "termination_signals.h"

int main(int argc, char* argv[]) {
    // A file-size limit reached while writing must become a write error, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    rezizeza::ui::quitOnTerminationSignals();
    return rezizeza::ui::runProgram(app, rezizeza::userSettingsFile(),
                                    rezizeza::ui::addressFileArgument(app.arguments()));
}
