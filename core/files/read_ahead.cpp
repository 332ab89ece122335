// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/read_ahead.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace rezizeza {
namespace {

// A mapping is given back in steps this large: each step costs every core a flush of its
// address cache, and the memory held stays small beside that of a block's lines.
constexpr std::size_t kReleaseStep = std::size_t{8} << 20;

}  // namespace

ReadAhead::ReadAhead(RegularFile& file, std::size_t blockSize, FileIo& io, BlockStep step)
    : file_(file),
      io_(io),
      step_(std::move(step)),
      blockSize_(blockSize),
      mapped_(io.mayMap() ? file.map() : std::nullopt),
      stepInput_(step_ && !mapped_ ? std::make_unique_for_overwrite<char[]>(blockSize) : nullptr),
      // A mapped file without a step leaves the thread nothing worth its hand-overs to do.
      blocks_(
          Handoff<Block>::Ahead{}, [this](Block& block) { return make(block); },
          !(mapped_ && !step_)) {}

Result<std::string_view> ReadAhead::next() {
    if (!final_ && blocks_.take(current_)) {
        Result<std::string_view> block = handOver(current_);
        if (!block || block.value().empty()) final_ = block;
        return block;
    }
    return final_.value_or(std::string_view{});
}

bool ReadAhead::make(Block& block) {
    if (made_) return false;
    block.got = fill(block);
    made_ = !block.got || block.got.value() == 0;
    return true;
}

Result<std::string_view> ReadAhead::handOver(const Block& block) {
    if (!block.got) return block.got.error();
    // Checked as every block is handed over, the end included, after the block was read and the
    // caller was done with the one before: a stop or a change of the file ends the reading at
    // once, and no block read before it counts.
    if (const int interrupted = interruption(); interrupted != 0) {
        return file_.readError(interrupted);
    }
    if (mapped_ && !step_) {
        releaseBefore(block.got.value() > 0
                          ? static_cast<std::size_t>(block.view.data() - mapped_->data())
                          : mapped_->size());
    }
    // A step's output is viewed only now: a short one lives inside the block, which moved.
    return (step_ ? std::string_view(block.out) : block.view).substr(0, block.got.value());
}

int ReadAhead::interruption() const {
    if (io_.stopAsked()) return ECANCELED;
    // A mapped file that shrank gave zeros for what it lost, and one written to or cut and
    // grown again a mix of old and new bytes (or zeros) that no change of size shows.
    if ((mapped_ && mapped_->shrank()) || file_.changed()) return ESTALE;
    return 0;
}

void ReadAhead::releaseBefore(std::size_t until) {
    if (until - released_ < kReleaseStep && until < mapped_->size()) return;
    mapped_->release(released_, until);
    released_ = until;
}

Result<std::string_view> ReadAhead::nextBytes(char* buffer) {
    if (mapped_) {
        const std::size_t length = std::min(blockSize_, mapped_->size() - at_);
        mapped_->bringIn(at_, length);
        io_.beforeBlock(at_);
        const std::string_view bytes(mapped_->data() + at_, length);
        at_ += length;
        return bytes;
    }
    io_.beforeBlock(at_);
    const Result<std::size_t> got = file_.read(std::span(buffer, blockSize_), io_);
    if (!got) return got.error();
    at_ += got.value();
    return std::string_view(buffer, got.value());
}

Result<std::size_t> ReadAhead::fill(Block& block) {
    if (!step_) {
        if (!mapped_ && !block.read)
            block.read = std::make_unique_for_overwrite<char[]>(blockSize_);
        const Result<std::string_view> got = nextBytes(block.read.get());
        if (!got) return got.error();
        block.view = got.value();
        return got.value().size();
    }
    std::string& out = block.out;
    if (stepEnded_) return std::size_t{0};
    // A block whose step gives nothing is not handed over: an empty block means the end.
    for (;;) {
        const Result<std::string_view> got = nextBytes(stepInput_.get());
        if (!got) return got.error();
        stepEnded_ = got.value().empty();
        step_(got.value(), stepEnded_, out);
        if (mapped_) releaseBefore(at_);
        if (stepEnded_ || !out.empty()) return out.size();
    }
}

}  // namespace rezizeza
