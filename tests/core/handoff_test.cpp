// SPDX-License-Identifier: GPL-3.0-or-later
// The one hand-over between threads, on a thread of its own and on the caller's.
#include "files/handoff.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace rezizeza {
namespace {

const bool kBesideAndInline[] = {true, false};

std::string modeName(bool beside) { return beside ? "on its own thread" : "on the caller's"; }

TEST(Handoff, AheadHandsOverEveryValueInOrderAndWaitsWhileFull) {
    for (const bool beside : kBesideAndInline) {
        SCOPED_TRACE(modeName(beside));
        std::atomic<int> taken = 0;
        std::atomic<bool> tooFarAhead = false;
        int made = 0;
        Handoff<std::string> values(
            Handoff<std::string>::Ahead{},
            [&](std::string& value) {
                if (made == 100) return false;
                // A full hand-over holds the thread: it makes a value only when the one two
                // before has been taken.
                if (made - taken > 2) tooFarAhead = true;
                value = std::to_string(made++);
                return true;
            },
            beside);
        std::string value;
        std::vector<std::string> got;
        while (values.take(value)) {
            ++taken;
            got.push_back(value);
        }
        EXPECT_FALSE(values.take(value)) << "the end is final";
        ASSERT_EQ(got.size(), 100u);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], std::to_string(i));
        EXPECT_FALSE(tooFarAhead);
    }
}

TEST(Handoff, AnExceptionOfTheMakerReachesTheTakerAfterTheValuesBefore) {
    for (const bool beside : kBesideAndInline) {
        SCOPED_TRACE(modeName(beside));
        int made = 0;
        Handoff<int> values(
            Handoff<int>::Ahead{},
            [&](int& value) {
                if (made == 2) throw std::runtime_error("kaputt");
                value = ++made;
                return true;
            },
            beside);
        int value = 0;
        EXPECT_TRUE(values.take(value));
        EXPECT_EQ(value, 1);
        EXPECT_TRUE(values.take(value));
        EXPECT_EQ(value, 2);
        EXPECT_THROW(values.take(value), std::runtime_error);
        EXPECT_EQ(made, 2);
    }
}

// A maker that waits for a full hand-over to be taken, and a user that waits for values, both
// stop when the hand-over ends; the test would hang otherwise.
TEST(Handoff, StopsAThreadThatWaits) {
    {
        std::atomic<int> made = 0;
        Handoff<int> values(Handoff<int>::Ahead{}, [&](int& value) {
            value = ++made;
            return true;
        });
        int value = 0;
        ASSERT_TRUE(values.take(value));
    }
    {
        Handoff<int> values(Handoff<int>::Behind{}, [](int&) {});
        int value = 1;
        values.put(value);
        values.wait();
    }
}

// The user's values come in order; a put waits while the user is busy and the one before
// waits to be taken; wait() returns once all are used.
TEST(Handoff, BehindUsesEveryValueInOrderAndAFullHandoffHoldsTheCaller) {
    for (const bool beside : kBesideAndInline) {
        SCOPED_TRACE(modeName(beside));
        std::mutex mutex;
        std::vector<std::string> used;
        std::atomic<bool> tooFarBehind = false;
        int put = 0;
        Handoff<std::string> values(
            Handoff<std::string>::Behind{},
            [&](std::string& value) {
                const std::lock_guard lock(mutex);
                used.push_back(value);
            },
            beside);
        for (int i = 0; i < 100; ++i) {
            std::string value = std::to_string(i);
            {
                const std::lock_guard lock(mutex);
                // Of the values put before, at most one waits and one is being used.
                if (put - static_cast<int>(used.size()) > 2) tooFarBehind = true;
            }
            values.put(value);
            ++put;
        }
        values.wait();
        ASSERT_EQ(used.size(), 100u);
        for (std::size_t i = 0; i < used.size(); ++i) EXPECT_EQ(used[i], std::to_string(i));
        EXPECT_FALSE(tooFarBehind);
    }
}

TEST(Handoff, AnExceptionOfTheUserReachesTheCaller) {
    for (const bool beside : kBesideAndInline) {
        SCOPED_TRACE(modeName(beside));
        Handoff<int> values(
            Handoff<int>::Behind{},
            [](int& value) {
                if (value == 2) throw std::runtime_error("kaputt");
            },
            beside);
        int value = 1;
        values.put(value);
        value = 2;
        bool thrown = false;
        try {
            values.put(value);
            value = 3;
            values.put(value);
            values.wait();
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
    }
}

}  // namespace
}  // namespace rezizeza
