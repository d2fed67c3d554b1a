#include "tests/support/FailingAllocations.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The test program's operator new and delete: malloc and free, but for the
// allocations an AllocationsFail or a OneAllocationFails makes fail.

namespace {

// Allocations of this many bytes or more fail.
std::atomic<std::size_t> failFrom{SIZE_MAX};

// Allocations left before one fails; below 0, none fails.
std::atomic<long long> allocationsLeft{-1};

void* Allocate(std::size_t bytes)
{
    if (bytes >= failFrom.load(std::memory_order_relaxed))
        throw std::bad_alloc();
    if (allocationsLeft.load(std::memory_order_relaxed) >= 0
        && allocationsLeft.fetch_sub(1, std::memory_order_relaxed) == 0)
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

OneAllocationFails::OneAllocationFails(std::size_t before)
{
    allocationsLeft.store(static_cast<long long>(before), std::memory_order_relaxed);
}

OneAllocationFails::~OneAllocationFails()
{
    allocationsLeft.store(-1, std::memory_order_relaxed);
}

bool OneAllocationFails::Came() const
{
    return allocationsLeft.load(std::memory_order_relaxed) < 0;
}

} // namespace bytrow::test
