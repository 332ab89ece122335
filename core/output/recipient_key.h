// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rezizeza {

// 128 bits that stand for a recipient: two different recipients share them with a chance of
// about n² / 2¹²⁹ among n recipients.
struct RecipientKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const RecipientKey&) const = default;
};

RecipientKey recipientKeyOf(std::string_view bytes);

// The recipients seen so far, 16 bytes each in an open-addressed table at most three quarters
// full, so that a million recipients take 32 MB.
class RecipientKeys {
  public:
    // False when the key was there already.
    bool insert(RecipientKey key);
    void clear();

  private:
    void grow();

    std::vector<RecipientKey> slots_;  // an all-zero key marks a free slot
    std::size_t count_ = 0;
};

}  // namespace rezizeza
