/*
 * Shows a source model's rows through a GridModel in a customised QTableView, with a custom
 * header, row indicator, delegate, footer, and an optional group-by box and column chooser; all of
 * them share the grid's model and its GridLook. Column definitions live in the model, and the
 * header's hidden flags and section sizes mirror them: applyColumnStates() brings the header in
 * line after the definitions change. Every model reset is bracketed by remember() and restore(),
 * so a filter, sort or grouping change keeps the focused record while a reload moves to the first
 * row. During a paint, GridView fills the row bands and hands their colours to the delegate before
 * the cells are drawn, then clears them.
 */
#include "platform/grid/datagrid.h"

#include "platform/dataset/memtable.h"
#include "platform/dataset/memtablemodel.h"
#include "platform/grid/columnchooser.h"
#include "platform/grid/columnlayout.h"
#include "platform/grid/filterpopup.h"
#include "platform/grid/griddelegate.h"
#include "platform/grid/gridfooter.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridmodel.h"
#include "platform/grid/gridscrollbar.h"
#include "platform/grid/groupbybox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// Ties the two role values together at compile time, so a raw-value role passed between the grid
// model and the table model means the same thing in both; if either changes, the build fails.
static_assert(GridModel::RawRole == MemTableModel::RawValueRole);

// The view's style: the application's, except that the row panel QTableView
// asks the style to draw under every cell is left out. The delegate fills
// each cell's whole rectangle with the row's colour (selection included), so
// the panel was never seen, and the style worked out its colours once per
// cell for it.
class GridViewStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // Only the row panel is dropped; every other element is drawn by the application's style
    // through the proxy.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_PanelItemViewRow)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// The table view inside a DataGrid: hands typed keys to the grid's
// incremental search first, and fills only the viewport area that no cell
// covers (every cell fills its own rectangle).
class GridView : public QTableView
{
public:
    explicit GridView(DataGrid *grid) : QTableView(grid), m_grid(grid)
    {
        // paintEvent covers every pixel of the viewport, so neither the
        // viewport's own fill nor the widgets behind it are painted first.
        viewport()->setAutoFillBackground(false);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
        // QStyleFactory::create returns a fresh style, or null for an unknown name, in which case
        // the view keeps the application style. setStyle does not take ownership, so the proxy is
        // parented to the view and deleted with it.
        if (QStyle *base = QStyleFactory::create(QApplication::style()->name())) {
            auto *style = new GridViewStyle(base); // owns base
            style->setParent(this);
            setStyle(style);
        }
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // A full-size fill under a screen of cells, which get their row's
        // band (below) or fill themselves, was the largest single memory
        // write of a paint: only the room right of the last column and below
        // the last row gets the background.
        QWidget *port = viewport();
        const QRect area = port->rect();
        // The header lengths minus the scroll offsets give the extent of the cells in viewport
        // coordinates, and visualRect mirrors that for right-to-left layouts. For example, with
        // columns totalling 800 pixels scrolled 100 to the right, the cells cover the first 700
        // pixels of the viewport width.
        const QRect cells = QStyle::visualRect(layoutDirection(), area,
                                               QRect(0, 0, horizontalHeader()->length() - horizontalOffset(),
                                                     verticalHeader()->length() - verticalOffset()));
        // Limited to the paint region, so a partial update fills only what it has to.
        const QRegion empty = QRegion(area).subtracted(cells) & event->region();
        {
            // One painter for the background and the row bands; it ends
            // before the view opens its own for the cells.
            QPainter p(port);
            if (!empty.isEmpty()) {
                const QBrush background = port->palette().brush(port->backgroundRole());
                for (const QRect &r : empty)
                    p.fillRect(r, background);
            }
            // The bands go down before the cells, and the delegate learns their colours from them.
            paintRowBands(p, event->region(), cells);
        }
        QTableView::paintEvent(event);
        // Drops the band colours once the cells are drawn, so a later paint, after rows may have
        // scrolled, does not reuse this paint's colours.
        m_grid->m_delegate->setRowBands(0, {});
    }

    // Typing is the grid's incremental search (or nothing when it is off),
    // never the view's own jump to a matching row.
    void keyboardSearch(const QString &) override {}

    void keyPressEvent(QKeyEvent *event) override
    {
        // The grid sees the key first, to expand or collapse a group or to extend the incremental
        // search; a key it takes never reaches the view.
        if (m_grid->handleKey(event))
            return;
        // Reached only when handleKey declined the key (search off, a modifier held, and so on).
        // Typed text or a vertical move ends the current search before the view moves.
        if (!event->text().isEmpty() || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
            || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown
            || event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
            m_grid->clearSearch();
        QTableView::keyPressEvent(event);
    }

    // A double click anywhere on a row is the grid's, whatever was pressed before.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!index.isValid()) {
            QTableView::mouseDoubleClickEvent(event);
            return;
        }
        // The double-clicked cell becomes current first, so focusedRow() already names its row
        // when the grid handles the click.
        setCurrentIndex(index);
        m_grid->onDoubleClick(index);
        event->accept();
    }

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        // The base class updates first, so the grid reads the new current index.
        QTableView::currentChanged(current, previous);
        m_grid->onCurrentChanged();
    }

    // Columns sized to the grid's width follow the viewport's own width: a
    // window laid out before it is shown resizes the grid while the view's
    // resize still waits, and the vertical scroll bar coming or going
    // changes the room without resizing the grid at all.
    bool viewportEvent(QEvent *event) override
    {
        // stretchColumns() guards itself against re-entry, so this is harmless when its own
        // section resizes change the viewport.
        if (event->type() == QEvent::Resize && m_grid->m_autoWidth)
            m_grid->stretchColumns();
        return QTableView::viewportEvent(event);
    }

