#include "shell/close_question.h"

#include <QMessageBox>
#include <QPushButton>

#include "shell/export_wiring.h"
#include "shell/meme_history.h"
#include "shell/window_parts.h"

namespace qc {

CloseQuestion::CloseQuestion(WindowParts& ui, QWidget& window)
    : QObject(&window), m_ui(ui), m_window(window) {}

QMessageBox* CloseQuestion::question() const {
    return m_question;
}

bool CloseQuestion::mayClose() {
    if (m_leaving || !m_ui.history->hasUnkeptChanges()) return true;
    if (m_question && m_question->isVisible()) {
        m_question->raise();
        m_question->activateWindow();
        return false;
    }
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("关闭窗口"),
                                QStringLiteral("表情包还没有复制或保存，关闭后将会丢失。"),
                                QMessageBox::NoButton, &m_window);
    box->setInformativeText(QStringLiteral("要先保存到桌面吗？"));
    m_save = box->addButton(QStringLiteral("保存到桌面"), QMessageBox::AcceptRole);
    m_discard = box->addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box->setDefaultButton(static_cast<QPushButton*>(m_save));
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // Asked without a nested event loop: the close event returns at once and the answer acts.
    connect(box, &QMessageBox::buttonClicked, this, &CloseQuestion::answered);
    // Answered or shut, it is gone: the next close asks anew.
    connect(box, &QDialog::finished, this, [this] { m_question = nullptr; });
    m_question = box;
    box->open();
    return false;
}

void CloseQuestion::answered(QAbstractButton* button) {
    if (button == m_discard) return leave();
    if (button != m_save) return;
    // As the button saves; a save that fails says so on the button and the window stays.
    QPointer<CloseQuestion> self(this);
    SaveMeme(m_ui, [self](bool worked) {
        if (worked && self) self->leave();
    });
}

void CloseQuestion::leave() {
    m_leaving = true;
    m_window.close();
}

}  // namespace qc
