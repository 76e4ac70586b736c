/*
 * Drives a real main window with clicks and key presses and checks that the options panel, the
 * practice session, the view and the current settings stay in step. A test first prepares a data
 * home, writes a collection or settings into it where it needs them, and only then starts the
 * window, because the window takes its first state from there. The colour scheme tests also look
 * at what must not change, such as the top line and the hidden words. The remaining tests cover
 * the hint bubble, the help panel and the export of the view to an HTML file, with and without the
 * file dialog.
 */
#include "app/ui/hint_bubble.h"
#include "app/ui/main_window.h"
#include "app/ui/practice_panel.h"
#include "app/ui/title_strip.h"
#include "collection/collection_store.h"
#include "dialogs/ui/help_panel.h"
#include "practice/practice_session.h"
#include "practice/random_source.h"
#include "practice/ui/practice_view.h"
#include "settings/settings_store.h"
#include "settings/stored_color.h"
#include "settings/ui/color_swatch.h"
#include "settings/ui/options_panel.h"
#include "widgets/caption_label.h"
#include "widgets/line_scroll_bar.h"
#include "widgets/object_names.h"
#include "widgets/picture_button.h"

#include "data_home.h"
#include "next_modal.h"
#include "numbered_lines.h"
#include "start_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ObjectNames;
using Option = OptionsPanel::Option;

// The display options, the hint bubble, the help panel and the HTML export as the main window
// puts them together.
namespace {

// The text has to be longer than the view: the tests move the top line to 30 or 40 and expect it
// to stay there, and a text that fits the view has no such position.
QString longText()
{
    return numberedLines(u"Line number %1 of a text that is long enough to scroll"_s, 1, 120)
        .join(u"\r\n"_s);
}

// The program's messages go to `messages`, or nowhere.
std::function<void(const QString &)> collecting(QStringList *messages = nullptr)
{
    // The lambda copies the pointer, not the list, so a list passed in must outlive whatever may
    // still call the lambda. In export_failureIsReported the list is declared before the window
    // and is therefore destroyed after it.
    return [messages](const QString &message) {
        if (messages)
            messages->append(message);
    };
}

void key(MainWindow &window, Qt::Key k)
{
    // The key goes to the native window instead of a chosen widget, so it takes the way of a real
    // key press through the window's own key handling. windowHandle() is null until the native
    // window exists, so the window must have been started first.
    QTest::keyClick(window.windowHandle(), k);
}

CaptionLabel *optionLabel(const MainWindow &window, Option option)
{
    return window.displayOptions()->label(option);
}

// Each option as the main window holds it.
bool optionValue(const MainWindow &window, Option option)
{
    // Four of the options are checked in two places, the flag and the widget that shows it, and
    // count as on only if both agree. If the session says bold but the font of the view is not
    // bold, the result is false, so a change that was only half applied reads as off.
    switch (option) {
    case Option::LineNumbers:
        return window.practice().lineNumbers() && window.practicePanel()->isLineNumberColumnShown();
    case Option::Bold:
        return window.practice().isBold() && window.practiceView()->font().bold();
    case Option::Italic:
        return window.practice().isItalic() && window.practiceView()->font().italic();
    case Option::RevealOnClick:
        return window.practice().revealOnClick();
    case Option::RevealWholeLine:
        return window.practice().revealWholeLine();
    case Option::ShowHints:
        return window.hintsEnabled() && window.hintBubble()->hintsOn();
    }
    // Reached only for a value that none of the cases handles. The switch has no default label, so
    // the compiler can warn when an option is added without a case.
    return false;
}

PictureButton *toolbarPicture(const MainWindow &window, const QString &name)
{
    // The search covers all descendants and gives null when no PictureButton has that object name,
    // so the constants in ObjectNames must match the names the window sets.
    return window.findChild<PictureButton *>(name);
}

} // namespace

