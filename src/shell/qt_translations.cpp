#include "shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qc {

bool LoadQtChineseTranslations(QCoreApplication& app) {
    // Owned by the application, so it lives exactly as long as the texts are looked up.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), folder) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    qWarning("quipcanvas: Qt's Chinese translations (qtbase_zh_CN.qm) are not in %s",
             qUtf8Printable(folder));
    return false;
}

}  // namespace qc
