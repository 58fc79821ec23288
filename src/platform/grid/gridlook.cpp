/*
 * Resolves the colours and fonts a grid paints with from its styles, falling back to the
 * application palette where a style sets nothing, and draws cell edges and single lines of text.
 * The colour lookups choose a style by row parity, and the selection style comes first for
 * selected cells. updateFonts() caches the fonts so that painting reads them without building new
 * ones. drawSingleLine() lays a line out once, then draws either that layout or elided text.
 */
#include "platform/grid/gridlook.h"

#include <QPainter>
#include <QPalette>
#include <QTextLayout>

namespace {

// Returns the odd or even row style when it is set, else the content style, else null so that the
// caller uses the palette.
const GridStyle *rowStyle(const GridStyles &s, bool odd)
{
    if (odd && s.oddRow)
        return &*s.oddRow;
    if (!odd && s.evenRow)
        return &*s.evenRow;
    if (s.content)
        return &*s.content;
    return nullptr;
}

} // namespace

QColor GridLook::cellBackground(bool selected, bool odd) const
{
    if (selected && styles.selection && styles.selection->background.isValid())
        return styles.selection->background;
    if (selected)
        return QPalette().color(QPalette::Active, QPalette::Highlight);
    const GridStyle *s = rowStyle(styles, odd);
    if (s && s->background.isValid())
        return s->background;
    return QPalette().color(QPalette::Base);
}

QColor GridLook::cellForeground(bool selected, bool odd) const
{
    if (selected) {
        if (styles.selection && styles.selection->text.isValid())
            return styles.selection->text;
        // A selection style without a text colour gives the normal text colour, not the palette's
        // highlighted text colour.
        if (styles.selection)
            return QPalette().color(QPalette::Text);
        return QPalette().color(QPalette::Active, QPalette::HighlightedText);
    }
    const GridStyle *s = rowStyle(styles, odd);
    if (s && s->text.isValid())
        return s->text;
    // An odd or even row style that sets only a background still takes its text colour from the
    // content style.
    if (styles.content && styles.content->text.isValid())
        return styles.content->text;
    return QPalette().color(QPalette::Text);
}

QColor GridLook::headerBackground() const
{
    if (styles.header && styles.header->background.isValid())
        return styles.header->background;
    return QPalette().color(QPalette::Button);
}

QColor GridLook::headerForeground() const
{
    if (styles.header && styles.header->text.isValid())
        return styles.header->text;
    return QPalette().color(QPalette::ButtonText);
}

void GridLook::updateFonts()
{
    auto unshaped = [this](const std::optional<GridStyle> &style) {
        QFont f = style && style->font ? *style->font : font;
        // PreferNoShaping is ORed into the font's existing strategy, so any other strategy flags
        // it carries are kept.
        f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
        return f;
    };
    m_cellFont = unshaped(styles.content);
    m_headerFont = unshaped(styles.header);
}

void fillRightAndBottomEdges(QPainter &p, const QRect &rect, const QColor &color)
{
    p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
    // The bottom line is one pixel narrower than the rectangle, so it stops before the right edge
    // column that was just filled and no pixel is painted twice.
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width() - 1, 1), color);
}

void drawSingleLine(QPainter &p, const QRect &rect, const QString &line, Qt::Alignment align)
{
    QTextLayout layout(line, p.font(), p.device());
    // Only the horizontal alignment bits go to the layout; the vertical position is computed below
    // from the line's ascent and descent.
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    // When no line can be created, nothing is drawn.
    if (!textLine.isValid()) {
        layout.endLayout();
        return;
    }
    textLine.setLineWidth(rect.width());
    layout.endLayout();
    // The line is measured unwrapped. When it overflows, the drawing is left to drawText with
    // elided text, so this path shapes the text a second time.
    if (textLine.naturalTextWidth() > rect.width()) {
        const QString elided = p.fontMetrics().elidedText(line, Qt::ElideRight, rect.width());
        p.drawText(rect, int(align) | Qt::TextSingleLine, elided);
        return;
    }
    // The line's exact height, as drawText centres it (QTextLine::height()
    // is rounded up, which moves some fonts by a pixel).
    const qreal height = textLine.ascent() + textLine.descent();
    qreal y = rect.top();
    // Example: for a rectangle 20 high and ascent plus descent of 15, a centred line starts at top
    // + 2.5. Without a vertical flag it stays at rect.top().
    if (align & Qt::AlignVCenter)
        y += (rect.height() - height) / 2;
    else if (align & Qt::AlignBottom)
        y = rect.top() + rect.height() - height;
    layout.draw(&p, QPointF(rect.left(), y));
}
