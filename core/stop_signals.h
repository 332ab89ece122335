// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <vector>

namespace rezizeza {

// The signals that ask the program to stop: a hangup (logout, a closed terminal), Ctrl+C,
// Ctrl+\ and kill's default. The window and the converter handle the same ones.
inline constexpr int kStopSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Those stop signals that the program was not told to ignore (as nohup ignores a hangup). Call
// it before handling any of them: a signal ignored when the program started stays ignored.
std::vector<int> stopSignalsInEffect();

}  // namespace rezizeza
