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
    // The process's present virtual size in bytes, from /proc; 0 when unknown.
    static unsigned long long VirtualSize();

    // Caps the address space at the present virtual size plus room while it
    // lives (never above a lower cap already in force), and lifts the cap
    // again when it goes.
    class Room {
    public:
        explicit Room(unsigned long long room);
        ~Room();
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        // Whether the cap is in force.
        bool ok() const { return m_ok; }
        // Puts back the limit that was in force before; false when that fails.
        bool Lift();

    private:
        unsigned long long m_before = 0;
        bool m_ok = false;
        bool m_lifted = false;
    };
};
