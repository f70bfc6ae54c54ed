#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace qc {

struct WindowParts;

// Closing over a meme that changed since the start or the last copy or save that worked asks
// first: 保存到桌面 (the window closes once the save worked), 不保存 or 取消 (the window stays).
// An unchanged meme closes at once, as before.
class CloseQuestion : public QObject {
    Q_OBJECT
  public:
    CloseQuestion(WindowParts& ui, QWidget& window);

    // From the window's close event: whether it may close now. If not, the question is open
    // (only ever one) and the answer decides.
    bool mayClose();
    // The open question, if any.
    QMessageBox* question() const;

  private:
    void answered(QAbstractButton* button);
    void leave();

    WindowParts& m_ui;
    QWidget& m_window;
    QPointer<QMessageBox> m_question;
    QAbstractButton* m_save = nullptr;
    QAbstractButton* m_discard = nullptr;
    bool m_leaving = false;
};

}  // namespace qc
