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
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace {

using rezizeza::test::readFile;
using rezizeza::test::TempDir;
using rezizeza::test::writeFile;
namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kOldOutput = "CLIENT\tAlt\t1\t2\t\t\t\t\n";
constexpr const char* kAddresses = "Name;Vorname;BLZ\nMeier;Anna;10020030\n";
constexpr const char* kNewOutput = "CLIENT\tMeier, Anna\t\t10020030\t\t\t\t\n";
const std::string kHugeName(100 << 20, 'x');

// What a row sets up in its folder: the arguments after the column options, and how to run.
struct Invocation {
    std::vector<std::string> arguments;
    bool asNobody = false;
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
};

struct BadInput {
    std::string name;
    std::function<Invocation(const fs::path& dir)> prepare;
    int exitStatus;
    std::string message;                // standard error; "{}" stands for the row's folder
    std::optional<std::string> output;  // REZIZEZA.TAB afterwards; none: the old file unchanged
};

std::string withFolder(std::string text, const fs::path& dir) {
    for (std::size_t at; (at = text.find("{}")) != std::string::npos;)
        text.replace(at, 2, dir.string());
    return text;
}

// The folder's files with their contents; a big file by size and hash, so that a failure
// message stays readable, and a huge (sparse) one by its size alone.
std::string summary(const std::string& bytes) {
    if (bytes.size() <= 256) return bytes;
    return std::to_string(bytes.size()) + " bytes, hash " +
           std::to_string(std::hash<std::string>{}(bytes));
}

std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string& described = files[entry.path().filename().string()];
        if (!entry.is_regular_file()) {
            described = "(no regular file)";
        } else if (entry.file_size() > (std::uintmax_t{1} << 30)) {
            described = std::to_string(entry.file_size()) + " bytes";
        } else {
            described = summary(readFile(entry.path()));
        }
    }
    return files;
}

struct Outcome {
    int exitStatus = -1;
    std::string standardError;
    bool blocked = false;
};

Outcome runConverter(const fs::path& dir, const Invocation& invocation) {
    const fs::path errors = dir.parent_path() / (dir.filename().string() + ".stderr");
    std::vector<std::string> arguments = {REZIZEZA_CONVERT, "--name", "1", "--vorname", "2",
                                          "--blz",          "3"};
    arguments.insert(arguments.end(), invocation.arguments.begin(), invocation.arguments.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_RDWR);
        if (err < 0 || null < 0) _exit(120);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        // Never the user's own settings.
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        if (invocation.fileSizeLimit) {
            const rlimit limit{*invocation.fileSizeLimit, *invocation.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(121);
        }
        if (invocation.asNobody && !rezizeza::test::dropRoot()) _exit(122);
        ::execv(argv[0], argv.data());
        _exit(123);
    }
    Outcome outcome;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            outcome.blocked = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.standardError = readFile(errors);
    fs::remove(errors);
    return outcome;
}

Invocation readFrom(const fs::path& dir, const std::string& addressFile) {
    return {{(dir / addressFile).string(), (dir / "REZIZEZA.TAB").string()}, false};
}

Invocation readBytes(const fs::path& dir, const std::string& bytes, const std::string& encoding) {
    writeFile(dir / "daten.csv", bytes);
    Invocation invocation = readFrom(dir, "daten.csv");
    invocation.arguments.insert(invocation.arguments.begin(), {"--encoding", encoding});
    return invocation;
}

// A socket file, which cannot even be opened for reading.
void makeSocket(const fs::path& file) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = file.string();
    std::memcpy(address.sun_path, path.c_str(),
                std::min(path.size() + 1, sizeof address.sun_path - 1));
    ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(s);  // the socket file stays
}

std::string notRegular(const char* file) {
    return std::string("rezizeza-convert: Datei ") + file +
           " ist keine gewöhnliche Datei und kann nicht eingelesen werden\n";
}

std::string written(int records) {
    return "{}/REZIZEZA.TAB: " + std::to_string(records) +
           " Empfänger geschrieben, 0 Zeilen mit BLZ 00000000 übersprungen\n";
}

const char* const kCannotSave =
    "rezizeza-convert: {}/REZIZEZA.TAB konnte nicht gespeichert werden: ";

