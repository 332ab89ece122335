// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "error.h"
#include "files/file_io.h"
#include "files/handoff.h"
#include "files/regular_file.h"

namespace rezizeza {

// Reads a file block by block on a thread of its own, one block ahead of the caller, so that
// the kernel's work happens while the caller works on the block before. A file that can be
// mapped is not copied at all: the blocks are views of the mapping, given back a few MiB at a
// time once the caller is done with them; the thread then only runs a step, if there is one.
class ReadAhead {
  public:
    // Work done on the reading thread: puts what the caller gets for each block read in place of
    // `out`'s text, and is called once more with `end` set (and no bytes) after the last block.
    using BlockStep = std::function<void(std::string_view bytes, bool end, std::string& out)>;

    ReadAhead(RegularFile& file, std::size_t blockSize, FileIo& io, BlockStep step = {});
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block (with a step, its output), valid until the next call; empty at the end of
    // the file. After a failure nothing more is read.
    Result<std::string_view> next();

  private:
    struct Block {
        // Without a mapping or a step, the bytes as read. Not filled in advance: the read is
        // the first to touch their pages.
        std::unique_ptr<char[]> read;
        std::string out;        // with a step: its output
        std::string_view view;  // without a step: the block as handed over
        Result<std::size_t> got = std::size_t{0};
    };

    // Makes the next block on the reading thread; false after the end or a failure.
    bool make(Block& block);
    // Fills `block`; the size it holds, 0 only at the end.
    Result<std::size_t> fill(Block& block);
    // The next bytes of the file, a view of the mapping or read into `buffer`; empty at the end.
    Result<std::string_view> nextBytes(char* buffer);
    // The block handed to the caller; at the end, whether the file stayed as it was.
    Result<std::string_view> handOver(const Block& block);
    // ECANCELED when the caller's FileIo asks to stop, ESTALE when the file changed since it was
    // opened, else 0.
    int interruption() const;
    // The caller is done with the mapping before `until` (the step's input, or the blocks).
    void releaseBefore(std::size_t until);

    RegularFile& file_;
    FileIo& io_;
    BlockStep step_;
    std::size_t blockSize_;
    std::optional<MappedBytes> mapped_;
    std::size_t at_ = 0;                             // where the next block begins in the file
    std::size_t released_ = 0;                       // the mapping before this has been given back
    std::unique_ptr<char[]> stepInput_;              // without a mapping: the bytes the step reads
    bool stepEnded_ = false;                         // the step has been told of the end
    bool made_ = false;                              // the end or a failure was made
    Block current_;                                  // the caller's
    std::optional<Result<std::string_view>> final_;  // the end or the failure handed over
    Handoff<Block> blocks_;                          // last: its thread starts reading at once
};

}  // namespace rezizeza
