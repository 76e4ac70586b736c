/*
 * Exercises the options panel without a main window, using simulated mouse events and signal
 * spies. An option label works in two steps: a press flips its checked look, and a left release
 * inside it sends optionApplied with the new state. Setting the state from code changes only the
 * look, while pressAndClick goes through both steps. The swatches send schemeChosen instead, and
 * the last tests check where the panel opens and how it closes.
 */
#include "settings/ui/color_swatch.h"
#include "settings/ui/options_panel.h"
#include "widgets/caption_label.h"
#include "widgets/flat_button.h"
#include "widgets/hint.h"
#include "widgets/object_names.h"

#include "hover.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ObjectNames;
using Option = OptionsPanel::Option;

// The id is carried in a QVariant by the data columns and the signal spy, so the meta-type system
// has to know it. The macro must stand at file scope, ahead of those uses.
Q_DECLARE_METATYPE(ColorScheme::Id)

// The option labels' press-toggle and click-apply behaviour, their highlight, and the swatches.
class TestOptionsPanel : public QObject
{
    Q_OBJECT

private slots:
    void leftClick_togglesAndApplies_data();
    void leftClick_togglesAndApplies();
    void rightPress_changesOnlyTheLook();
    void pressOutsideRelease_doesNotApply();
    void hover_highlightsUntilLeftUnlessChecked();
    void pressAndClick_worksWhileHidden();
    void setChecked_setsLookWithoutApplying();
    void swatchClick_choosesItsScheme_data();
    void swatchClick_choosesItsScheme();
    void open_placesLowerEdgeOnMiddle();
    void close_hidesPanel();
};

// Ties each object name to its option and hint. A letter in brackets in a hint is the key for that
// option, so the text must follow if the key changes.
void TestOptionsPanel::leftClick_togglesAndApplies_data()
{
    QTest::addColumn<QLatin1StringView>("name");
    QTest::addColumn<Option>("option");
    QTest::addColumn<QString>("hint");
    QTest::newRow("line numbers") << SecondaryForm::Options::lineNumbersLabel << Option::LineNumbers
                                  << u"Show line numbers to the left  [ N ]"_s;
    QTest::newRow("bold") << SecondaryForm::Options::boldLabel << Option::Bold
                          << u"Make text bold"_s;
    QTest::newRow("italic") << SecondaryForm::Options::italicLabel << Option::Italic
                            << u"Make text italic"_s;
    QTest::newRow("reveal on click")
        << SecondaryForm::Options::revealOnClickLabel << Option::RevealOnClick
        << u"Text is revealed after clicking the word instead after moving the mouse pointer over "
           u"it  [ H ]"_s;
    QTest::newRow("reveal whole line")
        << SecondaryForm::Options::revealWholeLineLabel << Option::RevealWholeLine
        << u"Whole line of text is revealed instead of only a word  [ W ]"_s;
    QTest::newRow("hints") << SecondaryForm::Options::showHintsLabel << Option::ShowHints
                           << u"Enable/Disable showing this info"_s;
}

void TestOptionsPanel::leftClick_togglesAndApplies()
{
    QFETCH(QLatin1StringView, name);
    QFETCH(Option, option);
    QFETCH(QString, hint);
    OptionsPanel panel;
    auto *label = panel.findChild<CaptionLabel *>(name);
    QVERIFY(label);
    // The object name and the enum value must lead to the same widget, or a click would apply
    // another option than the one looked up.
    QCOMPARE(label, panel.label(option));
    QCOMPARE(Hint::of(label), hint);
    QSignalSpy applied(&panel, &OptionsPanel::optionApplied);

    // mouseClick is a press and a release at the same spot, so it runs both steps: the toggle and
    // the signal.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(panel.isChecked(option));
    QVERIFY(label->isHighlighted());
    QCOMPARE(applied.size(), 1);
    // The signal's first argument is the option and its second the new state.
    QCOMPARE(applied.at(0).at(0).value<Option>(), option);
    QCOMPARE(applied.at(0).at(1).toBool(), true);

    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!panel.isChecked(option));
    QVERIFY(!label->isHighlighted());
    QCOMPARE(applied.size(), 2);
    // Unchecking is applied like checking, with false as the state.
    QCOMPARE(applied.at(1).at(1).toBool(), false);
}