// The class holds no members: each test builds its own data home and window as locals, so no test
// depends on another. The home is declared first and so is destroyed last, after the window that
// uses it.
class TestDisplayOptions : public QObject
{
    Q_OBJECT

private slots:
    void optionLabel_clickTogglesTheOption_data();
    void optionLabel_clickTogglesTheOption();
    void rightPress_changesOnlyTheLook();
    void keys_pressAndClickTheirLabels_data();
    void keys_pressAndClickTheirLabels();
    void labels_startFromTheSettings();
    void schemes_keepTheTopLine_data();
    void schemes_keepTheTopLine();
    void hiddenScrollBar_stripTakesTheSchemeBackground_data();
    void hiddenScrollBar_stripTakesTheSchemeBackground();
    void optionsButton_opensThePanelInThePracticePanel();
    void hint_showsForToolbarPictureAboveTheBottomBar();
    void hint_noneWithEditorOrHelpOpenOrHintsOff();
    void helpPanel_opensFromToolbarAndEscapeHidesIt();
    void export_writesTheViewInItsColours();
    void export_throughTheDialogAddsTheSuffix();
    void export_failureIsReported();
};

void TestDisplayOptions::optionLabel_clickTogglesTheOption_data()
{
    QTest::addColumn<Option>("option");
    QTest::newRow("line numbers") << Option::LineNumbers;
    QTest::newRow("bold") << Option::Bold;
    QTest::newRow("italic") << Option::Italic;
    QTest::newRow("reveal on click") << Option::RevealOnClick;
    QTest::newRow("reveal whole line") << Option::RevealWholeLine;
    QTest::newRow("hints") << Option::ShowHints;
}

void TestDisplayOptions::optionLabel_clickTogglesTheOption()
{
    // Two clicks check both directions whatever the option starts as: from `before` to its
    // opposite and back again.
    QFETCH(Option, option);
    DataHome home;
    home.writeCollection({{u"Text"_s, longText()}});
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    window->practiceView()->setTopLine(30);
    window->openOptions();
    CaptionLabel *label = optionLabel(*window, option);
    const bool before = optionValue(*window, option);
    QCOMPARE(label->isChecked(), before);

    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(optionValue(*window, option), !before);
    QCOMPARE(label->isChecked(), !before);
    // Line numbers re-lay the text, the others only re-render: the top line stays either way.
    QCOMPARE(window->practiceView()->topLine(), 30);

    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(optionValue(*window, option), before);
    QCOMPARE(label->isChecked(), before);
}

void TestDisplayOptions::rightPress_changesOnlyTheLook()
{
    DataHome home;
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    window->openOptions();
    CaptionLabel *label = optionLabel(*window, Option::LineNumbers);
    // The steps below depend on line numbers being on at the start, with no settings written.
    QVERIFY(window->practice().lineNumbers());
    // The right click turns the label off while the option stays on. The left click then turns the
    // label on and applies that state, so the option goes from on to on. If the left click
    // inverted the option instead of applying the label, line numbers would end up off.
    QTest::mouseClick(label, Qt::RightButton);
    QVERIFY(!label->isChecked());
    QVERIFY(window->practice().lineNumbers());
    // The next left click flips the label back and applies what it then shows.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(label->isChecked());
    QVERIFY(window->practice().lineNumbers());
}

void TestDisplayOptions::keys_pressAndClickTheirLabels_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Option>("option");
    QTest::newRow("N") << int(Qt::Key_N) << Option::LineNumbers;
    QTest::newRow("W") << int(Qt::Key_W) << Option::RevealWholeLine;
    QTest::newRow("H") << int(Qt::Key_H) << Option::RevealOnClick;
}

void TestDisplayOptions::keys_pressAndClickTheirLabels()
{
    // QFETCH declares a local variable named `key`, which hides the helper function of that name;
    // the calls below therefore reach the helper as ::key.
    QFETCH(int, key);
    QFETCH(Option, option);
    DataHome home;
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    // The first press comes while the panel is hidden: the label must follow the option even then,
    // and opening the panel afterwards must not reset it.
    QVERIFY(window->optionsPanel()->isHidden());
    const bool before = optionValue(*window, option);
    ::key(*window, Qt::Key(key));
    QCOMPARE(optionValue(*window, option), !before);
    QCOMPARE(optionLabel(*window, option)->isChecked(), !before);
    // The highlight has to follow the checked state, although the label was changed by a key and
    // not by the mouse.
    QCOMPARE(optionLabel(*window, option)->isHighlighted(), !before);
    window->openOptions();
    QCOMPARE(optionLabel(*window, option)->isChecked(), !before);
    ::key(*window, Qt::Key(key));
    QCOMPARE(optionValue(*window, option), before);
    QCOMPARE(optionLabel(*window, option)->isChecked(), before);
}

