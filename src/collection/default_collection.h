#pragma once

#include <QByteArray>
#include <QString>

// The two texts a first start opens on, carried as resources, and the collection file
// they form.
class DefaultCollection final
{
public:
    DefaultCollection() = delete;

    static QString welcomeTitle();
    static QString practiceTitle();
    // Plain ASCII with CR LF between lines and none after the last.
    static QByteArray welcomeText();
    static QByteArray practiceText();

    // The complete texts.dat written on a first start.
    static QByteArray fileBytes();
};
