/*
 * Type-to-search for the template list. It filters the list's key presses and input-method commits
 * into m_text, hides every row whose name the query does not match, and shows a banner over the
 * list's bottom edge. Search keys are cached per name in m_keys. Plain keys are made on demand,
 * and pinyin keys are computed on a one-thread pool once the user comes to the list, then merged
 * back on the GUI thread, after which the filter runs again. Bursts of model changes are folded
 * into a single pass by a zero-interval single-shot timer.
 */
#include "picture/template_list_filter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <utility>
#include <vector>

#include "picture/list_box.h"

namespace qc {
namespace {

// Return, Tab and other control keys carry non-printable text, so they go on to the list.
// Surrogate halves are let through so characters outside the basic plane can be typed.
bool IsTypedText(const QString& text) {
    if (text.isEmpty() || text.trimmed().isEmpty()) return false;
    for (QChar c : text)
        if (!c.isPrint() && !c.isSurrogate()) return false;
    return true;
}

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

// The reader sits behind a shared pointer that each pool task copies. It is created on the worker
// thread and then reused by later tasks.
TemplateListFilter::TemplateListFilter(ListBox* list)
    : QObject(list),
      m_list(list),
      m_watched(list),
      m_banner(new QLabel(list)),
      m_reader(std::make_shared<std::unique_ptr<PinyinReader>>()) {
    // With a single thread, tasks run one after another and the reader is never used by two at
    // once.
    m_pool.setMaxThreadCount(1);
    m_banner->hide();
    m_banner->setAutoFillBackground(true);
    m_banner->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; color: black; "
                       "border-top: 1px solid gray; padding: 1px 3px; }"));
    // Typing in Chinese comes through the input method, which a list does not take by default.
    list->setAttribute(Qt::WA_InputMethodEnabled);
    list->installEventFilter(this);
    // Rows come and go in bursts (a thousand at a folder read): narrow them once afterwards.
    m_rowsChanged.setSingleShot(true);
    m_rowsChanged.setInterval(0);
    connect(&m_rowsChanged, &QTimer::timeout, this, [this] {
        if (m_pinyinWanted) requestPinyin();
        apply();
    });
    QAbstractItemModel* model = list->model();
    auto changed = [this] { m_rowsChanged.start(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
}

// Waits for a running pinyin task, which captures this, before the members it will post to are
// destroyed.
TemplateListFilter::~TemplateListFilter() {
    m_pool.waitForDone();
}

const SearchKey& TemplateListFilter::keyOf(const QString& name) {
    auto found = m_keys.find(name);
    // A name seen for the first time gets a plain key, marked as not yet pinyin. requestPinyin
    // later replaces it with a pinyin key.
    if (found == m_keys.end()) found = m_keys.insert(name, Key{PlainSearchKey(Utf8(name)), false});
    return found->key;
}

void TemplateListFilter::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    apply();
}

void TemplateListFilter::apply() {
    if (!m_list) return;
    const TemplateQuery query(Utf8(m_text));
    bool anyShown = false;
    // Only rows whose state changes are touched. For example, a hidden row that now matches has
    // isRowHidden true equal to show true, so it is unhidden.
    for (int row = 0, rows = m_list->count(); row < rows; ++row) {
        const bool show = query.empty() || query.matches(keyOf(m_list->item(row)->text()));
        anyShown = anyShown || show;
        if (m_list->isRowHidden(row) == show) m_list->setRowHidden(row, !show);
    }
    // The highlight never stays on a row the user cannot see, and comes back with it.
    m_list->refreshHighlight();
    showBanner(anyShown);
}

void TemplateListFilter::showBanner(bool anyShown) {
    if (m_text.isEmpty()) {
        m_banner->hide();
        return;
    }
    m_banner->setText(anyShown ? QStringLiteral("查找：%1").arg(m_text)
                               : QStringLiteral("查找：%1（无匹配）").arg(m_text));
    const QRect inside = m_list->contentsRect();
    const int height = m_banner->sizeHint().height();
    const int width = m_list->viewport()->width();
    // For example, a contents bottom of 199 and a banner height of 20 give a top of 180, so the
    // banner's last line is 199, inside the frame.
    m_banner->setGeometry(inside.left(), inside.bottom() + 1 - height, width, height);
    m_banner->show();
    m_banner->raise();
}

// Only takes Escape aimed at the list or its viewport, and only while a search is active.
bool TemplateListFilter::takeEscape(QObject* receiver) {
    if (!m_list || !active() || (receiver != m_list && receiver != m_list->viewport()))
        return false;
    clear();
    return true;
}

void TemplateListFilter::takeTyped(const QString& typed) {
    // Starts the pinyin keys on their way with the first typed character if the focus did not
    // already do so.
    preparePinyin();
    setText(m_text + typed);
}

bool TemplateListFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_watched) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn: {
            // Only when the user comes to the list: the focus it may get as the window opens
            // must not start ICU while the program is starting.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
                preparePinyin();
            break;
        }
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto held =
                key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Ctrl, Alt and Meta combinations stay with the list and the shortcuts. Shift is not
            // checked, so capital letters are typed into the search.
            if (held != Qt::NoModifier) break;
            if (key->key() == Qt::Key_Escape && active()) {
                clear();
                return true;
            }
            if (key->key() == Qt::Key_Backspace) {
                if (!active()) break;
                QString text = m_text;
                // Removes a whole surrogate pair. For example, "a" followed by an emoji has size
                // 3, chop(2) leaves "a", and a lone character is chopped by one.
                text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
                setText(text);
                return true;
            }
            // Space stays the list's own key for selecting the current row.
            if (IsTypedText(key->text())) {
                takeTyped(key->text());
                return true;
            }
            break;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            // Events that carry only preedit text are still accepted, so the list never handles
            // them.
            if (!input->commitString().isEmpty()) takeTyped(input->commitString());
            input->accept();
            return true;
        }
        case QEvent::Resize:
            // Lays the banner out again at the new size. Whether anything matched is read back
            // from the banner's own text.
            if (active()) showBanner(!m_banner->text().endsWith(QStringLiteral("（无匹配）")));
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void TemplateListFilter::preparePinyin() {
    // Only the first request starts pinyin. Rows added later are handled through the row-change
    // timer.
    if (m_pinyinWanted) return;
    m_pinyinWanted = true;
    requestPinyin();
}

