#pragma once
// Caps the test process's address space (RLIMIT_AS), so that an allocation
// that would succeed on a large machine fails here as it would on a small
// one. Builds with the address sanitizer reserve terabytes of shadow memory
// up front and cannot run under such a cap: there it is not applied.

#include <QString>

class AddressSpaceCap {
public:
    static constexpr unsigned long long kDefaultBytes = 1536ULL * 1024 * 1024;

    // Applies the cap; false, with the reason, when it is not applied.
    static bool Apply(unsigned long long bytes, QString* reason);
    // Whether this build runs with the address sanitizer.
    static bool Sanitized();
};
