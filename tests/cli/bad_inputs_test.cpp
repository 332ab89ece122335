// SPDX-License-Identifier: GPL-3.0-or-later
// rezizeza-convert as a black box, one row per kind of bad input: the exit status, the message
// on standard error, and the files on disk before and after. A failure must leave every file as
// it was; nothing may block.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"
#include "test_support.h"

namespace {

using rezizeza::test::ProgramRun;
using rezizeza::test::readFile;
using rezizeza::test::RunningProgram;
using rezizeza::test::TempDir;
using rezizeza::test::writeFile;
namespace fs = std::filesystem;
using namespace std::string_literals;

// Written into every row's folder before the run. Rows whose expected output is none require it
// byte for byte afterwards.
constexpr const char* kOldOutput = "CLIENT\tAlt\t1\t2\t\t\t\t\n";
// Header plus one address. Columns 1, 2 and 3 are the ones startConverter passes as --name,
// --vorname and --blz.
constexpr const char* kAddresses = "Name;Vorname;BLZ\nMeier;Anna;10020030\n";
// The record kAddresses gives: name and first name joined by ", ", and the BLZ in the fourth
// field.
constexpr const char* kNewOutput = "CLIENT\tMeier, Anna\t\t10020030\t\t\t\t\n";
// 100 << 20 = 104857600 bytes, for the row with a huge line that has no line end.
const std::string kHugeName(100 << 20, 'x');

// What a row sets up in its folder: the arguments after the column options, and how to run.
struct Invocation {
    std::vector<std::string> arguments;
    // Run as the user nobody, so that removed permissions also deny when the tests run as root.
    bool asNobody = false;
    // Both limits are handed to RunningProgram; none means no limit is set.
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
    std::optional<rlim_t> memoryLimit = std::nullopt;
    // Signals set to ignored for the child. An ignored disposition survives exec, which the nohup
    // row relies on.
    std::vector<int> ignoredSignals = {};
    std::optional<int> signalWhileWriting = std::nullopt;  // sent once the output is open
};

struct BadInput {
    std::string name;
    std::function<Invocation(const fs::path& dir)> prepare;
    int exitStatus;
    // Compared after withFolder, so a row can name paths in its folder without knowing it.
    std::string message;                // standard error; "{}" stands for the row's folder
    std::optional<std::string> output;  // the output afterwards; none: the old file unchanged
    std::string outputName = "REZIZEZA.TAB";
};

// Replaces each "{}" with the folder's path.
std::string withFolder(std::string text, const fs::path& dir) {
    for (std::size_t at; (at = text.find("{}")) != std::string::npos;)
        text.replace(at, 2, dir.string());
    return text;
}

// The folder's files with their contents; a big file by size and hash, so that a failure
// message stays readable, and a huge (sparse) one by its size alone.
std::string summary(const std::string& bytes) {
    // Up to 256 bytes the contents are kept verbatim. Longer ones become their size and std::hash,
    // so snapshots stay short but still differ when the contents do.
    if (bytes.size() <= 256) return bytes;
    return std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes));
}

// Who may do what with a file: mode, owner, group and its user.* extended attributes.
std::string accessOf(const fs::path& file) {
    struct stat info {};
    // stat follows symbolic links, so this describes the file a link points to.
    if (::stat(file.c_str(), &info) != 0) return "(no access)";
    char mode[8];
    // Masks off the file type and keeps permission and special bits, printed as four octal digits,
    // e.g. "0600".
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    std::string access = std::string("mode ") + mode + " owner " + std::to_string(info.st_uid) +
                         ":" + std::to_string(info.st_gid);
    char names[1024];
    // Names come back NUL-separated. A negative size from an error skips the loop, so no
    // attributes are listed.
    const ssize_t size = ::listxattr(file.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[256];
        // A failed or too-long read returns a negative length, which is clamped to an empty value.
        const ssize_t length = ::getxattr(file.c_str(), names + at, value, sizeof value);
        access += std::string(" ") + (names + at) + "=" +
                  std::string(value, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    }
    return access;
}

// Each file's access and contents.
using FileState = std::pair<std::string, std::string>;

std::map<std::string, FileState> filesIn(const fs::path& dir) {
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // operator[] creates an entry for every name, so any new file, such as a leftover
        // temporary one, makes the maps differ.
        FileState& described = files[entry.path().filename().string()];
        // With an error_code, is_regular_file reports false instead of throwing on a link that
        // cannot be resolved.
        std::error_code unresolvable;  // a link to itself
        if (!entry.is_regular_file(unresolvable)) {
            described.second = "(no regular file)";
            continue;
        }
        described.first = accessOf(entry.path());
        // Files over 1 GiB (1 << 30) are described by size alone and never read, such as the
        // sparse 1 TiB input.
        if (entry.file_size() > (std::uintmax_t{1} << 30)) {
            described.second = std::to_string(entry.file_size()) + " bytes";
        } else {
            described.second = summary(readFile(entry.path()));
        }
    }
    return files;
}