private:
    // Fills the band of every data row in the paint's region in the row's
    // background colour, and tells the delegate so. The cells of a row share
    // one background (the row's selection and parity decide it), so a band
    // is one fill where the cells were one fill each: 60-pixel rows cut
    // into 15 cells made the fills a large share of a paint's calls.
    void paintRowBands(QPainter &p, const QRegion &region, const QRect &cells)
    {
        // Only rows inside the cell area get a band; the empty area right of and below the cells
        // was filled by paintEvent.
        const QRect bounds = region.boundingRect() & cells;
        if (bounds.isEmpty())
            return;
        // rowAt gives -1 past the last row. A region that starts below the rows has nothing to
        // band, and one that ends below them runs to the model's last row.
        const int first = rowAt(bounds.top());
        int last = rowAt(bounds.bottom());
        if (first < 0)
            return;
        if (last < 0)
            last = model()->rowCount() - 1;
        const GridModel *grid = m_grid->gridModel();
        const GridLook &look = m_grid->look();
        const QItemSelectionModel *selection = selectionModel();
        QList<QColor> colours;
        colours.reserve(last - first + 1);
        for (int row = first; row <= last; ++row) {
            // Group headers and other non-data rows get no band and an invalid colour, which keeps
            // every list entry aligned with its row: entry i is row first + i.
            if (grid->rowKind(row) != GridModel::RowKind::Data) {
                colours.append(QColor());
                continue;
            }
            const bool selected = selection && selection->isRowSelected(row, rootIndex());
            // Parity comes from the view row. Row 3, for example, is odd and gets the alternate
            // colour.
            const QColor colour = look.cellBackground(selected, row % 2 == 1);
            p.fillRect(QRect(cells.left(), rowViewportPosition(row), cells.width(), rowHeight(row)), colour);
            colours.append(colour);
        }
        // The delegate receives the first row and one colour per row up to the last.
        m_grid->m_delegate->setRowBands(first, std::move(colours));
    }

    DataGrid *m_grid;
};

DataGrid::DataGrid(QWidget *parent)
    : QWidget(parent)
{
    // The view, the footer and the group-by box cover the grid and paint all
    // of it: whatever lies behind the grid is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The look starts from the widget's inherited font, and updateFonts derives its other fonts
    // from it.
    m_look.font = font();
    m_look.updateFonts();
    m_model = new GridModel(this);

    m_view = new GridView(this);
    // The header and the indicator are created with the view as parent and then installed as its
    // headers.
    m_header = new GridHeader(m_model, &m_look, m_view);
    m_indicator = new RowIndicator(&m_look, m_view);
    m_view->setHorizontalHeader(m_header);
    m_view->setVerticalHeader(m_indicator);
    // The indicator's minimum section size of 1 matches the lower bound setRowHeight clamps to.
    m_indicator->setMinimumSectionSize(1);
    m_indicator->setDefaultSectionSize(24);
    m_indicator->setSectionResizeMode(QHeaderView::Fixed);
    // The view takes ownership of the scroll bars it is given.
    m_view->setVerticalScrollBar(new GridScrollBar(Qt::Vertical));
    m_view->setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal));
    m_view->setModel(m_model);
    // The delegate is created after setModel, over the same grid model.
    m_delegate = new GridDelegate(m_model, &m_look, m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolling is by whole rows by default; setPixelScrolling switches this.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view->setTabKeyNavigation(false);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    m_header->setHeight(24);

    // The footer stays hidden until summaries are set or setFooterVisible shows it.
    m_footer = new GridFooter(m_view, m_model, &m_look, this);
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    // remember() records the focused source row before a reset, and restore() puts the focus back
    // after it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::remember);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::restore);
    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::onHeaderClicked);
    connect(m_header, &GridHeader::filterButtonClicked, this, &DataGrid::onFilterButton);
    connect(m_header, &QWidget::customContextMenuRequested, this, &DataGrid::onHeaderMenu);
    // Stores a dragged width in the column's definition. A size of 0 (a section being hidden) is
    // ignored, so the definition keeps the width the column returns to; the bound check skips a
    // section the model has no column for.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (size > 0 && logical < m_model->columnCount())
            m_model->columnRef(logical).width = size;
    });
    // A right click first moves the focus to the cell under the pointer, so a menu acting on the
    // focused row acts on that row. The signal goes out before the optional menu pops up, without
    // blocking.
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_view->indexAt(pos);
        if (index.isValid())
            m_view->setCurrentIndex(index);
        const QPoint global = m_view->viewport()->mapToGlobal(pos);
        emit contextMenuRequested(global);
        if (m_contextMenu)
            m_contextMenu->popup(global);
    });
}

DataGrid::~DataGrid() = default;

// ---- Columns ---------------------------------------------------------------

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    // Normalises a copy of the definitions: an unnamed column takes its field as its name, and an
    // Internal column is never offered in the chooser.
    QList<GridColumn> defs = columns;
    for (GridColumn &c : defs) {
        if (c.name.isEmpty())
            c.name = c.field;
        if (c.state == ColumnState::Internal)
            c.offered = false;
    }
    // Search text typed against the old columns no longer applies.
    m_searchText.clear();
    m_model->setColumns(defs);
    // Hides, shows and sizes the header sections to match the new definitions.
    applyColumnStates();
    // The group box is refreshed only while it is shown.
    if (m_groupBox && m_groupBox->isVisible())
        m_groupBox->refresh();
    if (m_chooser)
        m_chooser->refresh();
    m_footer->invalidate();
    emit columnsChanged();
}

