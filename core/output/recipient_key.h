// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rezizeza {

// 128 bits that stand for a recipient: two different recipients share them with a chance of
// about n² / 2¹²⁹ among n recipients.
struct RecipientKey {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const RecipientKey&) const = default;
};

RecipientKey recipientKeyOf(std::string_view bytes);

// The recipients seen so far, 16 bytes each in an open-addressed table at most half full, so
// that a million recipients take 32 MB. The table lies in memory of its own, on huge pages
// where the system grants them: each insert goes to a random place in it.
class RecipientKeys {
  public:
    RecipientKeys() = default;
    RecipientKeys(const RecipientKeys&) = delete;
    RecipientKeys& operator=(const RecipientKeys&) = delete;
    ~RecipientKeys() { clear(); }

    // Asks for the key's place in the table ahead of insert(), whose wait for memory then
    // overlaps with other work.
    void prefetch(RecipientKey key) const {
        if (size_ > 0) __builtin_prefetch(&slots_[key.low & (size_ - 1)]);
    }
    // False when the key was there already.
    bool insert(RecipientKey key);
    void clear();

  private:
    void grow();

    RecipientKey* slots_ = nullptr;  // an all-zero key marks a free slot
    std::size_t size_ = 0;           // slots, a power of two
    std::size_t count_ = 0;
};

}  // namespace rezizeza
