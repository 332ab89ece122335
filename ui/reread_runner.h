// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <memory>

#include "session/import_session.h"

namespace rezizeza::ui {

// Reads the chosen file again on a thread of the pool: a million lines take about a second,
// during which the window stays usable and shows the lines read before. One read runs at a
// time; a request while one runs is served after it, with the settings of then, and the
// result it makes stale is dropped, as is one overtaken by a read on the window's thread.
class RereadRunner : public QObject {
  public:
    explicit RereadRunner(ImportSession& session, QObject* parent = nullptr);
    ~RereadRunner() override;

    void request();
    // The session is about to replace its lines itself: a read under way comes too late.
    void linesAboutToChange();
    bool reading() const { return watcher_.isRunning(); }

  private:
    void start();
    void finished();

    ImportSession& session_;
    QFutureWatcher<std::shared_ptr<FileRead>> watcher_;
    bool pending_ = false;  // asked for while a read ran
    bool stale_ = false;    // the running read's lines must not be taken
    bool taking_ = false;   // this runner hands the session its lines
};

}  // namespace rezizeza::ui
