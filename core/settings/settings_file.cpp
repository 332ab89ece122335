// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "settings/setting_fields.h"

namespace rezizeza {
namespace {

// Thirteen short lines take well under a kilobyte; anything this big is no settings file.
constexpr off_t kLargestSettingsFile = 1 << 20;

std::optional<std::filesystem::path> homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::nullopt;
}

Error readError(const std::filesystem::path& file, int code) {
    return Error{Error::Kind::ReadFailed, file.string(), code};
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
        text += field.text ? settings.*field.text : std::to_string(settings.*field.choice);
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
    if (settings.ed_separator.empty()) settings.ed_separator.assign(1, ';');
}

Status restoreSettings(const std::filesystem::path& file, ImportSettings& settings) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int openError = errno;
        if (openError == ENOENT || openError == ENOTDIR) return Done{};
        // A socket cannot even be opened.
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return Error{Error::Kind::NotRegularFile, file.string()};
        }
        return readError(file, openError);
    }
    std::string text;
    int failure = 0;
    bool regular = true;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        failure = errno;
    } else if (!S_ISREG(info.st_mode)) {
        regular = false;
    } else if (info.st_size > kLargestSettingsFile) {
        failure = EFBIG;
    } else {
        char block[1 << 14];
        for (;;) {
            const ssize_t got = ::read(fd, block, sizeof block);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failure = errno;
            if (got <= 0) break;
            text.append(block, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    if (!regular) return Error{Error::Kind::NotRegularFile, file.string()};
    if (failure != 0) return readError(file, failure);
    applySettingsText(text, settings);
    return Done{};
}

Status saveSettings(const std::filesystem::path& file, const ImportSettings& settings,
                    WriteFunction writeBytes) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return Error{Error::Kind::WriteFailed, file.string(), error.value()};
    Result<AtomicFile> out = AtomicFile::create(file, writeBytes);
    if (!out) return out.error();
    out.value().append(settingsText(settings));
    return out.value().commit();
}

}  // namespace rezizeza
