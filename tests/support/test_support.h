// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lines/loaded_lines.h"

namespace rezizeza::test {

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string readFile(const std::filesystem::path& file);

// The number of entries in `folder`: a temporary file left behind shows as one too many.
std::size_t entriesIn(const std::filesystem::path& folder);

// The encodings of the encoding popup, in item order, with the name the system converter knows
// each by. UTF-16 writes a byte-order mark (little-endian here).
struct PopupEncoding {
    std::int64_t index;
    const char* item;
    const char* iconvName;
};
inline constexpr PopupEncoding kPopupEncodings[] = {
    {0, "ISOLatin1", "ISO-8859-1"}, {1, "MacRoman", "MACINTOSH"}, {2, "UTF-8", "UTF-8"},
    {3, "UTF-16", "UTF-16"},        {4, "DOSLatin1", "CP850"},    {5, "WindowsANSI", "CP1252"},
};

// UTF-8 text converted by the system converter into `encoding` (an iconv name).
std::string encodeWithIconv(std::string_view utf8, const char* encoding);

// Runs `body` in a forked child and returns its exit status (128 + signal when killed), so that
// a test can limit or drop what the test process itself must keep.
int exitStatusInChild(const std::function<int()>& body);

// For a child: gives up root (becomes the user nobody), so that file permissions apply even
// when the tests run as root. Does nothing for an ordinary user.
bool dropRoot();

// UTF-8 text as Mac OS Roman bytes, by the system converter.
std::string macRoman(std::string_view utf8);

// Loaded lines as a read with the separator ";" leaves them, from UTF-8 text.
LoadedLines loadedLines(const std::vector<std::string>& utf8Lines, std::int64_t columns);

}  // namespace rezizeza::test
