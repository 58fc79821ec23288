/*
 * Paints the grid's column header and row indicator strip and turns mouse input on the header into
 * actions. GridHeader draws each section from the look's colours and font, adds a sort triangle
 * for the model's sorted column and a funnel button for filterable columns. It reports funnel
 * clicks as a signal with the button's global rectangle and starts a column drag once a pressed
 * section is pulled out of the header. Button hit-testing and painting use the same size checks,
 * so a click only lands on a button that is drawn. RowIndicator fills each row's section and marks
 * the row of its parent view's current index.
 */
#include "platform/grid/gridheader.h"

#include "platform/grid/gridlook.h"
#include "platform/grid/gridmodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

QString GridHeader::columnMimeType()
{
    return QStringLiteral("application/x-datagrid-column");
}

GridHeader::GridHeader(const GridModel *model, const GridLook *look, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model), m_look(look)
{
    // Sections stay clickable and fixed in order; a section can go down to 8 px wide.
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumSectionSize(8);
}

void GridHeader::setFilterButtonsVisible(bool on)
{
    m_filterButtons = on;
    // Only a repaint is needed: hasFilterButton reads the flag on each paint and each click.
    viewport()->update();
}

void GridHeader::setHeight(int height)
{
    m_height = height;
    // The fixed height and sizeHint both come from m_height; updateGeometry makes the layout ask
    // for the hint again.
    setFixedHeight(height);
    updateGeometry();
}

// The height is set, not measured: QHeaderView's own hint measures the
// captions of up to 200 sections after every model reset, which was a third
// of binding a table to the grid.
QSize GridHeader::sizeHint() const
{
    return QSize(length(), m_height);
}

bool GridHeader::hasFilterButton(int logicalIndex) const
{
    // A column gets a button only when buttons are switched on, the index is in range, the column
    // is marked filterable and it maps to a source column (a negative source column has none).
    return m_filterButtons && logicalIndex >= 0 && logicalIndex < m_model->columnCount()
           && m_model->column(logicalIndex).filterable && m_model->sourceColumn(logicalIndex) >= 0;
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!hasFilterButton(logicalIndex) || isSectionHidden(logicalIndex))
        return {};
    const int x = sectionViewportPosition(logicalIndex);
    const int w = sectionSize(logicalIndex);
    // Sections narrower than the button plus 4 px have no button, so nothing can be clicked there.
    if (w < FilterButtonWidth + 4)
        return {};
    // Example: a section at x = 100, 80 px wide, in a 24 px header gives QRect(162, 4, 16, 16), 2
    // px in from the right edge and centred vertically.
    return QRect(x + w - FilterButtonWidth - 2, (height() - FilterButtonWidth) / 2, FilterButtonWidth,
                 FilterButtonWidth);
}

void GridHeader::paintSection(QPainter *p, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    p->save();
    const QColor bg = m_look->headerBackground();
    const QColor fg = m_look->headerForeground();
    p->fillRect(rect, bg);
    // The edge colour contrasts with the background: a dark background (lightness below 128) gets
    // a lighter edge, a light one a darker edge.
    fillRightAndBottomEdges(*p, rect, bg.lightness() < 128 ? bg.lighter(160) : bg.darker(130));

    QRect textRect = rect.adjusted(4, 0, -4, 0);
    const bool filterButton = hasFilterButton(logicalIndex);
    // Room for the button (its width plus a 2 px gap) is taken off the text before the sort mark
    // is placed, so the mark sits just left of the button.
    if (filterButton)
        textRect.setRight(textRect.right() - FilterButtonWidth - 2);

    // Sort mark: a small triangle left of the filter button.
    if (m_model->sortedColumn() == logicalIndex) {
        const int s = 4;
        const QPoint c(textRect.right() - s, rect.center().y());
        QPainterPath tri;
        if (m_model->sortOrder() == Qt::AscendingOrder) {
            tri.moveTo(c.x() - s, c.y() + s / 2);
            tri.lineTo(c.x() + s, c.y() + s / 2);
            tri.lineTo(c.x(), c.y() - s / 2 - 1);
        } else {
            tri.moveTo(c.x() - s, c.y() - s / 2);
            tri.lineTo(c.x() + s, c.y() - s / 2);
            tri.lineTo(c.x(), c.y() + s / 2 + 1);
        }
        tri.closeSubpath();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillPath(tri, fg);
        p->setRenderHint(QPainter::Antialiasing, false);
        // The caption loses the triangle's 8 px plus a 4 px gap, so the text never runs under the
        // mark.
        textRect.setRight(textRect.right() - 2 * s - 4);
    }

    p->setFont(m_look->headerFont());
    p->setPen(fg);
    QString text = m_model->headerData(logicalIndex, Qt::Horizontal).toString();
    text.replace(u'\n', u' ').replace(u'\r', u' '); // one line, as Qt::TextSingleLine shows it
    drawSingleLine(*p, textRect, text, m_look->headerAlignment);

    // Uses the same minimum width as filterButtonRect, so a button that is drawn can also be
    // clicked.
    if (filterButton && rect.width() >= FilterButtonWidth + 4) {
        const QRect b(rect.right() - FilterButtonWidth - 1, rect.center().y() - FilterButtonWidth / 2,
                      FilterButtonWidth, FilterButtonWidth);
        const bool active = m_model->hasFilter(logicalIndex);
        // An active filter draws the funnel filled and outlined in one fixed colour; an idle one
        // is an outline in the header text colour with a transparent fill.
        const QColor pen = active ? QColor(0xFF, 0xB3, 0x00) : fg;
        const QColor fill = active ? QColor(0xFF, 0xB3, 0x00) : QColor(Qt::transparent);
        // The device's pixel ratio goes into the cache key, so a header moved to a screen with a
        // different ratio gets a sharp picture.
        p->drawPixmap(b.topLeft(), funnelPicture(pen, fill, p->device()->devicePixelRatioF()));
    }
    p->restore();
}

