// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include <grp.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>

namespace rezizeza::test {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rezizeza-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place with a unique suffix and creates the folder with
    // owner-only access, so afterwards the pattern string is the new folder's path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors are collected and ignored, because a destructor must not throw and a leftover folder
    // only costs space.
    std::error_code ignored;
    // A test may have taken the owner's rights from the folder to make writes fail; adding them
    // back lets remove_all get into it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& file) {
    // One read of the whole file: the big-file tests compare a hundred megabytes.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // The size comes from the end position that ios::ate left. The string is then trimmed to what
    // read() really got, so a file that shrinks in the meantime leaves no trailing zeros.
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string encodeWithIconv(std::string_view utf8, const char* encoding) {
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    // Four output bytes per input byte plus sixteen leaves room for every popup encoding, growth
    // to UTF-16 included. So a single iconv call converts everything, and the unused tail is cut
    // off at the end.
    std::string out(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
        iconv_close(cd);
        throw std::runtime_error("iconv failed");
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

int exitStatusInChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // _exit, not exit: the child ends without running the parent's atexit handlers or flushing its
    // copied stdio buffers.
    if (child == 0) _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
    // This is how shells report it: a child killed by SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool dropRoot() {
    if (geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    // Groups first, then gid, then uid, because once the uid is given up the process may no longer
    // change its groups or gid.
    return setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
           setresuid(kNobody, kNobody, kNobody) == 0;
}

std::size_t entriesIn(const std::filesystem::path& folder) {
    // A default-constructed directory_iterator is the end iterator, so the distance counts every
    // entry.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

std::string macRoman(std::string_view utf8) { return encodeWithIconv(utf8, "MACINTOSH"); }

LoadedLines loadedLines(const std::vector<std::string>& utf8Lines, std::int64_t columns) {
    LoadedLines loaded;
    for (const std::string& line : utf8Lines) loaded.zeilen.append(macRoman(line));
    loaded.trennzeichen.assign(1, ';');  // not = ";": GCC 12 warns there falsely
    loaded.anz_spalten = columns;
    return loaded;
}

}  // namespace rezizeza::test
