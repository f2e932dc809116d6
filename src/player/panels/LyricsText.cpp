/*
 * Formats a text box through a cursor of its own that selects the whole document, then resets the
 * box's visible caret. The formats are merged, so size and weight set by one function survive the
 * colour set by the other.
 */
#include "player/panels/LyricsText.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace player {

namespace {

void collapseToStart(QTextEdit* box)
{
    // textCursor() hands out a copy, so the move takes effect only once it is set back; moving
    // without keeping the anchor also drops the selection.
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::Start);
    box->setTextCursor(cursor);
}

} // namespace

int LyricsPointSize(int stored)
{
    return stored <= 0 ? 8 : stored;
}

void FormatWholeText(QTextEdit* box, int pointSize, bool bold)
{
    QTextCharFormat format;
    format.setFontPointSize(LyricsPointSize(pointSize));
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    collapseToStart(box);
}

void CentreWholeText(QTextEdit* box, const QColor& colour)
{
    QTextCursor cursor(box->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    // Alignment belongs to paragraphs, not characters, hence the separate block format.
    block.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(block);
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.mergeCharFormat(format);
    collapseToStart(box);
}

} // namespace player
