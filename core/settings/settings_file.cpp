// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "settings/setting_fields.h"

namespace rezizeza {
namespace {

// Thirteen short lines take well under a kilobyte; anything this big is no settings file.
constexpr std::uintmax_t kLargestSettingsFile = 1 << 20;

std::optional<std::filesystem::path> homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::nullopt;
}

// Creates the missing folders of `folder`, readable by the user alone: they hold what the user
// last imported. Returns 0 or the errno of the failure.
int createPrivateFolders(const std::filesystem::path& folder) {
    if (folder.empty() || ::mkdir(folder.c_str(), 0700) == 0) return 0;
    if (errno == EEXIST) return 0;
    if (errno != ENOENT || folder == folder.parent_path()) return errno;
    if (const int failure = createPrivateFolders(folder.parent_path()); failure != 0) {
        return failure;
    }
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

std::optional<std::filesystem::path> userSettingsFile() {
#ifdef __APPLE__
    const auto home = homeFolder();
    if (!home) return std::nullopt;
    return *home / "Library" / "Preferences" / kSettingsFileName;
#else
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        return std::filesystem::path(config) / kSettingsFileName;
    }
    const auto home = homeFolder();
    if (!home) return std::nullopt;
    return *home / ".config" / kSettingsFileName;
#endif
}

std::string settingsText(const ImportSettings& settings) {
    std::string text;
    for (const SettingField& field : kSettingFields) {
        text += field.key;
        if (field.text) {
            // A line end inside a value would start a line that reads back as another key.
            text += withoutLineEnds(settings.*field.text);
        } else if (field.flag) {
            text += settings.*field.flag ? '1' : '0';
        } else {
            text += std::to_string(settings.*field.choice);
        }
        text += '\n';
    }
    return text;
}

void applySettingsText(std::string_view text, ImportSettings& settings) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        for (const SettingField& field : kSettingFields) {
            const std::string_view key = field.key;
            if (!line.starts_with(key)) continue;
            const std::string_view value = line.substr(key.size());
            if (field.text) {
                settings.*field.text = std::string(value);
            } else if (field.flag) {
                settings.*field.flag = spaltennummer(value) == 1;
            } else {
                const std::int64_t index = spaltennummer(value);
                const auto count = static_cast<std::int64_t>(field.items.size());
                settings.*field.choice = index >= 0 && index < count ? index : 0;
            }
        }
        if (end == std::string_view::npos) break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (start == text.size()) break;
    }
    // assign(count, char) sidesteps a false -Wrestrict warning of GCC 12.
    if (settings.ed_separator.empty()) settings.ed_separator.assign(1, kStandardTrennzeichen[0]);
}

Status restoreSettings(const std::filesystem::path& file, ImportSettings& settings) {
    Result<RegularFile> opened = RegularFile::open(file, kLargestSettingsFile);
    if (!opened) {
        if (opened.error().kind == Error::Kind::FileMissing) return Done{};
        return opened.error();
    }
    std::string text;
    char block[1 << 14];
    for (;;) {
        const Result<std::size_t> got = opened.value().read(block);
        if (!got) return got.error();
        if (got.value() == 0) break;
        text.append(block, got.value());
    }
    applySettingsText(text, settings);
    return Done{};
}

Status saveSettings(const std::filesystem::path& file, const ImportSettings& settings, FileIo& io) {
    if (const int failure = createPrivateFolders(file.parent_path()); failure != 0) {
        return Error{Error::Kind::WriteFailed, file.string(), failure};
    }
    Result<AtomicFile> out = AtomicFile::create(file, io);
    if (!out) return out.error();
    out.value().append(settingsText(settings));
    return out.value().commit();
}

}  // namespace rezizeza
