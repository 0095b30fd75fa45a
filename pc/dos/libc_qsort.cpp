// qsort as a stable binary insertion sort. The host's C library sorts
// with a merge sort, so elements that compare equal keep their order there;
// keeping it here too makes both builds list ties the same way. Without a
// heap this needs no memory beyond one element: O(n log n) comparisons and
// block moves of the elements in between, which for the small elements
// sorted here (indexes into a table) are a few thousand bytes at a time.
#include <stdlib.h>
#include <string.h>

namespace {

// Moves the element at 'to + gap' down to 'to', shifting the 'gap' bytes
// before it up by one element, without a buffer larger than 'size' bytes
// when it fits in 'scratch'.
void rotate_into_place(unsigned char* to, size_t gap, size_t size)
{
    unsigned char scratch[64];
    if (size <= sizeof scratch) {
        memcpy(scratch, to + gap, size);
        memmove(to + size, to, gap);
        memcpy(to, scratch, size);
        return;
    }
    // Large elements: bubble the element down one element at a time.
    for (unsigned char* at = to + gap; at > to; at -= size)
        for (size_t i = 0; i < size; ++i) {
            const unsigned char t = at[i];
            at[i] = at[i - size];
            at[i - size] = t;
        }
}

} // namespace

extern "C" void qsort(void* base, size_t count, size_t size, int (*compare)(const void*, const void*))
{
    unsigned char* const first = static_cast<unsigned char*>(base);
    for (size_t i = 1; i < count; ++i) {
        unsigned char* const element = first + i * size;
        // The first position whose element is greater than this one.
        size_t low = 0;
        size_t high = i;
        while (low < high) {
            const size_t middle = low + (high - low) / 2;
            if (compare(element, first + middle * size) < 0)
                high = middle;
            else
                low = middle + 1;
        }
        if (low < i)
            rotate_into_place(first + low * size, (i - low) * size, size);
    }
}

extern "C" int abs(int value) { return value < 0 ? -value : value; }
extern "C" long labs(long value) { return value < 0 ? -value : value; }
