#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "meme/picture_transform.h"

class QAction;
class QMenu;

namespace qc {

// The picture area's right-click menu: 打开图片… (Ctrl+O), 粘贴图片 (Ctrl+V), 适应窗口, 原始大小
// (Ctrl+0), 截图…, 旋转 (向左/向右旋转 90°), 翻转 (水平, 垂直), 裁剪; also opened from the keyboard
// by the menu key or Shift+F10 when the control with the focus has no menu of its own. Its
// shortcuts work anywhere in the window; inside an edit box Ctrl+V stays the box's own text paste,
// because edit boxes claim it first. It also remembers the folder the open dialog was last left in,
// and says when that changes so it can be kept for the next run.
class PictureMenu : public QObject {
    Q_OBJECT
  public:
    // Asks for one file to open: parent, dialog title, starting folder, name filter.
    using FileChooser =
        std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;

    explicit PictureMenu(QWidget* window);

    // The menu opens over this widget's area (binds once).
    bool bind(QWidget* area);
    // Watches a control added to the window after binding, which keeps its right clicks from
    // the window as the caption does.
    void watch(QWidget* control);

    QMenu* menu() const { return m_menu; }
    QAction* openAction() const { return m_open; }
    QAction* pasteAction() const { return m_paste; }
    QAction* screenshotAction() const { return m_screenshot; }
    QAction* fitAction() const { return m_fit; }
    QAction* originalSizeAction() const { return m_originalSize; }
    QMenu* rotateMenu() const { return m_rotate; }
    QMenu* flipMenu() const { return m_flip; }
    QAction* cropAction() const { return m_crop; }
    // The item of a turn the menu offers (not PictureTurn::Half, which it does not).
    QAction* turnAction(PictureTurn turn) const { return m_turns[std::size_t(turn)]; }

    // The file the user picks in the platform's file dialog, filtered to the formats we read and
    // starting in the last folder used (the Pictures folder the first time); empty if none.
    QString chooseFile(QWidget* parent);
    QString startFolder() const;
    const QString& lastFolder() const { return m_lastFolder; }
    void setLastFolder(const QString& folder) { m_lastFolder = folder; }
    // Tests put a chooser of their own in place of the dialog.
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

  signals:
    void openRequested();
    void pasteRequested();
    void screenshotRequested();
    void fitRequested();
    void originalSizeRequested();
    void turnRequested(PictureTurn turn);
    void cropRequested();
    // Just before the menu shows, so its items can say what can be done now.
    void aboutToShow();
    // A file was chosen in another folder than before.
    void lastFolderChanged(const QString& folder);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_area;
    QMenu* m_menu;
    QAction* m_open;
    QAction* m_paste;
    QAction* m_screenshot;
    QAction* m_fit;
    QAction* m_originalSize;
    QMenu* m_rotate;
    QMenu* m_flip;
    QAction* m_crop;
    std::array<QAction*, 5> m_turns{};
    QString m_lastFolder;
    FileChooser m_chooser;
};

}  // namespace qc
