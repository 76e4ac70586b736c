/*
 * Shows the titles in a list above a strip with help text and three buttons, and turns mouse and
 * keyboard input into signals; the loading, editing, saving and deleting are left to whoever
 * receives them. An event filter on the list and its viewport passes clicks and Enter to
 * ListClickGesture, whose two signals are forwarded. Positions handed out are rows of the source
 * model, so a sorting or filtering proxy can sit between the model and the list without callers
 * noticing. setModel() has to come before the methods that use the selection.
 */
#include "collection/ui/collection_browser.h"

#include "collection/list_click_gesture.h"
#include "collection/ui/collection_item_delegate.h"
#include "widgets/chrome_palette.h"
#include "widgets/flat_button.h"
#include "widgets/object_names.h"
#include "widgets/pixel_font.h"

#include <QAbstractProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

using namespace Qt::StringLiterals;
namespace Names = ObjectNames::SecondaryForm::Collection;

namespace {

constexpr int stripHeight = 91;

} // namespace

CollectionBrowser::CollectionBrowser(QWidget *parent)
    : DarkPanel(parent)
{
    setObjectName(Names::panel);
    resize(706, 509);

    m_gesture = new ListClickGesture(this);
    connect(m_gesture, &ListClickGesture::loadDue, this, &CollectionBrowser::loadDue);
    connect(m_gesture, &ListClickGesture::editRequested, this, &CollectionBrowser::editRequested);

    m_list = new QListView(this);
    m_list->setObjectName(Names::list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFont(pixelFont(u"Arial"_s, 16));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With every row the same height the view need not measure each item, which matters for a long
    // collection.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->setDragEnabled(false);
    // A double click asks for the editor through editRequested, so the list must not open its own
    // editing in place.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setItemDelegate(new CollectionItemDelegate(m_list));
    {
        QPalette palette = m_list->palette();
        palette.setColor(QPalette::Base, ChromePalette::panel);
        palette.setColor(QPalette::Text, ChromePalette::silver);
        palette.setColor(QPalette::Highlight, ChromePalette::selection);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        // Keep the selection as visible while a dialog has the focus.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, ChromePalette::selection);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
        m_list->setPalette(palette);
    }
    // Both need the filter: key presses reach the list itself, while mouse events in a scroll area
    // go to its viewport.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);

    m_bottomStrip = makeStrip();
    m_bottomStrip->setObjectName(Names::bottomStrip);

    m_helpLines = new QLabel(m_bottomStrip);
    m_helpLines->setObjectName(Names::helpLines);
    m_helpLines->setTextFormat(Qt::PlainText);
    m_helpLines->setText(tr("Click - load  text") % u'\n' % tr("Doubleclick - edit  text") % u'\n' %
                         tr("Ctrl click - select multiple items"));
    m_helpLines->setFont(pixelFont(u"Courier New"_s, 11));
    m_helpLines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_helpLines->setStyleSheet(
        u"color: %1; background: transparent;"_s.arg(ChromePalette::css(ChromePalette::grey)));
    m_helpLines->setGeometry(6, 6, 248, 51);
    m_helpLines->setEnabled(false);

    m_closeButton = FlatButton::create(FlatButton::Look::OnStrip, Names::closeButton, tr("Close"),
                                       QRect(3, 59, 104, 25), m_bottomStrip);
    m_deleteButton =
        FlatButton::create(FlatButton::Look::OnStrip, Names::deleteButton, tr("Delete selected"),
                           QRect(114, 59, 104, 25), m_bottomStrip);
    m_saveButton = FlatButton::create(FlatButton::Look::OnStrip, Names::saveAsFilesButton,
                                      tr("Save as files"), QRect(225, 59, 104, 25), m_bottomStrip);
    connect(m_saveButton, &FlatButton::clicked, this, &CollectionBrowser::saveRequested);
    // Close leaves a load that a click has just started to run its course.
    connect(m_closeButton, &FlatButton::clicked, this, &QWidget::hide);
    connect(m_deleteButton, &FlatButton::clicked, this, &CollectionBrowser::deleteRequested);

    layoutChildren();
}

void CollectionBrowser::setModel(QAbstractItemModel *model)
{
    m_list->setModel(model);
    // The view gets a new selection model along with the model, so the current row has to be set
    // again afterwards.
    resetCurrent();
}

void CollectionBrowser::resetCurrent()
{
    m_list->clearSelection();
    if (count() > 0)
        m_list->selectionModel()->setCurrentIndex(m_list->model()->index(0, 0),
                                                  QItemSelectionModel::NoUpdate);
}

int CollectionBrowser::count() const
{
    return m_list->model() ? m_list->model()->rowCount() : 0;
}

int CollectionBrowser::positionOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m_list->model());
    // With a proxy the visible row differs from the stored position: if filtering shows source row
    // 4 first, visible row 0 gives 4. Without a proxy the two are equal.
    return proxy ? proxy->mapToSource(index).row() : index.row();
}

