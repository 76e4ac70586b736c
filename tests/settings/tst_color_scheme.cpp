/*
 * Checks the path from a stored colour number to a colour on screen. Numbers are either direct
 * colours or references to a palette role, and a scheme combines two such numbers with the index
 * of a background picture, or -1 for none. The tests cover the conversion, the values in the
 * scheme table and the pixels of the generated pictures, mostly from data tables.
 */
#include "settings/background_picture.h"
#include "settings/color_scheme.h"
#include "settings/stored_color.h"

#include <QPalette>
#include <QTest>

// Stored colours, the scheme table and the generated background pictures.
class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void toColor_readsBlueInHighByte_data();
    void toColor_readsBlueInHighByte();
    void systemColors_comeFromPalette_data();
    void systemColors_comeFromPalette();
    void schemes_setTheirColoursAndPicture_data();
    void schemes_setTheirColoursAndPicture();
    void pictures_repeatTheirTwoByTwoPattern_data();
    void pictures_repeatTheirTwoByTwoPattern();
    void pictureOutsideList_isNull();
};

// The lowest byte is red and the third one is blue. For 0x57453D this gives red 0x3D = 61, green
// 0x45 = 69 and blue 0x57 = 87. The last row checks that fromRgb packs its parts in the same
// order.
void TestColorScheme::toColor_readsBlueInHighByte_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("slate") << qint32(0x57453D) << QColor(61, 69, 87);
    QTest::newRow("sepia") << qint32(0x7296B4) << QColor(180, 150, 114);
    QTest::newRow("orange") << qint32(0x0080FF) << QColor(255, 128, 0);
    QTest::newRow("black") << qint32(0) << QColor(0, 0, 0);
    QTest::newRow("fromRgb") << StoredColor::fromRgb(1, 2, 3) << QColor(1, 2, 3);
}

void TestColorScheme::toColor_readsBlueInHighByte()
{
    QFETCH(qint32, stored);
    QFETCH(QColor, expected);
    // A direct colour has a zero top byte and must not be taken for a palette reference; the
    // default palette passed below therefore has no influence.
    QVERIFY(!StoredColor::isSystem(stored));
    QCOMPARE(StoredColor::toColor(stored, QPalette()), expected);
}

// A top byte of 0xFF marks a system colour, and the low part selects the palette role. As a signed
// 32-bit number such a value is negative: -16777211 is 0xFF000005.
void TestColorScheme::systemColors_comeFromPalette_data()
{
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<int>("role");
    // The settings file stores the window background as -16777211.
    QTest::newRow("window background") << qint32(-16777211) << int(QPalette::Base);
    QTest::newRow("window text") << StoredColor::windowText << int(QPalette::Text);
    QTest::newRow("button face") << qint32(0xFF00000F) << int(QPalette::Button);
    QTest::newRow("highlight") << qint32(0xFF00000D) << int(QPalette::Highlight);
    // A number with the system mark but no known role falls back to the window colour and does not
    // fail.
    QTest::newRow("unknown number") << qint32(0xFF0000FE) << int(QPalette::Window);
}

void TestColorScheme::systemColors_comeFromPalette()
{
    QFETCH(qint32, stored);
    QFETCH(int, role);
    QPalette palette;
    // Distinct colours per role, so that a wrong role cannot pass by accident.
    for (int r = 0; r < QPalette::NColorRoles; ++r)
        palette.setColor(QPalette::ColorRole(r), QColor(r * 9, 255 - r * 9, 100));
    // Red is nine times the role number, so the colour tells which role was read. Base, for
    // example, is role 9 and gives (81, 174, 100). Up to role 28 the products stay within 255.
    QVERIFY(StoredColor::isSystem(stored));
    QCOMPARE(StoredColor::toColor(stored, palette), QColor(role * 9, 255 - role * 9, 100));
}

