/*
 * Splits a row that has a text beside its title into two rectangles: the base class paints the
 * title in the left one, and this code fills and writes the right one.
 */
#include "collection/ui/collection_item_delegate.h"

#include "collection/collection_list_model.h"

#include <QPainter>

namespace {
constexpr int besideGap = 12;
const QColor besideColor(150, 150, 150);
} // namespace

CollectionItemDelegate::CollectionItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{}

void CollectionItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QString beside = index.data(CollectionListModel::BesideTitleRole).toString();
    if (beside.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The title gives up the room the text beside it needs, and is elided before it.
    const int besideWidth = option.fontMetrics.horizontalAdvance(beside) + besideGap;
    QStyleOptionViewItem titleOption = option;
    // For a row from x = 0 to 199 and a beside text 40 wide, 52 are taken: the title ends at 147
    // and the rest runs from 148 to 199.
    titleOption.rect.setRight(option.rect.right() - besideWidth);
    QStyledItemDelegate::paint(painter, titleOption, index);
    QRect besideRect = option.rect;
    besideRect.setLeft(titleOption.rect.right() + 1);
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    // The base class was given only the narrowed title rectangle, so the highlight or plain
    // background has to be carried on to the row's end here.
    painter->fillRect(besideRect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : besideColor);
    painter->setFont(option.font);
    painter->drawText(besideRect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, beside);
    painter->restore();
}

QSize CollectionItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), itemHeight};
}
