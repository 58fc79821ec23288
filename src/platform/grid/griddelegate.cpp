/*
 * Paints the cells of the grid's view, choosing by row kind (group header, group footer or data)
 * and, for data rows, by the column's kind: text, a picture from a list, a check box, a decoded
 * image, or owner-drawn. Colours, fonts and padding come from the GridLook, and row and group
 * facts come from the GridModel; the delegate holds both as pointers and does not copy them. Check
 * box pictures are drawn once for each style, palette, pixel ratio and size. Decoded images stay
 * in a cache bounded by cost and keyed by row, column and cell size.
 */
#include "platform/grid/griddelegate.h"

#include "platform/grid/gridmodel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>

// paintImage charges each pixmap its size in KiB at four bytes per pixel, so a budget of 64 * 1024
// holds about 64 MiB of pixmaps.
GridDelegate::GridDelegate(const GridModel *model, const GridLook *look, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_look(look), m_images(64 * 1024)
{
}

// Answers the rect it is given, so a cell never asks for more room than the grid's fixed row
// height and column width.
QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return option.rect.size();
}

void GridDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Group rows return early; their painters save and restore the whole painter state themselves.
    const auto kind = GridModel::RowKind(index.data(GridModel::RowKindRole).toInt());
    if (kind == GridModel::RowKind::GroupHeader) {
        paintGroupHeader(p, option, index);
        return;
    }
    if (kind == GridModel::RowKind::GroupFooter) {
        paintGroupFooter(p, option, index);
        return;
    }

    const GridColumn &col = m_model->column(index.column());
    const int viewRow = index.row();
    const int sourceRow = m_model->sourceRow(viewRow);
    const bool selected = option.state & QStyle::State_Selected;
    // Banding counts view rows, so group header and footer rows shift the odd/even pattern of the
    // data rows below them.
    const bool odd = viewRow % 2 == 1;
    const QColor bg = m_look->cellBackground(selected, odd);
    const QColor fg = m_look->cellForeground(selected, odd);
    const QRect rect = option.rect;

    // No save() and restore() per cell (a copy of the painter's whole state,
    // a good part of a cell's cost): the built-in kinds put back the pen,
    // brush and hints they change and leave the cells' font set, and only
    // owner-drawn cells, which may change anything, get a saved state.
    const QPen entryPen = p->pen();
    if (!rowBandIs(viewRow, bg))
        p->fillRect(rect, bg);
    p->setFont(m_look->cellFont());

    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    switch (col.kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        paintText(p, rect, index.data(Qt::DisplayRole).toString(), align,
                  col.wordWrap || col.kind == ColumnKind::Memo, fg);
        break;
    case ColumnKind::Picture: {
        // A raw value with no matching entry in col.images leaves the cell showing only its
        // background.
        const int i = col.imageIndexFor(index.data(GridModel::RawRole));
        if (i >= 0 && i < col.images.size()) {
            const QPixmap &pm = col.images.at(i);
            QSize size = pm.deviceIndependentSize().toSize();
            // Pictures are only shrunk, never enlarged, keeping a 2 px margin; a 32x32 picture in
            // a 100x20 cell becomes 18x18.
            if (size.width() > rect.width() - 2 || size.height() > rect.height() - 2)
                size.scale(rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
            const QRect target = QStyle::alignedRect(Qt::LeftToRight, align, size, rect);
            // The smoothing hint is put back by hand because this path has no save().
            const bool smooth = p->testRenderHint(QPainter::SmoothPixmapTransform);
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            p->drawPixmap(target, pm);
            p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        }
        break;
    }
    case ColumnKind::CheckBox:
        // Only a raw value that converts to the int 1 shows as checked; 0, 2, -1 and null all show
        // unchecked.
        paintCheckBox(p, option, rect, align, index.data(GridModel::RawRole).toInt() == 1);
        break;
    case ColumnKind::Image:
        paintImage(p, rect, index, sourceRow);
        break;
    case ColumnKind::OwnerDrawn:
        // Without a painter function, an owner-drawn column falls back to wrapped text.
        if (col.painter) {
            GridCellPaint cell{GridCell(m_model, sourceRow, viewRow), rect, selected, odd,
                               bool(option.state & QStyle::State_HasFocus), bg, fg, m_look->cellFont()};
            p->save();
            col.painter(*p, cell);
            p->restore();
        } else {
            paintText(p, rect, index.data(Qt::DisplayRole).toString(), align, true, fg);
        }
        break;
    }

    paintGridLines(p, rect);
    // The dotted rect is inset so it stays inside the cell and clear of the right and bottom grid
    // lines.
    if (m_look->focusRect && (option.state & QStyle::State_HasFocus)) {
        const QBrush entryBrush = p->brush();
        p->setPen(QPen(fg, 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(rect.adjusted(1, 1, -2, -2));
        p->setBrush(entryBrush);
    }
    // Restoring the entry pen last lets the next cell start from the same pen.
    p->setPen(entryPen);
}

void GridDelegate::paintText(QPainter *p, const QRect &rect, const QString &text, Qt::Alignment align,
                             bool wrap, const QColor &fg) const
{
    if (text.isEmpty())
        return;
    const int pad = m_look->cellPadding;
    // Horizontal padding comes from the look; vertically the text keeps 1 px from the edges.
    const QRect r = rect.adjusted(pad, 1, -pad, -1);
    p->setPen(fg);
    if (wrap) {
        p->drawText(r, int(align) | Qt::TextWordWrap, text);
        return;
    }
    QString line = text;
    // Unwrapped text shows only its first line, so "a\nb" is drawn as "a".
    const qsizetype nl = line.indexOf(u'\n');
    if (nl >= 0)
        line.truncate(nl);
    drawSingleLine(*p, r, line, align);
}

void GridDelegate::paintCheckBox(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect,
                                 Qt::Alignment align, bool checked) const
{
    const QWidget *widget = option.widget;
    // Falls back to the application style when the option carries no widget.
    QStyle *style = widget ? widget->style() : QApplication::style();
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
    const QSize size(w, h);
    const qreal ratio = p->device()->devicePixelRatioF();
    CheckBoxPictures &cache = m_checkBoxes;
    // Both pictures are rebuilt together when any one of the four keys changes; otherwise every
    // check box reuses them.
    if (cache.style != style || cache.palette != option.palette.cacheKey() || cache.ratio != ratio
        || cache.size != size) {
        auto draw = [&](bool on) {
            // The pixmap is made in device pixels and tagged with the ratio so it paints at
            // logical size; a 13x13 box at ratio 2 is 26x26 pixels.
            QPixmap pm(size * ratio);
            pm.setDevicePixelRatio(ratio);
            pm.fill(Qt::transparent);
            QPainter painter(&pm);
            QStyleOptionButton box;
            box.rect = QRect(QPoint(0, 0), size);
            box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
            box.palette = option.palette;
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, widget);
            return pm;
        };
        cache = {style, option.palette.cacheKey(), ratio, size, draw(true), draw(false)};
    }
    p->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, align, size, rect), checked ? cache.on : cache.off);
}