void TestDisplayOptions::labels_startFromTheSettings()
{
    DataHome home;
    home.writeCollection({{u"Text"_s, longText()}});
    // Three options are on and three are off, so a start that ignored the file and gave all labels
    // the same state would fail.
    Settings settings;
    settings.lineNumbers = false;
    settings.bold = true;
    settings.italic = false;
    // The names differ between the two sides: showOnClick is the setting behind
    // Option::RevealOnClick, and showLine the one behind Option::RevealWholeLine.
    settings.showOnClick = true;
    settings.showLine = true;
    settings.hints = false;
    home.writeSettings(settings);
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    const std::pair<Option, bool> expected[] = {
        {Option::LineNumbers, false},    {Option::Bold, true},
        {Option::Italic, false},         {Option::RevealOnClick, true},
        {Option::RevealWholeLine, true}, {Option::ShowHints, false},
    };
    for (const auto &[option, checked] : expected) {
        QCOMPARE(optionValue(*window, option), checked);
        QCOMPARE(optionLabel(*window, option)->isChecked(), checked);
        QCOMPARE(optionLabel(*window, option)->isHighlighted(), checked);
    }
}

void TestDisplayOptions::schemes_keepTheTopLine_data()
{
    QTest::addColumn<QLatin1StringView>("swatch");
    QTest::addColumn<qint32>("text");
    QTest::addColumn<qint32>("background");
    // Zero is an index in use, as the Text2 row shows, while Sepia and White expect -1. Code that
    // reads this value must not treat 0 and -1 alike.
    QTest::addColumn<int>("picture");
    QTest::newRow("Sepia") << SecondaryForm::Options::sepiaSwatch << qint32(0x2D2D2D)
                           << qint32(0x7296B4) << -1;
    QTest::newRow("Text1") << SecondaryForm::Options::text1Swatch << StoredColor::windowText
                           << qint32(0xC0C0C0) << 1;
    QTest::newRow("Text2") << SecondaryForm::Options::text2Swatch << qint32(0xF2F2F2)
                           << qint32(0x57453D) << 0;
    QTest::newRow("White") << SecondaryForm::Options::whiteSwatch << StoredColor::windowText
                           << qint32(0xFFFFFF) << -1;
}

void TestDisplayOptions::schemes_keepTheTopLine()
{
    QFETCH(QLatin1StringView, swatch);
    QFETCH(qint32, text);
    QFETCH(qint32, background);
    QFETCH(int, picture);
    DataHome home;
    home.writeCollection({{u"Text"_s, longText()}});
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    // C selects Cover text, so there are hidden words to compare.
    key(*window, Qt::Key_C);
    // This is a copy, so it keeps the state from before the click even if the engine changes its
    // own mask. A scheme change that built a new mask would hide other words in the middle of
    // practice.
    const QList<bool> mask = window->practice().engine().mask();
    // Set after the change of mode, so the comparison below sees only what the scheme does to the
    // position.
    window->practiceView()->setTopLine(40);
    window->openOptions();
    QTest::mouseClick(window->optionsPanel()->findChild<ColorSwatch *>(swatch), Qt::LeftButton);
    QCOMPARE(window->practiceView()->topLine(), 40);
    QCOMPARE(window->practice().fontColor(), text);
    QCOMPARE(window->practice().backgroundColor(), background);
    QCOMPARE(window->practice().backgroundImageIndex(), picture);
    // Only the look changed: the same words stay hidden.
    QCOMPARE(window->practice().engine().mask(), mask);
    // The index must also reach the settings that the window hands out, not only the session.
    QCOMPARE(window->currentSettings().backgroundImageIndex, picture);
}

void TestDisplayOptions::hiddenScrollBar_stripTakesTheSchemeBackground_data()
{
    QTest::addColumn<QLatin1StringView>("swatch");
    QTest::newRow("Sepia") << SecondaryForm::Options::sepiaSwatch;
    QTest::newRow("Gray") << SecondaryForm::Options::graySwatch;
    QTest::newRow("Text2") << SecondaryForm::Options::text2Swatch;
    QTest::newRow("Black") << SecondaryForm::Options::blackSwatch;
}

