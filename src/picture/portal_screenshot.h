#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace qc {

// How the desktop portal answered a screenshot request: the file it wrote, the user gave up, or
// a refusal with a message the user can read.
struct PortalAnswer {
    enum class Kind { Taken, Cancelled, Failed };
    Kind kind = Kind::Failed;
    QString path;     // Taken: the local file holding the screenshot
    QString message;  // Failed: in Chinese
};

// Reads the Request's Response signal: 0 with a local file "uri" is a screenshot, 1 the user
// cancelling, anything else (or a remote or missing uri) a refusal.
PortalAnswer ReadPortalResponse(uint response, const QVariantMap& results);

// An interactive screenshot through xdg-desktop-portal's Screenshot interface on the session
// bus, where a Wayland compositor lets no program grab the screen itself. Emits `answered` once.
class PortalScreenshot : public QObject {
    Q_OBJECT
  public:
    explicit PortalScreenshot(QObject* parent = nullptr);
    void start();

  signals:
    void answered(const qc::PortalAnswer& answer);

  private slots:
    void onResponse(uint response, const QVariantMap& results);

  private:
    void listenAt(const QString& handle);
    void finish(const PortalAnswer& answer);

    QString m_handle;
    bool m_done = false;
};

}  // namespace qc
