#include "tests/memo/FailingAllocations.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The memo tests' operator new and delete: malloc and free, but for the
// allocations an AllocationsFail makes fail. Every other part of the program,
// Qt's libraries among them, allocates through them too.

namespace {

std::atomic<std::size_t> failFrom{SIZE_MAX};

void* Allocate(std::size_t bytes)
{
    if (bytes >= failFrom.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* memory = std::malloc(bytes == 0 ? 1 : bytes))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t bytes)
{
    return Allocate(bytes);
}

void* operator new[](std::size_t bytes)
{
    return Allocate(bytes);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace bytrow::test {

AllocationsFail::AllocationsFail(std::size_t bytes)
{
    failFrom.store(bytes, std::memory_order_relaxed);
}

AllocationsFail::~AllocationsFail()
{
    failFrom.store(SIZE_MAX, std::memory_order_relaxed);
}

} // namespace bytrow::test
