/*
 * Runs the program's real main window against a data home of its own and drives it by key presses,
 * mouse clicks and direct calls on its objects. Before each test a new home and window are made,
 * and the window is torn down before the home afterwards. Tests of what is kept close and reset
 * the window and call start() again while the home stays, so the second window can know only what
 * the first one stored. Rows are read through the list view's model, so they follow the order on
 * screen, while the panels' item numbers follow the collection.
 */
#include "app/ui/main_window.h"
#include "collection/collection_list_model.h"
#include "collection/ui/collection_browser.h"
#include "collection/ui/collection_panels.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "progress/due_order_model.h"
#include "progress/local_days.h"
#include "progress/practice_recorder.h"
#include "progress/progress_store.h"
#include "progress/text_fingerprint.h"
#include "progress/ui/progress_controller.h"
#include "progress/ui/progress_options_section.h"
#include "progress/ui/progress_panel.h"
#include "recite/recitation_checker.h"
#include "recite/text_words.h"
#include "settings/preferences.h"
#include "speech/ui/speech_options_section.h"
#include "widgets/object_names.h"

#include "data_home.h"
#include "start_window.h"

#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

// The history in the real window: the browser's states and its order by due date, K and its
// preference, G and its panel, and a recitation reaching the browser.
class TstProgressInWindow : public QObject
{
    Q_OBJECT

private:
    // A test that starts again resets m_window first: the assignment alone would destroy the old
    // window only after the new one had been built beside it.
    void start()
    {
        m_window = startWindow(3, [this](const QString &message) { m_messages << message; });
        QVERIFY(m_window);
    }
    // Sent to the native window instead of a widget, so the key takes the usual way through
    // shortcuts and focus. The handle exists only once the window has been created.
    void key(Qt::Key k) { QTest::keyClick(m_window->windowHandle(), k); }
    ProgressController *progress() const { return m_window->progress(); }
    // The row is a position in the list as shown, so after sorting by due date row 0 need not be
    // text 0.
    QString besideTitle(int row) const
    {
        return m_window->collectionPanels()
            ->browser()
            ->list()
            ->model()
            ->index(row, 0)
            .data(CollectionListModel::BesideTitleRole)
            .toString();
    }
    // Checks the text's words against themselves, which gives the full score without any speech.
    void reciteCurrentPerfectly()
    {
        const TextWords words = TextWords::fromText(m_window->practice().currentText());
        progress()->recordRecitation(RecitationChecker::check(words, words));
    }

    // Declared before the window, so that even without cleanup() the window would be destroyed
    // first.
    std::unique_ptr<DataHome> m_home;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;

private slots:
    // Messages are cleared before the start, not after it, so that whatever the start itself
    // reports is still there for a test to check.
    void init()
    {
        m_home = std::make_unique<DataHome>();
        m_messages.clear();
        start();
    }
    void cleanup()
    {
        m_window.reset();
        m_home.reset();
    }

    void recitation_showsInTheBrowserAfterARestart()
    {
        QVERIFY(besideTitle(0).startsWith(u"new"_s));
        reciteCurrentPerfectly();
        m_window->close();
        m_window.reset();
        start();
        key(Qt::Key_M);
        QTRY_VERIFY(m_window->collectionPanels()->isBrowserOpen());
        const QString state = besideTitle(0);
        QVERIFY2(state.startsWith(u"due in"_s) && state.endsWith(u"100 %"_s), qPrintable(state));
        QVERIFY(m_messages.isEmpty());
    }

    void keyD_putsTheDueTextsFirst()
    {
        CollectionPanels *panels = m_window->collectionPanels();
        QVERIFY(m_window->session().collection().count() >= 2);
        // The second text was recited long ago: it is due, the first one is new.
        panels->selectItem(1);
        panels->loadCurrentItem();
        const QByteArray second = TextFingerprint::of(m_window->practice().currentText());
        ProgressStore &store = m_window->session().progress();
        // The time is taken from the store's own clock, the one that dating goes by: thirty days
        // back is long past the due day of a single recitation.
        store.recordRecitation({second, store.now() - 30 * TextSchedule::msPerDay, 1.0, 5, {}, {}});
        key(Qt::Key_D);
        QTRY_VERIFY(panels->isBrowserOpen());
        QVERIFY(progress()->browserOrder()->isByDueDate());
        // The item number is still 1, its place in the collection, although the text now stands in
        // row 0.
        QCOMPARE(panels->currentItem(), 1);
        QVERIFY2(besideTitle(0).startsWith(u"due today"_s), qPrintable(besideTitle(0)));
        // A plain open shows the stored order again.
        key(Qt::Key_Escape);
        QTRY_VERIFY(!panels->isBrowserOpen());
        key(Qt::Key_M);
        QTRY_VERIFY(panels->isBrowserOpen());
        QVERIFY(!progress()->browserOrder()->isByDueDate());
    }

