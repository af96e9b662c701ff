// veltrin-data: hands the arguments and the standard streams to the
// command and returns its exit status.
#include "cli/VeltrinData.h"

#include "files/FileName.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// Qt's own diagnostics (a picture reader's warnings about a damaged file,
// say) are not for users of this program: every failure is reported as one
// line of its own.
void QuietMessages(QtMsgType, const QMessageLogContext&, const QString&)
{
}

}  // namespace

int main(int argc, char* argv[])
{
#ifdef SIGXFSZ
    // A write past the file-size limit (ulimit -f) then fails with an error
    // that is reported, instead of killing the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    qInstallMessageHandler(QuietMessages);
#ifdef __GLIBC__
    // A fixed threshold for the C library's mapped allocations: the
    // decoders' working buffers (a few hundred kB for a wide picture) then
    // come from the heap of their thread from the first picture on, where
    // the adaptive threshold left them to the order the program happened
    // to free things in. Measured: a pair of 64-megapixel JPEGs decoded
    // side by side took 82 ms with the adaptive threshold and 61 to 64 ms
    // with a fixed one of 2 to 8 MiB (the decode alone is 54 ms). Blocks
    // above it (whole files, a sheet) are still mapped and given back at
    // once.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
#ifdef _WIN32
    // Windows gives the arguments whole only in its wide command line,
    // which the application object reads.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
#else
    // No application object: nothing here runs an event loop or needs the
    // C library's locale, and setting them up costs as much as the rest of
    // a small pair's work. The arguments are file names and words as
    // bytes, decoded so that a name that is not UTF-8 keeps its bytes.
    const QStringList arguments = FileName::Arguments(argc, argv);
#endif
    QCoreApplication::setApplicationName(VeltrinData::ProgramName());
    QCoreApplication::setApplicationVersion(VeltrinData::Version());

#ifdef _WIN32
    // The data text carries its own CR LF and pictures are bytes: standard
    // input and output are binary, not the C library's text mode, which
    // would turn every LF into CR LF (and CR LF into CR CR LF).
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QFile in, out, err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    VeltrinData command(&in, &out, &err);
    const int status = command.Run(arguments);
    out.close();
    return status;
}
