#pragma once

#include <QByteArray>
#include <QList>
#include <QSortFilterProxyModel>

#include <functional>

// The collection list in the order of the browser: as stored, or by due date with the texts
// due first (most overdue at the top), then those scheduled, soonest first, then the new ones,
// each group keeping the stored order. A row of this model is a view row; sourcePosition()
// gives the list position of the collection.
class DueOrderModel final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DueOrderModel)

public:
    // The due time of the text at a list position, 0 for a new one.
    using DueAt = std::function<qint64(int position)>;

    explicit DueOrderModel(DueAt dueAt, QObject *parent = nullptr);

    bool isByDueDate() const { return m_byDueDate; }
    // Sorts anew from the due dates as they are now.
    void setByDueDate(bool on);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    DueAt m_dueAt;
    bool m_byDueDate = false;
};
