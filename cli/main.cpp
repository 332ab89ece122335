// SPDX-License-Identifier: GPL-3.0-or-later
// rezizeza-convert: the window's conversion for scripts and batch use.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "input/laden.h"
#include "messages.h"
#include "options.h"
#include "output/client_file.h"
#include "output/utf8_records.h"
#include "recognition/file_recognition.h"
#include "settings/presets.h"
#include "settings/settings_file.h"

namespace {

using namespace rezizeza;

constexpr int kWritten = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

int fail(const std::string& message) {
    std::cerr << "rezizeza-convert: " << message << '\n';
    return kFailed;
}

int usage(const std::string& message) {
    std::cerr << "rezizeza-convert: " << message << '\n' << "Hilfe: rezizeza-convert --help\n";
    return kUsage;
}

// The popup index a value names: an item or its number.
std::optional<std::int64_t> choiceNamed(const SettingField& field, const std::string& value) {
    for (std::size_t i = 0; i < field.items.size(); ++i) {
        if (value == field.items[i] || value == std::to_string(i))
            return static_cast<std::int64_t>(i);
    }
    return std::nullopt;
}

// Sets the setting of one command-line option; for a value the option cannot take, the message
// naming that setting.
std::optional<std::string> setField(ImportSettings& settings, const std::string& option,
                                    const std::string& value) {
    const SettingField& field = *cli::settingOfOption(option);
    if (field.text) {
        settings.*field.text = value;
    } else if (field.flag) {
        settings.*field.flag = true;
    } else if (const auto index = choiceNamed(field, value)) {
        settings.*field.choice = *index;
    } else {
        const std::string_view key = field.key;
        return "Unbekanntes " + std::string(key.substr(0, key.size() - 1)) + ": " + value;
    }
    return std::nullopt;
}

// The closing line on standard error; the IBAN warning only when there is one.
std::string summary(const RecordCounts& counts) {
    std::string text = std::to_string(counts.skippedZeroBlz) +
                       (counts.skippedZeroBlz == 1 ? " Zeile" : " Zeilen") +
                       " mit BLZ 00000000 übersprungen";
    if (counts.ibanNotSplit > 0) text += ", " + ibanNotSplitNote(counts.ibanNotSplit);
    return text + '\n';
}

// A dry run: the records as UTF-8 text on standard output, nothing saved.
int showRecords(const LoadedLines& loaded, const ClientFilePlan& plan) {
    Utf8RecordWriter out(STDOUT_FILENO, "Standardausgabe");
    const RecordCounts counts = appendClientRecords(
        loaded.zeilen, loaded.trennzeichen, plan.columns, plan.splitIbans, plan.startLine, out);
    if (Status shown = out.finish(); !shown) return fail(germanMessage(shown.error()));
    std::cerr << "Probelauf, nichts gespeichert: " << counts.written << " Empfänger, "
              << summary(counts);
    return kWritten;
}

// The signals that ask the converter to stop.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Writes while the stop signals are held back, and fails the write once one of them is waiting,
// so that the old output stays.
class StoppableIo final : public FileIo {
  public:
    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : kStopSignals) {
            if (sigismember(&pending, signal)) {
                errno = ECANCELED;
                return -1;
            }
        }
        return FileIo::write(fd, buffer, size);
    }
};

// Ctrl+C or a kill while writing either stops the write before the output is replaced, and the
// program then ends by the signal, or comes after the output is complete and changes nothing:
// the exit status always tells whether the output was replaced.
Result<RecordCounts> writeUninterrupted(const std::filesystem::path& target,
                                        const LoadedLines& loaded, const ClientFilePlan& plan) {
    sigset_t stopping, previous;
    sigemptyset(&stopping);
    for (const int signal : kStopSignals) sigaddset(&stopping, signal);
    sigprocmask(SIG_BLOCK, &stopping, &previous);
    StoppableIo io;
    Result<RecordCounts> written = writeClientFile(target, loaded, plan, io);
    if (written) {
        // Too late to stop: drop a signal that is still waiting.
        for (const int signal : kStopSignals) std::signal(signal, SIG_IGN);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);  // an earlier stop ends the program here
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit must end in an error message, not in a killed process.
    std::signal(SIGXFSZ, SIG_IGN);

    const auto parsed = cli::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<cli::UsageError>(&parsed)) return usage(error->message);
    const cli::Options& options = std::get<cli::Options>(parsed);
    if (options.help) {
        std::cout << cli::helpText();
        return kWritten;
    }

    ImportSettings settings;
    if (options.settingsFile) {
        std::error_code ignored;
        if (!std::filesystem::exists(*options.settingsFile, ignored)) {
            return fail(germanMessage({Error::Kind::FileMissing, options.settingsFile->string()}));
        }
        if (Status restored = restoreSettings(*options.settingsFile, settings); !restored) {
            return fail(germanMessage(restored.error()));
        }
    } else if (const auto userFile = userSettingsFile()) {
        // Like the window: an unreadable settings file leaves the defaults, with a warning.
        if (Status restored = restoreSettings(*userFile, settings); !restored) {
            std::cerr << "rezizeza-convert: " << germanMessage(restored.error()) << '\n';
            settings = ImportSettings{};
        }
    }
    std::optional<Recognition> found;
    if (options.recognise) {
        Result<Recognition> recognised = recogniseFile(options.addressFile);
        if (!recognised) return fail(germanMessage(recognised.error()));
        applyRecognition(recognised.value(), settings);
        found = std::move(recognised.value());
    }
    if (options.preset) {
        const auto& items = kPresetItems;
        const auto it = std::find(items.begin(), items.end(), *options.preset);
        if (it == items.end()) return usage("Unbekannte Voreinstellung: " + *options.preset);
        applyPreset(it - items.begin(), settings);
    }
    for (const auto& [option, value] : options.fields) {
        if (const auto refused = setField(settings, option, value)) return usage(*refused);
    }

    LoadedLines loaded;
    if (Status read = laden(options.addressFile, settings, loaded); !read) {
        return fail(germanMessage(read.error()));
    }
    if (found) {
        locateHeaderLine(*found, loaded.zeilen);
        std::cerr << recognitionReport(*found) << '\n';
    }
    const Result<ClientFilePlan> plan = planClientFile(settings, loaded);
    if (!plan) return fail(germanMessage(plan.error()));
    if (options.dryRun) return showRecords(loaded, plan.value());
    const Result<RecordCounts> written =
        writeUninterrupted(options.outputFile, loaded, plan.value());
    if (!written) return fail(germanMessage(written.error()));

    std::cerr << options.outputFile.string() << ": " << written.value().written
              << " Empfänger geschrieben, " << summary(written.value());
    return kWritten;
}
