#pragma once

#include "widgets/dark_panel.h"

#include <QList>

class FlatButton;
class ListClickGesture;
class QAbstractItemModel;
class QModelIndex;
class QLabel;
class QListView;

// The collection panel laid over the practice panel: the titles of all texts (list position i
// is record i + 1 of the collection), three lines of help, and the Close, Delete selected and
// Save as files buttons. It reports what the user asks for; the collection itself is changed by
// whoever listens.
class CollectionBrowser final : public DarkPanel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionBrowser)

public:
    explicit CollectionBrowser(QWidget *parent = nullptr);

    // The titles to show, one row per list position; the browser keeps no copy of them.
    void setModel(QAbstractItemModel *model);
    // After the model was reset: the first item is current and nothing is selected.
    void resetCurrent();
    int count() const;
    // The focused item, selected or not; -1 for an empty list.
    int currentItem() const;
    // Makes `index` the current item and the only selected one; ignored when out of range.
    void selectOnly(int index);
    // Ascending list positions.
    QList<int> selectedItems() const;
    // The list position of a row of the view: the model may be a proxy that orders the rows
    // another way.
    int positionOf(const QModelIndex &index) const;

    QListView *list() const { return m_list; }
    ListClickGesture *gesture() const { return m_gesture; }

signals:
    // A plain click or Enter, once the short delay has passed (also after Close).
    void loadDue();
    void editRequested();
    void deleteRequested();
    // The selected texts, to be saved as files.
    void saveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutChildren() override;

    QListView *m_list = nullptr;
    QWidget *m_bottomStrip = nullptr;
    QLabel *m_helpLines = nullptr;
    FlatButton *m_closeButton = nullptr;
    FlatButton *m_deleteButton = nullptr;
    FlatButton *m_saveButton = nullptr;
    ListClickGesture *m_gesture = nullptr;
};
