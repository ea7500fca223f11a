#pragma once
// The store's sample blocks: each a few megabytes, made once and never resized, and most of each unused for
// most recordings (the second channel of a mono file, the work buffer beyond the view). They come zeroed
// from the system (calloc maps fresh zero pages for a block of this size), and making one writes nothing,
// so a page takes memory, and time, only once something is written to it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace voxtrel {

template <class T>
struct ZeroedAllocator {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
  using value_type = T;

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    void* p = std::calloc(n, sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept { std::free(p); }

  // A value-initialised element is the zero the block came with. This holds only for memory fresh from
  // allocate, which is why a block is never resized: growing one within its capacity would leave old values.
  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// A fixed-size block of samples, zero at the start.
using SampleBlock = std::vector<int16_t, ZeroedAllocator<int16_t>>;

}  // namespace voxtrel
