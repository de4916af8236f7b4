/*
 * Counts and cuts text by code points, stepping one or two UTF-16 units at a time.
 */
#include "textlength.h"

namespace lumora {

namespace {

// UTF-16 units of the character starting at index.
int UnitsAt(QStringView text, qsizetype index)
{
    // Only a valid high-low pair counts as two units; lone surrogates count one.
    return text.at(index).isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()
               ? 2
               : 1;
}

} // namespace

int CharacterCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += UnitsAt(text, i))
        ++count;
    return count;
}

QString LeftCharacters(const QString &text, int count)
{
    qsizetype end = 0;
    // A count of 0 or less gives empty text.
    for (int taken = 0; end < text.size() && taken < count; ++taken)
        end += UnitsAt(text, end);
    return text.left(end);
}

} // namespace lumora
