#include "platform/core/RecycledBlocks.h"

#include <array>
#include <new>

namespace rl {

namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // up to 2 KiB

/// A freed block, holding the next one of its class.
struct FreeBlock {
  FreeBlock* next;
};

/// The free blocks of one thread, by size class; handed back to the heap when it ends.
struct FreeLists {
  std::array<FreeBlock*, kClasses> heads{};

  ~FreeLists() {
    for (FreeBlock*& head : heads) {
      while (head != nullptr) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

FreeLists& freeLists() {
  thread_local FreeLists lists;
  return lists;
}

/// The size class of a block, or kClasses when it is too large to keep.
std::size_t classOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kClassBytes;
}

}  // namespace

void* recycledAllocate(std::size_t size) {
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClasses) {
    return ::operator new(size);
  }
  FreeBlock*& head = freeLists().heads[sizeClass];
  if (head != nullptr) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  return ::operator new((sizeClass + 1) * kClassBytes);
}

void recycledFree(void* block, std::size_t size) noexcept {
  if (block == nullptr) {
    return;
  }
  const std::size_t sizeClass = classOf(size);
  if (sizeClass >= kClasses) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = freeLists().heads[sizeClass];
  head = new (block) FreeBlock{head};
}

}  // namespace rl
