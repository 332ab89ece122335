// SPDX-License-Identifier: GPL-3.0-or-later
#include "termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

#include "stop_signals.h"

namespace rezizeza::ui {
namespace {

// Read end at index 0, write end at index 1. Both stay -1 until the pipe is made.
int wakeUpPipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop reads the pipe and quits.
extern "C" void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeUpPipe[1], &byte, 1);
}

}  // namespace

void quitOnTerminationSignals() {
    // On failure no handler is installed, so every signal keeps its previous disposition. The
    // non-blocking ends keep the handler's write and the drain loop from stalling.
    if (::pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier =
        new QSocketNotifier(wakeUpPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char drained[16];
        // Empties the pipe, so several signals arriving before the loop runs cause only one exit.
        while (::read(wakeUpPipe[0], drained, sizeof drained) > 0) {
        }
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : stopSignalsInEffect()) ::sigaction(signal, &action, nullptr);
}

}  // namespace rezizeza::ui
