#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QListWidget;

namespace qc {

class UserTemplates;

// Hovering a row of the template list shows a small picture of its template by the pointer, for the
// built-in rows and the user's alike. Each picture is decoded once, by our own readers, and only
// its small copy is kept.
class TemplateThumbnailTip : public QObject {
    Q_OBJECT
  public:
    // The longest side of a thumbnail, in pixels.
    static constexpr int kSide = 96;

    TemplateThumbnailTip(QListWidget* list, UserTemplates* templates);
    ~TemplateThumbnailTip() override;

    // The row's thumbnail, decoded the first time it is asked for; null when the file holds no
    // picture we read (the row is then greyed).
    QImage thumbnailOf(int row);
    // Shows the tip for a row at a global position, as hovering does.
    void showFor(int row, const QPoint& globalPos);
    void hide();
    QLabel* popup() const { return m_popup; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QListWidget> m_list;
    // What the event filter watches, compared by address only: its events also arrive while the
    // list is being destroyed, when it must not be used as a list any more.
    const QObject* m_viewport = nullptr;
    QPointer<UserTemplates> m_templates;
    QLabel* m_popup;
    int m_shownRow = -1;
    QHash<QString, QImage> m_thumbnails;
};

}  // namespace qc
