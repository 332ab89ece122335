// SPDX-License-Identifier: GPL-3.0-or-later
// rezizeza-convert: the window's conversion for scripts and batch use.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_identity.h"
#include "files/file_io.h"
#include "files/regular_file.h"
#include "messages.h"
#include "options.h"
#include "output/client_stream.h"
#include "output/record_spool.h"
#include "output/utf8_records.h"
#include "recognition/file_recognition.h"
#include "settings/import_settings.h"
#include "settings/presets.h"
#include "settings/settings_file.h"
#include "stop_signals.h"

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
std::optional<std::string> setField(ImportSettings& settings, Setting setting,
                                    const std::string& value) {
    const SettingField& field = settingOf(setting);
    if (field.text) {
        settings.*field.text = value;
    } else if (field.flag) {
        settings.*field.flag = value == "1";
    } else if (const auto index = choiceNamed(field, value)) {
        settings.*field.choice = *index;
    } else {
        const std::string_view key = field.key;
        return "Unbekanntes " + std::string(key.substr(0, key.size() - 1)) + ": " + value;
    }
    return std::nullopt;
}

// A settings file read with a value cut: the settings are used, the user is told.
void warnOf(const RestoredSettings& restored) {
    if (restored.warning)
        std::cerr << "rezizeza-convert: " << germanMessage(*restored.warning) << '\n';
}

// An option gives the column of the recipient's name or account.
bool namesRecipientColumn(const cli::Options& options) {
    return std::any_of(options.fields.begin(), options.fields.end(), [](const auto& option) {
        const auto& [setting, value] = option;
        return (setting == Setting::Name || setting == Setting::Kontonummer) &&
               spaltennummer(value) > 0;
    });
}

// Reads and writes while the stop signals are held back, and fails with ECANCELED once one of
// them is waiting, so that the old output stays.
class StoppableIo final : public FileIo {
  public:
    explicit StoppableIo(const sigset_t& stopping) : stopping_(stopping) {}

    ssize_t write(int fd, const void* buffer, std::size_t size) override {
        if (stopAsked()) {
            errno = ECANCELED;
            return -1;
        }
        return FileIo::write(fd, buffer, size);
    }
    bool stopAsked() const override {
        sigset_t pending;
        sigpending(&pending);
        for (const int signal : kStopSignals) {
            if (sigismember(&stopping_, signal) == 1 && sigismember(&pending, signal) == 1) {
                return true;
            }
        }
        return false;
    }

  private:
    sigset_t stopping_;
};

// A dry run: the records that a save would write, as UTF-8 text on standard output.
Result<Conversion> showRecords(RegularFile& source, const ImportSettings& settings) {
    Result<RecordSpool> spool = RecordSpool::create();
    if (!spool) return spool.error();
    const Result<Conversion> converted = streamClientRecords(source, settings, spool.value());
    if (!converted) return converted.error();
    if (converted.value().counts.written == 0) return converted;  // nothing to show
    Utf8RecordWriter out(STDOUT_FILENO, "Standardausgabe");
    if (Status shown = spool.value().copyTo(out); !shown) return shown.error();
    return converted;
}

// Converts the address file into the output in one pass. Ctrl+C or a kill while reading or
// writing either stops the work before the output is replaced, and the program then ends by the
// signal, or comes after the output is complete and changes nothing: the exit status always
// tells whether the output was replaced. This holds whether or not any record was written: the
// output is committed only while no stop waits. A stop signal ignored at the start stays so.
Result<Conversion> saveRecords(RegularFile& source, const ImportSettings& settings,
                               const std::filesystem::path& target,
                               const std::vector<int>& stopSignals) {
    sigset_t stopping, previous;
    sigemptyset(&stopping);
    for (const int signal : stopSignals) sigaddset(&stopping, signal);
    sigprocmask(SIG_BLOCK, &stopping, &previous);
    StoppableIo io(stopping);
    const Status allowed = refuseToOverwriteSource(target, source.identity());
    Result<AtomicFile> file = allowed ? AtomicFile::create(target, io) : allowed.error();
    // Without an output the read and the column check still come first among the messages, as
    // when the lines were read before the output was opened.
    DiscardedRecords none;
    const Result<Conversion> converted =
        file ? streamClientRecords(source, settings, file.value(), io)
             : streamClientRecords(source, settings, none, io);
    // An empty list never replaces one: not committed, the output stays as it was.
    const bool nothing = converted && converted.value().counts.written == 0;
    Status written = !converted ? converted.error()
                     : !file    ? file.error()
                     : nothing  ? Status(Done{})
                                : file.value().commit();
    if (written && !nothing) {
        // Too late to stop: drop a signal that is still waiting.
        for (const int signal : stopSignals) std::signal(signal, SIG_IGN);
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);  // an earlier stop ends the program here
    if (!written) return written.error();
    return converted;
}

