#pragma once

#include <QStyledItemDelegate>

// Draws one row of the collection browser: its title as the list has always shown it, in rows
// of one fixed height, and the model's text beside the title, if any, right-aligned in grey.
class CollectionItemDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionItemDelegate)

public:
    static constexpr int itemHeight = 18;

    explicit CollectionItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
