// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/mapped_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <mutex>
#include <utility>

namespace rezizeza {
namespace {

// The mappings the bus-error handler looks at. A signal handler may only read atomics, so the
// table has a fixed size; a file that finds no free place is read instead of mapped.
struct Guarded {
    std::atomic<char*> begin{nullptr};
    std::atomic<std::size_t> size{0};
    std::atomic<bool> shrank{false};
};
std::array<Guarded, 8> guarded;
std::mutex guardedChanging;
struct sigaction previousHandler {};
std::size_t pageSize = 4096;

// Reading a page the file no longer has raises SIGBUS: zeros take the place of that page and
// of all after it (the file ends before them too), so that the reading goes on to where the
// reader sees the note the mapping makes, without a fault for every page. A bus error anywhere
// else is handled as it would have been.
void onBusError(int signal, siginfo_t* info, void* context) {
    char* const at = static_cast<char*>(info->si_addr);
    for (Guarded& g : guarded) {
        char* const begin = g.begin.load();
        const std::size_t size = g.size.load();
        if (begin == nullptr || at < begin || at >= begin + size) continue;
        const std::size_t page = static_cast<std::size_t>(at - begin) / pageSize * pageSize;
        if (::mmap(begin + page, size - page, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            g.shrank.store(true);
            return;
        }
    }
    if ((previousHandler.sa_flags & SA_SIGINFO) != 0) {
        if (previousHandler.sa_sigaction != nullptr) {
            previousHandler.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN) {
        previousHandler.sa_handler(signal);
        return;
    }
    // The fault comes again on return and ends the program, as it would have.
    ::signal(SIGBUS, SIG_DFL);
}

void installHandler() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previousHandler);
    });
}

}  // namespace

std::optional<MappedBytes> MappedBytes::of(int fd, std::size_t size) {
    if (size == 0) return std::nullopt;
    installHandler();
    const std::lock_guard lock(guardedChanging);
    for (std::size_t slot = 0; slot < guarded.size(); ++slot) {
        if (guarded[slot].begin.load() != nullptr) continue;
        void* const mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) return std::nullopt;
        auto* const data = static_cast<char*>(mapped);
        guarded[slot].shrank.store(false);
        guarded[slot].size.store(size);
        guarded[slot].begin.store(data);
        return MappedBytes(data, size, slot);
    }
    return std::nullopt;
}

MappedBytes::MappedBytes(MappedBytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(other.size_), slot_(other.slot_) {}

MappedBytes::~MappedBytes() {
    if (data_ == nullptr) return;
    const std::lock_guard lock(guardedChanging);
    guarded[slot_].begin.store(nullptr);
    ::munmap(data_, size_);
}

void MappedBytes::bringIn([[maybe_unused]] std::size_t from,
                          [[maybe_unused]] std::size_t length) const {
#ifdef MADV_POPULATE_READ
    const std::size_t start = from / pageSize * pageSize;
    if (length > 0) ::madvise(data_ + start, from + length - start, MADV_POPULATE_READ);
#endif
}

void MappedBytes::release(std::size_t from, std::size_t to) const {
    const std::size_t start = from / pageSize * pageSize;
    const std::size_t end = to / pageSize * pageSize;
    if (end > start) ::madvise(data_ + start, end - start, MADV_DONTNEED);
}

bool MappedBytes::shrank() const { return guarded[slot_].shrank.load(); }

}  // namespace rezizeza