int convert(const cli::Options& options, const ImportSettings& settings,
            std::optional<Recognition> found, const std::vector<int>& stopSignals) {
    Result<RegularFile> source = RegularFile::open(options.addressFile);
    if (!source) return fail(germanMessage(source.error()));
    const Result<Conversion> converted =
        options.dryRun ? showRecords(source.value(), settings)
                       : saveRecords(source.value(), settings, options.outputFile, stopSignals);
    if (!converted) return fail(germanMessage(converted.error()));

    if (found) {
        locateHeaderLine(*found, converted.value().headerLine);
        std::cerr << recognitionReport(*found) << '\n';
    }
    for (const SettingMistake& mistake :
         settingMistakes(settings, readFormatOf(settings).separator)) {
        std::cerr << "rezizeza-convert: " << settingMistakeText(mistake) << '\n';
    }
    if (const auto note = startMarkerNote(settings.ed_startpos, converted.value().startMarker)) {
        std::cerr << "rezizeza-convert: " << *note << '\n';
    }
    if (const auto line = converted.value().openQuoteLine) {
        std::cerr << "rezizeza-convert: " << openQuoteNote(*line) << '\n';
    }
    const RecordCounts& counts = converted.value().counts;
    if (counts.written == 0) {
        // Why none: what was left out.
        std::cerr << "0 Empfänger, " << skippedLinesNote(counts) << '\n';
        return fail(germanMessage({Error::Kind::NoRecipients, {}}));
    }
    if (options.dryRun) {
        std::cerr << "Probelauf, nichts gespeichert: " << counts.written << " Empfänger, ";
    } else {
        std::cerr << options.outputFile.string() << ": " << counts.written
                  << " Empfänger geschrieben, ";
    }
    std::cerr << skippedLinesNote(counts) << '\n';
    return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any handling of them changes: a stop signal ignored now stays ignored.
    const std::vector<int> stopSignals = stopSignalsInEffect();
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
        const Result<RestoredSettings> restored = restoreSettings(*options.settingsFile, settings);
        if (!restored) return fail(germanMessage(restored.error()));
        warnOf(restored.value());
    } else if (const auto userFile = userSettingsFile()) {
        // Like the window: an unreadable settings file leaves the defaults, with a warning.
        const Result<RestoredSettings> restored = restoreSettings(*userFile, settings);
        if (!restored) {
            std::cerr << "rezizeza-convert: " << germanMessage(restored.error()) << '\n';
            settings = ImportSettings{};
        } else {
            warnOf(restored.value());
        }
    }
    std::optional<Recognition> found;
    if (options.recognise) {
        Result<Recognition> recognised = recogniseFile(options.addressFile);
        if (!recognised) return fail(germanMessage(recognised.error()));
        if (!recognised.value().namesRecipients() && !namesRecipientColumn(options)) {
            return fail(kKeineSpaltenErkannt);
        }
        applyRecognition(recognised.value(), settings);
        found = std::move(recognised.value());
    }
    if (options.preset) {
        const auto& items = kPresetItems;
        const auto it = std::find(items.begin(), items.end(), *options.preset);
        if (it == items.end()) return usage("Unbekannte Voreinstellung: " + *options.preset);
        applyPreset(it - items.begin(), settings);
    }
    for (const auto& [setting, value] : options.fields) {
        if (const auto refused = setField(settings, setting, value)) return usage(*refused);
    }

    return convert(options, settings, std::move(found), stopSignals);
}