void DataGrid::setColumnsFromSource()
{
    QList<GridColumn> defs;
    // Every source column becomes a text column named after its horizontal header text; with no
    // source, the columns are cleared.
    if (QAbstractItemModel *source = sourceModel()) {
        for (int i = 0; i < source->columnCount(); ++i)
            defs << GridColumn::textColumn(source->headerData(i, Qt::Horizontal).toString());
    }
    setColumns(defs);
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

const GridColumn &DataGrid::column(int index) const
{
    return m_model->column(index);
}

int DataGrid::columnIndex(const QString &name) const
{
    return m_model->columnByName(name);
}

// Setters look columns up through this and warn on a wrong name; getters use columnIndex and fail
// silently.
int DataGrid::indexOrWarn(const QString &name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        qWarning("DataGrid: no column named %s", qUtf8Printable(name));
    return c;
}

void DataGrid::applyColumnStates()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn &col = m_model->column(c);
        // Only Visible shows a section; Hidden and Internal both hide it.
        m_header->setSectionHidden(c, col.state != ColumnState::Visible);
        // A width of 0 leaves the section at the header's current size.
        if (col.width > 0)
            m_header->resizeSection(c, col.width);
    }
    if (m_autoWidth)
        stretchColumns();
}

bool DataGrid::isColumnVisible(const QString &name) const
{
    const int c = columnIndex(name);
    return c >= 0 && m_model->column(c).state == ColumnState::Visible;
}

void DataGrid::setColumnVisible(const QString &name, bool visible)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    GridColumn &col = m_model->columnRef(c);
    // Hidden and Internal both count as not visible, so hiding either one returns here without
    // changing the state.
    if (visible == (col.state == ColumnState::Visible))
        return;
    if (visible) {
        // An Internal column that is shown stops being offered, so hiding it again makes it
        // Internal once more.
        if (col.state == ColumnState::Internal)
            col.offered = false;
        col.state = ColumnState::Visible;
        // The section is shown at no less than 8 pixels. A definition width of 0, for example,
        // shows as 8.
        const int width = std::max(col.width, 8); // showing restores the header's old size first
        m_header->setSectionHidden(c, false);
        m_header->resizeSection(c, width);
    } else {
        // The offered flag decides the hidden state: Hidden keeps the column in the chooser,
        // Internal leaves it out.
        col.state = col.offered ? ColumnState::Hidden : ColumnState::Internal;
        m_header->setSectionHidden(c, true);
    }
    if (m_autoWidth)
        stretchColumns();
    if (m_chooser)
        m_chooser->refresh();
    m_footer->update();
    emit columnsChanged();
}

bool DataGrid::isColumnOffered(const QString &name) const
{
    const int c = columnIndex(name);
    // A column counts as offered only when its flag is set and it is not Internal.
    return c >= 0 && m_model->column(c).offered && m_model->column(c).state != ColumnState::Internal;
}

void DataGrid::setColumnOffered(const QString &name, bool offered)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    GridColumn &col = m_model->columnRef(c);
    col.offered = offered;
    // A visible column keeps its state; the flag alone decides what state it gets when it is
    // hidden later.
    if (col.state != ColumnState::Visible)
        col.state = offered ? ColumnState::Hidden : ColumnState::Internal;
    if (m_chooser)
        m_chooser->refresh();
}

void DataGrid::setColumnShown(const QString &name, bool shown)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    // setColumnState may set the offered flag on its own, so the flag is written after it. Shown
    // means Visible and offered; not shown means Internal and not offered.
    setColumnState(name, shown ? ColumnState::Visible : ColumnState::Internal);
    m_model->columnRef(c).offered = shown;
    if (m_chooser)
        m_chooser->refresh();
}

ColumnState DataGrid::columnState(const QString &name) const
{
    const int c = columnIndex(name);
    return c < 0 ? ColumnState::Internal : m_model->column(c).state;
}

void DataGrid::setColumnState(const QString &name, ColumnState state)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    GridColumn &col = m_model->columnRef(c);
    if (state == ColumnState::Visible) {
        setColumnVisible(name, true);
        return;
    }
    // The flag is set before hiding, so setColumnVisible picks the matching hidden state.
    col.offered = state == ColumnState::Hidden;
    setColumnVisible(name, false);
    // Written again because setColumnVisible returns early for a column that is already hidden,
    // which would otherwise leave a Hidden column Hidden when Internal was asked for, or the other
    // way round.
    col.state = state;
    if (m_chooser)
        m_chooser->refresh();
}

void DataGrid::setColumnCaption(const QString &name, const QString &caption)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    m_model->columnRef(c).caption = caption;
    m_header->viewport()->update();
}

int DataGrid::columnWidth(const QString &name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        return 0;
    // A hidden column reports its stored definition width, a shown one the header's live size.
    return m_header->isSectionHidden(c) ? m_model->column(c).width : m_header->sectionSize(c);
}

void DataGrid::setColumnWidth(const QString &name, int width)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    // Negative widths become 0. A hidden column only stores the width, which is applied when it is
    // shown.
    m_model->columnRef(c).width = std::max(0, width);
    if (!m_header->isSectionHidden(c))
        m_header->resizeSection(c, std::max(0, width));
}

QStringList DataGrid::visibleColumns() const
{
    QStringList out;
    // Walks the header's visual order, so the names follow the on-screen order after the user
    // moves columns.
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (m_model->column(c).state == ColumnState::Visible)
            out << m_model->column(c).name;
    }
    return out;
}

QStringList DataGrid::chooserColumns() const
{
    QStringList out;
    // In definition order, not screen order.
    for (const GridColumn &c : m_model->columns())
        if (c.offered && c.state != ColumnState::Internal)
            out << c.name;
    return out;
}

// ---- Binding ---------------------------------------------------------------

