/*
 * Gives the main window's controls screen-reader names and descriptions from one table keyed by
 * object name, and installs a Qt accessibility factory that replaces Qt's interface for a few
 * objects under a MainWindow. The window's interface adds the non-widget controls named in the
 * table as children after its widgets; the picture box and the picture area describe the picture's
 * size and caption count; the font-size slider reports points rather than its position; the font
 * dialog and the drop target get an object-only interface. NameControlsForScreenReaders installs
 * the factory once per process, then, for each widget in the table, drops any plain interface Qt
 * already made and sets the texts.
 */
#include "shell/accessible_names.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QWidget>
#include <algorithm>

#include "caption/caption_handlers.h"
#include "caption/font_chooser.h"
#include "caption/slider_bar.h"
#include "picture/drop_target.h"
#include "picture/picture_box.h"
#include "shell/group_box.h"
#include "shell/main_window.h"

namespace qc {
namespace {

// Looked up by exact objectName; a null name or description leaves that text of the widget as it
// was, since only non-null fields are set.
const AccessibleText kTexts[] = {
    {"选择框1", nullptr, "文字是否用粗体"},
    {"标签5", "字体大小：往上调大，往下调小", nullptr},
    {"滑块条3", "字体大小", "文字的字号（磅），往上调大，往下调小"},
    {"标签1", nullptr, "图片显示的宽度（像素）"},
    {"标签4", nullptr, "图片显示的高度（像素）"},
    {"按钮4", nullptr, "把图片放大十分之一"},
    {"按钮5", nullptr, "把图片缩小十分之一"},
    {"透明标签1", "图片上的文字",
     "可用鼠标拖动，或点一下图片区后用方向键移动；右键可设置描边和阴影"},
    {"编辑框3", "文字高度", "文字框的高度（像素），输入数字后按回车"},
    {"编辑框2", "文字宽度", "文字框的宽度（像素），输入数字后按回车"},
    {"按钮3", nullptr, "把图片连同文字保存到桌面"},
    {"滑块条2", "文字高度滑块", "文字框的高度（像素）"},
    {"滑块条1", "文字宽度滑块", "文字框的宽度（像素）"},
    {"颜色选择器1", "文字颜色", "打开调色板，选择文字的颜色"},
    {"拖放对象1", "拖放图片", "把图片文件拖到图片区即可打开"},
    {"标签3", nullptr, nullptr},
    {"标签2", nullptr, nullptr},
    {"按钮2", nullptr, "打开字体对话框，选择文字的字体、字号和粗细"},
    {"通用对话框1", "字体对话框", "选择文字的字体、字号和粗细"},
    {"编辑框1", "修改文字", "在这里输入图片上的文字；Ctrl+回车添加一段文字，菜单键打开文字菜单"},
    {"列表框1", "模板列表", "选择一个模板；直接键入文字或拼音可查找；右键可收藏"},
    {"按钮1", nullptr, "把图片连同文字复制到剪贴板"},
    {"图片框1", "图片", nullptr},
    {"分组框1", "修改文字在此", nullptr},
    {"分组框2", "属性修改", nullptr},
    {"分组框3", "图片区", "可直接拖入照片到此处，可缩放；文字显示需在图片范围内。"},
};

// A null text becomes an empty QString, which ControlObjectAccessible returns as no text.
QString Utf8(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Walks up the parent chain starting with the object itself, so the window finds itself; objects
// under no MainWindow give null.
MainWindow* WindowOf(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent())
        if (auto* window = qobject_cast<MainWindow*>(const_cast<QObject*>(o))) return window;
    return nullptr;
}

// "图片，400 × 400，2 个文字": what the picture area holds.
QString DescribePicture(const MainWindow& window) {
    // parts() is not const, hence the cast; the parts are only read here.
    const WindowParts& parts = const_cast<MainWindow&>(window).parts();
    const PictureBox* box = parts.picture.box;
    const auto captions = int(parts.caption.captions.size());
    // With no box, or no picture loaded in it, only the caption count is given.
    if (!box || !box->hasPicture()) return QStringLiteral("没有图片，%1 个文字").arg(captions);
    return QStringLiteral("图片，%1 × %2，%3 个文字")
        .arg(box->width())
        .arg(box->height())
        .arg(captions);
}

// Marks the interfaces made here, apart from Qt's own.
struct OwnInterface {
    // Lets dropPlainInterface tell, with one dynamic_cast, an interface made here from one Qt
    // made.
    virtual ~OwnInterface() = default;
};

// The picture box and the picture area around it say what the picture is.
class PictureAccessible : public QAccessibleWidget, public OwnInterface {
  public:
    PictureAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    QString text(QAccessible::Text t) const override {
        // Only the description is changed; every other text comes from the widget as usual.
        if (t != QAccessible::Description) return QAccessibleWidget::text(t);
        const MainWindow* window = WindowOf(object());
        if (!window) return QAccessibleWidget::text(t);
        const QString picture = DescribePicture(*window);
        // The box gives the picture text alone; the area puts it before its own description,
        // joined by a full stop.
        if (qobject_cast<PictureBox*>(object())) return picture;
        return picture + QStringLiteral("。") + QAccessibleWidget::text(t);
    }
};

// The font size slider's value is the caption's size in points; its position runs the other way.
class FontSizeSliderAccessible : public QAccessibleWidget,
                                 public QAccessibleValueInterface,
                                 public OwnInterface {
  public:
    explicit FontSizeSliderAccessible(SliderBar* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        // FontSizeSliderPosition is used in both directions in this class: position to points
        // here, points to position in setCurrentValue.
        if (t == QAccessible::Value) return QStringLiteral("%1 磅").arg(points());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return points(); }
    // As if the user moved the thumb there.
    void setCurrentValue(const QVariant& value) override {
        // The points are turned back into a position and clamped to the slider's range, so a value
        // past either end stops at that end.
        slider()->setPosition(std::clamp(FontSizeSliderPosition(value.toInt()), slider()->minimum(),
                                         slider()->maximum()));
        emit slider()->positionChangedEvent();
    }
    // As the mapping runs the other way, the slider's minimum position gives the most points and
    // its maximum the fewest.
    QVariant maximumValue() const override { return FontSizeSliderPosition(slider()->minimum()); }
    QVariant minimumValue() const override { return FontSizeSliderPosition(slider()->maximum()); }
    QVariant minimumStepSize() const override { return 1; }

  private:
    SliderBar* slider() const { return static_cast<SliderBar*>(object()); }
    int points() const { return FontSizeSliderPosition(slider()->position()); }
};

// The font dialog and the drop target are no widgets; they are listed under the window by name.
class ControlObjectAccessible : public QAccessibleObject, public OwnInterface {
  public:
    explicit ControlObjectAccessible(QObject* control) : QAccessibleObject(control) {}
    QAccessibleInterface* parent() const override {
        // Reports the object's Qt parent; for the window's direct children that WindowAccessible
        // lists, that is the window.
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override {
        return qobject_cast<FontChooser*>(object()) ? QAccessible::Dialog : QAccessible::Client;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        const AccessibleText* entry = AccessibleTextOf(object());
        if (!entry) return {};
        if (t == QAccessible::Name) return Utf8(entry->name);
        if (t == QAccessible::Description) return Utf8(entry->description);
        return {};
    }
};

// Only direct non-widget children with a table entry count; the list is built anew on every call,
// in the window's current child order.
QObjectList ControlObjectsOf(const QObject* window) {
    QObjectList found;
    for (QObject* child : window->children())
        if (!child->isWidgetType() && AccessibleTextOf(child)) found.append(child);
    return found;
}

class WindowAccessible : public QAccessibleWidget, public OwnInterface {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    int childCount() const override {
        return QAccessibleWidget::childCount() + int(ControlObjectsOf(object()).size());
    }
    QAccessibleInterface* child(int index) const override {
        // Indices below the widget count go to Qt; the rest index the control objects, so with 10
        // widget children index 11 is the second control object.
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const QObjectList objects = ControlObjectsOf(object());
        return index - widgets < objects.size()
                   ? QAccessible::queryAccessibleInterface(objects[index - widgets])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int inWidgets = QAccessibleWidget::indexOfChild(child);
        // A null child, or one found among the widgets, needs no further search.
        if (inWidgets >= 0 || !child) return inWidgets;
        const qsizetype at = ControlObjectsOf(object()).indexOf(child->object());
        // Offsets past the widget children, the inverse of child().
        return at < 0 ? -1 : QAccessibleWidget::childCount() + int(at);
    }
};

enum class Own { None, Window, Picture, Area, FontSize, Object };

Own OwnInterfaceFor(const QString& className, QObject* object) {
    // Only objects under a MainWindow get interfaces from here; all others keep Qt's.
    if (!object || !WindowOf(object)) return Own::None;
    // The class name Qt passes is compared exactly, not the object's type.
    const auto is = [&](const QMetaObject& type) {
        return className == QLatin1String(type.className());
    };
    if (is(MainWindow::staticMetaObject)) return Own::Window;
    if (is(PictureBox::staticMetaObject)) return Own::Picture;
    // Among group boxes and sliders only the named ones are taken: the picture area and the
    // font-size slider.
    if (is(GroupBox::staticMetaObject) && object->objectName() == QStringLiteral("分组框3"))
        return Own::Area;
    if (is(SliderBar::staticMetaObject) && object->objectName() == QStringLiteral("滑块条3"))
        return Own::FontSize;
    if (is(FontChooser::staticMetaObject) || is(DropTarget::staticMetaObject)) return Own::Object;
    return Own::None;
}

// Returns null for anything not handled here, which leaves Qt to make its own interface.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    switch (OwnInterfaceFor(className, object)) {
        case Own::None:
            return nullptr;
        case Own::Window:
            return new WindowAccessible(static_cast<QWidget*>(object));
        case Own::Picture:
            return new PictureAccessible(static_cast<QWidget*>(object), QAccessible::Graphic);
        case Own::Area:
            return new PictureAccessible(static_cast<QWidget*>(object), QAccessible::Grouping);
        case Own::FontSize:
            return new FontSizeSliderAccessible(static_cast<SliderBar*>(object));
        case Own::Object:
            return new ControlObjectAccessible(object);
    }
    return nullptr;
}

}  // namespace

