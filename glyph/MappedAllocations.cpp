#include "glyph/MappedAllocations.h"

// Any header of the C library tells which one it is (__GLIBC__).
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void FixMappedAllocationThreshold()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}