void DataGrid::bind(MemTable *table)
{
    // One MemTableModel is created on the first bind and reused for every later table.
    if (!m_tableModel)
        m_tableModel = new MemTableModel(nullptr, this);
    m_tableModel->setTable(table);
    m_table = table;
    // m_table is kept because the model passed on is m_tableModel.
    setSourceModel(m_tableModel);
}

void DataGrid::setSourceModel(QAbstractItemModel *model)
{
    // Any other model means the grid no longer shows a MemTable.
    if (model != m_tableModel)
        m_table = nullptr;
    m_source = model;
    m_delegate->clearImageCache();
    // While detached, the model is only recorded; attach() installs it.
    if (m_attached)
        m_model->setSourceModel(model);
}

QAbstractItemModel *DataGrid::sourceModel() const
{
    return m_source;
}

void DataGrid::detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    // The grid model loses its source until attach() installs m_source again.
    m_model->setSourceModel(nullptr);
}

void DataGrid::attach()
{
    if (m_attached)
        return;
    m_attached = true;
    // Images cached for the old rows may not match the rows about to be shown.
    m_delegate->clearImageCache();
    m_model->setSourceModel(m_source);
}

void DataGrid::beginUpdate()
{
    // Calls nest: only the outermost begin disables updates and starts the model's batch.
    if (m_updateDepth++ == 0) {
        setUpdatesEnabled(false);
        m_model->beginBatch();
    }
}

void DataGrid::endUpdate()
{
    // An unmatched end is ignored. With begin, begin, end, end, the batch ends and the grid
    // repaints on the second end only.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0) {
        m_model->endBatch();
        setUpdatesEnabled(true);
        repaintAll();
    }
}

void DataGrid::repaintAll()
{
    m_view->viewport()->update();
    m_header->viewport()->update();
    m_indicator->viewport()->update();
    m_footer->update();
}

// ---- Look ------------------------------------------------------------------

void DataGrid::setStyles(const GridStyles &styles)
{
    m_look.styles = styles;
    m_look.updateFonts();
    QPalette pal = m_view->palette();
    // The background colour is applied only when the styles give a valid one. The viewport's
    // palette matters too, because paintEvent fills the empty area with the viewport's background
    // brush.
    if (styles.background && styles.background->background.isValid()) {
        pal.setColor(QPalette::Base, styles.background->background);
        pal.setColor(QPalette::Window, styles.background->background);
    }
    m_view->setPalette(pal);
    m_view->viewport()->setPalette(pal);
    repaintAll();
}

void DataGrid::setGridFont(const QFont &font)
{
    m_look.font = font;
    m_look.updateFonts();
    m_view->setFont(font);
    repaintAll();
}

void DataGrid::setHeaderHeight(int height)
{
    m_header->setHeight(height);
}

int DataGrid::headerHeight() const
{
    return m_header->height();
}

void DataGrid::setHeaderVisible(bool visible)
{
    m_header->setVisible(visible);
}

void DataGrid::setHeaderAlignment(Qt::Alignment alignment)
{
    m_look.headerAlignment = alignment;
    m_header->viewport()->update();
}

void DataGrid::setRowHeight(int height)
{
    // Clamped to 1, the indicator's minimum section size.
    m_indicator->setDefaultSectionSize(std::max(1, height));
}

int DataGrid::rowHeight() const
{
    return m_indicator->defaultSectionSize();
}

void DataGrid::setIndicatorWidth(int width)
{
    m_indicator->setIndicatorWidth(width);
}

int DataGrid::indicatorWidth() const
{
    return m_indicator->indicatorWidth();
}

void DataGrid::setGridLineColor(const QColor &color)
{
    m_look.gridLineColor = color;
    m_view->viewport()->update();
}

void DataGrid::setGridLinesVisible(bool visible)
{
    m_look.gridLines = visible;
    m_view->viewport()->update();
}

void DataGrid::setFocusRectVisible(bool visible)
{
    m_look.focusRect = visible;
    m_view->viewport()->update();
}

void DataGrid::setRowSelect(bool on)
{
    m_view->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::setPixelScrolling(bool on)
{
    m_view->setVerticalScrollMode(on ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
}

void DataGrid::setAutoWidth(bool on)
{
    m_autoWidth = on;
    // Stretched columns always fill the width, so the horizontal scroll bar is never needed.
    m_view->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on)
        stretchColumns();
}

void DataGrid::stretchColumns()
{
    // resizeSection emits sectionResized, and the changed viewport can send a resize event back
    // here; the flag stops the nested calls.
    if (m_stretching)
        return;
    m_stretching = true;
    QList<int> cols;
    int total = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (m_header->isSectionHidden(c))
            continue;
        cols << c;
        // A definition width of 0 counts as 1, so every shown column gets a share.
        total += std::max(1, m_model->column(c).width);
    }
    const int available = m_view->viewport()->width();
    if (!cols.isEmpty() && total > 0 && available > 0) {
        int used = 0;
        for (qsizetype i = 0; i < cols.size(); ++i) {
            const int c = cols.at(i);
            // Each column gets its share of the available width in proportion to its definition
            // width, and the last takes what is left, so rounding never leaves a gap. Widths 100
            // and 300 on 600 pixels, for example, give 150 and 450; three columns of 1 on 100
            // pixels give 33, 33 and 34.
            const int w = i + 1 == cols.size()
                              ? available - used
                              : int(qint64(std::max(1, m_model->column(c).width)) * available / total);
            const int keep = m_model->column(c).width;
            m_header->resizeSection(c, std::max(8, w));
            // resizeSection's signal wrote the stretched width into the definition; putting the
            // old value back keeps repeated stretches from drifting.
            m_model->columnRef(c).width = keep; // proportions stay those of the definitions
            used += w;
        }
    }
    m_stretching = false;
}

