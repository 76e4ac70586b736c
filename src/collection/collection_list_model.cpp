/*
 * Serves the store's titles to a Qt view without keeping copies. It listens to no signal of the
 * store, so whoever changes the store must call reload().
 */
#include "collection/collection_list_model.h"

#include "collection/collection_store.h"

CollectionListModel::CollectionListModel(const CollectionStore &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{}

int CollectionListModel::rowCount(const QModelIndex &parent) const
{
    // The list of a view holds ints; a store beyond that shows its first rows.
    return parent.isValid() ? 0 : int(qMin<qsizetype>(m_store.count(), INT_MAX));
}

QVariant CollectionListModel::data(const QModelIndex &index, int role) const
{
    // Rows outside rowCount() are refused here, before the store is asked.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_store.title(index.row());
    case BesideTitleRole:
        // Calling an empty std::function would throw, so without a source the text is empty.
        return m_besideTitle ? m_besideTitle(index.row()) : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> CollectionListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(BesideTitleRole, QByteArrayLiteral("besideTitle"));
    return names;
}

void CollectionListModel::reload()
{
    // Nothing happens in between: the store has already changed, and the reset only makes views
    // read again.
    beginResetModel();
    endResetModel();
}

void CollectionListModel::setBesideTitle(BesideTitle besideTitle)
{
    m_besideTitle = std::move(besideTitle);
    besideTitlesChanged();
}

void CollectionListModel::besideTitlesChanged()
{
    // With no rows there is no valid last index to report.
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0), index(rows - 1), {BesideTitleRole});
}
