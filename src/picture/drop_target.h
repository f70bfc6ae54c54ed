#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace qc {

// The paths of the local files the data offers, in the order the drag source lists them; empty
// unless the data is a list of local files only (text, HTML and remote URLs are refused).
QStringList OfferedFiles(const QMimeData* data);

// The effect a drop takes, from the effects the drag source allows and the keys held: no key
// copy, else move, else link; Shift move; Ctrl copy; Ctrl+Shift nothing; nothing either when
// the data offers no files.
Qt::DropAction ChooseDropAction(Qt::DropActions allowed, Qt::KeyboardModifiers keys,
                                bool offersFiles);

// Whether one of the files starts like a picture: only then will a drop be taken. Reads a few
// bytes of regular files only, so a drag never waits on a pipe or a device.
bool OffersPicture(const QStringList& paths);

// The drop object: makes the area of one widget a drop target for lists of local files and for
// picture data (a picture dragged out of a browser or a chat program). Drops land wherever they
// fall over that area, also on the controls lying over it, and on the controls of the window
// that take drops of their own (the edit boxes), which get text drags only. A drag may come in
// anywhere and travel any way.
class DropTarget : public QObject {
    Q_OBJECT
  public:
    explicit DropTarget(QObject* parent = nullptr);

    // Binds once; a second binding fails and changes nothing.
    bool bind(QWidget* area);
    QWidget* boundWidget() const { return m_area; }

  signals:
    // The dropped files' paths, in the order the drag source lists them.
    void fileReceived(const QStringList& paths);
    // A drop that carries picture data; the data lives only while this is handled.
    void pictureDataReceived(const QMimeData* data);
    // A picture (files or data) dropped with Ctrl held at `at` (window coordinates): laid over
    // the picture as a sticker, or into a face slot there, instead of replacing it. The data
    // lives only while this is handled.
    void stickerDropped(const QMimeData* data, QPoint at = QPoint(-1, -1));

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Whether a point of the window lies over the bound area.
    bool overArea(const QPoint& inWindow) const;
    // Whether a drag started in this window over the area (the meme dragged out).
    bool startedOverArea(const QObject* source) const;
    // Whether a drop of a picture at a point of the window is taken.
    bool takesDropsAt(const QPoint& inWindow) const;
    // Follows the window's QWindow, which is created (or made anew) when the window is shown.
    void watchPlatformWindow();

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    // Whether the drag in progress is ours (files or picture data) and whether it offers a
    // picture; found when it enters, not at every move.
    bool m_ours = false;
    bool m_offersPicture = false;
};

}  // namespace qc
