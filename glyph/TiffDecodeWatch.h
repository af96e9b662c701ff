#pragma once
// Qt's TIFF reader leaves libtiff's own error and warning handlers in
// place, so a fax-coded (CCITT) row that libtiff cannot decode whole is
// reported only on standard error, and the reader fills the row in and
// reports success. While a TiffDecodeWatch lives, libtiff's handlers are
// its own: they print nothing and note whether libtiff reported damage to
// the picture data, which the decode then refuses. The handlers before it
// come back when it ends. One watch lives at a time (others wait), since
// libtiff's handlers belong to the whole process.

#include <cstdarg>
#include <mutex>

class TiffDecodeWatch {
public:
    TiffDecodeWatch();
    ~TiffDecodeWatch();
    TiffDecodeWatch(const TiffDecodeWatch&) = delete;
    TiffDecodeWatch& operator=(const TiffDecodeWatch&) = delete;

    // Whether libtiff reported an error, or a fax decoder reported a row
    // it could not decode whole ("Bad code word", "Premature EOL", "Line
    // length mismatch"), since the watch began. Warnings about the file's
    // directory (unknown tags and the like) are no damage.
    bool SawDamage() const;

private:
    // libtiff's handler type (TIFFErrorHandler).
    using Handler = void (*)(const char* module, const char* format, va_list);
    std::unique_lock<std::mutex> m_lock;
    Handler m_oldError = nullptr;
    Handler m_oldWarning = nullptr;
};
