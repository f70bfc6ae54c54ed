/*
 * Starts the offscreen QGuiApplication for a windowless command. The platform and the quiet
 * message handler are set before construction, and the fonts are set up once the application
 * exists.
 */
#include "shell/cli_application.h"

#include <cstdio>

#include "shell/font_faces.h"

namespace qc {
namespace {

void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

CliApplication::CliApplication(char* program) : m_argv{program, nullptr} {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepQtQuiet);
    m_app.emplace(m_argc, m_argv);
    SubstituteFontFaces();
    QGuiApplication::setFont(ControlsFont());
}

}  // namespace qc
