/*
 * Takes SpeechOptions through store() and load() of a Preferences object and compares what comes
 * back. One test goes by way of a file in a temporary directory, another spoils a single stored
 * key before loading. The last test builds a voice name from options that were not stored at all.
 */
#include "settings/preferences.h"
#include "speech/speech_options.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The speech keys of the preferences: kept across runs, and a damaged value falls back to its
// initial one without touching the others.
class TestSpeechOptions : public QObject
{
    Q_OBJECT

private slots:
    void stored_comesBackFromTheFile();
    void damagedValue_fallsBackAlone_data();
    void damagedValue_fallsBackAlone();
    void voiceName_joinsLanguageAndVoice();
};

void TestSpeechOptions::stored_comesBackFromTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"preferences.ini"_s);
    SpeechOptions options;
    options.language = u"de"_s;
    options.voice = u"f3"_s;
    options.rate = 240;
    {
        Preferences preferences(path);
        options.store(preferences);
        QVERIFY(preferences.save());
    }
    // Made after the writing object is destroyed, so the comparison rests on what save() put in
    // the file and not on values the writer still held.
    Preferences again(path);
    QCOMPARE(SpeechOptions::load(again), options);
}

void TestSpeechOptions::damagedValue_fallsBackAlone_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // The rates arrive as text, so load() has to convert before it checks the range: "9000"
    // converts but is too high, "quick" does not convert.
    QTest::newRow("rate too high") << u"speech/rate"_s << QVariant(u"9000"_s);
    QTest::newRow("rate not a number") << u"speech/rate"_s << QVariant(u"quick"_s);
    QTest::newRow("language with a path") << u"speech/language"_s << QVariant(u"../../etc"_s);
    QTest::newRow("voice too long") << u"speech/voice"_s << QVariant(QString(200, u'a'));
}

void TestSpeechOptions::damagedValue_fallsBackAlone()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    Preferences preferences;
    SpeechOptions stored;
    stored.language = u"fr"_s;
    stored.voice = u"m2"_s;
    stored.rate = 200;
    stored.store(preferences);
    // Must follow store(), which would otherwise overwrite the damaged value with the good one.
    preferences.setValue(key, value);
    const SpeechOptions loaded = SpeechOptions::load(preferences);
    const SpeechOptions initial;
    QCOMPARE(loaded.language, key.endsWith(u"language"_s) ? initial.language : stored.language);
    QCOMPARE(loaded.voice, key.endsWith(u"voice"_s) ? initial.voice : stored.voice);
    QCOMPARE(loaded.rate, key.endsWith(u"rate"_s) ? initial.rate : stored.rate);
}

void TestSpeechOptions::voiceName_joinsLanguageAndVoice()
{
    SpeechOptions options;
    // Without a voice the name is the language alone, with no trailing plus sign.
    QCOMPARE(options.voiceName(), u"en"_s);
    options.voice = u"f3"_s;
    QCOMPARE(options.voiceName(), u"en+f3"_s);
}

QTEST_GUILESS_MAIN(TestSpeechOptions)
#include "tst_speech_options.moc"
