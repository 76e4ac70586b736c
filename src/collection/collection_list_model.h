#pragma once

#include <QAbstractListModel>

#include <functional>

class CollectionStore;

// The collection as a list of titles for the browser's view: row i is list position i, record
// i + 1 of the store. Titles are read from the store only for the rows a view asks for, so a
// collection of a million texts costs nothing until it is shown. Besides its title, a row can
// carry a short text of another part of the program (BesideTitleRole), drawn at its right.
class CollectionListModel final : public QAbstractListModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CollectionListModel)

public:
    enum Role {
        // A short text shown right of the title (a state, a date); empty for none.
        BesideTitleRole = Qt::UserRole + 1,
    };
    // The text beside the title of the row at a list position.
    using BesideTitle = std::function<QString(qsizetype position)>;

    explicit CollectionListModel(const CollectionStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // After the store changed: every row is read again.
    void reload();

    void setBesideTitle(BesideTitle besideTitle);
    // The texts beside the titles changed, the titles did not.
    void besideTitlesChanged();

private:
    const CollectionStore &m_store;
    BesideTitle m_besideTitle;
};
