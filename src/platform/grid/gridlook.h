#pragma once

// The look settings a DataGrid shares with its delegate, header and footer.

#include "platform/grid/gridstyle.h"

#include <QColor>
#include <QFont>

class QPainter;
class QRect;
class QString;

// Lines one pixel wide along the right and bottom edge of a cell or header
// section, filled rather than stroked (the same pixels, without the line
// rasteriser, which cost 15 % of a screen of cells).
void fillRightAndBottomEdges(QPainter &p, const QRect &rect, const QColor &color);

// One line of text in the painter's font and pen, shaped once: measured and
// drawn from the same layout when it fits; a line wider than the rectangle
// is drawn elided at the right. Looks as QPainter::drawText with
// Qt::TextSingleLine for a line without line breaks.
void drawSingleLine(QPainter &p, const QRect &rect, const QString &line, Qt::Alignment align);

struct GridLook {
    GridStyles styles;
    QFont font;
    QColor gridLineColor = QColor(0xD4, 0xD4, 0xD4);
    bool gridLines = true;
    bool focusRect = true;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    int cellPadding = 3;

    // The fill and text colour of a data cell in a given state.
    QColor cellBackground(bool selected, bool odd) const;
    QColor cellForeground(bool selected, bool odd) const;
    QColor headerBackground() const;
    QColor headerForeground() const;

    // The fonts cells and headers are drawn in: the content or header
    // style's font, else `font`, kept ready by updateFonts() (call it after
    // changing either) so that a paint does not build a font per cell.
    // Texts in scripts that need no shaping (Latin, Greek, Cyrillic) are
    // laid out without it: a grid's texts are short, repainted a screen at a
    // time, and shaping was a third of a scroll step. Kerning still applies.
    const QFont &cellFont() const { return m_cellFont; }
    const QFont &headerFont() const { return m_headerFont; }
    void updateFonts();

private:
    QFont m_cellFont;
    QFont m_headerFont;
};
