#pragma once
// Components of one type side by side: each type's components (with their reference counts) come
// from blocks of their own, so a pass over one type's hook reads memory in order, as a loop over an
// array would, and not one scattered allocation after another.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace engine {

/// Fixed-size slots carved from blocks of growing size (8 slots, then twice as many, up to 64 KiB);
/// a freed slot is the next one taken. Blocks stay for the program's life, since a component may
/// outlive its world in a shared pointer; the slots are reused.
class SlotPool {
  public:
    SlotPool(std::size_t size, std::size_t align);
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    void* take();
    void give(void* slot);

    /// Over every pool: the bytes of the slots in use, and of the blocks taken from the heap.
    static std::size_t bytesInUse();
    static std::size_t blockBytes();

  private:
    struct Free {
        Free* next;
    };
    std::size_t align_;
    std::size_t size_;
    std::size_t blockSlots_ = 8;
    Free* free_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
};

/// Allocates single objects of T from T's own pool (arrays from the heap).
template <class T>
struct SlotAllocator {
    using value_type = T;
    SlotAllocator() = default;
    template <class U>
    SlotAllocator(const SlotAllocator<U>&) {}
    T* allocate(std::size_t n) {
        return n == 1 ? static_cast<T*>(pool().take()) : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) {
        if (n == 1)
            pool().give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const SlotAllocator<U>&) const {
        return true;
    }
    static SlotPool& pool() {
        static SlotPool* p = new SlotPool(sizeof(T), alignof(T));
        return *p;
    }
};

/// Frees an object made by makePooledUnique back into its type's pool.
template <class T>
struct SlotDelete {
    void operator()(T* p) const {
        p->~T();
        SlotAllocator<T>::pool().give(p);
    }
};
template <class T>
using PooledPtr = std::unique_ptr<T, SlotDelete<T>>;

/// An object owned alone, made in its type's pool (Bullet's collision objects, which its step walks
/// one after another).
template <class T, class... Args>
PooledPtr<T> makePooledUnique(Args&&... args) {
    void* slot = SlotAllocator<T>::pool().take();
    try {
        return PooledPtr<T>(::new (slot) T(std::forward<Args>(args)...));
    } catch (...) {
        SlotAllocator<T>::pool().give(slot);
        throw;
    }
}

/// A component made in its type's pool.
template <class T, class... Args>
std::shared_ptr<T> makePooled(Args&&... args) {
    return std::allocate_shared<T>(SlotAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
