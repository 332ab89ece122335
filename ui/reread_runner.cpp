// SPDX-License-Identifier: GPL-3.0-or-later
#include "reread_runner.h"

#include <QtConcurrent/QtConcurrentRun>

namespace rezizeza::ui {

// Connects the watcher's end once; finished then decides whether to take the result or start
// again.
RereadRunner::RereadRunner(ImportSession& session, QObject* parent)
    : QObject(parent), session_(session) {
    connect(&watcher_, &QFutureWatcher<std::shared_ptr<FileRead>>::finished, this,
            &RereadRunner::finished);
}

// The read touches nothing of the session; it only must not outlive the program's end.
RereadRunner::~RereadRunner() { watcher_.waitForFinished(); }

void RereadRunner::request() {
    // While a read runs, its result is marked stale and a new read is queued to start once it
    // ends.
    if (watcher_.isRunning()) {
        pending_ = true;
        stale_ = true;
        return;
    }
    start();
}

void RereadRunner::linesAboutToChange() {
    // The runner's own handover through takeRead replaces lines too, but it must not mark anything
    // stale.
    if (!taking_) stale_ = true;
}

void RereadRunner::start() {
    // With nothing to read again, nothing starts. The read is held in a shared pointer so that the
    // future can return it.
    std::optional<FileRead> read = session_.prepareReadAgain();
    if (!read) return;
    stale_ = false;
    watcher_.setFuture(QtConcurrent::run([read = std::make_shared<FileRead>(std::move(*read))] {
        ImportSession::performRead(*read);
        return read;
    }));
}

void RereadRunner::finished() {
    // A queued request starts a fresh read with the current settings, and the finished result is
    // discarded.
    if (pending_) {
        pending_ = false;
        start();
        return;
    }
    if (stale_) return;
    const std::shared_ptr<FileRead> read = watcher_.result();
    taking_ = true;
    session_.takeRead(std::move(*read));
    taking_ = false;
}

}  // namespace rezizeza::ui