    // A browser left open over midnight is told that its states have changed.
    void browserOpenOverMidnight_statesShownAnew()
    {
        ProgressStore &store = m_window->session().progress();
        const qint64 midnight =
            LocalDays::system().nextDayStart(QDateTime::currentMSecsSinceEpoch());
        QElapsedTimer elapsed;
        elapsed.start();
        // The copied timer keeps its starting point, so this clock runs on in real time from 400
        // ms before midnight: 500 ms after the start it gives midnight + 100.
        store.setClock([midnight, elapsed] { return midnight - 400 + elapsed.elapsed(); });
        // When the states were told to have changed, by the run's clock.
        QList<qint64> toldAt;
        const QMetaObject::Connection told =
            connect(m_window->collectionPanels()->listModel(), &QAbstractItemModel::dataChanged,
                    this, [&](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                        // Only a change that names this role counts. An empty list, which in Qt
                        // stands for all roles, adds nothing.
                        if (roles.contains(CollectionListModel::BesideTitleRole))
                            toldAt.append(store.now());
                    });
        key(Qt::Key_M);
        QTRY_VERIFY(m_window->collectionPanels()->isBrowserOpen());
        // Looks at the last notice, since opening the browser may cause earlier ones before
        // midnight. The result is kept so that the lambda, which refers to locals, is disconnected
        // before the check can return.
        const bool toldAfterMidnight =
            QTest::qWaitFor([&] { return !toldAt.isEmpty() && toldAt.last() >= midnight; });
        disconnect(told);
        QVERIFY(toldAfterMidnight);
    }

    void keyK_switchesWeakWordsFirstAndKeepsIt()
    {
        QVERIFY(!m_window->practice().engine().state().weakWordsFirst());
        key(Qt::Key_K);
        QVERIFY(m_window->practice().engine().state().weakWordsFirst());
        m_window->close();
        m_window.reset();
        start();
        QVERIFY(m_window->practice().engine().state().weakWordsFirst());
        // The kept preference does not change which text is loaded at the start.
        QCOMPARE(m_window->practice().currentText(), m_window->session().collection().text(0));
    }

    void optionsSection_switchesFollowKAndAreKept()
    {
        auto *section = m_window->findChild<ProgressOptionsSection *>();
        QVERIFY(section);
        auto *weakWords = section->findChild<QCheckBox *>(Progress::weakWordsFirst);
        auto *raise = section->findChild<QCheckBox *>(Progress::raiseAmount);
        QVERIFY(!weakWords->isChecked());
        QVERIFY(!raise->isChecked());
        QVERIFY(!progress()->recorder()->raisesAmount());

        // K and the switch stay in step both ways.
        key(Qt::Key_K);
        QVERIFY(weakWords->isChecked());
        m_window->openOptions();
        QTRY_VERIFY(section->isVisible());
        const QWidget *above = m_window->findChild<SpeechOptionsSection *>();
        // bottom() of a QRect is the last row inside it, so a section of height 100 at top 0 ends
        // at 99 and the next one starts at 100.
        QCOMPARE(section->geometry().top(), above->geometry().bottom() + 1);
        // Clicks near the left edge, on the box itself. The default is the widget's middle, which
        // in a wide check box can lie beyond the label, where clicks do nothing.
        QTest::mouseClick(weakWords, Qt::LeftButton, {}, QPoint(8, weakWords->height() / 2));
        QVERIFY(!m_window->practice().engine().state().weakWordsFirst());
        // Switched on again, so that the restart has to bring back a value other than the initial
        // one.
        QTest::mouseClick(weakWords, Qt::LeftButton, {}, QPoint(8, weakWords->height() / 2));
        QVERIFY(m_window->practice().engine().state().weakWordsFirst());
        QTest::mouseClick(raise, Qt::LeftButton, {}, QPoint(8, raise->height() / 2));
        QVERIFY(progress()->recorder()->raisesAmount());
        m_window->optionsPanel()->hide();
        QVERIFY(!section->isVisible());

        // Both come back from the preferences at the next start.
        m_window->close();
        m_window.reset();
        start();
        // The old section died with its window and has to be looked up again.
        section = m_window->findChild<ProgressOptionsSection *>();
        QVERIFY(section->findChild<QCheckBox *>(Progress::weakWordsFirst)->isChecked());
        QVERIFY(section->findChild<QCheckBox *>(Progress::raiseAmount)->isChecked());
        QVERIFY(m_window->practice().engine().state().weakWordsFirst());
        QVERIFY(progress()->recorder()->raisesAmount());
    }

    void keyG_opensTheProgressPanelAndForgetAsksFirst()
    {
        reciteCurrentPerfectly();
        key(Qt::Key_G);
        QTRY_VERIFY(progress()->isPanelOpen());
        ProgressPanel *panel = progress()->panel();
        QCOMPARE(panel->geometry().size(), panel->parentWidget()->size());
        QTRY_VERIFY(panel->hasFocus());
        key(Qt::Key_G);
        QVERIFY(!progress()->isPanelOpen());

        const QByteArray fingerprint = TextFingerprint::of(m_window->practice().currentText());
        bool answer = false;
        // Replaces the question to the user. The answer is captured by reference, so setting the
        // local later changes the reply without a new callback.
        progress()->setAsk(
            [&answer](const QString &, const QString &, const QString &) { return answer; });
        key(Qt::Key_G);
        // The signal is emitted in place of a click on the panel. With the answer no, the history
        // has to stay.
        emit panel->forgetRequested();
        QVERIFY(m_window->session().progress().progressOf(fingerprint));
        answer = true;
        emit panel->forgetRequested();
        QVERIFY(!m_window->session().progress().progressOf(fingerprint));
    }
};

// Widgets need a full QApplication, which this macro provides.
QTEST_MAIN(TstProgressInWindow)
#include "tst_progress_in_window.moc"
