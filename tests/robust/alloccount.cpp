// Heap bytes requested and not yet freed, counted exactly for the soak:
// this program's malloc, calloc, realloc and free come before the C
// library's for every caller in the process (SDL and its companions too)
// and pass on to glibc's own allocator. mallinfo2 alone cannot say "equal":
// where glibc places a block changes its rounding by a few bytes.
#include "alloccount.h"

#include <stdint.h>
#include <string.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);
}

namespace {

// An open-addressing table of live blocks (linear probing, deletion by
// shifting back), in static memory so that counting allocates nothing.
const size_t SLOTS = size_t(1) << 20;
struct Slot {
    uintptr_t p;  // 0: empty
    size_t n;
};
Slot table[SLOTS];
size_t live;
bool full;  // more live blocks than slots: the count is no longer exact
int busy;

struct Lock {
    Lock()
    {
        while (__atomic_test_and_set(&busy, __ATOMIC_ACQUIRE)) {
        }
    }
    ~Lock() { __atomic_clear(&busy, __ATOMIC_RELEASE); }
};

size_t home(uintptr_t p)
{
    return (size_t)((p >> 4) * 0x9E3779B97F4A7C15ull >> 44) & (SLOTS - 1);
}

void add(void* block, size_t n)
{
    if (block == NULL) {
        return;
    }
    Lock lock;
    uintptr_t p = (uintptr_t)block;
    for (size_t i = home(p), probes = 0; probes < SLOTS; i = (i + 1) & (SLOTS - 1), probes++) {
        if (table[i].p == 0) {
            table[i].p = p;
            table[i].n = n;
            live += n;
            return;
        }
    }
    full = true;
}

void drop(void* block)
{
    if (block == NULL) {
        return;
    }
    Lock lock;
    uintptr_t p = (uintptr_t)block;
    size_t i = home(p);
    while (table[i].p != p) {
        if (table[i].p == 0) {
            return;  // not ours (memalign and its like are not counted)
        }
        i = (i + 1) & (SLOTS - 1);
    }
    live -= table[i].n;
    table[i].p = 0;
    // Shift back every later entry of the run that may not stay past the gap.
    for (size_t j = (i + 1) & (SLOTS - 1); table[j].p != 0; j = (j + 1) & (SLOTS - 1)) {
        size_t h = home(table[j].p);
        bool movable = i <= j ? (h <= i || h > j) : (h <= i && h > j);
        if (movable) {
            table[i] = table[j];
            table[j].p = 0;
            i = j;
        }
    }
}

}  // namespace

extern "C" {

void* malloc(size_t size)
{
    void* p = __libc_malloc(size);
    add(p, size);
    return p;
}

void* calloc(size_t count, size_t size)
{
    void* p = __libc_calloc(count, size);
    add(p, count * size);
    return p;
}

void* realloc(void* old, size_t size)
{
    drop(old);
    void* p = __libc_realloc(old, size);
    if (p == NULL && size != 0) {
        add(old, 0);  // the old block lives on; its size is lost to the count
    }
    add(p, size);
    return p;
}

void free(void* p)
{
    drop(p);
    __libc_free(p);
}

}

size_t heapinuse()
{
    Lock lock;
    return full ? (size_t)-1 : live;
}
