// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/toolkit.h"

namespace rezizeza::test {

// Answers dialogs from queues the test fills, and records everything the logic shows.
class ScriptedToolkit : public Toolkit {
  public:
    // Answers for open dialogs, taken front first, one per chooseFileToOpen call; an entry holding
    // nullopt scripts a cancelled dialog.
    std::deque<std::optional<std::filesystem::path>> openAnswers;
    // Answers for save dialogs, kept in their own queue so a test scripts them without regard to
    // how open and save calls interleave.
    std::deque<std::optional<std::filesystem::path>> saveAnswers;

    std::vector<std::string> messages;
    std::vector<std::string> dialogs;  // "open", or "save <name> <type>"
    // Counts showConfirmation calls; the remaining counters and endStatuses likewise only record
    // calls, so a test checks how often and in what order the logic reached each hook.
    int confirmations = 0;
    std::vector<int> endStatuses;
    int settingsRefreshes = 0;
    int fileRefreshes = 0;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::optional<std::filesystem::path> chooseFileToOpen() override {
        dialogs.emplace_back("open");
        return take(openAnswers);
    }
    std::optional<std::filesystem::path> chooseFileToSave(const std::string& proposedName,
                                                          const std::string& mimeType) override {
        dialogs.push_back("save " + proposedName + " " + mimeType);
        return take(saveAnswers);
    }
    void showConfirmation() override { ++confirmations; }
    void endProgram(int status) override { endStatuses.push_back(status); }
    void settingsChanged() override { ++settingsRefreshes; }
    void fileChanged() override { ++fileRefreshes; }

  private:
    // An empty queue gives nullopt, the same as a scripted cancel, so only the dialogs log tells
    // the two apart.
    static std::optional<std::filesystem::path> take(
        std::deque<std::optional<std::filesystem::path>>& answers) {
        if (answers.empty()) return std::nullopt;  // an unscripted dialog is cancelled
        // Copied before pop_front, since the reference front() returns no longer refers to a live
        // element after the pop.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace rezizeza::test
