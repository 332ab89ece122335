// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <mutex>
#include <utility>

namespace rezizeza {

// Reading, cutting and writing run beside each other on threads of their own, unless the build
// turns that off (the arm64 check under user-mode emulation, whose thread start hangs).
#ifdef REZIZEZA_NO_THREADS
inline constexpr bool kSideThreads = false;
#else
inline constexpr bool kSideThreads = true;
#endif

// Passes values from one thread to another, one at a time and in order. Values are swapped,
// not copied, so that the buffers they hold go back and forth instead of being allocated anew.
template <class T>
class Handoff {
  public:
    // Hands `value` over once the one before is taken; `value` gets what the taker gave back.
    // Does nothing once the taker has given up.
    void put(T& value) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !full_ || abandoned_; });
        if (abandoned_) return;
        std::swap(slot_, value);
        full_ = true;
        lock.unlock();
        changed_.notify_all();
    }
    // Swaps the next value into `value`; false once close() came and every value is taken.
    bool take(T& value) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return full_ || closed_; });
        if (!full_) return false;
        std::swap(slot_, value);
        full_ = false;
        lock.unlock();
        changed_.notify_all();
        return true;
    }
    // No more values follow.
    void close() { set(closed_); }
    // The taker takes no more values.
    void abandon() { set(abandoned_); }

  private:
    void set(bool& flag) {
        {
            const std::lock_guard lock(mutex_);
            flag = true;
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    T slot_{};
    bool full_ = false;
    bool closed_ = false;
    bool abandoned_ = false;
};

}  // namespace rezizeza