RunningProgram startConverter(const fs::path& dir, const Invocation& invocation) {
    // The column options come first; the row's arguments, ending in input and output paths,
    // follow.
    std::vector<std::string> arguments = {"--name", "1", "--vorname", "2", "--blz", "3"};
    arguments.insert(arguments.end(), invocation.arguments.begin(), invocation.arguments.end());
    // Never the user's own settings.
    return {REZIZEZA_CONVERT,
            arguments,
            {"/",
             {"XDG_CONFIG_HOME=" + (dir / "config").string()},
             invocation.fileSizeLimit,
             invocation.memoryLimit,
             invocation.asNobody,
             invocation.ignoredSignals}};
}

Invocation readFrom(const fs::path& dir, const std::string& addressFile) {
    // The input path, then the output path; asNobody stays false.
    return {{(dir / addressFile).string(), (dir / "REZIZEZA.TAB").string()}, false};
}

Invocation readBytes(const fs::path& dir, const std::string& bytes, const std::string& encoding) {
    writeFile(dir / "daten.csv", bytes);
    Invocation invocation = readFrom(dir, "daten.csv");
    // --encoding goes before the paths, so the two paths stay the last arguments.
    invocation.arguments.insert(invocation.arguments.begin(), {"--encoding", encoding});
    return invocation;
}

// A socket file, which cannot even be opened for reading.
void makeSocket(const fs::path& file) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = file.string();
    // Copies the path with its NUL, but at most one byte short of sun_path. The value-initialized
    // last byte then stays zero even for a long path.
    std::memcpy(address.sun_path, path.c_str(),
                std::min(path.size() + 1, sizeof address.sun_path - 1));
    ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(s);  // the socket file stays
}

// The expected message when an input file is no regular file.
std::string notRegular(const char* file) {
    return std::string("rezizeza-convert: Datei ") + file +
           " ist keine gewöhnliche Datei und kann nicht eingelesen werden\n";
}

// The expected success line. "{}" is filled in by withFolder; zero lines are skipped.
std::string written(int records) {
    return "{}/REZIZEZA.TAB: " + std::to_string(records) +
           " Empfänger geschrieben, 0 Zeilen mit BLZ 00000000 übersprungen\n";
}

// Enough lines that a signal sent once the output is open comes while the converter works.
constexpr int kManyLines = 1000000;
// One address line and, below, the record it becomes.
constexpr const char* kAddressLine = "Meier;Anna;10020030\n";
constexpr const char* kAddressRecord = "CLIENT\tMeier, Anna\t\t10020030\t\t\t\t\n";

// Header plus kManyLines copies of `line`. reserve sizes the string once: 20 bytes per line make
// about 20 MB. An empty header builds the expected output instead.
std::string manyLines(const std::string& line, const std::string& header = "Name;Vorname;BLZ\n") {
    std::string lines = header;
    lines.reserve(header.size() + kManyLines * line.size());
    for (int i = 0; i < kManyLines; ++i) lines += line;
    return lines;
}

// Prefix shared by save failures; each row appends the system's reason.
const char* const kCannotSave =
    "rezizeza-convert: {}/REZIZEZA.TAB konnte nicht gespeichert werden: ";

