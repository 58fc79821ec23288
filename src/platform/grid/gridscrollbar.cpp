/*
 * Paints the scroll bar from a pixmap kept in the application's QPixmapCache and calls the style
 * only when no cached picture matches. The cache key is built from every option value the style's
 * drawing depends on, so any change in range, position, size, state, palette, style or screen
 * scale gives a new entry. While the bar is hovered, pressed or grabbed, or the style's bars are
 * transient, painting goes to QScrollBar unchanged.
 */
#include "platform/grid/gridscrollbar.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionSlider>

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

void GridScrollBar::paintEvent(QPaintEvent *event)
{
    // While the mouse is over the bar or holds it, the style draws the
    // hovered or pressed part, which only QScrollBar knows: it paints then.
    if (underMouse() || isSliderDown() || mouseGrabber() == this
        || style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Every part is drawn and none is active, so the cached picture is always the resting look;
    // the key below therefore needs no hovered or pressed part.
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;

    const qreal ratio = devicePixelRatioF();
    // Each scroll position is its own entry: a 16 by 400 bar at position 200 and the same bar at
    // 201 get different keys, while two grids of equal size, range and position share one.
    const QString key = QStringLiteral("datagrid-scrollbar-%1-%2-%3-%4x%5-%6-%7-%8-%9-%10-%11-%12-%13-%14")
                            .arg(quintptr(style()))
                            .arg(option.palette.cacheKey())
                            .arg(ratio)
                            .arg(option.rect.width())
                            .arg(option.rect.height())
                            .arg(int(option.orientation))
                            .arg(option.minimum)
                            .arg(option.maximum)
                            .arg(option.pageStep)
                            .arg(option.sliderPosition)
                            .arg(int(option.upsideDown))
                            .arg(uint(option.state))
                            .arg(int(option.direction))
                            .arg(option.singleStep);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // Sized in device pixels with the ratio set on it, so the style paints in logical units:
        // 16 by 400 at ratio 1.5 gives a 24 by 600 pixmap.
        picture = QPixmap(option.rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined; the fill keeps parts the style leaves unpainted
        // transparent.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &p, this);
        p.end();
        // An entry the cache drops or cannot keep is simply drawn again at the next paint.
        QPixmapCache::insert(key, picture);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
}
