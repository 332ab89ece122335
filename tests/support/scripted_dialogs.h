// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/dialogs.h"

namespace rezizeza::test {

// Answers the dialogs from queued answers and records everything it was asked.
struct ScriptedDialogs final : Dialogs {
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    std::deque<std::optional<std::filesystem::path>> saveAnswers;

    std::vector<std::string> messages;
    std::vector<std::string> details;  // of the messages that had some, in order
    int openRequests = 0;
    std::vector<std::pair<std::filesystem::path, std::string>> saveRequests;  // proposed, type
    int confirmations = 0;
    std::vector<int> endStatuses;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    void showDetailedMessage(const std::string& text, const std::string& more) override {
        messages.push_back(text);
        details.push_back(more);
    }
    std::optional<std::filesystem::path> chooseFileToOpen() override {
        ++openRequests;
        return next(openAnswers);
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::filesystem::path& proposed,
                                                          const std::string& mimeType) override {
        saveRequests.emplace_back(proposed, mimeType);
        return next(saveAnswers);
    }
    void showConfirmation() override { ++confirmations; }
    void endProgram(int status) override { endStatuses.push_back(status); }

  private:
    // An unscripted dialog is answered like a cancelled one.
    static std::optional<std::filesystem::path> next(
        std::deque<std::optional<std::filesystem::path>>& answers) {
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace rezizeza::test