std::vector<BadInput> badInputs() {
    std::vector<BadInput> rows = {
        {"AddressFileVanished", [](const fs::path& d) { return readFrom(d, "weg.csv"); }, 1,
         "rezizeza-convert: Datei {}/weg.csv ist nicht vorhanden\n", std::nullopt},
        {"AddressFileIsAFolder",
         [](const fs::path& d) {
             // A folder as input.
             fs::create_directory(d / "ordner");
             return readFrom(d, "ordner");
         },
         1, notRegular("{}/ordner"), std::nullopt},
        {"AddressFileIsAFifo",
         [](const fs::path& d) {
             ::mkfifo((d / "fifo").c_str(), 0644);
             // A FIFO would block a reader until a writer opens it, so it must be rejected without
             // being opened.
             return readFrom(d, "fifo");
         },
         1, notRegular("{}/fifo"), std::nullopt},
        {"AddressFileIsDevZero",
         [](const fs::path& d) {
             // A character device that never ends; it is rejected as not regular before reading.
             return Invocation{{"/dev/zero", (d / "REZIZEZA.TAB").string()}, false};
         },
         1, notRegular("/dev/zero"), std::nullopt},
        {"AddressFileIsASocket",
         [](const fs::path& d) {
             makeSocket(d / "socket");
             return readFrom(d, "socket");
         },
         1, notRegular("{}/socket"), std::nullopt},
        {"AddressFileNotReadable",
         [](const fs::path& d) {
             writeFile(d / "geheim.csv", kAddresses);
             // No permissions at all. Run as nobody, so root's override cannot read it either.
             fs::permissions(d / "geheim.csv", fs::perms::none);
             Invocation invocation = readFrom(d, "geheim.csv");
             invocation.asNobody = true;
             return invocation;
         },
         1,
         "rezizeza-convert: Datei {}/geheim.csv konnte nicht gelesen werden: Zugriff verweigert\n",
         std::nullopt},
        {"HundredMegabyteLineWithoutLineEnd",
         [](const fs::path& d) {
             // The last line has no line end and is still converted, giving one record with BLZ
             // "1".
             return readBytes(d, "Name;Vorname;BLZ\n" + kHugeName + ";Anna;1", "UTF-8");
         },
         0, written(1), summary("CLIENT\t" + kHugeName + ", Anna\t\t1\t\t\t\t\n")},
        {"NulBytes",
         [](const fs::path& d) {
             // The std::string literal keeps the embedded NULs. The expected record carries them
             // through unchanged.
             return readBytes(d, "Name;Vorname;BLZ\nMe\0er;\0;1\0\n"s, "ISOLatin1");
         },
         0, written(1), "CLIENT\tMe\0er, \0\t\t1\0\t\t\t\t\n"s},
        {"Utf16OfOddLength",
         [](const fs::path& d) {
             // A little-endian byte order mark, the addresses in UTF-16LE, then one stray byte
             // "X". The odd byte yields a second record whose name is "?", hence written(2).
             return readBytes(
                 d, "\xFF\xFE" + rezizeza::test::encodeWithIconv(kAddresses, "UTF-16LE") + "X",
                 "UTF-16");
         },
         0, written(2), "CLIENT\tMeier, Anna\t\t10020030\t\t\t\t\nCLIENT\t?\t\t\t\t\t\t\n"},
        {"InvalidUtf8",
         [](const fs::path& d) {
             // A lone high byte, a lead byte cut off by the separator, and an encoded surrogate.
             // The expected output holds one byte for each of their input bytes: one, one and
             // three.
             return readBytes(d, "Name;Vorname;BLZ\nM\xFCller;\xC3;\xED\xA0\x80\n", "UTF-8");
         },
         0, written(1), "CLIENT\tM\x9Fller, \xCC\t\t\x92\xCA\xDB\t\t\t\t\n"},
        {"ColumnNumberTooLarge",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             Invocation invocation = readFrom(d, "daten.csv");
             // Column 4 is asked for while the file has only three.
             invocation.arguments.insert(invocation.arguments.begin(), {"--ort", "4"});
             return invocation;
         },
         1, "rezizeza-convert: Eintrag in Ort zu groß, so viele Spalten gibt es nicht\n",
         std::nullopt},
        {"OutputFolderMissing",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             // The output goes into a subfolder that does not exist.
             return Invocation{
                 {(d / "daten.csv").string(), (d / "nicht-da" / "REZIZEZA.TAB").string()}, false};
         },
         1,
         "rezizeza-convert: {}/nicht-da/REZIZEZA.TAB konnte nicht gespeichert werden: Datei oder "
         "Ordner nicht vorhanden\n",
         std::nullopt},
        {"OutputIsAFolder",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             fs::create_directory(d / "ordner");
             // The output path is a folder.
             return Invocation{{(d / "daten.csv").string(), (d / "ordner").string()}, false};
         },
         1,
         "rezizeza-convert: {}/ordner konnte nicht gespeichert werden: Das Ziel ist ein Ordner\n",
         std::nullopt},
        {"OutputIsAFifo",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             ::mkfifo((d / "ausgabe").c_str(), 0644);
             // The output path is a FIFO, which the converter must refuse rather than block on.
             return Invocation{{(d / "daten.csv").string(), (d / "ausgabe").string()}, false};
         },
         1,
         "rezizeza-convert: {}/ausgabe konnte nicht gespeichert werden: Das Ziel ist keine "
         "gewöhnliche Datei\n",
         std::nullopt},
        {"OutputFolderNotWritable",
         [](const fs::path& d) {
             // The input is written first, then the folder loses its owner's write bit. The input
             // stays readable, but nothing new can be created in the folder.
             Invocation invocation = readBytes(d, kAddresses, "UTF-8");
             fs::permissions(d, fs::perms::owner_write, fs::perm_options::remove);
             invocation.asNobody = true;
             return invocation;
         },
         1, std::string(kCannotSave) + "Zugriff verweigert\n", std::nullopt},
        {"OutputBeyondTheFileSizeLimit",
         [](const fs::path& d) {
             std::string many = kAddresses;
             // Each of the 101 records is 35 bytes, about 3500 in all, well past the 1000-byte
             // limit below.
             for (int i = 0; i < 100; ++i) many += "Schulz;Bernd;50010517\n";
             Invocation invocation = readBytes(d, many, "UTF-8");
             invocation.fileSizeLimit = 1000;
             return invocation;
         },
         1, std::string(kCannotSave) + "Die Datei ist zu groß\n", std::nullopt},
        {"OutputIsTheAddressFile",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             // Input and output are the same path.
             return Invocation{{(d / "daten.csv").string(), (d / "daten.csv").string()}, false};
         },
         1,
         "rezizeza-convert: {}/daten.csv konnte nicht gespeichert werden: Das Ziel ist die "
         "eingelesene Adressdatei\n",
         std::nullopt},
        {"OutputIsTheAddressFileThroughASymbolicLink",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             // A symbolic link to the input as output.
             fs::create_symlink(d / "daten.csv", d / "verweis");
             return Invocation{{(d / "daten.csv").string(), (d / "verweis").string()}, false};
         },
         1,
         "rezizeza-convert: {}/verweis konnte nicht gespeichert werden: Das Ziel ist die "
         "eingelesene Adressdatei\n",
         std::nullopt},
        {"OutputIsTheAddressFileThroughAHardLink",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             // A hard link shares the input's inode under another name, so comparing paths alone
             // would not detect it.
             fs::create_hard_link(d / "daten.csv", d / "zweiter-name");
             return Invocation{{(d / "daten.csv").string(), (d / "zweiter-name").string()}, false};
         },
         1,
         "rezizeza-convert: {}/zweiter-name konnte nicht gespeichert werden: Das Ziel ist die "
         "eingelesene Adressdatei\n",
         std::nullopt},
        {"OutputIsASelfLoopingLink",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             // The relative target "schleife" resolves in the same folder, to the link itself.
             fs::create_symlink("schleife", d / "schleife");
             return Invocation{{(d / "daten.csv").string(), (d / "schleife").string()}, false};
         },
         1,
         "rezizeza-convert: {}/schleife konnte nicht gespeichert werden: Zu viele symbolische "
         "Verknüpfungen\n",
         std::nullopt},
        {"OutputNameOf250Characters",
         [](const fs::path& d) {
             // A 250-byte name already holding the old output. The row expects it replaced, and
             // outputName points the comparison at it.
             writeFile(d / std::string(250, 'a'), kOldOutput);
             Invocation invocation = readBytes(d, kAddresses, "UTF-8");
             // Replaces the output path, which is the last argument.
             invocation.arguments.back() = (d / std::string(250, 'a')).string();
             return invocation;
         },
         0,
         "{}/" + std::string(250, 'a') +
             ": 1 Empfänger geschrieben, 0 Zeilen mit BLZ 00000000 übersprungen\n",
         kNewOutput, std::string(250, 'a')},
        {"ReplacedOutputKeepsModeAndAttributes",
         [](const fs::path& d) {
             // Mode 0600 and a user attribute, and as root owner 65534. filesIn compares these,
             // and the row replaces only the contents in the snapshot, so the new file must keep
             // them.
             fs::permissions(d / "REZIZEZA.TAB", fs::perms::owner_read | fs::perms::owner_write);
             ::setxattr((d / "REZIZEZA.TAB").c_str(), "user.herkunft", "bank", 4, 0);
             if (::geteuid() == 0) ::chown((d / "REZIZEZA.TAB").c_str(), 65534, 65534);
             return readBytes(d, kAddresses, "UTF-8");
         },
         0, written(1), kNewOutput},
        {"SettingsFileIsAFifo",
         [](const fs::path& d) {
             ::mkfifo((d / "einstellungen").c_str(), 0644);
             Invocation invocation = readBytes(d, kAddresses, "UTF-8");
             invocation.arguments.insert(invocation.arguments.begin(),
                                         {"--settings", (d / "einstellungen").string()});
             return invocation;
         },
         1, notRegular("{}/einstellungen"), std::nullopt},
        {"SettingsFileIsASocket",
         [](const fs::path& d) {
             makeSocket(d / "einstellungen");
             Invocation invocation = readBytes(d, kAddresses, "UTF-8");
             invocation.arguments.insert(invocation.arguments.begin(),
                                         {"--settings", (d / "einstellungen").string()});
             return invocation;
         },
         1, notRegular("{}/einstellungen"), std::nullopt},
        {"OwnSettingsFileIsAFolderGivesAWarning",
         [](const fs::path& d) {
             // A folder where the converter's own settings file would be, under the
             // XDG_CONFIG_HOME set in startConverter. This gives a warning, not a failure.
             fs::create_directories(d / "config" / "rezizeza-import.plist");
             return readBytes(d, kAddresses, "UTF-8");
         },
         0,
         "rezizeza-convert: Datei {}/config/rezizeza-import.plist ist keine gewöhnliche Datei und "
         "kann nicht eingelesen werden\n" +
             written(1),
         kNewOutput},
        {"OwnSettingsFileWithAValueTooLongGivesAWarning",
         [](const fs::path& d) {
             fs::create_directories(d / "config");
             // A value of 2 << 20 = 2 MiB; the expected warning says it was cut to 4096 bytes.
             writeFile(d / "config" / "rezizeza-import.plist",
                       "Ignore:" + std::string(2 << 20, 'x') + "\nSeparator:;\n");
             return readBytes(d, kAddresses, "UTF-8");
         },
         0,
         "rezizeza-convert: Einstellungen aus {}/config/rezizeza-import.plist: zu lange Einträge "
         "wurden auf 4096 Byte gekürzt\n" +
             written(1),
         kNewOutput},
        // A stop while reading keeps the old output even when no record would replace it.
        {"StoppedWhileReadingAFileWithoutRecords",
         [](const fs::path& d) {
             // Every line has BLZ 00000000, so none becomes a record. SIGTERM then gives 128 + 15
             // = 143, with nothing on standard error.
             Invocation invocation = readBytes(d, manyLines("Meier;Anna;00000000\n"), "UTF-8");
             invocation.signalWhileWriting = SIGTERM;
             return invocation;
         },
         128 + SIGTERM, "", std::nullopt},
        // Under nohup a hangup changes nothing: the output is written and the summary given.
        {"HangupIgnoredAtTheStartStaysIgnored",
         [](const fs::path& d) {
             Invocation invocation = readBytes(d, manyLines(kAddressLine), "UTF-8");
             invocation.ignoredSignals = {SIGHUP};
             // Sent while SIGHUP is still ignored from the start, so the run completes with every
             // record.
             invocation.signalWhileWriting = SIGHUP;
             return invocation;
         },
         0, written(kManyLines), summary(manyLines(kAddressRecord, ""))},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer ends a program on a failed allocation instead of throwing.
    rows.push_back(
        // The converter keeps no lines, only the one being read: a line longer than the
        // memory it may use.
        {"LineTooLongForMemory",
         [](const fs::path& d) {
             writeFile(d / "riesig.csv", "");
             // 1 << 40 bytes of zeros without a line end: one line of 1 TiB that occupies no disk
             // space.
             fs::resize_file(d / "riesig.csv", std::uintmax_t{1} << 40);  // sparse
             Invocation invocation = readFrom(d, "riesig.csv");
             // 512 << 20 = 512 MiB of address space, far less than the line.
             invocation.memoryLimit = rlim_t{512} << 20;
             return invocation;
         },
         1,
         "rezizeza-convert: Datei {}/riesig.csv konnte nicht gelesen werden: Nicht genug "
         "Arbeitsspeicher\n",
         std::nullopt});
    // Too little room for the stacks of the reading, cutting and writing threads: the work
    // stays on one thread instead of ending the program.
    rows.push_back({"NoRoomForHelperThreads",
                    [](const fs::path& d) {
                        Invocation invocation =
                            readBytes(d, "Name;Vorname;BLZ\nAnna;Bert;1\n", "UTF-8");
                        // 16 MiB of address space.
                        invocation.memoryLimit = rlim_t{16} << 20;
                        return invocation;
                    },
                    0, written(1), summary("CLIENT\tAnna, Bert\t\t1\t\t\t\t\n")});
    // A long line costs the line once: not a copy of it for every block read, nor a second
    // copy while its store grows, nor an output buffer as long as its record. The address
    // space also holds the mapped input file (64 MB) and the threads' stacks and heaps; the
    // run needs about 170 MB.
    rows.push_back({"SixtyFourMegabyteLineInTwoHundredMegabytes",
                    [](const fs::path& d) {
                        Invocation invocation = readBytes(
                            d, "Name;Vorname;BLZ\n" + std::string(64 << 20, 'x') + ";Anna;1\n",
                            "UTF-8");
                        // 200 MiB for a 64 << 20 = 67108864-byte line.
                        invocation.memoryLimit = rlim_t{200} << 20;
                        return invocation;
                    },
                    0, written(1),
                    summary("CLIENT\t" + std::string(64 << 20, 'x') + ", Anna\t\t1\t\t\t\t\n")});
