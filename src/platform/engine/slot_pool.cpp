#include "platform/engine/slot_pool.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace engine {

namespace {
// Components are made and freed on the main thread; the lock only keeps another thread's rare
// allocation from tearing a list.
std::mutex& poolLock() {
    static auto* m = new std::mutex;
    return *m;
}
constexpr std::size_t kMaxBlockBytes = 64 * 1024;
std::size_t inUse = 0;
std::size_t blocks = 0;

// Under AddressSanitizer every slot is an allocation of its own, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocations = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocations = true;
#else
constexpr bool kOwnAllocations = false;
#endif
#else
constexpr bool kOwnAllocations = false;
#endif
}  // namespace

SlotPool::SlotPool(std::size_t size, std::size_t align) : align_(std::max(align, alignof(Free))) {
    size_ = (std::max(size, sizeof(Free)) + align_ - 1) / align_ * align_;
}

void* SlotPool::take() {
    if constexpr (kOwnAllocations) return ::operator new(size_, std::align_val_t(align_));
    std::lock_guard lock(poolLock());
    inUse += size_;
    if (Free* f = free_) {
        free_ = f->next;
        return f;
    }
    if (next_ == end_) {
        const std::size_t bytes = size_ * blockSlots_;
        next_ = static_cast<std::byte*>(::operator new(bytes, std::align_val_t(align_)));
        end_ = next_ + bytes;
        blocks += bytes;
        if (bytes * 2 <= kMaxBlockBytes) blockSlots_ *= 2;
    }
    void* slot = next_;
    next_ += size_;
    return slot;
}

void SlotPool::give(void* slot) {
    if constexpr (kOwnAllocations) return ::operator delete(slot, std::align_val_t(align_));
    std::lock_guard lock(poolLock());
    inUse -= size_;
    free_ = ::new (slot) Free{free_};
}

std::size_t SlotPool::bytesInUse() {
    std::lock_guard lock(poolLock());
    return inUse;
}

std::size_t SlotPool::blockBytes() {
    std::lock_guard lock(poolLock());
    return blocks;
}

}  // namespace engine
