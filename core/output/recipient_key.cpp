// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/recipient_key.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace rezizeza {
namespace {

// MurmurHash3's 128-bit variant for x64 (Austin Appleby, public domain): fast on short text and
// well mixed in all 128 bits.
constexpr std::uint64_t kC1 = 0x87c37b91114253d5ULL;
constexpr std::uint64_t kC2 = 0x4cf5ad432745937fULL;

constexpr std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

constexpr std::uint64_t finalMix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

std::uint64_t load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

}  // namespace

RecipientKey recipientKeyOf(std::string_view bytes) {
    const char* data = bytes.data();
    const std::size_t length = bytes.size();
    const std::size_t blocks = length / 16;
    std::uint64_t h1 = 0;
    std::uint64_t h2 = 0;
    for (std::size_t i = 0; i < blocks; ++i) {
        std::uint64_t k1 = load64(data + i * 16);
        std::uint64_t k2 = load64(data + i * 16 + 8);
        k1 *= kC1;
        k1 = rotl(k1, 31);
        k1 *= kC2;
        h1 ^= k1;
        h1 = rotl(h1, 27);
        h1 += h2;
        h1 = h1 * 5 + 0x52dce729;
        k2 *= kC2;
        k2 = rotl(k2, 33);
        k2 *= kC1;
        h2 ^= k2;
        h2 = rotl(h2, 31);
        h2 += h1;
        h2 = h2 * 5 + 0x38495ab5;
    }
    // The last up to 15 bytes, little-endian, as the reference reads them.
    const auto* tail = reinterpret_cast<const unsigned char*>(data + blocks * 16);
    const std::size_t rest = length & 15;
    std::uint64_t k1 = 0;
    std::uint64_t k2 = 0;
    for (std::size_t i = rest; i > 8; --i) k2 = (k2 << 8) | tail[i - 1];
    for (std::size_t i = rest < 8 ? rest : 8; i > 0; --i) k1 = (k1 << 8) | tail[i - 1];
    if (rest > 8) {
        k2 *= kC2;
        k2 = rotl(k2, 33);
        k2 *= kC1;
        h2 ^= k2;
    }
    if (rest > 0) {
        k1 *= kC1;
        k1 = rotl(k1, 31);
        k1 *= kC2;
        h1 ^= k1;
    }
    h1 ^= length;
    h2 ^= length;
    h1 += h2;
    h2 += h1;
    h1 = finalMix(h1);
    h2 = finalMix(h2);
    h1 += h2;
    h2 += h1;
    return {h1, h2};
}

namespace {

// Zeroed memory for `size` keys: a free table, its pages only touched once used.
RecipientKey* zeroedSlots(std::size_t size) {
    const std::size_t bytes = size * sizeof(RecipientKey);
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    madvise(memory, bytes, MADV_HUGEPAGE);  // only a hint: fewer address translations missed
    return static_cast<RecipientKey*>(memory);
}

void release(RecipientKey* slots, std::size_t size) {
    if (slots != nullptr) munmap(slots, size * sizeof(RecipientKey));
}

std::size_t placeOf(const RecipientKey* slots, std::size_t size, RecipientKey key) {
    std::size_t i = key.low & (size - 1);
    while (!(slots[i] == key) && !(slots[i] == RecipientKey{})) i = (i + 1) & (size - 1);
    return i;
}

}  // namespace

bool RecipientKeys::insert(RecipientKey key) {
    if (key == RecipientKey{}) key.low = 1;  // all zero marks a free slot: one more collision
    // Half full at most: an insert then looks at two or three slots on average.
    if ((count_ + 1) * 2 > size_) grow();
    RecipientKey& slot = slots_[placeOf(slots_, size_, key)];
    if (slot == key) return false;
    slot = key;
    ++count_;
    return true;
}

void RecipientKeys::clear() {
    release(slots_, size_);
    slots_ = nullptr;
    size_ = 0;
    count_ = 0;
}

void RecipientKeys::grow() {
    const std::size_t size = size_ == 0 ? 1024 : size_ * 2;
    RecipientKey* slots = zeroedSlots(size);
    for (std::size_t i = 0; i < size_; ++i) {
        if (!(slots_[i] == RecipientKey{})) slots[placeOf(slots, size, slots_[i])] = slots_[i];
    }
    release(slots_, size_);
    slots_ = slots;
    size_ = size;
}

}  // namespace rezizeza