const AccessibleText* AccessibleTextOf(const QObject* control) {
    if (!control) return nullptr;
    const QByteArray name = control->objectName().toUtf8();
    for (const AccessibleText& entry : kTexts)
        if (name == entry.control) return &entry;
    return nullptr;
}

void NameControlsForScreenReaders(QObject& window) {
    // The static initialiser runs once per process, so calling this for several windows installs
    // the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    static_cast<void>(installed);
    // A control that signalled a change while it was being made, before it had its name (or
    // before the factory was there), already has Qt's plain interface: drop it, so ours is made
    // when next asked for.
    const auto dropPlainInterface = [](QObject* object) {
        const QString className = QString::fromLatin1(object->metaObject()->className());
        if (OwnInterfaceFor(className, object) == Own::None) return;
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
        // Only a plain interface is deleted; one made here is kept, so a second call leaves it in
        // place.
        if (made && !dynamic_cast<OwnInterface*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    };
    dropPlainInterface(&window);
    // Widgets missing from the table are left untouched: no texts are set and their interface is
    // kept.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        const AccessibleText* entry = AccessibleTextOf(widget);
        if (!entry) continue;
        dropPlainInterface(widget);
        if (entry->name) widget->setAccessibleName(Utf8(entry->name));
        if (entry->description) widget->setAccessibleDescription(Utf8(entry->description));
    }
}

}  // namespace qc