#endif
    return rows;
}

// Waits until `child` has a file open for writing in `dir` (its output, named or not); false if
// it ended first.
bool waitUntilWriting(pid_t child, const fs::path& dir) {
    // Each entry there is a link naming a file the child has open.
    const fs::path descriptors = "/proc/" + std::to_string(child) + "/fd";
    // At most 20000 tries at 200 µs each, about four seconds.
    for (int attempt = 0; attempt < 20000; ++attempt) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(descriptors, error)) {
            std::error_code ignored;
            const std::string open = fs::read_symlink(entry.path(), ignored).string();
            // The input ends in ".csv", so any other open file in the folder is taken as the
            // output or its temporary file.
            if (open.starts_with(dir.string() + "/") && !open.ends_with(".csv")) return true;
        }
        // The descriptor folder cannot be listed once the child is gone.
        if (error) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Names the row in test output instead of dumping its bytes.
void PrintTo(const BadInput& row, std::ostream* out) { *out << row.name; }

// Each BadInput row becomes one test.
class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, ExitStatusMessageAndFiles) {
    const BadInput& row = GetParam();
    TempDir temp;
    // The row's folder, open to the user nobody so that only the file's own permissions count.
    const fs::path dir = temp / "ordner";
    fs::create_directory(dir);
    // Lets others pass through the temporary root, so nobody can reach the row's folder.
    fs::permissions(temp.path(), fs::perms::others_exec, fs::perm_options::add);
    writeFile(dir / "REZIZEZA.TAB", kOldOutput);
    // Runs after the old output exists, so a row can change that file before the snapshot.
    const Invocation invocation = row.prepare(dir);
    // The snapshot that the files must still match afterwards, apart from a row's expected output.
    auto before = filesIn(dir);

