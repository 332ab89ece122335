// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "simd/vector_path.h"
#include "text/code_pages.h"
#include "text/mac_roman.h"

namespace rezizeza {

// Turns bytes of one encoding into Mac OS Roman, block by block. Never fails: invalid bytes
// and characters that Mac OS Roman lacks become a close Latin letter or "?".
// A leading byte-order mark is dropped for UTF-8 and UTF-16; UTF-16 without one is read in
// the byte order its NUL bytes reveal, little-endian when in doubt. No look-alike is one of
// the structure bytes.
class Decoder {
  public:
    explicit Decoder(Encoding encoding, VectorPath path = activeVectorPath(),
                     const StructureBytes& structure = StructureBytes());

    // For a single-byte encoding, the Mac OS Roman bytes of every byte; else none.
    const std::array<std::string, 256>* table() const { return table_; }

    // Appends the decoded bytes to `out`.
    void decode(std::string_view bytes, std::string& out);
    // Puts the decoded bytes in place of `out`'s text. The same as clearing `out` and calling
    // decode(), but the bytes it held need no filling before they are written over: for a
    // string kept from block to block.
    void decodeOver(std::string_view bytes, std::string& out);
    // Flushes an incomplete sequence left at the end of the input.
    void finish(std::string& out);

  private:
    void decodeSingleByte(std::string_view bytes, std::string& out) const;
    std::size_t decodeUtf16(std::string_view bytes, bool final, std::string& out);
    // These write from `out`'s byte `at` on, in place of what follows.
    void decodeFrom(std::string_view bytes, std::string& out, std::size_t at);
    void decodeBuffered(std::string_view bytes, bool final, std::string& out, std::size_t at);
    std::size_t decodeUtf8(std::string_view bytes, bool final, std::string& out, std::size_t at);

    struct GuardedTables;

    Encoding encoding_;
    // Avx512 decodes Western European text 64 bytes at a time; the other paths but Plain copy
    // runs of ASCII 16 bytes at a time.
    VectorPath path_;
    StructureBytes structure_;
    std::shared_ptr<const GuardedTables> guarded_;  // when the shared tables will not do
    const std::array<std::string, 256>* table_ = nullptr;
    const std::array<char, 0x800>* twoByte_;  // of U+0080 to U+07FF; 0 where not one byte
    std::string pending_;                     // bytes of a sequence cut at a block boundary
    bool started_ = false;                    // the byte-order mark has been looked for
    bool bigEndian_ = false;                  // UTF-16 byte order
    std::optional<char16_t> highSurrogate_;
};

}  // namespace rezizeza