QPixmap GridHeader::funnelPicture(const QColor &pen, const QColor &fill, qreal ratio) const
{
    // A linear search is enough: the cache holds one entry per pen, fill and ratio in use.
    for (const Funnel &f : m_funnels)
        if (f.pen == pen.rgba() && f.fill == fill.rgba() && f.ratio == ratio)
            return f.picture;
    // The pixmap is sized in device pixels and then tagged with the ratio, e.g. ratio 2 gives
    // 32×32 pixels that paint as 16×16.
    QPixmap pm(QSize(FilterButtonWidth, FilterButtonWidth) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen);
    p.setBrush(fill);
    QPainterPath funnel;
    const QRectF f = QRectF(0, 0, FilterButtonWidth, FilterButtonWidth).adjusted(3, 4, -3, -3);
    funnel.moveTo(f.left(), f.top());
    funnel.lineTo(f.right(), f.top());
    funnel.lineTo(f.center().x() + 1.5, f.center().y());
    funnel.lineTo(f.center().x() + 1.5, f.bottom());
    funnel.lineTo(f.center().x() - 1.5, f.bottom() - 1.5);
    funnel.lineTo(f.center().x() - 1.5, f.center().y());
    funnel.closeSubpath();
    p.drawPath(funnel);
    // Painting is ended before the pixmap is copied into the cache and returned.
    p.end();
    m_funnels.push_back({pen.rgba(), fill.rgba(), ratio, pm});
    return pm;
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    const int logical = logicalIndexAt(event->position().toPoint());
    const QRect button = filterButtonRect(logical);
    // A left click inside a funnel is consumed here and never reaches QHeaderView. For a point
    // outside any section, logicalIndexAt gives -1 and filterButtonRect returns an empty
    // rectangle.
    if (event->button() == Qt::LeftButton && button.contains(event->position().toPoint())) {
        // The button is mapped to global coordinates so the receiver can place a popup under it.
        emit filterButtonClicked(logical, QRect(mapToGlobal(button.topLeft()), button.size()));
        event->accept();
        return;
    }
    // Only a left press arms a later drag; the press position is the start point for the drag
    // distance.
    m_pressedSection = event->button() == Qt::LeftButton ? logical : -1;
    m_pressPos = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    // A section pulled down out of the header starts a drag to the group-by box.
    if (m_groupDrag && m_pressedSection >= 0 && (event->buttons() & Qt::LeftButton)
        && cursor().shape() != Qt::SplitHCursor
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()
        && !rect().contains(event->position().toPoint())) {
        const int section = m_pressedSection;
        // Cleared before exec, so later moves of this same press cannot start a second drag.
        m_pressedSection = -1;
        auto *mime = new QMimeData;
        // The payload is the logical index as decimal text, e.g. "3".
        mime->setData(columnMimeType(), QByteArray::number(section));
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        // QDrag::exec blocks until the drop ends; the base class never sees this move.
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends any pending drag; the next press must arm it again.
    m_pressedSection = -1;
    QHeaderView::mouseReleaseEvent(event);
}

RowIndicator::RowIndicator(const GridLook *look, QWidget *parent)
    : QHeaderView(Qt::Vertical, parent), m_look(look)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setFixedWidth(m_width);
}

void RowIndicator::setIndicatorWidth(int width)
{
    // Negative widths clamp to 0, and a zero width hides the strip.
    m_width = std::max(0, width);
    setFixedWidth(m_width);
    setVisible(m_width > 0);
    updateGeometry();
}

QSize RowIndicator::sizeHint() const
{
    // Only the width matters for a vertical header; the height follows the view.
    return QSize(m_width, 0);
}

void RowIndicator::paintSection(QPainter *p, const QRect &rect, int logicalIndex) const
{
    const QColor bg = m_look->styles.indicator && m_look->styles.indicator->background.isValid()
                          ? m_look->styles.indicator->background
                          : QPalette().color(QPalette::Button);
    p->fillRect(rect, bg);
    // Row marks need the parent to be an item view; otherwise only the background is painted.
    const auto *view = qobject_cast<const QAbstractItemView *>(parentWidget());
    if (view && view->currentIndex().row() == logicalIndex && rect.width() >= 7) {
        // The focused row's mark: a small triangle pointing at the row.
        const QColor fg = m_look->styles.indicator && m_look->styles.indicator->text.isValid()
                              ? m_look->styles.indicator->text
                              : (bg.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black));
        // The triangle is at most 8 px and 2 px narrower than the strip, e.g. a 12 px strip gives
        // 8 px and a 7 px strip gives 5 px.
        const int h = std::min(8, rect.width() - 2);
        QPainterPath tri;
        const QPoint c = rect.center();
        tri.moveTo(c.x() - h / 2, c.y() - h / 2);
        tri.lineTo(c.x() + h / 2, c.y());
        tri.lineTo(c.x() - h / 2, c.y() + h / 2);
        tri.closeSubpath();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->fillPath(tri, fg);
        p->restore();
    } else if (view && view->currentIndex().row() == logicalIndex) {
        // Strips narrower than 7 px have no room for a triangle, so the focused row gets a
        // contrasting fill instead.
        p->fillRect(rect, bg.lightness() < 128 ? bg.lighter(200) : bg.darker(150));
    }
}