std::vector<BadInput> badInputs() {
    std::vector<BadInput> rows = {
        {"AddressFileVanished", [](const fs::path& d) { return readFrom(d, "weg.csv"); }, 1,
         "rezizeza-convert: Datei {}/weg.csv ist nicht vorhanden\n", std::nullopt},
        {"AddressFileIsAFolder",
         [](const fs::path& d) {
             fs::create_directory(d / "ordner");
             return readFrom(d, "ordner");
         },
         1, notRegular("{}/ordner"), std::nullopt},
        {"AddressFileIsAFifo",
         [](const fs::path& d) {
             ::mkfifo((d / "fifo").c_str(), 0644);
             return readFrom(d, "fifo");
         },
         1, notRegular("{}/fifo"), std::nullopt},
        {"AddressFileIsDevZero",
         [](const fs::path& d) {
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
             return readBytes(d, "Name;Vorname;BLZ\n" + kHugeName + ";Anna;1", "UTF-8");
         },
         0, written(1), summary("CLIENT\t" + kHugeName + ", Anna\t\t1\t\t\t\t\n")},
        {"NulBytes",
         [](const fs::path& d) {
             return readBytes(d, "Name;Vorname;BLZ\nMe\0er;\0;1\0\n"s, "ISOLatin1");
         },
         0, written(1), "CLIENT\tMe\0er, \0\t\t1\0\t\t\t\t\n"s},
        {"Utf16OfOddLength",
         [](const fs::path& d) {
             return readBytes(
                 d, "\xFF\xFE" + rezizeza::test::encodeWithIconv(kAddresses, "UTF-16LE") + "X",
                 "UTF-16");
         },
         0, written(2), "CLIENT\tMeier, Anna\t\t10020030\t\t\t\t\nCLIENT\t?\t\t\t\t\t\t\n"},
        {"InvalidUtf8",
         [](const fs::path& d) {
             return readBytes(d, "Name;Vorname;BLZ\nM\xFCller;\xC3;\xED\xA0\x80\n", "UTF-8");
         },
         0, written(1), "CLIENT\tM\x9Fller, \xCC\t\t\x92\xCA\xDB\t\t\t\t\n"},
        {"ColumnNumberTooLarge",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             Invocation invocation = readFrom(d, "daten.csv");
             invocation.arguments.insert(invocation.arguments.begin(), {"--ort", "4"});
             return invocation;
         },
         1, "rezizeza-convert: Eintrag in Ort zu groß, so viele Spalten gibt es nicht\n",
         std::nullopt},
        {"OutputFolderMissing",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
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
             return Invocation{{(d / "daten.csv").string(), (d / "ordner").string()}, false};
         },
         1,
         "rezizeza-convert: {}/ordner konnte nicht gespeichert werden: Das Ziel ist ein Ordner\n",
         std::nullopt},
        {"OutputIsAFifo",
         [](const fs::path& d) {
             writeFile(d / "daten.csv", kAddresses);
             ::mkfifo((d / "ausgabe").c_str(), 0644);
             return Invocation{{(d / "daten.csv").string(), (d / "ausgabe").string()}, false};
         },
         1,
         "rezizeza-convert: {}/ausgabe konnte nicht gespeichert werden: Das Ziel ist keine "
         "gewöhnliche Datei\n",
         std::nullopt},
        {"OutputFolderNotWritable",
         [](const fs::path& d) {
             Invocation invocation = readBytes(d, kAddresses, "UTF-8");
             fs::permissions(d, fs::perms::owner_write, fs::perm_options::remove);
             invocation.asNobody = true;
             return invocation;
         },
         1, std::string(kCannotSave) + "Zugriff verweigert\n", std::nullopt},
        {"OutputBeyondTheFileSizeLimit",
         [](const fs::path& d) {
             std::string many = kAddresses;
             for (int i = 0; i < 100; ++i) many += "Schulz;Bernd;50010517\n";
             Invocation invocation = readBytes(d, many, "UTF-8");
             invocation.fileSizeLimit = 1000;
             return invocation;
         },
         1, std::string(kCannotSave) + "Die Datei ist zu groß\n", std::nullopt},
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
             fs::create_directories(d / "config" / "rezizeza-import.plist");
             return readBytes(d, kAddresses, "UTF-8");
         },
         0,
         "rezizeza-convert: Datei {}/config/rezizeza-import.plist ist keine gewöhnliche Datei und "
         "kann nicht eingelesen werden\n" +
             written(1),
         kNewOutput},
    };
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer ends a program on a failed allocation instead of throwing.
    rows.push_back(
        {"AddressFileTooBigForMemory",
         [](const fs::path& d) {
             writeFile(d / "riesig.csv", "");
             fs::resize_file(d / "riesig.csv", std::uintmax_t{1} << 40);  // sparse
             return readFrom(d, "riesig.csv");
         },
         1,
         "rezizeza-convert: Datei {}/riesig.csv konnte nicht gelesen werden: Nicht genug "
         "Arbeitsspeicher\n",
         std::nullopt});
#endif
    return rows;
}

// Names the row in test output instead of dumping its bytes.
void PrintTo(const BadInput& row, std::ostream* out) { *out << row.name; }

class BadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, ExitStatusMessageAndFiles) {
    const BadInput& row = GetParam();
    TempDir temp;
    // The row's folder, open to the user nobody so that only the file's own permissions count.
    const fs::path dir = temp / "ordner";
    fs::create_directory(dir);
    fs::permissions(temp.path(), fs::perms::others_exec, fs::perm_options::add);
    writeFile(dir / "REZIZEZA.TAB", kOldOutput);
    const Invocation invocation = row.prepare(dir);
    auto before = filesIn(dir);

    const Outcome outcome = runConverter(dir, invocation);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);

    ASSERT_FALSE(outcome.blocked) << "the converter did not finish";
    EXPECT_EQ(outcome.exitStatus, row.exitStatus);
    EXPECT_EQ(outcome.standardError, withFolder(row.message, dir));
    if (row.output) before["REZIZEZA.TAB"] = *row.output;
    EXPECT_EQ(filesIn(dir), before) << "files changed, or a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(Converter, BadInputs, testing::ValuesIn(badInputs()),
                         [](const testing::TestParamInfo<BadInput>& row) {
                             return row.param.name;
                         });

}  // namespace
