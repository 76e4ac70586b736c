#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

struct RenderResult;

// A point of the practice view, in its own coordinates, with what the look-up needs of the view.
struct RevealQuery
{
    int x = 0;
    int y = 0;
    int topLine = 0;
    int lineHeight = 1;
    int leftMargin = 10;
    bool wholeLine = false;
};

// What the reveal bubble shows and where. left/top are in the view's coordinates: the caller
// adds the view's position in its panel and puts the bubble at left - 2, top - 2.
struct RevealHit
{
    QString text;
    int line = -1;
    int tokenIndex = -1;
    int left = 0;
    int top = 0;
    bool isEmpty() const { return text.isEmpty(); }
};

// Finds the token (or whole display line) under a point from the widths the render measured.
class RevealLookup
{
public:
    RevealLookup() = delete;

    static RevealHit lookUp(const RenderResult &result, const QStringList &displayLines,
                            const RevealQuery &query);
    // The characters the view reads as format switches; never part of a revealed word.
    static QString removeFormatMarkers(QStringView text);
};
