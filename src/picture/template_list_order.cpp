/*
 * Puts the template list into three sections (favourites, recent picks, the rest) by moving its
 * existing rows. Favourites and recent picks are kept as file names. arrange reads each row's
 * file, tags the row with its section for drawing, sorts the row numbers into the wanted order,
 * and moves only the rows outside the longest run that is already in order. arrange runs on
 * restore, on setFavourite, when UserTemplates reports changed rows, and when the list loses focus
 * with a pick not yet placed. notePicked and renamed only change the lists and emit changed.
 */
#include "picture/template_list_order.h"

#include <QFocusEvent>
#include <QListWidget>
#include <algorithm>
#include <numeric>
#include <vector>

#include "picture/list_box.h"
#include "picture/user_templates.h"

namespace qc {
namespace {

// The rows that already stand in the order wanted, as many as possible: the longest increasing
// run of wanted places, taken in the rows' present order. Only the others need to move.
std::vector<bool> RowsInPlace(const std::vector<int>& wanted) {
    // Longest increasing run in O(n log n). Example: wanted {2,0,1,3} gives tails [1,2,3] with
    // before 3→2→1, so rows 1, 2 and 3 stay and only row 0 moves.
    const int n = int(wanted.size());
    std::vector<int> tails;  // row ending the best run of each length
    std::vector<int> before(std::size_t(n), -1);
    for (int row = 0; row < n; ++row) {
        // Places form a permutation, so they are all distinct and a strict comparison is enough.
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), wanted[std::size_t(row)],
            [&](int tail, int place) { return wanted[std::size_t(tail)] < place; });
        // Links each row to the row ending the run one shorter, so the best run can be walked back
        // from its last row.
        if (at != tails.begin()) before[std::size_t(row)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(row);
        else
            *at = row;
    }
    std::vector<bool> inPlace(std::size_t(n), false);
    for (int row = tails.empty() ? -1 : tails.back(); row >= 0; row = before[std::size_t(row)])
        inPlace[std::size_t(row)] = true;
    return inPlace;
}

}  // namespace

TemplateListOrder::TemplateListOrder(ListBox* list, UserTemplates* templates)
    : QObject(list), m_list(list), m_templates(templates), m_watched(list) {
    list->installEventFilter(this);
    // Rows read from the user's folder take their places as they come.
    connect(templates, &UserTemplates::rowsChanged, this, &TemplateListOrder::arrange);
    connect(templates, &UserTemplates::fileRenamed, this, &TemplateListOrder::renamed);
}

QString TemplateListOrder::fileOf(int row) const {
    return m_templates ? m_templates->fileOfRow(row) : QString();
}

ListSection TemplateListOrder::sectionOf(const QString& file) const {
    // A row with no template file always belongs to the rest.
    if (file.isEmpty()) return ListSection::Rest;
    if (m_favourites.contains(file)) return ListSection::Favourite;
    // Uses the placed recent list, so a fresh pick keeps its old section until the list loses
    // focus.
    if (m_placedRecents.contains(file)) return ListSection::Recent;
    return ListSection::Rest;
}

// Drops empty and repeated names and keeps the first kShownRecents recent ones; with no pick
// pending, the placed list equals the recent list at once.
void TemplateListOrder::restore(const QStringList& favourites, const QStringList& recents) {
    m_favourites.clear();
    for (const QString& file : favourites)
        if (!file.isEmpty() && !m_favourites.contains(file)) m_favourites.append(file);
    m_recents.clear();
    for (const QString& file : recents)
        if (!file.isEmpty() && !m_recents.contains(file) && m_recents.size() < kShownRecents)
            m_recents.append(file);
    m_placedRecents = m_recents;
    arrange();
}

bool TemplateListOrder::isFavourite(int row) const {
    const QString file = fileOf(row);
    return !file.isEmpty() && m_favourites.contains(file);
}

void TemplateListOrder::setFavourite(int row, bool favourite) {
    const QString file = fileOf(row);
    // Asking for the state the row already has does nothing and emits nothing.
    if (file.isEmpty() || m_favourites.contains(file) == favourite) return;
    // A new favourite goes to the end, so favourites show in the order they were marked.
    if (favourite)
        m_favourites.append(file);
    else
        m_favourites.removeAll(file);
    emit changed();
    arrange();
}

void TemplateListOrder::notePicked(int row) {
    const QString file = fileOf(row);
    // Picking the template that already leads the list changes nothing. The rows are not arranged
    // here; the eventFilter does that when the list loses focus.
    if (file.isEmpty() || (!m_recents.isEmpty() && m_recents.front() == file)) return;
    m_recents.removeAll(file);
    m_recents.prepend(file);
    while (m_recents.size() > kShownRecents) m_recents.removeLast();
    emit changed();
}

