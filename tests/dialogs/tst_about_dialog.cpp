/*
 * Tests the about dialog's contents, placement and ways of closing against a real parent window.
 * The modal tests go through one helper, which arranges the action first and then shows the
 * dialog, since that call returns only after the dialog has closed. A recording function replaces
 * the real opening of addresses, so the tests can tell which address was opened and whether the
 * dialog was still visible at that moment.
 */
#include "build_info.h"
#include "dialogs/ui/about_dialog.h"
#include "widgets/flat_button.h"
#include "widgets/object_names.h"

#include "next_modal.h"

#include <QLabel>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>
#include <QUrl>

#include <functional>
#include <source_location>

using namespace Qt::StringLiterals;
using namespace ObjectNames;

// Qt Test runs init and cleanup around every test function and data row, so each one gets a new
// window and dialog.
class TestAboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialog_showsNameLinkAndLogo();
    void closing_data();
    void closing();
    void link_closesDialogBeforeOpeningAddress();
    void dialog_isCentredOnAnchor();

private:
    // Runs the dialog modally and acts on it once it is up.
    void runAndDo(const std::function<void()> &action,
                  std::source_location where = std::source_location::current());

    QWidget *m_window = nullptr;
    // Created with m_window as parent and deleted along with it, so cleanup deletes just the
    // window.
    AboutDialog *m_dialog = nullptr;
    QList<QUrl> m_opened;
    // Holds one entry per opened address, in step with m_opened.
    QList<bool> m_visibleWhenOpened;
};

void TestAboutDialog::init()
{
    m_window = new QWidget;
    m_window->setGeometry(100, 100, 800, 600);
    m_dialog = new AboutDialog(m_window);
    // One test object serves all tests, so entries from an earlier test would otherwise remain.
    m_opened.clear();
    m_visibleWhenOpened.clear();
    m_dialog->setUrlOpener([this](const QUrl &url) {
        m_opened << url;
        // Visibility has to be read during the call; afterwards the dialog is hidden in either
        // order of events.
        m_visibleWhenOpened << m_dialog->isVisible();
        return true;
    });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestAboutDialog::cleanup()
{
    delete m_window;
}

void TestAboutDialog::runAndDo(const std::function<void()> &action, std::source_location where)
{
    // Must exist before the dialog is shown, because the next call blocks. The default for where
    // is evaluated at the caller, so it names the test's own line.
    NextModal<AboutDialog> answer(
        [this, action](AboutDialog *) {
            QVERIFY(m_dialog->isVisible());
            action();
        },
        where);
    m_dialog->showCentredOn(m_window);
}

void TestAboutDialog::dialog_showsNameLinkAndLogo()
{
    m_dialog->show();
    QCOMPARE(m_dialog->findChild<QLabel *>(AboutForm::nameLabel)->text(), u"Tavisolt"_s);
    auto *link = m_dialog->findChild<QLabel *>(AboutForm::linkLabel);
    QCOMPARE(link->text(), QString::fromUtf8(BuildInfo::aboutLinkText));
    QVERIFY(link->font().underline());
    QCOMPARE(m_dialog->linkUrl(), QUrl(QString::fromUtf8(BuildInfo::aboutLinkUrl)));
    // Checked separately, since two invalid addresses could also compare equal.
    QVERIFY(m_dialog->linkUrl().isValid());
    auto *logo = m_dialog->findChild<QSvgWidget *>(AboutForm::logo);
    QVERIFY(logo->renderer()->isValid());
    QCOMPARE(logo->size(), QSize(47, 44));
}

void TestAboutDialog::closing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Close button") << false;
}

void TestAboutDialog::closing()
{
    QFETCH(bool, byEscape);
    runAndDo([&] {
        if (byEscape)
            QTest::keyClick(m_dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(m_dialog->findChild<FlatButton *>(AboutForm::closeButton),
                              Qt::LeftButton);
    });
    QVERIFY(!m_dialog->isVisible());
    // Neither way of closing may open the address or take the main window down.
    QVERIFY(m_opened.isEmpty());
    QVERIFY(m_window->isVisible());
}

void TestAboutDialog::link_closesDialogBeforeOpeningAddress()
{
    runAndDo([&] {
        auto *link = m_dialog->findChild<QLabel *>(AboutForm::linkLabel);
        QTest::mouseClick(link, Qt::RightButton); // only the left button follows the link
        QVERIFY(m_dialog->isVisible());
        QTest::mouseClick(link, Qt::LeftButton);
    });
    QCOMPARE(m_opened, QList<QUrl>{m_dialog->linkUrl()});
    // The single false shows that the dialog was already hidden when the address was opened.
    QCOMPARE(m_visibleWhenOpened, QList<bool>{false});
    QVERIFY(!m_dialog->isVisible());
}

void TestAboutDialog::dialog_isCentredOnAnchor()
{
    // Client area 312 x 130 inside a one-pixel frame.
    QCOMPARE(m_dialog->size(), QSize(314, 132));
    m_dialog->centreOn(m_window);
    // The anchor's middle is (500, 400); taking off half of 314 x 132 gives (343, 334).
    QCOMPARE(m_dialog->pos(), QPoint(100 + 400 - 157, 100 + 300 - 66));
}

QTEST_MAIN(TestAboutDialog)
#include "tst_about_dialog.moc"