bool TemplateListFilter::pinyinReady() const {
    // True only when no task is running and every current row's name already has a pinyin key. An
    // empty list counts as ready once pinyin is wanted.
    if (!m_list || !m_pinyinWanted || m_pinyinRunning) return false;
    for (int row = 0, rows = m_list->count(); row < rows; ++row) {
        const auto found = m_keys.constFind(m_list->item(row)->text());
        if (found == m_keys.constEnd() || !found->pinyin) return false;
    }
    return true;
}

void TemplateListFilter::requestPinyin() {
    // One task at a time. Names that arrive meanwhile are picked up by the call at the end of the
    // running task.
    if (!m_list || m_pinyinRunning) return;
    QStringList names;
    for (int row = 0, rows = m_list->count(); row < rows; ++row) {
        const QString name = m_list->item(row)->text();
        const auto found = m_keys.constFind(name);
        if (found == m_keys.constEnd() || !found->pinyin) names.append(name);
    }
    if (names.isEmpty()) return;
    m_pinyinRunning = true;
    m_pool.start([this, reader = m_reader, names] {
        std::vector<std::pair<QString, SearchKey>> keys;
        // If PinyinReader::Create fails, plain keys are made but still marked as pinyin, so those
        // names are not asked for again.
        if (!*reader) {
            auto made = PinyinReader::Create();
            if (made) *reader = std::move(made.value());
        }
        keys.reserve(std::size_t(names.size()));
        for (const QString& name : names)
            keys.emplace_back(name,
                              *reader ? (*reader)->keyOf(Utf8(name)) : PlainSearchKey(Utf8(name)));
        // m_keys and the list are touched only on the GUI thread, so the results are posted back
        // through a queued call.
        QMetaObject::invokeMethod(
            this,
            [this, keys = std::move(keys)]() mutable {
                m_pinyinRunning = false;
                for (auto& [name, key] : keys) m_keys.insert(name, Key{std::move(key), true});
                // Names that came while this ran get theirs next.
                requestPinyin();
                // Filters again with the new keys, since a name may now match the typed pinyin.
                apply();
                emit pinyinArrived();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace qc
