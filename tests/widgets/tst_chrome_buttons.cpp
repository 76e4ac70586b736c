#include "widgets/caption_label.h"
#include "widgets/hint.h"
#include "widgets/picture_button.h"

#include "hover.h"

#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(CaptionLabel::Kind)

namespace {

// The window beneath the buttons: counts the mouse events that reach it.
class Ground final : public QWidget
{
public:
    int presses = 0;
    int releases = 0;
    int doubleClicks = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
    void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
};

// The second press of a double-click, as the window system delivers it to a widget: a double-
// click event in place of the press, then the release.
void doubleClick(QWidget *widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, {});
    QCoreApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

} // namespace

// The base of the pictures and captions: what acts on the press of any button and what on the
// click, what a passive picture lets through, the captions' highlight and their likeness to a
// plain label, and what assistive tools see.
class TestChromeButtons : public QObject
{
    Q_OBJECT

private slots:
    void mouse_pressReleaseAndClick_data();
    void mouse_pressReleaseAndClick();
    void doubleClick_isASecondPress();
    void passive_letsEverythingThroughToTheWindow();
    void barCaption_staysLitUnderThePointer();
    void switch_clickFromElsewhereSwitchesAndApplies();
    void caption_looksLikeAPlainLabel_data();
    void caption_looksLikeAPlainLabel();
    void accessible_roleNameAndDescription();
};

void TestChromeButtons::mouse_pressReleaseAndClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    // Where the pointer goes while the button is down, and where it is released.
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");

    const QPoint inside(5, 5);
    const QPoint outside(60, 5);
    QTest::newRow("left") << Qt::LeftButton << QList<QPoint>{} << inside << 1;
    QTest::newRow("right") << Qt::RightButton << QList<QPoint>{} << inside << 0;
    QTest::newRow("middle") << Qt::MiddleButton << QList<QPoint>{} << inside << 0;
    QTest::newRow("left released outside") << Qt::LeftButton << QList<QPoint>{} << outside << 0;
    QTest::newRow("left dragged out") << Qt::LeftButton << QList<QPoint>{outside} << outside << 0;
    QTest::newRow("left dragged out and back")
        << Qt::LeftButton << QList<QPoint>{outside, inside} << inside << 1;
}

void TestChromeButtons::mouse_pressReleaseAndClick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);

    Ground ground;
    ground.resize(100, 40);
    auto *picture = new PictureButton(u":/icons/close.svg"_s, QSize(28, 28), &ground);
    ground.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ground));
    QSignalSpy down(picture, &ChromeButton::mouseDown);
    QSignalSpy up(picture, &ChromeButton::mouseUp);
    QSignalSpy clicked(picture, &QAbstractButton::clicked);

    QTest::mousePress(picture, button, Qt::ShiftModifier, QPoint(5, 5));
    // One press, whatever the pointer does until the release: the font sizes step once, and
    // the quick reveal lasts until the button comes up.
    for (const QPoint &to : moves)
        QTest::mouseMove(picture, to);
    QTest::mouseRelease(picture, button, {}, releaseAt);

    QCOMPARE(down.size(), 1);
    QCOMPARE(down.at(0).at(0).value<Qt::MouseButton>(), button);
    QCOMPARE(down.at(0).at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    QCOMPARE(up.size(), 1);
    QCOMPARE(up.at(0).at(0).value<Qt::MouseButton>(), button);
    QCOMPARE(clicked.size(), clicks);
    // Whatever button it was, the press moved nothing beneath.
    QCOMPARE(ground.presses, 0);
    QCOMPARE(ground.releases, 0);
}

void TestChromeButtons::doubleClick_isASecondPress()
{
    Ground ground;
    auto *picture = new PictureButton(u":/icons/close.svg"_s, QSize(28, 28), &ground);
    QSignalSpy down(picture, &ChromeButton::mouseDown);
    QSignalSpy clicked(picture, &QAbstractButton::clicked);

    doubleClick(picture, QPoint(5, 5));
    QCOMPARE(down.size(), 2);
    QCOMPARE(clicked.size(), 2);
    // Not a double-click of the window: it would switch to full screen.
    QCOMPARE(ground.doubleClicks, 0);
}

