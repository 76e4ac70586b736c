/*
 * Derives file names from titles and writes texts under them as UTF-8. targetPaths sends each
 * title through fileNameFor and numbers the clashes; saveAll then pairs paths and texts by index
 * and hands each pair to save. Names are told apart only within one call of targetPaths, so a file
 * already in the folder is met first in saveAll, where replaceExisting decides.
 */
#include "files/text_file_export.h"

#include "collection/title_rules.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype maximumNameBytes = 255;

bool isForbidden(QChar c)
{
    return c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c);
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices on Windows, with any extension.
bool isReservedName(const QString &stem)
{
    // Only the part before the first dot counts, in any letter case: "con.old.txt" is tested as
    // "CON".
    const QString upper = stem.section(u'.', 0, 0).toUpper();
    static const QStringList reserved = {u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
    if (reserved.contains(upper))
        return true;
    // "COM1" matches; "COM0" and "COM10" do not.
    return upper.size() == 4 && (upper.startsWith(u"COM"_s) || upper.startsWith(u"LPT"_s)) &&
           upper.at(3) >= u'1' && upper.at(3) <= u'9';
}

// Drops whole characters from the end until the name and the extension fit the byte limit.
QString fitted(QString stem, qsizetype reservedBytes)
{
    // The limit is in UTF-8 bytes, not characters, so the stem is encoded anew after each cut.
    while (stem.toUtf8().size() + reservedBytes > maximumNameBytes) {
        // The low half of a surrogate pair takes its high half with it; a lone half has no valid
        // UTF-8 form.
        qsizetype cut = stem.size() - 1;
        if (cut > 0 && stem.at(cut).isLowSurrogate())
            --cut;
        stem.truncate(cut);
    }
    return stem;
}

QString trimmedEnd(QString stem)
{
    while (!stem.isEmpty() && (stem.back() == u'.' || stem.back() == u' '))
        stem.chop(1);
    return stem;
}

} // namespace

QString TextFileExport::fileNameFor(const QString &title)
{
    QString stem = title.trimmed();
    for (QChar &c : stem) {
        if (isForbidden(c))
            c = u'_';
    }
    // This comes before the end is trimmed, so "..." becomes "_.." and then "_", not the untitled
    // name.
    if (stem.startsWith(u'.'))
        stem[0] = u'_';
    stem = trimmedEnd(stem);
    if (stem.isEmpty())
        stem = TitleRules::untitled();
    if (isReservedName(stem))
        stem.append(u'_');
    // Room for " (999)" so that a numbered twin still fits.
    stem = trimmedEnd(fitted(stem, extension.size() + 6));
    // The stem holds at most 245 bytes here: 255 less 4 for the extension and 6 for the number. It
    // was trimmed again because the cut can bare a blank or a dot.
    return stem % extension;
}

QStringList TextFileExport::targetPaths(const QString &folder, const QStringList &titles)
{
    const QDir dir(folder);
    QSet<QString> taken;
    QStringList paths;
    paths.reserve(titles.size());
    for (const QString &title : titles) {
        const QString name = fileNameFor(title);
        QString candidate = name;
        const QString stem = name.chopped(extension.size());
        // Numbered names are checked too: "Ode", "ode" and "Ode (2)" give "Ode.txt", "ode (2).txt"
        // and "Ode (2) (2).txt".
        for (int n = 2; taken.contains(candidate.toCaseFolded()); ++n)
            candidate = stem % u" ("_s % QString::number(n) % u')' % extension;
        taken.insert(candidate.toCaseFolded());
        paths.append(dir.filePath(candidate));
    }
    return paths;
}

FileResult TextFileExport::save(const QString &path, const QString &text)
{
    const QFileInfo info(path);
    auto failure = [&](const QString &reason) {
        return FileResult::failure(
            FileResult::Error::WriteFailed,
            tr("“%1” could not be saved in %2 (%3); nothing of it was written.")
                .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), reason));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // The reason is taken before cancelling, so that it is the one the failed write left.
        const QString reason = file.errorString();
        file.cancelWriting();
        return failure(reason);
    }
    // Until commit the bytes stand in a temporary file; only here does it take the place of the
    // target.
    if (!file.commit())
        return failure(file.errorString());
    return FileResult::success();
}

TextFileExport::Outcome TextFileExport::saveAll(const QStringList &paths, const QStringList &texts,
                                                bool replaceExisting)
{
    Outcome outcome;
    for (qsizetype i = 0; i < paths.size() && i < texts.size(); ++i) {
        if (!replaceExisting && QFileInfo::exists(paths.at(i))) {
            ++outcome.skipped;
            continue;
        }
        // Overwritten on every round; after a failure the loop ends, so the failure is what stays.
        // If the third of five writes fails, saved is 2.
        outcome.result = save(paths.at(i), texts.at(i));
        // A folder that refuses one file refuses the next one the same way.
        if (!outcome.result.ok())
            break;
        ++outcome.saved;
    }
    return outcome;
}