// The strip kept for the scroll bar while it is hidden belongs to the view's background.
void TestDisplayOptions::hiddenScrollBar_stripTakesTheSchemeBackground()
{
    QFETCH(QLatin1StringView, swatch);
    DataHome home;
    // A text this short fits the view, which keeps the scroll bar hidden; the check further down
    // makes sure of it.
    home.writeCollection({{u"Text"_s, u"A short text"_s}});
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    window->openOptions();
    QTest::mouseClick(window->optionsPanel()->findChild<ColorSwatch *>(swatch), Qt::LeftButton);
    PracticePanel *panel = window->practicePanel();
    QVERIFY(!panel->scrollBar()->isVisible());
    const QImage image = panel->grab().toImage();
    // A hidden widget keeps its geometry, so the strip can still be located. The rectangle is used
    // directly as pixel positions in the grabbed image, which holds when the bar is a direct child
    // of the panel and the device pixel ratio is 1.
    const QRect strip = panel->scrollBar()->geometry();
    const QColor background = window->practiceView()->backgroundColor();
    QCOMPARE(image.pixelColor(strip.center()), background);
    // The second probe is in the rightmost column, one pixel below the top, where a gap at the
    // edge would show that the centre cannot reveal.
    QCOMPARE(image.pixelColor(strip.right(), strip.top() + 1), background);
}

void TestDisplayOptions::optionsButton_opensThePanelInThePracticePanel()
{
    DataHome home;
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    QTest::mouseClick(toolbarPicture(*window, MainForm::optionsPicture), Qt::LeftButton);
    QWidget *panel = window->optionsPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->parentWidget(), window->practicePanel());
    const QSize area = window->practicePanel()->size();
    // Centres a width of 285 and puts the top 205 above the middle. In an area of 706 by 509 that
    // gives x = 353 - 142 = 211 and y = 254 - 205 = 49. The halves are rounded down one by one;
    // (706 - 285) / 2 would give 210 instead.
    QCOMPARE(panel->pos(), QPoint(area.width() / 2 - 285 / 2, area.height() / 2 - 205));
    // A resize closes it.
    window->resize(900, 700);
    // The resize may reach the panel only through the event loop, so the check is repeated until
    // it holds or times out.
    QTRY_VERIFY(panel->isHidden());
}

void TestDisplayOptions::hint_showsForToolbarPictureAboveTheBottomBar()
{
    DataHome home;
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    HintBubble *bubble = window->hintBubble();
    QTest::mouseMove(toolbarPicture(*window, MainForm::optionsPicture));
    QTRY_VERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(), u"Display options"_s);
    const QRect panel = window->practicePanelGeometry();
    // The bubble is one line high and ends where the practice view ends. With a panel at x = 46
    // that is 706 wide, a view bottom of 459 and a line height of 15, this is QRect(46, 444, 707,
    // 15).
    QCOMPARE(bubble->geometry(),
             QRect(panel.left(), window->practiceViewBottom() - window->lineHeight(),
                   panel.width() + 1, window->lineHeight()));

    // Onto the practice view, which has no hint: hidden at once.
    QTest::mouseMove(window->practiceView(), QPoint(50, 50));
    QVERIFY(bubble->isHidden());

    // With the bottom bar hidden the bubble sits at the bottom of the practice panel.
    window->toggleBottomBar();
    QTest::mouseMove(toolbarPicture(*window, MainForm::helpPicture));
    QTRY_VERIFY(bubble->isVisible());
    QCOMPARE(bubble->text(), u"Info and keyboard shortcuts"_s);
    // `panel` was measured before the bar was hidden, so this also relies on the practice panel
    // keeping its bottom edge when the bar goes.
    QCOMPARE(bubble->geometry().bottom(), panel.bottom());
}

void TestDisplayOptions::hint_noneWithEditorOrHelpOpenOrHintsOff()
{
    DataHome home;
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    HintBubble *bubble = window->hintBubble();
    PictureButton *options = toolbarPicture(*window, MainForm::optionsPicture);
    PictureButton *help = toolbarPicture(*window, MainForm::helpPicture);

    for (MainWindow::Overlay overlay : {MainWindow::Overlay::Editor, MainWindow::Overlay::Help}) {
        window->showOverlay(overlay);
        // Two moves make sure that the pointer enters a picture with a hint, even if it was
        // already resting on one of them.
        QTest::mouseMove(options);
        QTest::mouseMove(help);
        QVERIFY(!bubble->isArmed());
        // Not being armed means that no show is pending; waiting for twice the delay also rules
        // out a bubble that comes late.
        QTest::qWait(2 * HintBubble::showDelayMs);
        QVERIFY(bubble->isHidden());
        // Closed again so that each overlay is tested alone and the hint after the loop is not
        // held back.
        window->hideOverlay(overlay);
    }

    // Hints switched off by their label while one is shown: gone, and none comes.
    QTest::mouseMove(options);
    QTRY_VERIFY(bubble->isVisible());
    window->openOptions();
    QTest::mouseClick(optionLabel(*window, Option::ShowHints), Qt::LeftButton);
    QVERIFY(!window->hintsEnabled());
    QVERIFY(bubble->isHidden());
    QTest::mouseMove(help);
    QTest::qWait(2 * HintBubble::showDelayMs);
    QVERIFY(bubble->isHidden());
}

