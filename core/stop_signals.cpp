// SPDX-License-Identifier: GPL-3.0-or-later
#include "stop_signals.h"

namespace rezizeza {

std::vector<int> stopSignalsInEffect() {
    std::vector<int> inEffect;
    for (const int signal : kStopSignals) {
        struct sigaction current {};
        // A signal is kept unless sigaction reports its handler as SIG_IGN. If the query itself
        // fails, the signal is kept too.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        inEffect.push_back(signal);
    }
    return inEffect;
}

}  // namespace rezizeza
