#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace qc {

class FaceView;

// A face's right-click menu: 脸部黑白 (checked while it is black and white) and 移除脸部 (Delete).
// Each request names the face the menu was opened on.
class FaceMenu : public QObject {
    Q_OBJECT
  public:
    explicit FaceMenu(QWidget* window);

    void popup(FaceView* view, const QPoint& globalPos);
    QMenu* menu() const { return m_menu; }

  signals:
    void blackAndWhiteToggled(qc::FaceView* view, bool on);
    void removeRequested(qc::FaceView* view);

  private:
    QMenu* m_menu;
    QAction* m_blackAndWhite;
    QPointer<FaceView> m_view;
};

}  // namespace qc
