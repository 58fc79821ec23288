#pragma once

// Paints the grid's cells: row colours from the grid's styles, grid lines,
// the focus rectangle when switched on, and the special kinds (pictures,
// check boxes, images, owner-drawn cells, group rows). Row heights are fixed
// by the view; the delegate never measures rows.

#include "platform/grid/gridlook.h"

#include <QCache>
#include <QStyledItemDelegate>

class GridModel;

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    GridDelegate(const GridModel *model, const GridLook *look, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Forgets decoded pictures (after the table was replaced).
    void clearImageCache() { m_images.clear(); }

    // The view fills each data row's band in its background colour before
    // its cells paint (one fill per row instead of one per cell); a cell
    // whose background is its row's band colour then leaves it as it is.
    // `colours` holds the band colour of each row from `firstRow` on, an
    // invalid colour for a row without a band. An empty list: no bands.
    void setRowBands(int firstRow, QList<QColor> colours)
    {
        m_bandFirstRow = firstRow;
        m_bandColours = std::move(colours);
    }

private:
    void paintGroupHeader(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintGroupFooter(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintText(QPainter *p, const QRect &rect, const QString &text, Qt::Alignment align, bool wrap,
                   const QColor &fg) const;
    void paintImage(QPainter *p, const QRect &rect, const QModelIndex &index, int sourceRow) const;
    void paintGridLines(QPainter *p, const QRect &rect) const;
    void paintCheckBox(QPainter *p, const QStyleOptionViewItem &option, const QRect &rect, Qt::Alignment align,
                       bool checked) const;

    bool rowBandIs(int viewRow, const QColor &colour) const
    {
        const qsizetype i = qsizetype(viewRow) - m_bandFirstRow;
        return i >= 0 && i < m_bandColours.size() && m_bandColours.at(i) == colour;
    }

    const GridModel *m_model;
    const GridLook *m_look;
    int m_bandFirstRow = 0;
    QList<QColor> m_bandColours;
    mutable QCache<quint64, QPixmap> m_images;
    // The style's check box drawn once per look (checked, unchecked) and then
    // copied into each cell: the style's own drawing costs far more than a blit.
    struct CheckBoxPictures {
        const QStyle *style = nullptr;
        qint64 palette = 0;
        qreal ratio = 0;
        QSize size;
        QPixmap on, off;
    };
    mutable CheckBoxPictures m_checkBoxes;
};

// Turns an image cell's raw value into a picture: QImage, QPixmap, encoded
// bytes, or text holding the bytes as hexadecimal digits or base64.
QImage decodeCellImage(const QVariant &raw);