// A right click flips the label but never sends the signal, so look and applied state can differ
// until the next left click.
void TestOptionsPanel::rightPress_changesOnlyTheLook()
{
    OptionsPanel panel;
    CaptionLabel *label = panel.label(Option::Bold);
    QSignalSpy applied(&panel, &OptionsPanel::optionApplied);

    QTest::mouseClick(label, Qt::RightButton);
    QVERIFY(label->isChecked());
    QVERIFY(label->isHighlighted());
    QCOMPARE(applied.size(), 0);

    // The next left click toggles back and applies what is then shown.
    QTest::mouseClick(label, Qt::LeftButton);
    // The right click had checked the label, so this left click unchecks it and applies false,
    // although no true was ever sent.
    QVERIFY(!label->isChecked());
    QVERIFY(!label->isHighlighted());
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied.at(0).at(1).toBool(), false);
}

// The press has already flipped the label when the pointer moves off it. Releasing outside does
// not flip it back, and it does not apply the option either.
void TestOptionsPanel::pressOutsideRelease_doesNotApply()
{
    OptionsPanel panel;
    CaptionLabel *label = panel.label(Option::Italic);
    QSignalSpy applied(&panel, &OptionsPanel::optionApplied);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
    // 20 pixels beyond the right edge, so the release does not count as a click.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() + 20, 2));
    QVERIFY(label->isChecked());
    QCOMPARE(applied.size(), 0);
}

// A label is highlighted while the pointer is over it or while it is checked. Leaving therefore
// clears the highlight of an unchecked label only.
void TestOptionsPanel::hover_highlightsUntilLeftUnlessChecked()
{
    OptionsPanel panel;
    CaptionLabel *plain = panel.label(Option::Italic);
    hover(plain, true);
    QVERIFY(plain->isHighlighted());
    hover(plain, false);
    QVERIFY(!plain->isHighlighted());

    CaptionLabel *checked = panel.label(Option::LineNumbers);
    checked->setChecked(true);
    hover(checked, true);
    hover(checked, false);
    QVERIFY(checked->isHighlighted());

    // Unchecking by a press drops the highlight at once, though the pointer is still over it.
    hover(checked, true);
    QTest::mousePress(checked, Qt::LeftButton);
    QVERIFY(!checked->isHighlighted());
    // Completes the click, so that the label is not left with a button held down.
    QTest::mouseRelease(checked, Qt::LeftButton);
}

// Options can be switched while the panel is closed. The call must give the same result as a mouse
// click, look and signal included, though no widget is visible.
void TestOptionsPanel::pressAndClick_worksWhileHidden()
{
    OptionsPanel panel;
    QVERIFY(panel.isHidden());
    QSignalSpy applied(&panel, &OptionsPanel::optionApplied);
    panel.pressAndClick(Option::RevealWholeLine);
    QVERIFY(panel.isChecked(Option::RevealWholeLine));
    QVERIFY(panel.label(Option::RevealWholeLine)->isHighlighted());
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied.at(0).at(0).value<Option>(), Option::RevealWholeLine);
    QCOMPARE(applied.at(0).at(1).toBool(), true);
    // A second call toggles back; it does not set the option again.
    panel.pressAndClick(Option::RevealWholeLine);
    QVERIFY(!panel.isChecked(Option::RevealWholeLine));
    QCOMPARE(applied.at(1).at(1).toBool(), false);
}

// Meant for bringing the labels in line with a known state: because no signal is sent, doing so
// cannot apply the option again.
void TestOptionsPanel::setChecked_setsLookWithoutApplying()
{
    OptionsPanel panel;
    QSignalSpy applied(&panel, &OptionsPanel::optionApplied);
    panel.setChecked(Option::ShowHints, true);
    panel.setChecked(Option::LineNumbers, true);
    panel.setChecked(Option::LineNumbers, false);
    QVERIFY(panel.label(Option::ShowHints)->isHighlighted());
    QVERIFY(!panel.label(Option::LineNumbers)->isHighlighted());
    QCOMPARE(applied.size(), 0);
}