// Turns a cell value into an image: a QImage as is, a QPixmap converted, bytes read as an encoded
// image file, and text read as hex or base64. Any other type gives a null image.
QImage decodeCellImage(const QVariant &raw)
{
    switch (raw.typeId()) {
    case QMetaType::QImage:
        return raw.value<QImage>();
    case QMetaType::QPixmap:
        return raw.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return QImage::fromData(raw.toByteArray());
    case QMetaType::QString: {
        const QByteArray text = raw.toString().toLatin1().trimmed();
        static const QByteArray hexDigits = QByteArrayLiteral("0123456789abcdefABCDEF");
        // Text counts as hex only if it is non-empty, of even length and made of hex digits alone.
        // Such text is also valid base64, so when hex gives no image, base64 is tried.
        bool hex = !text.isEmpty() && text.size() % 2 == 0;
        for (qsizetype i = 0; hex && i < text.size(); ++i)
            hex = hexDigits.contains(text.at(i));
        QImage img = QImage::fromData(hex ? QByteArray::fromHex(text) : QByteArray::fromBase64(text));
        if (img.isNull() && hex)
            img = QImage::fromData(QByteArray::fromBase64(text));
        return img;
    }
    default:
        return {};
    }
}

void GridDelegate::paintImage(QPainter *p, const QRect &rect, const QModelIndex &index, int sourceRow) const
{
    // Decoded and scaled pictures are cached per row, column and cell size,
    // so scrolling does not decode again.
    const quint64 key = (quint64(quint32(sourceRow)) << 32) ^ (quint64(index.column()) << 24)
                        ^ (quint64(rect.width() & 0xFFF) << 12) ^ quint64(rect.height() & 0xFFF);
    // The key holds the source row in the high 32 bits, the column from bit 24 and the low 12 bits
    // of width and height below, so a resized cell is decoded again.
    QPixmap *pm = m_images.object(key);
    if (!pm) {
        const QImage img = decodeCellImage(index.data(GridModel::RawRole));
        // Values that do not decode are not cached and are decoded again on every paint.
        if (img.isNull())
            return;
        // Large images are scaled down smoothly to the cell less a 2 px margin, keeping their
        // aspect ratio; smaller ones are used as they are.
        const QImage scaled = (img.width() > rect.width() - 2 || img.height() > rect.height() - 2)
                                  ? img.scaled(rect.size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                  : img;
        pm = new QPixmap(QPixmap::fromImage(scaled));
        // Cost is in KiB and at least 1; a 100x50 pixmap costs 19.
        const int cost = std::max(1, pm->width() * pm->height() * 4 / 1024);
        // QCache takes ownership and deletes a pixmap it refuses, so nothing is drawn from pm
        // after a failed insert.
        if (!m_images.insert(key, pm, cost))
            return;
    }
    const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    p->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, align, pm->size(), rect), *pm);
}

