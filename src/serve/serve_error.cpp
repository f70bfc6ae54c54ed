/*
 * Turns a ServeError's two reasons into a compact one-line JSON body; its status and retry delay
 * stay out of it.
 */
#include "serve/serve_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qc {

QByteArray ErrorJson(const ServeError& error) {
    QJsonObject body;
    body.insert(QStringLiteral("error"), QString::fromStdString(error.english));
    body.insert(QStringLiteral("错误"), QString::fromStdString(error.chinese));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

}  // namespace qc