// The x values are the left edges of the swatches, each 40 wide. The first step is 44 and the
// others are 45, so the positions are listed and not computed.
void TestOptionsPanel::swatchClick_choosesItsScheme_data()
{
    QTest::addColumn<QLatin1StringView>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<ColorScheme::Id>("scheme");
    QTest::addColumn<int>("x");
    QTest::newRow("White") << SecondaryForm::Options::whiteSwatch << u"White"_s
                           << ColorScheme::Id::White << 10;
    QTest::newRow("Sepia") << SecondaryForm::Options::sepiaSwatch << u"Sepia"_s
                           << ColorScheme::Id::Sepia << 54;
    QTest::newRow("Gray") << SecondaryForm::Options::graySwatch << u"Gray"_s
                          << ColorScheme::Id::Gray << 99;
    QTest::newRow("Text1") << SecondaryForm::Options::text1Swatch << u"Text1"_s
                           << ColorScheme::Id::Text1 << 144;
    QTest::newRow("Text2") << SecondaryForm::Options::text2Swatch << u"Text2"_s
                           << ColorScheme::Id::Text2 << 189;
    QTest::newRow("Black") << SecondaryForm::Options::blackSwatch << u"Black"_s
                           << ColorScheme::Id::Black << 234;
}

void TestOptionsPanel::swatchClick_choosesItsScheme()
{
    QFETCH(QLatin1StringView, name);
    QFETCH(QString, caption);
    QFETCH(ColorScheme::Id, scheme);
    QFETCH(int, x);
    OptionsPanel panel;
    auto *swatch = panel.findChild<ColorSwatch *>(name);
    QVERIFY(swatch);
    QCOMPARE(swatch->text(), caption);
    // The swatches share their top edge and size; only x differs.
    QCOMPARE(swatch->geometry(), QRect(x, 5, 40, 30));
    QCOMPARE(Hint::of(swatch), u"Set color scheme"_s);
    QSignalSpy chosen(&panel, &OptionsPanel::schemeChosen);
    QTest::mouseClick(swatch, Qt::LeftButton);
    // One click must choose exactly one scheme, the one that belongs to the swatch's name.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).value<ColorScheme::Id>(), scheme);
}

// The panel is centred across its parent, with its lower edge on the parent's middle line. For 706
// x 509 that is x = 353 - 142 = 211 and y = 254 - 205 = 49, with halves rounded down.
void TestOptionsPanel::open_placesLowerEdgeOnMiddle()
{
    QWidget practicePanel;
    practicePanel.resize(706, 509);
    // Declared after practicePanel on purpose: openIn makes practicePanel its parent, and a parent
    // deletes its children. Being destroyed first, this panel leaves the parent in time and is not
    // deleted twice.
    OptionsPanel panel;
    panel.openIn(&practicePanel);
    QCOMPARE(panel.parentWidget(), &practicePanel);
    QVERIFY(!panel.isHidden());
    QCOMPARE(panel.geometry(), QRect(706 / 2 - 285 / 2, 509 / 2 - 205, 285, 205));

    practicePanel.resize(900, 700);
    // Opening a panel that is already open does not close it. It is placed anew for the current
    // parent size, here at (308, 145).
    panel.openIn(&practicePanel);
    QVERIFY(!panel.isHidden());
    QCOMPARE(panel.pos(), QPoint(450 - 142, 350 - 205));
}

void TestOptionsPanel::close_hidesPanel()
{
    QWidget practicePanel;
    practicePanel.resize(706, 509);
    // Created on the heap because practicePanel owns it and deletes it at the end of the test.
    auto *panel = new OptionsPanel(&practicePanel);
    practicePanel.show();
    panel->openIn(&practicePanel);
    auto *close = panel->findChild<FlatButton *>(SecondaryForm::Options::closeButton);
    QVERIFY(close);
    // The button ends at 175 + 25 = 200, five pixels above the lower edge of the 205 high panel.
    QCOMPARE(close->geometry(), QRect(103, 175, 74, 25));
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing only hides the panel; the object stays alive and can be opened again.
    QVERIFY(panel->isHidden());
}

// Real widgets are created here, so the test needs the full application object.
QTEST_MAIN(TestOptionsPanel)
#include "tst_options_panel.moc"
