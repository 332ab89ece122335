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
    // Records are converted as they arrive and written out once 65536 bytes have gathered, so the
    // buffer stays near that size.
    if (buffer_.size() >= kFlushSize) flush();
}

void Utf8RecordWriter::flush() {
    // After the first failure nothing more is written, but the buffer is still cleared so it
    // cannot grow; finish() reports that first errno.
    if (failure_ == 0) failure_ = io_.writeAll(fd_, buffer_);
    buffer_.clear();
}

Status Utf8RecordWriter::finish() {
    flush();
    if (failure_ != 0) return Error{Error::Kind::WriteFailed, name_, failure_};
    return Done{};
}

}  // namespace rezizeza