// ---- Behaviour -------------------------------------------------------------

void DataGrid::setSortingEnabled(bool on)
{
    m_sorting = on;
    // Turning sorting off also drops the current sort.
    if (!on)
        m_model->clearSort();
}

void DataGrid::sortBy(const QString &name, Qt::SortOrder order)
{
    const int c = indexOrWarn(name);
    if (c >= 0)
        m_model->sortBy(c, order);
}

void DataGrid::clearSort()
{
    m_model->clearSort();
}

void DataGrid::onHeaderClicked(int logical)
{
    if (!m_sorting || logical < 0 || logical >= m_model->columnCount() || !m_model->column(logical).sortable)
        return;
    // A click on the column sorted ascending sorts it descending; any other click sorts ascending.
    // Clicking A three times gives ascending, descending, ascending, and clicking B after that
    // gives B ascending.
    const Qt::SortOrder order = m_model->sortedColumn() == logical && m_model->sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    m_model->sortBy(logical, order);
}

void DataGrid::setFilterButtonsVisible(bool on)
{
    m_header->setFilterButtonsVisible(on);
}

bool DataGrid::filterButtonsVisible() const
{
    return m_header->filterButtonsVisible();
}

void DataGrid::setIncrementalSearchEnabled(bool on)
{
    m_incremental = on;
    if (!on)
        m_searchText.clear();
}

// ---- Filters ---------------------------------------------------------------

void DataGrid::setColumnFilter(const QString &name, const QVariantList &values)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    QSet<QString> keys;
    // The filter holds value keys, not values, so values are matched through gridlogic::valueKey.
    for (const QVariant &v : values)
        keys.insert(gridlogic::valueKey(v));
    m_model->setFilter(c, keys);
    m_header->viewport()->update();
}

void DataGrid::clearColumnFilter(const QString &name)
{
    // An unknown name is ignored silently here, unlike in the setters.
    const int c = columnIndex(name);
    if (c >= 0)
        m_model->clearFilter(c);
    m_header->viewport()->update();
}

void DataGrid::clearFilters()
{
    m_model->clearFilters();
    m_header->viewport()->update();
}

bool DataGrid::hasFilters() const
{
    return m_model->hasFilters();
}

void DataGrid::showFilterPopup(const QString &name)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    QRect button = m_header->filterButtonRect(c);
    // Without a filter button rectangle (buttons hidden, for example), the whole header section
    // becomes the anchor.
    if (button.isEmpty()) {
        const int x = m_header->sectionViewportPosition(c);
        button = QRect(x, 0, m_header->sectionSize(c), m_header->height());
    }
    onFilterButton(c, QRect(m_header->mapToGlobal(button.topLeft()), button.size()));
}

void DataGrid::onFilterButton(int logical, const QRect &globalRect)
{
    // The popup starts from the column's pickable values and its current filter keys, taken when
    // it opens.
    auto *popup = new FilterPopup(m_model->pickValues(logical), m_model->filterKeys(logical), this);
    connect(popup, &FilterPopup::applied, this, [this, logical](const QSet<QString> &keys, bool all) {
        // Choosing all values removes the filter rather than storing every key.
        if (all)
            m_model->clearFilter(logical);
        else
            m_model->setFilter(logical, keys);
        m_header->viewport()->update();
    });
    // The popup's right edge lines up with the anchor's right edge, just below it. An anchor right
    // of 500 and a popup width of 200, for example, give x = 301, whose last pixel is 500.
    popup->move(globalRect.right() - popup->width() + 1, globalRect.bottom() + 1);
    popup->show();
}

// ---- Incremental search ----------------------------------------------------

bool DataGrid::incrementalSearch(const QString &text)
{
    if (text.isEmpty())
        return false;
    QModelIndex current = m_view->currentIndex();
    int column = current.isValid() ? current.column() : -1;
    // The search runs in the current column, or in the first visible column when there is no
    // current cell or its column is hidden.
    if (column < 0 || m_header->isSectionHidden(column)) {
        const QStringList visible = visibleColumns();
        column = visible.isEmpty() ? -1 : columnIndex(visible.first());
    }
    if (column < 0)
        return false;
    // gridlogic::findIncremental is given the current row to start from, or row 0 when there is
    // none.
    const int start = current.isValid() ? current.row() : 0;
    const int found = gridlogic::findIncremental(text, m_model->rowCount(), start, [this, column](int viewRow) {
        // View rows without a source row, such as group headers, give empty text and so never
        // match.
        const int source = m_model->sourceRow(viewRow);
        return source < 0 ? QString() : m_model->cellText(source, column, viewRow);
    });
    if (found < 0)
        return false;
    // The flag keeps onCurrentChanged from clearing the search this move belongs to.
    m_searching = true;
    m_view->setCurrentIndex(m_model->index(found, column));
    m_view->scrollTo(m_model->index(found, column));
    m_searching = false;
    // The text is stored only on a match, so a keystroke that finds nothing leaves the previous
    // text.
    m_searchText = text;
    m_searchColumn = column;
    return true;
}

void DataGrid::clearSearch()
{
    m_searchText.clear();
    m_searchColumn = -1;
}

