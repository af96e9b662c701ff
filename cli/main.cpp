// veltrin-data: hands the arguments and the standard streams to the
// command and returns its exit status.
#include "VeltrinData.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(VeltrinData::ProgramName());
    QCoreApplication::setApplicationVersion(VeltrinData::Version());

    QFile in, out, err;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    VeltrinData command(&in, &out, &err);
    const int status = command.Run(QCoreApplication::arguments());
    out.close();
    return status;
}
