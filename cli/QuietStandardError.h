#pragma once
// While it lives, the process's standard error (descriptor 2) goes to the
// null device. Some picture decoders (libpng among them) print their own
// complaints about a damaged file straight to it; veltrin-data reports every
// failure as one line of its own, so it holds one of these while decoding.
// Does nothing where there are no POSIX descriptors.

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved = -1;
};