// The position is the index in ColorScheme::all(), so reordering the table breaks these rows even
// if the colours stay the same.
void TestColorScheme::schemes_setTheirColoursAndPicture_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qint32>("text");
    QTest::addColumn<qint32>("background");
    QTest::addColumn<int>("picture");
    // The system number for window text, written out here so that the table is checked against the
    // number itself.
    const qint32 windowText = qint32(0xFF000008);
    QTest::newRow("White") << 0 << "White" << windowText << qint32(0xFFFFFF) << -1;
    QTest::newRow("Sepia") << 1 << "Sepia" << qint32(0x2D2D2D) << qint32(0x7296B4) << -1;
    QTest::newRow("Gray") << 2 << "Gray" << qint32(0xE5E5E5) << qint32(0x464646) << -1;
    QTest::newRow("Text1") << 3 << "Text1" << windowText << qint32(0xC0C0C0) << 1;
    // The background 0x57453D is the slate (61, 69, 87) that also fills most of picture 0, which
    // this scheme uses.
    QTest::newRow("Text2") << 4 << "Text2" << qint32(0xF2F2F2) << qint32(0x57453D) << 0;
    QTest::newRow("Black") << 5 << "Black" << qint32(0xFFFFFF) << qint32(0) << -1;
}

void TestColorScheme::schemes_setTheirColoursAndPicture()
{
    QFETCH(int, position);
    QFETCH(QString, caption);
    QFETCH(qint32, text);
    QFETCH(qint32, background);
    QFETCH(int, picture);
    const ColorScheme &scheme = ColorScheme::all().at(position);
    QCOMPARE(scheme.caption(), caption);
    QCOMPARE(scheme.textColor, text);
    QCOMPARE(scheme.backgroundColor, background);
    QCOMPARE(scheme.pictureIndex, picture);
    // Looking the scheme up by its own id must lead back to the same entry.
    QCOMPARE(ColorScheme::of(scheme.id).caption(), caption);
}

// Four colours describe a whole picture, one for each combination of even and odd x and y. Picture
// 0 has a dot only where both are even, a quarter of the pixels; picture 1 has its rule on even
// rows.
void TestColorScheme::pictures_repeatTheirTwoByTwoPattern_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("evenEven");
    QTest::addColumn<QColor>("oddEven"); // odd x, even y
    QTest::addColumn<QColor>("evenOdd");
    QTest::addColumn<QColor>("oddOdd");
    const QColor dot(72, 80, 96), slate(61, 69, 87);
    const QColor rule(232, 232, 232), white(255, 255, 255);
    QTest::newRow("dotted slate") << 0 << dot << slate << slate << slate;
    QTest::newRow("ruled white") << 1 << rule << rule << white << white;
}

void TestColorScheme::pictures_repeatTheirTwoByTwoPattern()
{
    QFETCH(int, index);
    QFETCH(QColor, evenEven);
    QFETCH(QColor, oddEven);
    QFETCH(QColor, evenOdd);
    QFETCH(QColor, oddOdd);
    const QImage picture = BackgroundPicture::make(index);
    QCOMPARE(picture.size(), QSize(100, 100));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The parity of y picks the pair and that of x the colour in it. Pixel (3, 4) is odd
            // and even, so it must have the oddEven colour.
            const QColor expected =
                (y % 2 == 0) ? (x % 2 == 0 ? evenEven : oddEven) : (x % 2 == 0 ? evenOdd : oddOdd);
            // Compared by hand so that a failure names the pixel. QFAIL leaves the function, so
            // only the first mismatch is reported.
            if (picture.pixelColor(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

// Valid indexes are 0 and 1. The -1 that schemes without a picture carry gives a null image, so it
// can be passed on as it is.
void TestColorScheme::pictureOutsideList_isNull()
{
    QVERIFY(BackgroundPicture::make(-1).isNull());
    QVERIFY(BackgroundPicture::make(2).isNull());
}

QTEST_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
