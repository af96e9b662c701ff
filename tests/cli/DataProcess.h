#pragma once
// Runs the real veltrin-data program (its path comes from the build) and
// collects its exit status, standard output and standard error.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct DataProcess {
    // Runs with the arguments in workingDirectory, feeding input to its
    // standard input; stdoutFile, when given, receives standard output.
    static DataProcess Run(const QStringList& arguments, const QString& workingDirectory = QString(),
                           const QByteArray& input = QByteArray(), const QString& stdoutFile = QString());

    bool finished = false;  // false when it crashed or did not end in time
    int status = -1;
    QByteArray out;
    QByteArray err;
};