    RunningProgram converter = startConverter(dir, invocation);
    if (invocation.signalWhileWriting) {
        // The signal is sent only once the output is open, so it arrives mid-conversion.
        ASSERT_TRUE(waitUntilWriting(converter.pid(), dir)) << "the converter never wrote";
        ::kill(converter.pid(), *invocation.signalWhileWriting);
    }
    const ProgramRun outcome = converter.wait();
    // Restores the owner's permissions a row may have removed, so filesIn can read the folder and
    // TempDir can clean it.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);

    ASSERT_FALSE(outcome.blocked) << "the converter did not finish";
    EXPECT_EQ(outcome.exitStatus, row.exitStatus);
    EXPECT_EQ(outcome.standardError, withFolder(row.message, dir));
    // Only the contents are replaced, so the file's access must stay as it was.
    if (row.output) before[row.outputName].second = *row.output;
    // A new or removed name, changed contents or changed access all fail here.
    EXPECT_EQ(filesIn(dir), before) << "files changed, or a temporary file was left behind";
}

// The row names become the test names.
INSTANTIATE_TEST_SUITE_P(Converter, BadInputs, testing::ValuesIn(badInputs()),
                         [](const testing::TestParamInfo<BadInput>& row) {
                             return row.param.name;
                         });

// A large conversion stopped while it writes.
class StoppedWhileWriting : public testing::TestWithParam<int> {};

