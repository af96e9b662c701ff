#pragma once
// The C library's threshold for allocations it maps from the system, fixed
// for a process that decodes pictures on threads of its own.

// Sets a fixed threshold of 4 MiB (where the C library lets it be set;
// elsewhere does nothing). The decoders' working buffers, a few hundred kB
// for a wide picture, then come from the heap of their thread from the
// first picture on, where the C library's adaptive threshold left them to
// the order in which the process happened to free earlier blocks; blocks
// above it (whole files, a sheet, a picture held whole) are still mapped
// and given back at once. Measured: a pair of 64-megapixel JPEGs decoded
// side by side on two workers took 82 ms with the adaptive threshold and 61
// to 64 ms with one fixed at 2 to 8 MiB (the two decodes alone take 54 ms);
// the peaks of the memory benchmark did not change.
void FixMappedAllocationThreshold();
