// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace rezizeza {

// Passes values between the caller and a thread of their own, one at a time and in order, so
// that one side's work goes on while the other's does. Either the thread makes the values
// ahead of the caller, who takes them (Ahead), or the caller puts values that the thread uses
// behind it (Behind). Values are swapped, not copied: the buffers they hold go round between
// the two sides instead of being allocated anew, and a value given back is one the other side
// is done with. When asked not to start a thread, or when the system refuses one, the work runs
// on the caller's thread when its value is needed, and the caller sees no difference. An exception
// of the work reaches the caller at its next call; after it, nothing more is handed over.
template <class T>
class Handoff {
  public:
    struct Ahead {};
    struct Behind {};

    // `make` puts the next value in place of its argument's and returns true, or returns false
    // when there is none; it is not called again after false or an exception. Its first value
    // is made at once.
    Handoff(Ahead, std::function<bool(T&)> make, bool beside = true) : work_(std::move(make)) {
        if (beside) startThread([this] { makeAhead(); });
    }
    // `use` takes each value put, on the thread, which starts with the first value.
    Handoff(Behind, std::function<void(T&)> use, bool beside = true)
        : work_([use = std::move(use)](T& value) {
              use(value);
              return true;
          }),
          beside_(beside) {}

    // Stops the thread: a value not yet taken is dropped, a value being made or used is
    // finished first.
    ~Handoff() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    Handoff(const Handoff&) = delete;
    Handoff& operator=(const Handoff&) = delete;

    // Ahead: swaps the next value into `value`, waiting for it; false once there is none.
    bool take(T& value) {
        if (!thread_.joinable()) {
            if (ended_) return false;
            ended_ = true;  // also when `make` throws
            ended_ = !work_(value);
            return !ended_;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return full_ || ended_; });
        if (!full_) {
            if (failure_) std::rethrow_exception(failure_);
            return false;
        }
        std::swap(slot_, value);
        full_ = false;
        lock.unlock();
        changed_.notify_all();
        return true;
    }

    // Behind: hands `value` over once the one before was taken by the thread; `value` gets a
    // value the thread is done with, or an empty one.
    void put(T& value) {
        if (!beside_) {
            work_(value);
            return;
        }
        if (!thread_.joinable() && !startThread([this] { useBehind(); })) {
            beside_ = false;
            work_(value);
            return;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_ || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        std::swap(slot_, value);
        full_ = true;
        lock.unlock();
        changed_.notify_all();
    }
    // Behind: waits until every value put has been used.
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return (!full_ && !using_) || failure_; });
        if (failure_) std::rethrow_exception(failure_);
    }

  private:
    // A thread the system refuses (no room for its stack, too many threads) leaves the work on
    // the caller's thread; false then.
    template <class Work>
    bool startThread(Work&& work) {
        try {
            thread_ = std::thread(std::forward<Work>(work));
        } catch (const std::system_error&) {
            return false;
        }
        return true;
    }

    void makeAhead() {
        T made{};
        for (;;) {
            bool more = false;
            try {
                more = work_(made);
            } catch (...) {
                end(std::current_exception());
                return;
            }
            if (!more) {
                end(nullptr);
                return;
            }
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !full_ || stopping_; });
            if (stopping_) return;
            std::swap(slot_, made);
            full_ = true;
            lock.unlock();
            changed_.notify_all();
        }
    }
    void end(std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
            failure_ = std::move(failure);
        }
        changed_.notify_all();
    }

    void useBehind() {
        T used{};
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return full_ || stopping_; });
            if (stopping_) return;
            std::swap(slot_, used);
            full_ = false;
            using_ = true;
            lock.unlock();
            changed_.notify_all();
            std::exception_ptr failure;
            try {
                work_(used);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            using_ = false;
            failure_ = failure;
            changed_.notify_all();
            if (failure_) return;
        }
    }

    std::function<bool(T&)> work_;
    bool beside_ = false;  // Behind: the thread is to start with the first value
    std::mutex mutex_;
    std::condition_variable changed_;
    T slot_{};
    bool full_ = false;   // slot_ holds a value not yet taken
    bool using_ = false;  // Behind: the thread is using a value
    bool ended_ = false;  // Ahead: no more values will come
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace rezizeza
