// SPDX-License-Identifier: GPL-3.0-or-later
#include "stop_signals.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_support.h"

namespace rezizeza {
namespace {

// Under nohup a hangup is ignored from the start: the window and the converter leave it so.
TEST(StopSignals, OneIgnoredAtTheStartIsNotHandled) {
    const int status = test::exitStatusInChild([] {
        ::signal(SIGHUP, SIG_IGN);
        const std::vector<int> inEffect = stopSignalsInEffect();
        if (std::find(inEffect.begin(), inEffect.end(), SIGHUP) != inEffect.end()) return 1;
        return inEffect == std::vector<int>{SIGINT, SIGQUIT, SIGTERM} ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace rezizeza