bool DataGrid::handleKey(QKeyEvent *event)
{
    const QModelIndex current = m_view->currentIndex();
    // On a group header, plus or right expands and minus or left collapses, whether incremental
    // search is on or not.
    if (current.isValid() && m_model->rowKind(current.row()) == GridModel::RowKind::GroupHeader) {
        const int g = m_model->groupOf(current.row());
        if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Right) {
            setGroupExpanded(g, true);
            return true;
        }
        if (event->key() == Qt::Key_Minus || event->key() == Qt::Key_Left) {
            setGroupExpanded(g, false);
            return true;
        }
    }
    if (!m_incremental)
        return false;
    if (event->key() == Qt::Key_Escape && !m_searchText.isEmpty()) {
        clearSearch();
        return true;
    }
    if (event->key() == Qt::Key_Backspace && !m_searchText.isEmpty()) {
        // Backspace re-searches the shorter text; when the text becomes empty or matches nothing,
        // the search ends.
        const QString shorter = m_searchText.chopped(1);
        if (shorter.isEmpty() || !incrementalSearch(shorter))
            clearSearch();
        return true;
    }
    const QString typed = event->text();
    // Unprintable keys and keys with Ctrl, Alt or Meta held go to the view.
    if (typed.isEmpty() || !typed.at(0).isPrint()
        || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // Moving to another column since the last search starts a new search from the typed key.
    if (current.isValid() && current.column() != m_searchColumn)
        clearSearch();
    // A key that matches no row is dropped; the search text stays as it was.
    incrementalSearch(m_searchText + typed);
    return true;
}

// ---- Footer and groups -----------------------------------------------------

void DataGrid::setFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool DataGrid::isFooterVisible() const
{
    // isHidden is used rather than isVisible, which is also false while the grid itself is not
    // shown.
    return !m_footer->isHidden();
}

void DataGrid::setFooterSummaries(const QList<GridSummary> &summaries)
{
    m_footer->setSummaries(summaries);
    // Setting summaries also shows the footer.
    m_footer->setVisible(true);
}

QString DataGrid::footerText(const QString &name) const
{
    const int c = columnIndex(name);
    return c < 0 ? QString() : m_footer->text(c);
}

double DataGrid::footerValue(const GridSummary &summary) const
{
    return m_model->summaryValue(summary);
}

void DataGrid::setGroupByBoxVisible(bool visible)
{
    // Built when first shown: few grids show it, and its style-sheeted
    // widgets cost every grid's construction and first paint otherwise.
    if (visible && !m_groupBox) {
        m_groupBox = new GroupByBox(this);
        // Index 0 puts the box above the view in the grid's layout.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_groupBox);
    }
    // Dragging headers for grouping is allowed only while the box is meant to be shown.
    m_header->setGroupDragEnabled(visible);
    if (m_groupBox) {
        m_groupBox->setVisible(visible);
        m_groupBox->refresh();
    }
}

bool DataGrid::isGroupByBoxVisible() const
{
    return m_groupBox && !m_groupBox->isHidden();
}

void DataGrid::groupBy(const QString &name)
{
    const int c = indexOrWarn(name);
    if (c < 0)
        return;
    m_model->setGroupColumn(c);
    if (m_groupBox)
        m_groupBox->refresh();
}

void DataGrid::clearGrouping()
{
    m_model->setGroupColumn(-1);
    if (m_groupBox)
        m_groupBox->refresh();
}

QString DataGrid::groupColumn() const
{
    const int c = m_model->groupColumn();
    return c < 0 ? QString() : m_model->column(c).name;
}

void DataGrid::setGroupSummaries(const QList<GridSummary> &summaries)
{
    m_model->setGroupSummaries(summaries);
}

int DataGrid::groupCount() const
{
    return m_model->groupCount();
}

QString DataGrid::groupText(int group) const
{
    return group >= 0 && group < m_model->groupCount() ? m_model->groupText(group) : QString();
}

double DataGrid::groupSummaryValue(int group, const GridSummary &summary) const
{
    return group >= 0 && group < m_model->groupCount() ? m_model->groupSummaryValue(group, summary) : 0.0;
}

bool DataGrid::isGroupExpanded(int group) const
{
    return group >= 0 && group < m_model->groupCount() && m_model->isGroupExpanded(group);
}

void DataGrid::setGroupExpanded(int group, bool expanded)
{
    m_model->setGroupExpanded(group, expanded);
}

void DataGrid::collapseAll()
{
    m_model->collapseAll();
}

void DataGrid::expandAll()
{
    m_model->expandAll();
}

void DataGrid::applySpans()
{
    // Spans are rebuilt from nothing each time, since group rows move on every reset.
    m_view->clearSpans();
    if (m_model->groupColumn() < 0)
        return;
    int first = 0;
    // The span starts at the first non-hidden logical column and runs to the last one. With 6
    // columns and columns 0 and 1 hidden, for example, it covers columns 2 to 5 (span 4).
    while (first < m_model->columnCount() && m_header->isSectionHidden(first))
        ++first;
    const int span = m_model->columnCount() - first;
    // Very many groups would cost more in spans than they give: their rows
    // then show the group's text in the first column only.
    if (span <= 1 || m_model->groupCount() > MaxSpannedGroups)
        return;
    const int rows = m_model->rowCount();
    for (int r = 0; r < rows; ++r)
        if (m_model->rowKind(r) == GridModel::RowKind::GroupHeader)
            m_view->setSpan(r, first, 1, span);
}

// ---- Rows and focus --------------------------------------------------------

int DataGrid::rowCount() const
{
    // Counts data rows only, not group headers.
    return int(m_model->dataRows().size());
}

int DataGrid::sourceRowAt(int i) const
{
    // Maps the i-th data row to its source row, or -1 out of range.
    return i >= 0 && i < m_model->dataRows().size() ? m_model->dataRows().at(i) : -1;
}

int DataGrid::focusedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->sourceRow(current.row()) : -1;
}

