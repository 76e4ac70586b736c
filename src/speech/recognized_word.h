#pragma once

#include <QString>

// A word the recogniser heard, with where it was heard in the sound (seconds from its start).
struct RecognizedWord
{
    QString text;
    double startSeconds = 0;
    double endSeconds = 0;
    bool operator==(const RecognizedWord &) const = default;
};