void TestDisplayOptions::helpPanel_opensFromToolbarAndEscapeHidesIt()
{
    DataHome home;
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    HelpPanel *help = window->helpPanel();
    QVERIFY(help->isHidden());
    QTest::mouseClick(toolbarPicture(*window, MainForm::helpPicture), Qt::LeftButton);
    QVERIFY(help->isVisible());
    QCOMPARE(help->geometry(), window->practicePanelGeometry());
    // A second click on the picture must leave the panel open: the picture only opens it and does
    // not toggle it.
    QTest::mouseClick(toolbarPicture(*window, MainForm::helpPicture), Qt::LeftButton);
    QVERIFY(help->isVisible());
    key(*window, Qt::Key_Escape);
    QVERIFY(help->isHidden());
}

void TestDisplayOptions::export_writesTheViewInItsColours()
{
    DataHome home;
    home.writeCollection({{u"Text"_s, u"A & B < C"_s}});
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    window->openOptions();
    QTest::mouseClick(
        window->optionsPanel()->findChild<ColorSwatch *>(SecondaryForm::Options::blackSwatch),
        Qt::LeftButton);
    // A selects Show all, so the exported line holds the full text with no word hidden.
    key(*window, Qt::Key_A);
    const QString path = home.path(u"view.htm"_s);
    QVERIFY(window->exportViewTo(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // FF FE is the byte order mark of little-endian UTF-16.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    // The mark is skipped and the remaining bytes are halved, since a code unit takes two: a file
    // of 22 bytes gives (22 - 2) / 2 = 10 units. Without a mark fromUtf16 reads in the byte order
    // of the machine, so this expects a little-endian one.
    const QString html = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QVERIFY(html.contains(u"<BODY BGCOLOR=#000000 TEXT=#FFFFFF>\r\n"_s));
    QVERIFY(html.contains(u" FACE=\"Courier New\""_s));
    QVERIFY(html.contains(u"font-size: 10pt"_s));
    // The text has an ampersand and a less-than sign because both must be escaped in HTML.
    QVERIFY(html.contains(u"<BR>\r\nA &amp; B &lt; C<BR>\r\n"_s));
}

void TestDisplayOptions::export_throughTheDialogAddsTheSuffix()
{
    DataHome home;
    auto window = startWindow(3, collecting());
    QVERIFY(window);
    const QString stem = home.path(u"chosen"_s);
    bool answered = false;
    // Must be set up before the click: the dialog is modal, so the click returns only once the
    // dialog is closed, and the answer has to come from inside it.
    NextModal<QFileDialog> answer([&](QFileDialog *dialog) {
        QCOMPARE(dialog->nameFilters(), QStringList{u"Html files (*.htm)"_s});
        dialog->selectFile(stem);
        // accept() is protected in QFileDialog but public in QDialog. The call through the base
        // class is allowed and, being virtual, still runs the version of QFileDialog.
        static_cast<QDialog *>(dialog)->accept();
        // Set last, so it proves that the lambda ran to its end. A failed comparison returns from
        // the lambda alone and leaves this false, which the check after the click then catches.
        answered = true;
    });
    QTest::mouseClick(window->practicePanel()->titleStrip()->exportButton(), Qt::LeftButton);
    QVERIFY(answered);
    QVERIFY(QFile::exists(stem + u".htm"_s));
}

void TestDisplayOptions::export_failureIsReported()
{
    DataHome home;
    QStringList messages;
    auto window = startWindow(3, collecting(&messages));
    QVERIFY(window);
    // The folder does not exist, so the file cannot be created: the export must return false and
    // send exactly one message that names the file.
    QVERIFY(!window->exportViewTo(home.path(u"no such folder/view.htm"_s)));
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(u"view.htm"_s));
}

QTEST_MAIN(TestDisplayOptions)
#include "tst_display_options.moc"
