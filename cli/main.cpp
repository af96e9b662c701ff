// veltrin-data: hands the arguments and the standard streams to the
// command and returns its exit status.
#include "cli/VeltrinData.h"

#include "files/FileName.h"
#include "glyph/MappedAllocations.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>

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
    // The decoders' buffers from their threads' heaps (MappedAllocations.h).
    FixMappedAllocationThreshold();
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
