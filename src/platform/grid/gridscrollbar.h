#pragma once

// The grid's scroll bars: the style's picture of a scroll bar is drawn once
// per look, size and position and copied on every later paint.
//
// Drawing a scroll bar through the style is costly for its size: gradient
// grooves and long border lines, and the raster engine hands every fill
// taller than about a hundred lines to the GUI thread pool, so one bar costs
// dozens of thread wake-ups. The pictures live in the application's
// QPixmapCache, so grids of the same size and state (the tabs of a window,
// a grid built again) share them.

#include <QScrollBar>

class GridScrollBar : public QScrollBar
{
public:
    explicit GridScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
