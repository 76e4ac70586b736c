#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// Pronunciations for words the model's dictionary lacks (names, coinages, numbers), from
// espeak-ng's phonemes mapped to the acoustic model's phone names. Only English phonemes have a
// mapping; for any other voice, or a phoneme without a counterpart, there is no guess.
class EspeakPhonemizer final
{
public:
    explicit EspeakPhonemizer(const QString &voice = QStringLiteral("en-us"));

    // The phones of `word` if every one of them is in `modelPhones`, else empty.
    QStringList phones(const QString &word, const QSet<QString> &modelPhones) const;

    // One espeak phoneme name (stress marks removed) to model phones; empty when unknown.
    static QStringList mapPhoneme(const QString &espeakPhoneme);

private:
    QString m_voice;
};
