// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rezizeza::ui {

// Makes the stop signals (logout, Ctrl+C or Ctrl+\ in a terminal, kill) end the event loop in
// an orderly way, like closing the window: nothing is saved, the exit status is 0. One that
// was ignored when the program started stays ignored. Call once the application object exists.
void quitOnTerminationSignals();

}  // namespace rezizeza::ui
