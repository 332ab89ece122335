// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "settings/setting_fields.h"

namespace rezizeza {
namespace {

constexpr std::size_t longestKey() {
    std::size_t longest = 0;
    for (const SettingField& field : kSettingFields) {
        longest = std::max(longest, std::string_view(field.key).size());
    }
    return longest;
}

// The longest line the writer writes, and one byte more: the reader keeps that much of a line,
// so that it sees a value too long and cuts it between two characters.
constexpr std::size_t kLongestKeptLine = longestKey() + kMaxSettingValueBytes + 1;

// The most text the reader keeps: every setting's line at its longest, with a CR LF line end.
// A file the writer wrote is never longer; what follows in a longer one is not read.
constexpr std::size_t kLargestSettingsText = kSettingFields.size() * (kLongestKeptLine + 2);

// Reading stops here whatever the file holds, so that a huge or sparse file costs no time: an
// older version wrote values of any length, but not this much.
constexpr std::size_t kLongestRead = std::size_t{16} << 20;

// The file's lines, each cut to kLongestKeptLine bytes (line ends kept), up to
// kLargestSettingsText bytes in all.
class KeptLines {
  public:
    void add(std::string_view bytes) {
        while (!bytes.empty() && !full_) {
            const std::size_t lineEnd = std::min(bytes.find_first_of("\r\n"), bytes.size());
            const std::size_t room = kLongestKeptLine - std::min(lineLength_, kLongestKeptLine);
            keep(bytes.substr(0, std::min(lineEnd, room)));
            lineLength_ += lineEnd;
            if (lineEnd == bytes.size()) return;
            keep(bytes.substr(lineEnd, 1));
            lineLength_ = 0;
            bytes.remove_prefix(lineEnd + 1);
        }
    }
    const std::string& text() const { return text_; }
    // More followed than the reader keeps: the kept text's end is cut.
    bool full() const { return full_; }

  private:
    void keep(std::string_view bytes) {
        const std::size_t room = kLargestSettingsText - text_.size();
        full_ = full_ || bytes.size() > room;
        text_ += bytes.substr(0, room);
    }

    std::string text_;
    std::size_t lineLength_ = 0;  // of the line being read, as far as read
    bool full_ = false;
};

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

std::string_view withinSettingLimit(std::string_view value) {
    if (value.size() <= kMaxSettingValueBytes) return value;
    std::size_t end = kMaxSettingValueBytes;
    // Back to the first byte of the character the limit falls into; a run of bytes that is no
    // UTF-8 is cut at the limit.
    for (std::size_t back = 0; back < 3 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80;
         ++back) {
        --end;
    }
    if ((static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) end = kMaxSettingValueBytes;
    return value.substr(0, end);
}

std::string settingsText(const ImportSettings& settings) {
    std::string text;
    for (const SettingField& field : kSettingFields) {
        text += field.key;
        if (field.text) {
            // A line end inside a value would start a line that reads back as another key.
            text += withinSettingLimit(withoutLineEnds(settings.*field.text));
        } else if (field.flag) {
            text += settings.*field.flag ? '1' : '0';
        } else {
            text += std::to_string(settings.*field.choice);
        }
        text += '\n';
    }
    return text;
}

bool applySettingsText(std::string_view text, ImportSettings& settings) {
    bool cut = false;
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
                const std::string_view kept = withinSettingLimit(value);
                cut = cut || kept.size() < value.size();
                settings.*field.text = std::string(kept);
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
    return cut;
}

Result<RestoredSettings> restoreSettings(const std::filesystem::path& file,
                                         ImportSettings& settings) {
    Result<RegularFile> opened = RegularFile::open(file);
    if (!opened) {
        if (opened.error().kind == Error::Kind::FileMissing) return RestoredSettings{};
        return opened.error();
    }
    KeptLines kept;
    std::string block(1 << 16, '\0');
    bool ended = false;
    for (std::size_t read = 0; read < kLongestRead && !kept.full() && !ended;) {
        const Result<std::size_t> got = opened.value().read(block);
        if (!got) return got.error();
        ended = got.value() == 0;
        kept.add(std::string_view(block).substr(0, got.value()));
        read += got.value();
    }
    const bool cut = applySettingsText(kept.text(), settings) || kept.full() || !ended;
    if (!cut) return RestoredSettings{};
    return RestoredSettings{Error{Error::Kind::SettingValueCut, file.string(),
                                  static_cast<int>(kMaxSettingValueBytes)}};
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