void TestChromeButtons::passive_letsEverythingThroughToTheWindow()
{
    Ground ground;
    auto *grip = new PictureButton(u":/icons/resize_grip.svg"_s, QSize(16, 16), &ground);
    grip->setPassive(true);
    QSignalSpy down(grip, &ChromeButton::mouseDown);
    QSignalSpy up(grip, &ChromeButton::mouseUp);
    QSignalSpy clicked(grip, &QAbstractButton::clicked);

    QTest::mouseClick(grip, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(grip, Qt::RightButton, {}, QPoint(5, 5));
    doubleClick(grip, QPoint(5, 5));

    QCOMPARE(ground.presses, 3);
    QCOMPARE(ground.releases, 4);
    QCOMPARE(ground.doubleClicks, 1);
    QCOMPARE(down.size(), 0);
    QCOMPARE(up.size(), 0);
    QCOMPARE(clicked.size(), 0);
}

void TestChromeButtons::barCaption_staysLitUnderThePointer()
{
    QWidget bar;
    auto *label = new CaptionLabel(CaptionLabel::Kind::BarCaption, u"Show all"_s, &bar);
    QSignalSpy down(label, &ChromeButton::mouseDown);
    QSignalSpy clicked(label, &QAbstractButton::clicked);

    // The owner marks it; a click does not.
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(down.size(), 1);
    QCOMPARE(clicked.size(), 1);
    QVERIFY(!label->isChecked());

    hover(label, true);
    label->setChecked(true);
    label->setChecked(false);
    QVERIFY(label->isHighlighted());
    hover(label, false);
    QVERIFY(!label->isHighlighted());
    label->setChecked(true);
    QVERIFY(label->isHighlighted());
}

void TestChromeButtons::switch_clickFromElsewhereSwitchesAndApplies()
{
    QWidget panel;
    auto *label = new CaptionLabel(CaptionLabel::Kind::Switch, u"Bold"_s, &panel);
    QSignalSpy clicked(label, &QAbstractButton::clicked);

    label->click();
    QVERIFY(label->isChecked());
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.at(0).at(0).toBool(), true);

    // A right press switches the look alone; the next click from elsewhere switches again.
    QTest::mouseClick(label, Qt::RightButton);
    QVERIFY(!label->isChecked());
    QCOMPARE(clicked.size(), 1);
    label->click();
    QVERIFY(label->isChecked());
    QCOMPARE(clicked.size(), 2);

    // A left click switches once, on its press.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!label->isChecked());
    QCOMPARE(clicked.size(), 3);
    QCOMPARE(clicked.at(2).at(0).toBool(), false);
}

void TestChromeButtons::caption_looksLikeAPlainLabel_data()
{
    QTest::addColumn<CaptionLabel::Kind>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("highlight");

    const QColor bar(206, 103, 0);
    const QColor option(255, 128, 0);
    QTest::newRow("bar caption") << CaptionLabel::Kind::BarCaption << u"Show all"_s << false << bar;
    QTest::newRow("marked bar caption with an ampersand")
        << CaptionLabel::Kind::BarCaption << u"First letter & blanks"_s << true << bar;
    QTest::newRow("switch") << CaptionLabel::Kind::Switch << u"Italic"_s << false << option;
    QTest::newRow("checked switch") << CaptionLabel::Kind::Switch
                                    << u"Reveal the whole line not only a word"_s << true << option;
}

void TestChromeButtons::caption_looksLikeAPlainLabel()
{
    QFETCH(CaptionLabel::Kind, kind);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    QFETCH(QColor, highlight);

    QWidget ground;
    ground.resize(300, 40);
    QPalette groundColors = ground.palette();
    groundColors.setColor(QPalette::Window, QColor(41, 41, 41));
    ground.setPalette(groundColors);
    ground.setAutoFillBackground(true);

    // The captions were plain labels; they look exactly as those did.
    auto *label = new QLabel(caption, &ground);
    label->setTextFormat(Qt::PlainText);
    QFont font(u"Arial"_s);
    font.setPixelSize(13);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    colors.setColor(QPalette::Window, highlight);
    label->setPalette(colors);
    label->setAutoFillBackground(checked);
    if (kind == CaptionLabel::Kind::BarCaption)
        label->setFixedHeight(16);
    label->adjustSize();

    auto *captionLabel = new CaptionLabel(kind, caption, &ground);
    captionLabel->setChecked(checked);
    captionLabel->move(0, 20);

    QCOMPARE(captionLabel->size(), label->size());
    const QImage shot = ground.grab().toImage();
    QCOMPARE(shot.copy(captionLabel->geometry()), shot.copy(label->geometry()));
}

void TestChromeButtons::accessible_roleNameAndDescription()
{
    QWidget bar;
    auto *label =
        new CaptionLabel(CaptionLabel::Kind::BarCaption, u"First letter & blanks"_s, &bar);
    // Alt+Space is not its shortcut.
    QVERIFY(label->shortcut().isEmpty());
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), u"First letter & blanks"_s);
    QCOMPARE(accessible->role(), QAccessible::CheckBox);
    label->setChecked(true);
    QVERIFY(accessible->state().checked);

    // A picture has no words but its hint.
    auto *picture = new PictureButton(u":/icons/info.svg"_s, QSize(32, 32), &bar);
    Hint::set(picture, u"Info and keyboard shortcuts"_s);
    QCOMPARE(picture->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(picture);
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Description), u"Info and keyboard shortcuts"_s);
}

QTEST_MAIN(TestChromeButtons)
#include "tst_chrome_buttons.moc"
