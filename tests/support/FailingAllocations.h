#pragma once

#include <cstddef>

// Allocations made to fail, as when the system has no more memory to give,
// for the tests of what a failed allocation leaves. The operator new and
// delete that see to it are in FailingAllocations.cpp, which a test program
// that makes allocations fail takes in as objects of its own
// (bytrow_failing_allocations): a program has one replacement of them, and
// every other part of it, Qt's libraries among them, allocates through it.
namespace bytrow::test {

// While one lives, every allocation through operator new of `bytes` bytes or
// more fails with std::bad_alloc. Smaller allocations go on as ever.
class AllocationsFail {
public:
    explicit AllocationsFail(std::size_t bytes);
    AllocationsFail(const AllocationsFail&) = delete;
    AllocationsFail& operator=(const AllocationsFail&) = delete;
    ~AllocationsFail();
};

// While one lives, the first `before` allocations through operator new go
// through and the next one fails with std::bad_alloc; those after it go
// through again.
class OneAllocationFails {
public:
    explicit OneAllocationFails(std::size_t before);
    OneAllocationFails(const OneAllocationFails&) = delete;
    OneAllocationFails& operator=(const OneAllocationFails&) = delete;
    ~OneAllocationFails();

    // Whether the allocation that fails has come yet.
    bool Came() const;
};

} // namespace bytrow::test