void TemplateListOrder::renamed(const QString& from, const QString& to) {
    bool any = false;
    for (QStringList* files : {&m_favourites, &m_recents}) {
        const qsizetype at = files->indexOf(from);
        if (at < 0) continue;
        (*files)[at] = to;
        any = true;
    }
    if (any) emit changed();
}

bool TemplateListOrder::eventFilter(QObject* watched, QEvent* event) {
    // Not for a menu opening over the list: its rows must stay where the menu was asked for.
    if (watched == m_watched && event->type() == QEvent::FocusOut && m_placedRecents != m_recents &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Placing the pick is what makes it move; arrange then sees it in the recent section.
        m_placedRecents = m_recents;
        arrange();
    }
    return QObject::eventFilter(watched, event);
}

void TemplateListOrder::arrange() {
    // m_arranging keeps arrange from starting again while it is already running.
    if (!m_list || !m_templates || m_arranging) return;
    m_arranging = true;
    struct Row {
        QListWidgetItem* item;
        ListSection section;
        int rank;
    };
    const int n = m_list->count();
    std::vector<Row> rows;
    rows.reserve(std::size_t(n));
    bool marked = false;
    for (int row = 0; row < n; ++row) {
        QListWidgetItem* item = m_list->item(row);
        const QString file = fileOf(row);
        const ListSection section = sectionOf(file);
        int rank = 0;
        if (section == ListSection::Favourite) rank = int(m_favourites.indexOf(file));
        if (section == ListSection::Recent) rank = int(m_placedRecents.indexOf(file));
        // Written only when the section changed, so unchanged rows send no data change.
        if (item->data(kListSectionRole).toInt() != int(section))
            item->setData(kListSectionRole, int(section));
        marked = marked || section != ListSection::Rest;
        rows.push_back({item, section, rank});
    }
    // With nothing marked now or before, the rows are in their own order already.
    if (!marked && !m_marked) {
        m_arranging = false;
        return;
    }
    m_marked = marked;

    // Built-ins hold a number in the catalogue role; toInt's ok flag tells them from user
    // templates.
    const auto restKey = [](const QListWidgetItem* item, bool& builtIn) {
        return item->data(kCatalogIndexRole).toInt(&builtIn);
    };
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps rows with equal keys in their present order. Favourites and recent picks
    // sort by their index in their list. The rest put built-ins first, by catalogue index, then
    // user templates in namesInOrder.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Row& x = rows[std::size_t(a)];
        const Row& y = rows[std::size_t(b)];
        if (x.section != y.section) {
            // Favourites, then the recent ones, then the rest.
            const auto place = [](ListSection s) {
                return s == ListSection::Favourite ? 0 : s == ListSection::Recent ? 1 : 2;
            };
            return place(x.section) < place(y.section);
        }
        if (x.section != ListSection::Rest) return x.rank < y.rank;
        bool xBuiltIn = false, yBuiltIn = false;
        const int xIndex = restKey(x.item, xBuiltIn);
        const int yIndex = restKey(y.item, yBuiltIn);
        if (xBuiltIn != yBuiltIn) return xBuiltIn;
        if (xBuiltIn) return xIndex < yIndex;
        return m_templates->namesInOrder(x.item->text(), y.item->text());
    });
    std::vector<int> wanted(static_cast<std::size_t>(n));
    // Inverts the sorted order: order {1,2,0,3} gives wanted {2,0,1,3}, the place each row should
    // reach.
    for (int place = 0; place < n; ++place) wanted[std::size_t(order[std::size_t(place)])] = place;
    const std::vector<bool> inPlace = RowsInPlace(wanted);

    // Each row that moves goes right after the row wanted before it, which is in its place by
    // then: the rows in place keep their order, and the others are put in order of their places.
    QAbstractItemModel* model = m_list->model();
    // Restored to its earlier value afterwards rather than forced on, so a caller that had turned
    // updates off keeps them off.
    const bool updates = m_list->updatesEnabled();
    m_list->setUpdatesEnabled(false);
    for (int place = 0; place < n; ++place) {
        const int row = order[std::size_t(place)];
        if (inPlace[std::size_t(row)]) continue;
        // Positions are read again at each step because earlier moves shift the rows; rows are
        // tracked by their item pointers.
        const int now = m_list->row(rows[std::size_t(row)].item);
        const int after =
            place == 0 ? -1 : m_list->row(rows[std::size_t(order[std::size_t(place - 1)])].item);
        if (now == after + 1) continue;
        // The target is given in numbering from before the move, so after + 1 puts the row just
        // after the row wanted before it, whether it moves up or down.
        model->moveRow(QModelIndex(), now, QModelIndex(), after + 1);
    }
    m_list->setUpdatesEnabled(updates);
    m_arranging = false;
}

}  // namespace qc
