#pragma once

#include <cstddef>

namespace bytrow::test {

// While one lives, every allocation through operator new of `bytes` bytes or
// more fails with std::bad_alloc, as when the system has no more memory to
// give: the memo tests' own operator new (FailingAllocations.cpp) sees to it.
// Smaller allocations go on as ever.
class AllocationsFail {
public:
    explicit AllocationsFail(std::size_t bytes);
    AllocationsFail(const AllocationsFail&) = delete;
    AllocationsFail& operator=(const AllocationsFail&) = delete;
    ~AllocationsFail();
};

} // namespace bytrow::test
