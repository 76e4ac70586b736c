/*
 * Checks the list model directly on a CollectionStore, without a view. Texts are added to the
 * store, the model is told to reload, and its rows, roles and signals are compared with what a
 * view would need. The text beside a title comes from a callback, which the model asks again after
 * being notified.
 */
#include "collection/collection_list_model.h"
#include "collection/collection_store.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The browser's rows over the collection: titles read on demand, the text beside them.
class TstCollectionListModel : public QObject
{
    Q_OBJECT

private slots:
    void rows_followTheStoreAfterReload()
    {
        CollectionStore store;
        store.open(QString());
        CollectionListModel model(store);
        QCOMPARE(model.rowCount(), 0);
        store.add(u"b"_s, u"x"_s);
        store.add(u"a"_s, u"y"_s);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.reload();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), 2);
        // New texts go to the front of the store, so "a", added last, is row 0.
        QCOMPARE(model.index(0).data().toString(), u"a"_s);
        QCOMPARE(model.index(1).data().toString(), u"b"_s);
        QVERIFY(!model.index(2).data().isValid());
        QCOMPARE(model.rowCount(model.index(0)), 0); // a list, not a tree
    }

    void besideTitle_comesFromItsProvider()
    {
        CollectionStore store;
        store.open(QString());
        store.add(u"t"_s, u"x"_s);
        CollectionListModel model(store);
        const int role = CollectionListModel::BesideTitleRole;
        QCOMPARE(model.index(0).data(role).toString(), QString());
        QCOMPARE(model.roleNames().value(role), QByteArray("besideTitle"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QString state = u"due"_s;
        // The callback holds a reference to state, so changing the string changes its next answer
        // without setting the callback again.
        model.setBesideTitle(
            [&state](qsizetype position) { return position == 0 ? state : QString(); });
        QCOMPARE(model.index(0).data(role).toString(), u"due"_s);
        state = u"known"_s;
        model.besideTitlesChanged();
        // Setting the callback gave the first signal and besideTitlesChanged() the second.
        QCOMPARE(changed.size(), 2);
        // The signal names this role alone, so views know the titles are unchanged.
        QCOMPARE(changed.last().at(2).value<QList<int>>(), QList<int>{role});
        QCOMPARE(model.index(0).data(role).toString(), u"known"_s);
        QCOMPARE(model.index(0).data().toString(), u"t"_s);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstCollectionListModel)
#include "tst_collection_list_model.moc"
