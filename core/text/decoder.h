// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "simd/vector_path.h"
#include "text/code_pages.h"

namespace rezizeza {

// Turns bytes of one encoding into Mac OS Roman, block by block. Never fails: invalid bytes
// and characters that Mac OS Roman lacks become a close Latin letter or "?".
// A leading byte-order mark is dropped for UTF-8 and UTF-16; UTF-16 without one is read in
// the byte order its NUL bytes reveal, little-endian when in doubt.
class Decoder {
  public:
    explicit Decoder(Encoding encoding, VectorPath path = activeVectorPath());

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

    Encoding encoding_;
    // Avx512 decodes Western European text 64 bytes at a time; the other paths but Plain copy
    // runs of ASCII 16 bytes at a time.
    VectorPath path_;
    const std::array<std::string, 256>* table_ = nullptr;
    std::string pending_;     // bytes of a sequence cut at a block boundary
    bool started_ = false;    // the byte-order mark has been looked for
    bool bigEndian_ = false;  // UTF-16 byte order
    std::optional<char16_t> highSurrogate_;
};

}  // namespace rezizeza
