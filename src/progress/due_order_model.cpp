/*
 * Sorts the source rows by due time on request and otherwise keeps their own order.
 */
#include "progress/due_order_model.h"

#include <limits>

DueOrderModel::DueOrderModel(DueAt dueAt, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_dueAt(std::move(dueAt))
{}

void DueOrderModel::setByDueDate(bool on)
{
    m_byDueDate = on;
    if (on) {
        // Sorting by an unchanged column can return at once, so the old order is dropped first.
        invalidate();
        sort(0);
    } else {
        // Column -1 gives the source's own order back.
        sort(-1);
    }
}

bool DueOrderModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto key = [this](const QModelIndex &index) {
        const qint64 due = m_dueAt(index.row());
        // A new text's 0 becomes the largest time and sorts last.
        return due > 0 ? due : std::numeric_limits<qint64>::max();
    };
    const qint64 a = key(left);
    const qint64 b = key(right);
    return a != b ? a < b : left.row() < right.row();
}