TEST_P(StoppedWhileWriting, LeavesTheOldFileOrACompleteNewOneAndSaysWhich) {
    const int signal = GetParam();
    TempDir temp;
    const fs::path dir = temp / "ordner";
    fs::create_directory(dir);
    writeFile(dir / "REZIZEZA.TAB", kOldOutput);
    std::string many = "Name;Vorname;BLZ\n";
    // 400000 lines whose "ü" makes the conversion long enough to interrupt while writing.
    for (int i = 0; i < 400000; ++i) many += "Schulz-Lüdenscheid;Bernd Friedrich;50010517\n";
    const Invocation invocation = readBytes(dir, many, "UTF-8");
    // The input must come through unchanged.
    const std::string oldAddresses = summary(many);

    RunningProgram converter = startConverter(dir, invocation);
    ASSERT_TRUE(waitUntilWriting(converter.pid(), dir)) << "the converter never wrote";
    ::kill(converter.pid(), signal);
    const ProgramRun outcome = converter.wait();

    ASSERT_FALSE(outcome.blocked);
    const auto files = filesIn(dir);
    // Only daten.csv and REZIZEZA.TAB may remain.
    EXPECT_EQ(files.size(), 2u) << "a temporary file was left behind";
    EXPECT_EQ(files.at("daten.csv").second, oldAddresses);
    const std::string output = readFile(dir / "REZIZEZA.TAB");
    const std::string record =
        "CLIENT\tSchulz-L\x9F"
        "denscheid, Bernd Friedrich\t\t50010517\t\t\t\t\n";
    // Complete means exactly 400000 records, starting with the expected one.
    const bool complete = output.size() == 400000 * record.size() && output.starts_with(record);
    EXPECT_TRUE(output == kOldOutput || complete) << "a partial output";
    // SIGKILL cannot be caught: only the files tell what happened.
    if (signal != SIGKILL) {
        // A caught signal may arrive after the output is finished. A complete file then goes with
        // exit 0, the old file with 128 + signal.
        EXPECT_EQ(outcome.exitStatus, complete ? 0 : 128 + signal);
    }
}

INSTANTIATE_TEST_SUITE_P(Converter, StoppedWhileWriting, testing::Values(SIGTERM, SIGKILL),
                         [](const testing::TestParamInfo<int>& signal) {
                             // Readable test names instead of signal numbers.
                             return signal.param == SIGKILL ? "Kill" : "Terminate";
                         });

}  // namespace
