#include "tests/cli/DataProcess.h"

#include <QProcess>

namespace {

DataProcess RunOnce(const QStringList& arguments, const QString& workingDirectory, const QByteArray& input,
                    const QString& stdoutFile)
{
    DataProcess result;
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    if (!stdoutFile.isEmpty())
        process.setStandardOutputFile(stdoutFile);
#ifdef Q_OS_WIN
    // Under Wine on a busy machine a process takes seconds to start.
    constexpr int kStartMs = 60000, kRunMs = 120000;
#else
    constexpr int kStartMs = 10000, kRunMs = 30000;
#endif
    process.start(QStringLiteral(VELTRIN_DATA_BINARY), arguments);
    if (!process.waitForStarted(kStartMs))
        return result;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(kRunMs)) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
#ifdef Q_OS_WIN
    // Standard error is a text stream there: its lines end with CR LF.
    result.err.replace("\r\n", "\n");
#endif
    return result;
}

}  // namespace

DataProcess DataProcess::Run(const QStringList& arguments, const QString& workingDirectory, const QByteArray& input,
                             const QString& stdoutFile)
{
    DataProcess result = RunOnce(arguments, workingDirectory, input, stdoutFile);
#ifdef Q_OS_WIN
    // Under Wine a program now and then fails to start, or ends at once
    // without a word, on a busy machine (veltrin-data itself never fails
    // without saying why): one more try tells that from a fault of the
    // program's, which happens again.
    if ((!result.finished || result.status != 0) && result.out.isEmpty() && result.err.isEmpty())
        result = RunOnce(arguments, workingDirectory, input, stdoutFile);
#endif
    return result;
}