int CollectionBrowser::currentItem() const
{
    return positionOf(m_list->currentIndex());
}

void CollectionBrowser::selectOnly(int index)
{
    if (index < 0 || index >= count())
        return;
    QModelIndex item = m_list->model()->index(index, 0);
    // The way back from positionOf(): `index` is a source position and has to be mapped to the row
    // at which the proxy shows it.
    if (const auto *proxy = qobject_cast<const QAbstractProxyModel *>(m_list->model()))
        item = proxy->mapFromSource(proxy->sourceModel()->index(index, 0));
    // ClearAndSelect drops the former selection and makes the item both current and selected in
    // one step.
    m_list->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    // A hidden list at its top shows its first row anyway; scrolling there would only lay out
    // every item now, a millisecond of the window's start, and again when the list is shown.
    const bool firstRowAtTop = item.row() == 0 && m_list->verticalScrollBar()->value() == 0 &&
                               m_list->horizontalScrollBar()->value() == 0;
    if (m_list->isVisible() || !firstRowAtTop)
        m_list->scrollTo(item);
}

QList<int> CollectionBrowser::selectedItems() const
{
    QList<int> rows;
    const QModelIndexList indexes = m_list->selectionModel()->selectedRows();
    rows.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        rows.append(positionOf(index));
    // The selection model reports rows in no promised order, and mapping through a proxy can
    // reorder them too. Sorting gives callers ascending list positions.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Mouse events are only observed here and then passed on, so the view still does its own
// selecting. The three keys handled below are swallowed by returning true.
bool CollectionBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Only the left button picks a text; the others may select but never load.
            auto *mouse = static_cast<QMouseEvent *>(event);
            // indexAt() gives an invalid index in the empty area below the items, so a press there
            // counts as off the list and starts no load.
            m_gesture->press(mouse->button() == Qt::LeftButton &&
                                 m_list->indexAt(mouse->position().toPoint()).isValid(),
                             mouse->modifiers());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The first press of the pair has already made the clicked item current.
            if (mouse->button() == Qt::LeftButton &&
                m_list->indexAt(mouse->position().toPoint()).isValid())
                m_gesture->doubleClick();
        }
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_gesture->requestLoad();
            return true;
        case Qt::Key_Escape:
            // Escape and Delete go through the buttons, so a key and a click on the button take
            // the same path.
            m_closeButton->click();
            return true;
        case Qt::Key_Delete:
            m_deleteButton->click();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CollectionBrowser::layoutChildren()
{
    // The strip keeps its 91 pixels and the list takes the rest: at the initial height of 509 the
    // list gets 418. In a panel lower than the strip the list height stops at 0 instead of going
    // negative.
    const int listHeight = std::max(0, height() - stripHeight);
    m_list->setGeometry(0, 0, width(), listHeight);
    m_bottomStrip->setGeometry(0, listHeight, width(), stripHeight);
}
