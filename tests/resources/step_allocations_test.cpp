// The time step allocates nothing: every heap allocation of this process,
// through malloc or operator new, is counted, and many steps of the cloth
// must add none. Built for one program per binary, in the build without
// sanitizers only (they bring their own allocator).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "cloth/cloth_state.h"
#include "cloth/parameters.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* block, std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* block);

namespace {
long allocationCount = 0;
}  // namespace

extern "C" void* malloc(std::size_t size) {
    ++allocationCount;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    ++allocationCount;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, std::size_t size) {
    ++allocationCount;
    return __libc_realloc(block, size);
}
extern "C" void free(void* block) { __libc_free(block); }

void* operator new(std::size_t size) {
    if (void* block = malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    ++allocationCount;
    if (void* block = __libc_memalign(static_cast<std::size_t>(alignment), size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { free(block); }

namespace {

TEST(StepAllocationsTest, TheCounterSeesEveryKindOfAllocation) {
    const long before = allocationCount;
    void* block = std::malloc(16);
    delete new int(1);
    delete[] new double[4];
    std::free(block);
    EXPECT_EQ(allocationCount - before, 3);
}

TEST(StepAllocationsTest, ManyStepsWithPinningOnAndOffAllocateNothing) {
    layClothAtRest();
    stepCloth();  // anything done once, on first use, is not the step's cost

    for (const bool pinned : {true, false}) {
        pinEnabled = pinned;
        const long before = allocationCount;
        for (int i = 0; i < 2000; ++i) stepCloth();
        EXPECT_EQ(allocationCount - before, 0) << "pinning " << (pinned ? "on" : "off");
    }
    pinEnabled = true;
}

}  // namespace
