// The --check run with a recording as the answer, as a script meets it: the built program.

#include "../support/spoken_recitations.h"

#include "speech/recognition_model.h"

#include "fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The -1 stands when the program did not start or ran out of time; no test here expects it.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

const QString tide = Fixtures::path(u"recite/tide.txt"_s);

} // namespace

// Speaks or writes the answers into a temporary folder and hands them to the built program, so the
// recordings need not be kept as fixtures. The tests share that folder and therefore use different
// file names.
class TestCheckRecording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recording_isCheckedLikeTypedAnswer();
    void unpronounceableWord_isUnchecked();
    void badRecording_exitsTwoWithMessage_data();
    void badRecording_exitsTwoWithMessage();
    void textNamedLikeSound_isCheckedAsText();

private:
    Run runCheck(const QStringList &arguments);
    QString write(const QString &name, const QByteArray &content);
    // Holds the recordings, the small model and the program's data folder; removed with the test
    // object.
    QTemporaryDir m_dir;
};

// A skip here skips the tests of the whole class, since Qt Test runs initTestCase() first.
void TestCheckRecording::initTestCase()
{
    if (!RecognitionModel(RecognitionModel::defaultFolder()).isValid())
        QSKIP("The US English speech model is not installed");
    QVERIFY(m_dir.isValid());
}

Run TestCheckRecording::runCheck(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    // Points the program's user data into the temporary folder, so settings or files in the real
    // one neither affect the run nor get changed by it.
    environment.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VERSALO_EXECUTABLE), QStringList{u"--check"_s} + arguments);
    // Recognising speech takes longer than comparing typed text, so the limit is a full minute. On
    // a timeout the default Run comes back.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Returns the path, or an empty string when the file could not be opened or fully written. The
// file is closed on return, so its content is on disk before a program is started to read it.
QString TestCheckRecording::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

void TestCheckRecording::recording_isCheckedLikeTypedAnswer()
{
    QFile text(tide);
    QVERIFY(text.open(QIODevice::ReadOnly));
    // Named without an extension: the content tells it is sound.
    const QString recording = m_dir.filePath(u"recitation"_s);
    QVERIFY(
        SpokenRecitations::speak(QString::fromUtf8(text.readAll()), {u"en-us"_s, 160}, recording));
    const Run run = runCheck({tide, recording});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    const QJsonArray words = result.value(u"words"_s).toArray();
    QCOMPARE(words.size(), 34);
    // Leaves room for three words misheard by the recognizer; the program's output is shown when
    // there are more.
    QVERIFY2(result.value(u"right"_s).toInt() >= 31, run.out.constData());
    // Misheard words may not add up to a missed line.
    for (const QJsonValue line : result.value(u"lines"_s).toArray())
        QVERIFY(!line.toObject().value(u"missed"_s).toBool());
}

void TestCheckRecording::unpronounceableWord_isUnchecked()
{
    // A model whose dictionary has too few phones for the made-up word.
    const QString model = m_dir.filePath(u"small_model"_s);
    // The folder must exist first, because neither the link nor the dictionary file creates it.
    QVERIFY(QDir().mkpath(model));
    QVERIFY(QFile::link(RecognitionModel(RecognitionModel::defaultFolder()).acousticModelFolder(),
                        model + u"/acoustic"_s));
    // Each line is a word followed by its phones. "zyzzogeton" is not listed, though it is both in
    // the text and spoken.
    QVERIFY(!write(u"small_model/words.dict"_s, "the DH AH\ncat K AE T\nsat S AE T\n").isEmpty());
    const QString text = write(u"cat.txt"_s, "The cat sat.\nThe zyzzogeton sat.\n");
    const QString recording = m_dir.filePath(u"cat.wav"_s);
    QVERIFY(SpokenRecitations::speak(u"The cat sat. The zyzzogeton sat."_s, {u"en-us"_s, 150},
                                     recording));
    const Run run = runCheck({u"--model"_s, model, text, recording});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray words = QJsonDocument::fromJson(run.out).object().value(u"words"_s).toArray();
    QCOMPARE(words.size(), 6);
    // Word 4 counted from 0: three words in the first line, then "The". The word is reported as
    // unchecked, neither right nor missing.
    QCOMPARE(words.at(4).toObject(),
             (QJsonObject{
                 {u"word"_s, u"zyzzogeton"_s}, {u"line"_s, 2}, {u"outcome"_s, u"unchecked"_s}}));
}

// Makes the two contents in memory: a well-formed WAV file with nothing to hear, and one that
// breaks off after its opening.
void TestCheckRecording::badRecording_exitsTwoWithMessage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("message");
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop. Both size fields are left at zero here and filled in below.
    QByteArray silence(
        "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x80\x3e\0\0\0\x7d\0\0\x02\0\x10\0"
        "data\0\0\0\0",
        44);
    // 16000 * 2 * 4 = 128000 zero bytes of sound.
    const QByteArray samples(16000 * 2 * 4, '\0');
    silence += samples;
    const quint32 dataSize = quint32(samples.size());
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36 bytes of header plus the
    // samples, 128036.
    const quint32 riffSize = dataSize + 36;
    // WAV sizes are little-endian, lowest byte first. 128000 is 0x1F400, so bytes 40 to 43 become
    // 00 F4 01 00.
    for (int i = 0; i < 4; ++i) {
        silence[4 + i] = char(riffSize >> (8 * i));
        silence[40 + i] = char(dataSize >> (8 * i));
    }
    QTest::newRow("silence") << silence << QByteArray("No speech was heard");
    QTest::newRow("damaged wav") << QByteArray("RIFF\x24\0\0\0WAVEjunkjunk", 20)
                                 << QByteArray("cannot be read");
}

// The row name becomes the file name, as in "silence.wav", so the rows do not overwrite each
// other.
void TestCheckRecording::badRecording_exitsTwoWithMessage()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, message);
    const QString path = write(QString::fromLatin1(QTest::currentDataTag()) + u".wav"_s, content);
    const Run run = runCheck({tide, path});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    // Only part of the message is compared, so the rest of its wording may change.
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

// The reverse of the recording without an extension: plain text in a file named .wav is still
// compared as typed words, and the four typed ones are found right.
void TestCheckRecording::textNamedLikeSound_isCheckedAsText()
{
    const QString path = write(u"typed.wav"_s, "The tide comes in\n");
    const Run run = runCheck({tide, path});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(result.value(u"right"_s).toInt(), 4);
}

QTEST_GUILESS_MAIN(TestCheckRecording)
#include "tst_check_recording.moc"
