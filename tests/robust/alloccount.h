// Exact count of the heap bytes in use (alloccount.cpp).
#ifndef CORVANE_ALLOCCOUNT_H
#define CORVANE_ALLOCCOUNT_H

#include <stddef.h>

// Bytes requested through malloc, calloc and realloc and not yet freed;
// (size_t)-1 when more blocks lived than the count can follow.
size_t heapinuse();

#endif