void DataGrid::setFocusedRow(int sourceRow)
{
    const int v = m_model->viewRowOfSource(sourceRow);
    // A source row with no view row (filtered out, for example) leaves the focus where it is.
    if (v < 0)
        return;
    const QModelIndex current = m_view->currentIndex();
    int column = current.isValid() ? current.column() : -1;
    if (column < 0) {
        const QStringList visible = visibleColumns();
        // Without a current column, the first visible column is used, or column 0 when none is
        // visible.
        column = visible.isEmpty() ? 0 : columnIndex(visible.first());
    }
    m_view->setCurrentIndex(m_model->index(v, column));
    m_view->scrollTo(m_model->index(v, column));
}

QString DataGrid::focusedColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->column(current.column()).name : QString();
}

void DataGrid::setFocusedColumn(const QString &name)
{
    const int c = indexOrWarn(name);
    const QModelIndex current = m_view->currentIndex();
    if (c < 0 || !current.isValid())
        return;
    m_view->setCurrentIndex(m_model->index(current.row(), c));
}

QVariant DataGrid::focusedValue(const QString &field) const
{
    // Looks the field up through the source model, so it works whether the field is shown as a
    // column or not.
    return m_model->sourceRaw(focusedRow(), m_model->fieldIndex(field));
}

void DataGrid::onDoubleClick(const QModelIndex &index)
{
    const auto kind = m_model->rowKind(index.row());
    // A group header toggles its group; a data row reports its source row; any other row kind does
    // nothing.
    if (kind == GridModel::RowKind::GroupHeader) {
        const int g = m_model->groupOf(index.row());
        setGroupExpanded(g, !isGroupExpanded(g));
        return;
    }
    if (kind == GridModel::RowKind::Data)
        emit rowDoubleClicked(m_model->sourceRow(index.row()));
}

void DataGrid::onCurrentChanged()
{
    // The indicator marks the current row, so it repaints on every move.
    m_indicator->viewport()->update();
    // Moving to another column ends a search, unless the search itself made the move.
    if (!m_searching && m_view->currentIndex().column() != m_searchColumn)
        clearSearch();
    const int row = focusedRow();
    // Emitted only when the source row changes; moving across columns of one row emits nothing.
    if (row != m_lastFocusedRow) {
        m_lastFocusedRow = row;
        emit focusedRowChanged(row);
    }
}

void DataGrid::remember()
{
    // The source row is kept, not the view row, so the same record can be found after the rows are
    // re-sorted or regrouped.
    m_rememberedRow = focusedRow();
    const QModelIndex current = m_view->currentIndex();
    m_rememberedColumn = current.isValid() ? current.column() : -1;
}

void DataGrid::restore()
{
    m_delegate->clearImageCache();
    applySpans();
    m_footer->invalidate();
    // With no rows there is nothing to focus; the call still reports the focus change, as
    // focusedRow() is now -1.
    if (m_model->rowCount() == 0) {
        onCurrentChanged();
        return;
    }
    // A reload focuses the first row, as a freshly opened table does; a
    // filter, sort or grouping change keeps the focused record.
    int v = m_rememberedRow >= 0 && !m_model->isSourceReset() ? m_model->viewRowOfSource(m_rememberedRow) : -1;
    if (v < 0)
        v = 0;
    int column = m_rememberedColumn;
    if (column < 0 || column >= m_model->columnCount() || m_header->isSectionHidden(column)) {
        const QStringList visible = visibleColumns();
        column = visible.isEmpty() ? 0 : columnIndex(visible.first());
    }
    // The flag keeps onCurrentChanged from clearing a search as the focus returns.
    m_searching = true;
    m_view->setCurrentIndex(m_model->index(v, column));
    m_searching = false;
}

// ---- Column widths ---------------------------------------------------------

int DataGrid::bestFitWidth(int column) const
{
    const GridColumn &col = m_model->column(column);
    const QFontMetrics headerFm(m_look.headerFont());
    // Header text plus padding, with room added for the filter button and for the sort mark when
    // the column is sorted.
    int width = headerFm.horizontalAdvance(col.headerText()) + 12;
    if (m_header->filterButtonsVisible() && col.filterable)
        width += GridHeader::FilterButtonWidth + 2;
    if (m_model->sortedColumn() == column)
        width += 12;

    // A bounded sample: the first rows and rows spread over the rest, so the
    // cost does not grow with the table.
    const QList<int> &rows = m_model->dataRows();
    QList<int> sample;
    const qsizetype n = rows.size();
    // Sampling: the first half of the sample is the leading rows, the rest is spread evenly. With
    // a sample size of 200 and 10,000 rows, for example, rows 0 to 99 are taken, then rows 100 +
    // 99·i for i from 0 to 99.
    if (n <= BestFitSampleRows) {
        sample = rows;
    } else {
        const int head = BestFitSampleRows / 2;
        sample = rows.mid(0, head);
        const int spread = BestFitSampleRows - head;
        for (int i = 0; i < spread; ++i)
            sample << rows.at(head + qsizetype(i) * (n - head) / spread);
    }

    const QFontMetrics fm(m_look.cellFont());
    int content = 0;
    switch (col.kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
    case ColumnKind::OwnerDrawn: {
        // An owner-drawn column without text has nothing to measure, so it keeps its defined
        // width, like an Image column.
        if (col.kind == ColumnKind::OwnerDrawn && !col.text)
            return std::max(width, col.width);
        for (int row : std::as_const(sample)) {
            const QString text = m_model->cellText(row, column);
            // Multi-line text is measured line by line, and the widest line counts.
            for (QStringView line : QStringView(text).split(u'\n'))
                content = std::max(content, fm.horizontalAdvance(line.toString()));
        }
        content += col.kind == ColumnKind::OwnerDrawn ? 22 : 2 * m_look.cellPadding + 4;
        break;
    }
    case ColumnKind::Picture:
        for (const QPixmap &pm : col.images)
            content = std::max(content, int(pm.deviceIndependentSize().width()) + 8);
        break;
    case ColumnKind::CheckBox:
        content = m_view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_view) + 10;
        break;
    case ColumnKind::Image:
        return std::max(width, col.width);
    }
    // The footer's text under the column must fit as well.
    const QString footer = m_footer->isHidden() ? QString() : m_footer->text(column);
    if (!footer.isEmpty()) {
        QFont bold = m_look.cellFont();
        bold.setBold(true);
        width = std::max(width, QFontMetrics(bold).horizontalAdvance(footer) + 14);
    }
    // Never wider than 1000 pixels.
    return std::min(std::max(width, content), 1000);
}

