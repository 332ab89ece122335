// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace rezizeza::ui {

// Runs one job at a time on the toolkit's thread pool and hands the newest request's result
// to the window's thread. A request while a job runs asks that job to stop and waits its turn;
// a result whose request was overtaken, or that comes after stop(), is dropped.
template <class Result>
class LatestJob {
  public:
    // Looks at `stop` now and then and may return early once it is set.
    using Job = std::function<Result(const std::atomic<bool>& stop)>;
    using Ready = std::function<void(const Result&)>;

    explicit LatestJob(Ready ready) : ready_(std::move(ready)) {
        QObject::connect(&watcher_, &QFutureWatcherBase::finished, &watcher_,
                         [this] { finished(); });
    }
    ~LatestJob() { stop(); }
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;

    void request(Job job) {
        ++generation_;
        pending_ = std::move(job);
        if (running_) {
            stop_ = true;
        } else {
            startPending();
        }
    }
    // Returns once no job runs any more; nothing requested before is delivered.
    void stop() {
        stop_ = true;
        pending_.reset();
        ++generation_;
        watcher_.waitForFinished();
    }
    bool running() const { return running_; }

  private:
    void startPending() {
        Job job = std::move(*pending_);
        pending_.reset();
        started_ = generation_;
        stop_ = false;
        running_ = true;
        watcher_.setFuture(QtConcurrent::run([this, job = std::move(job)] { return job(stop_); }));
    }
    void finished() {
        running_ = false;
        if (pending_) {
            startPending();
            return;
        }
        if (started_ == generation_) ready_(watcher_.result());
    }

    Ready ready_;
    QFutureWatcher<Result> watcher_;
    std::atomic<bool> stop_ = false;
    bool running_ = false;  // until its end has come back to this thread
    std::optional<Job> pending_;
    std::uint64_t generation_ = 0;  // of the newest request
    std::uint64_t started_ = 0;     // the request of the job running or last run
};

}  // namespace rezizeza::ui