void GridDelegate::paintGridLines(QPainter *p, const QRect &rect) const
{
    if (!m_look->gridLines)
        return;
    fillRightAndBottomEdges(*p, rect, m_look->gridLineColor);
}

void GridDelegate::paintGroupHeader(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect rect = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    // A selected group row takes the look's selected background; otherwise it is filled with a
    // fixed grey-blue.
    p->fillRect(rect, selected ? m_look->cellBackground(true, false) : QColor(0xDD, 0xE3, 0xEA));
    const int g = m_model->groupOf(index.row());
    // A row with no group (g < 0) is drawn as collapsed, with a plus.
    const bool expanded = g >= 0 && m_model->isGroupExpanded(g);
    // An expand box with a plus or a minus, then the group's caption and value.
    const int box = 11;
    // An 11 px box sits 6 px from the left and is centred vertically. The horizontal stroke is
    // always drawn; the vertical one only when collapsed, which turns the minus into a plus.
    const QRect boxRect(rect.left() + 6, rect.center().y() - box / 2, box, box);
    p->setPen(QColor(0x55, 0x55, 0x55));
    p->setBrush(Qt::white);
    p->drawRect(boxRect);
    p->drawLine(boxRect.left() + 3, boxRect.center().y(), boxRect.right() - 3, boxRect.center().y());
    if (!expanded)
        p->drawLine(boxRect.center().x(), boxRect.top() + 3, boxRect.center().x(), boxRect.bottom() - 3);
    QFont f = m_look->cellFont();
    f.setBold(true);
    p->setFont(f);
    p->setPen(m_look->cellForeground(selected, false));
    // Appends the number of rows in the group, for example "Name  (12)".
    const QString count = g >= 0 ? QStringLiteral("  (%1)").arg(m_model->groupRows(g).size()) : QString();
    // The caption starts 25 px in, past the box, which ends 17 px from the left edge.
    p->drawText(rect.adjusted(box + 14, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                index.data(Qt::DisplayRole).toString() + count);
    paintGridLines(p, rect);
    p->restore();
}

void GridDelegate::paintGroupFooter(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect rect = option.rect;
    p->save();
    p->fillRect(rect, QColor(0xF4, 0xF6, 0xF8));
    QFont f = m_look->cellFont();
    f.setBold(true);
    p->setFont(f);
    // Footer text is right-aligned on one line, in the palette's text colour rather than a colour
    // from the look.
    paintText(p, rect, index.data(Qt::DisplayRole).toString(), Qt::AlignRight | Qt::AlignVCenter, false,
              QPalette().color(QPalette::Text));
    paintGridLines(p, rect);
    p->restore();
}