void DataGrid::bestFit()
{
    // Batched so that all the resizes cost one repaint.
    beginUpdate();
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (!m_header->isSectionHidden(c))
            m_header->resizeSection(c, bestFitWidth(c));
    endUpdate();
}

void DataGrid::bestFitColumn(const QString &name)
{
    const int c = indexOrWarn(name);
    if (c >= 0 && !m_header->isSectionHidden(c))
        m_header->resizeSection(c, bestFitWidth(c));
}

bool DataGrid::applyWeights(int gridWidth)
{
    QList<int> cols, weights;
    // Takes the Visible columns in screen order and pairs each with its weight.
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (m_model->column(c).state != ColumnState::Visible)
            continue;
        cols << c;
        weights << m_model->column(c).weight;
    }
    const std::optional<QList<int>> widths =
        columnlayout::weightedWidths(weights, gridWidth < 0 ? width() : gridWidth);
    if (!widths)
        return false;
    beginUpdate();
    for (qsizetype i = 0; i < cols.size(); ++i)
        m_header->resizeSection(cols.at(i), widths->at(i));
    endUpdate();
    return true;
}

void DataGrid::applyColumnLayout(int screenWidth, int gridWidth)
{
    // Weights are used only for the screen widths columnlayout accepts, and only when they produce
    // widths; otherwise every shown column is fitted to its content.
    if (columnlayout::usesWeights(screenWidth) && applyWeights(gridWidth))
        return;
    bestFit();
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

// ---- Menus -----------------------------------------------------------------

void DataGrid::setContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
}

void DataGrid::showColumnChooser()
{
    // The chooser is built on first use and then reused, refreshed and raised on each call.
    if (!m_chooser)
        m_chooser = new ColumnChooser(this);
    m_chooser->refresh();
    m_chooser->show();
    m_chooser->raise();
}

void DataGrid::onHeaderMenu(const QPoint &pos)
{
    // A click outside every section leaves c at -1, and only the entries for the whole grid
    // follow.
    const int c = m_header->logicalIndexAt(pos);
    // A local menu run modally by exec; the actions capture the column index and name by value.
    QMenu menu(this);
    if (c >= 0) {
        const GridColumn &col = m_model->column(c);
        const QString name = col.name;
        if (m_sorting && col.sortable) {
            menu.addAction(QStringLiteral("Artan Sırala"), this, [this, c] { m_model->sortBy(c, Qt::AscendingOrder); });
            menu.addAction(QStringLiteral("Azalan Sırala"), this, [this, c] { m_model->sortBy(c, Qt::DescendingOrder); });
            if (m_model->sortedColumn() >= 0)
                menu.addAction(QStringLiteral("Sıralamayı Kaldır"), this, [this] { m_model->clearSort(); });
            menu.addSeparator();
        }
        // Grouping is offered only while the group-by box shows and only for a column backed by a
        // source column.
        if (isGroupByBoxVisible() && m_model->sourceColumn(c) >= 0)
            menu.addAction(QStringLiteral("Bu Sütuna Göre Grupla"), this, [this, name] { groupBy(name); });
        if (!groupColumn().isEmpty()) {
            menu.addAction(QStringLiteral("Gruplamayı Kaldır"), this, &DataGrid::clearGrouping);
            menu.addAction(QStringLiteral("Tümünü Aç"), this, &DataGrid::expandAll);
            menu.addAction(QStringLiteral("Tümünü Kapat"), this, &DataGrid::collapseAll);
        }
        // Hiding is offered only for an offered column, and never for the last visible one.
        if (isColumnOffered(name) && visibleColumns().size() > 1)
            menu.addAction(QStringLiteral("Bu Sütunu Gizle"), this, [this, name] { setColumnVisible(name, false); });
        menu.addAction(QStringLiteral("En Uygun Genişlik"), this, [this, name] { bestFitColumn(name); });
    }
    menu.addAction(QStringLiteral("En Uygun Genişlik (Tüm Sütunlar)"), this, &DataGrid::bestFit);
    // The chooser entry appears only when there is some column to choose.
    if (!chooserColumns().isEmpty())
        menu.addAction(QStringLiteral("Sütun Seçici"), this, &DataGrid::showColumnChooser);
    if (hasFilters())
        menu.addAction(QStringLiteral("Filtreleri Temizle"), this, &DataGrid::clearFilters);
    menu.exec(m_header->mapToGlobal(pos));
}

// ---- Export ----------------------------------------------------------------

ExcelExportResult DataGrid::exportToExcel(const QString &path) const
{
    QList<ExcelExportColumn> columns;
    // Exports the visible columns in screen order at their on-screen widths, with the footer's
    // summaries only while the footer is shown.
    for (const QString &name : visibleColumns()) {
        const int c = columnIndex(name);
        columns.append({c, m_header->sectionSize(c)});
    }
    return exportGridToExcel(*m_model, columns, isFooterVisible() ? m_footer->summaries() : QList<GridSummary>(),
                             path);
}

QTableView *DataGrid::view() const
{
    return m_view;
}
