// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/utf8_records.h"

#include <cerrno>

#include "text/mac_roman.h"

namespace rezizeza {
namespace {

constexpr std::size_t kFlushSize = 1 << 16;

}  // namespace

Utf8RecordWriter::Utf8RecordWriter(int fd, std::string name, FileIo& io)
    : fd_(fd), name_(std::move(name)), io_(io) {}

void Utf8RecordWriter::append(std::string_view macRomanRecord) {
    buffer_ += macRomanToUtf8(macRomanRecord);
    if (buffer_.size() >= kFlushSize) flush();
}

void Utf8RecordWriter::flush() {
    std::string_view rest = buffer_;
    while (!rest.empty() && failure_ == 0) {
        const ssize_t wrote = io_.write(fd_, rest.data(), rest.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            failure_ = wrote < 0 ? errno : EIO;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(wrote));
    }
    buffer_.clear();
}

Status Utf8RecordWriter::finish() {
    flush();
    if (failure_ != 0) return Error{Error::Kind::WriteFailed, name_, failure_};
    return Done{};
}

}  // namespace rezizeza
