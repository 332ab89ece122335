// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rezizeza::ui {

// Makes SIGTERM, SIGINT and SIGHUP (logout, Ctrl+C in a terminal) end the event loop in an
// orderly way, like closing the window: nothing is saved, the exit status is 0.
// Call once the application object exists.
void quitOnTerminationSignals();

}  // namespace rezizeza::ui
