#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qc::test {

// `quipcanvas-cli render` with the arguments: its exit code, −1 when it crashed or hung.
inline int RunCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(QC_CLI), QStringList{QStringLiteral("render")} + arguments);
    if (!cli.waitForFinished(30000)) return -1;
    return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace qc::test
