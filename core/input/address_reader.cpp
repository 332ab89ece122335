// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/address_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <utility>

#include "input/line_collector.h"
#include "text/decoder.h"

namespace rezizeza {
namespace {

constexpr std::size_t kBlockSize = 1 << 20;

Error readError(const std::filesystem::path& file, int code) {
    return Error{Error::Kind::ReadFailed, file.string(), code};
}

Result<ReadLines> readWholeFile(AddressFile& file, std::int64_t encodingIndex,
                                std::string_view trennzeichen, ReadFunction readBytes) {
    const Encoding encoding = encodingOfIndex(encodingIndex);
    // Decoded text is never longer than the file, except for rare transliterations.
    LineCollector collector(std::string(trennzeichen), file.size() + 1);
    // Single-byte encodings are decoded while the lines are cut, in one pass over the bytes.
    const std::array<std::string, 256>* table =
        isSingleByte(encoding) ? &singleByteTable(encoding) : nullptr;
    Decoder decoder(encoding);
    std::string block(kBlockSize, '\0');
    std::string decoded;
    for (;;) {
        const ssize_t got = readBytes(file.fd(), block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return readError(file.path(), errno);
        }
        if (got == 0) break;
        const std::string_view bytes(block.data(), static_cast<std::size_t>(got));
        if (table) {
            collector.addSingleByte(bytes, *table);
            continue;
        }
        decoded.clear();
        decoder.decode(bytes, decoded);
        collector.add(decoded);
    }
    decoded.clear();
    decoder.finish(decoded);
    collector.add(decoded);
    collector.finish();
    return ReadLines{std::move(collector.lines()), collector.columnCount()};
}

}  // namespace

AddressFile::AddressFile(std::filesystem::path path, int fd, std::size_t size)
    : path_(std::move(path)), fd_(fd), size_(size) {}

AddressFile::AddressFile(AddressFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

AddressFile::~AddressFile() {
    if (fd_ >= 0) ::close(fd_);
}

Result<AddressFile> openAddressFile(const std::filesystem::path& file) {
    // Non-blocking open, so that choosing a FIFO cannot hang the program before the type check.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int openError = errno;
        if (openError == ENOENT || openError == ENOTDIR) {
            return Error{Error::Kind::FileMissing, file.string()};
        }
        // A socket, or a device without its hardware, cannot even be opened.
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return Error{Error::Kind::NotRegularFile, file.string()};
        }
        return readError(file, openError);
    }
    struct stat info {};
    const bool described = ::fstat(fd, &info) == 0;
    const int statError = errno;
    if (!described || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (!described) return readError(file, statError);
        return Error{Error::Kind::NotRegularFile, file.string()};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return AddressFile(file, fd, static_cast<std::size_t>(info.st_size));
}

Result<ReadLines> readAddressLines(AddressFile& file, std::int64_t encodingIndex,
                                   std::string_view trennzeichen, ReadFunction readBytes) {
    // A file too big for memory (or one that claims to be, as a sparse file can) gets a
    // message instead of ending the program.
    try {
        return readWholeFile(file, encodingIndex, trennzeichen, readBytes ? readBytes : ::read);
    } catch (const std::bad_alloc&) {
        return readError(file.path(), ENOMEM);
    }
}

}  // namespace rezizeza
