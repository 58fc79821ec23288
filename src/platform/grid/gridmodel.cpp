/*
 * Maps a source table model into the grid's view rows. Each column's field is matched against the
 * source's upper-cased horizontal headers. The source rows are then filtered, sorted and
 * optionally grouped into header, data and footer rows. Every change to filters, sort, grouping or
 * the source goes through invalidate(), which resets the model and runs resolveFields() and then
 * rebuild(), unless a batch defers it. rebuild() fills m_dataRows (every passing row, groups
 * expanded) and, when grouped, m_viewRows; data(), sourceRow() and the summaries read those lists.
 * Cells are read through gridlogic callbacks over RawRole, or through typedSource() when the
 * in-memory table can be read directly.
 */
#include "platform/grid/gridmodel.h"

#include <algorithm>
#include <utility>
#include <numeric>

GridModel::GridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Filters, sort and grouping are cleared because their keys are indexes into the old column list.
// A column without a name takes its field, so that columnByName() finds it by field.
void GridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    for (GridColumn &c : m_columns)
        if (c.name.isEmpty())
            c.name = c.field;
    m_filters.clear();
    m_sortColumn = -1;
    m_groupColumn = -1;
    resolveFields();
    rebuild();
    endResetModel();
}

int GridModel::columnByName(const QString &name) const
{
    // The first column whose name matches, ignoring case, wins.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void GridModel::setSourceModel(QAbstractItemModel *source)
{
    if (source == m_source)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    m_source = source;
    // Marks the next rebuild as a source reset, so isSourceReset() is true while it runs.
    m_sourceResetPending = true;
    if (m_source) {
        // Row, column, layout and header changes rebuild as ordinary changes; only modelReset
        // marks the source as replaced.
        auto reset = [this] { invalidate(); };
        auto replaced = [this] {
            m_sourceResetPending = true;
            invalidate();
        };
        m_sourceConnections << connect(m_source, &QAbstractItemModel::modelReset, this, replaced)
                            << connect(m_source, &QAbstractItemModel::layoutChanged, this, reset)
                            << connect(m_source, &QAbstractItemModel::rowsInserted, this, reset)
                            << connect(m_source, &QAbstractItemModel::rowsRemoved, this, reset)
                            << connect(m_source, &QAbstractItemModel::rowsMoved, this, reset)
                            << connect(m_source, &QAbstractItemModel::columnsInserted, this, reset)
                            << connect(m_source, &QAbstractItemModel::columnsRemoved, this, reset)
                            << connect(m_source, &QAbstractItemModel::headerDataChanged, this, reset)
                            << connect(m_source, &QAbstractItemModel::dataChanged, this,
                                       &GridModel::onSourceDataChanged)
                            << connect(m_source, &QObject::destroyed, this, [this] {
                                   // Once the source is destroyed, its connections are dropped and
                                   // the rows are rebuilt.
                                   m_sourceConnections.clear();
                                   invalidate();
                               });
    }
    // Rebuilds even when the source is null, which leaves zero rows.
    invalidate();
}

void GridModel::resolveFields()
{
    m_fieldIndex.clear();
    if (m_source) {
        const int n = m_source->columnCount();
        for (int i = 0; i < n; ++i) {
            // Header names are upper-cased so that field lookup ignores case; when two headers
            // share a name, the first column keeps it.
            const QString name = m_source->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().toUpper();
            if (!m_fieldIndex.contains(name))
                m_fieldIndex.insert(name, i);
        }
    }
    m_sourceColumns.clear();
    for (const GridColumn &c : std::as_const(m_columns))
        m_sourceColumns.append(c.field.isEmpty() ? -1 : fieldIndex(c.field));
}

int GridModel::fieldIndex(const QString &field) const
{
    if (field.isEmpty())
        return -1;
    return m_fieldIndex.value(field.toUpper(), -1);
}

QVariant GridModel::sourceRaw(int sourceRow, int sourceColumn) const
{
    if (!m_source || sourceColumn < 0 || sourceRow < 0)
        return {};
    return m_source->data(m_source->index(sourceRow, sourceColumn), RawRole);
}

QString GridModel::sourceText(int sourceRow, int sourceColumn) const
{
    if (!m_source || sourceColumn < 0 || sourceRow < 0)
        return {};
    return m_source->data(m_source->index(sourceRow, sourceColumn), Qt::DisplayRole).toString();
}

FieldType GridModel::fieldType(int column) const
{
    const int scol = sourceColumn(column);
    if (!m_source || scol < 0)
        return FieldType::String;
    const QVariant t = m_source->headerData(scol, Qt::Horizontal, MemTableModel::FieldTypeRole);
    // The header's FieldTypeRole value is cast to FieldType; when the header gives no value, the
    // type is String.
    return t.isValid() ? FieldType(t.toInt()) : FieldType::String;
}

gridlogic::RawAt GridModel::rawAccessor() const
{
    return [this](int row, int column) { return sourceRaw(row, column); };
}

const TableData *GridModel::typedSource() const
{
    const auto *model = qobject_cast<const MemTableModel *>(m_source.data());
    const MemTable *table = model ? model->table() : nullptr;
    // While a record is in Edit or Insert, null is returned and callers fall back to
    // rawAccessor(), because the typed paths would read stored values instead of the edit buffer.
    if (!table || table->state() == MemTable::State::Edit || table->state() == MemTable::State::Insert)
        return nullptr;
    return &table->data();
}

QString GridModel::cellText(int sourceRow, int column, int viewRow) const
{
    const GridColumn &c = m_columns.at(column);
    switch (c.kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
        return sourceText(sourceRow, sourceColumn(column));
    case ColumnKind::Picture: {
        const QVariant raw = sourceRaw(sourceRow, sourceColumn(column));
        // A picture column shows the description of the item matching its raw value, else the raw
        // value as a string.
        if (const PictureItem *item = c.pictureFor(raw))
            return item->description;
        return raw.toString();
    }
    case ColumnKind::CheckBox:
        return sourceText(sourceRow, sourceColumn(column));
    case ColumnKind::Image:
        return {};
    case ColumnKind::OwnerDrawn:
        // An owner-drawn column without a text callback gives empty text; viewRow is -1 unless the
        // caller passes one.
        return c.text ? c.text(GridCell(this, sourceRow, viewRow)) : QString();
    }
    return {};
}

// The filter of column `except` is left out. pickValues() relies on this, so that a column's own
// filter does not shrink its own pick list. Filters are kept by grid column and handed on by
// source column.
QList<gridlogic::ColumnFilter> GridModel::activeFilters(int except) const
{
    QList<gridlogic::ColumnFilter> out;
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it)
        if (it.key() != except)
            out.append({sourceColumn(it.key()), it.value()});
    return out;
}

void GridModel::setFilter(int column, const QSet<QString> &keys)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Replaces any earlier keys of the column; an empty key set is stored as a filter too.
    m_filters.insert(column, keys);
    invalidate();
}

void GridModel::clearFilter(int column)
{
    if (m_filters.remove(column))
        invalidate();
}

void GridModel::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    invalidate();
}

QList<gridlogic::DistinctValue> GridModel::pickValues(int column) const
{
    // Starts from every source row rather than m_dataRows, so rows hidden by this column's own
    // filter still offer their values.
    QList<int> rows(sourceRowCount());
    std::iota(rows.begin(), rows.end(), 0);
    rows = gridlogic::filterRows(rows, activeFilters(column), rawAccessor(), typedSource());
    return gridlogic::distinctValues(rows, sourceColumn(column), rawAccessor(),
                                     [this, column](int row) { return cellText(row, column); });
}

void GridModel::sortBy(int column, Qt::SortOrder order)
{
    // The column is not range-checked here; rebuild() leaves the rows unsorted when the column has
    // no source field.
    m_sortColumn = column;
    m_sortOrder = order;
    invalidate();
}

void GridModel::clearSort()
{
    if (m_sortColumn < 0)
        return;
    m_sortColumn = -1;
    invalidate();
}

void GridModel::setGroupColumn(int column)
{
    if (column == m_groupColumn)
        return;
    m_groupColumn = column;
    // The collapse state is forgotten because its keys are values of the old group column.
    m_collapsed.clear();
    m_knownGroups.clear();
    m_collapseNew = false;
    invalidate();
}

void GridModel::setGroupSummaries(const QList<GridSummary> &summaries)
{
    m_groupSummaries = summaries;
    invalidate();
}

QString GridModel::groupText(int group) const
{
    const Group &g = m_groups.at(group);
    return m_columns.at(m_groupColumn).headerText() + QStringLiteral(" : ") + g.text;
}

bool GridModel::isGroupExpanded(int group) const
{
    return !m_collapsed.contains(m_groups.at(group).key);
}

void GridModel::setGroupExpanded(int group, bool expanded)
{
    if (group < 0 || group >= m_groups.size() || isGroupExpanded(group) == expanded)
        return;
    if (expanded)
        m_collapsed.remove(m_groups.at(group).key);
    else
        m_collapsed.insert(m_groups.at(group).key);
    invalidate();
}

void GridModel::collapseAll()
{
    // Also sets m_collapseNew, so groups that first appear in a later rebuild start collapsed;
    // expandAll() clears it again.
    m_collapseNew = true;
    for (const Group &g : std::as_const(m_groups))
        m_collapsed.insert(g.key);
    invalidate();
}

void GridModel::expandAll()
{
    m_collapseNew = false;
    m_collapsed.clear();
    invalidate();
}

GridModel::RowKind GridModel::rowKind(int viewRow) const
{
    if (!isGrouped())
        return RowKind::Data;
    // When grouped, viewRow must be in range.
    return m_viewRows.at(viewRow).kind;
}

int GridModel::sourceRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= rowCount())
        return -1;
    if (!isGrouped())
        return m_dataRows.at(viewRow);
    const ViewRow &r = m_viewRows.at(viewRow);
    // Group header and footer rows map to -1.
    return r.kind == RowKind::Data ? r.index : -1;
}

int GridModel::groupOf(int viewRow) const
{
    if (!isGrouped() || viewRow < 0 || viewRow >= rowCount())
        return -1;
    // Walks back to the nearest group header, so a footer row finds its group too; the cost grows
    // with the group's length.
    for (int r = viewRow; r >= 0; --r)
        if (m_viewRows.at(r).kind == RowKind::GroupHeader)
            return m_viewRows.at(r).index;
    return -1;
}

int GridModel::viewRowOfSource(int sourceRow) const
{
    if (sourceRow < 0 || sourceRow >= sourceRowCount())
        return -1;
    // The inverse is built on first use and kept until rebuild() clears m_inverseValid.
    // Filtered-out rows and rows of collapsed groups stay -1. Example: view rows 0 and 1 showing
    // source rows 3 and 1 give m_inverse[3] = 0 and m_inverse[1] = 1.
    if (!m_inverseValid) {
        m_inverse.fill(-1, sourceRowCount());
        const int n = rowCount();
        for (int v = 0; v < n; ++v) {
            const int s = this->sourceRow(v);
            if (s >= 0)
                m_inverse[s] = v;
        }
        m_inverseValid = true;
    }
    return m_inverse.at(sourceRow);
}

int GridModel::sourceRowCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

double GridModel::summaryValue(const GridSummary &summary) const
{
    const int column = columnByName(summary.column);
    // A summary names a grid column. An unknown name passes -1, so Sum and Average give 0 while
    // Count still counts m_dataRows, which includes the rows of collapsed groups.
    return gridlogic::summarize(summary.kind, m_dataRows, column < 0 ? -1 : sourceColumn(column), rawAccessor(),
                                typedSource());
}

double GridModel::groupSummaryValue(int group, const GridSummary &summary) const
{
    const int column = columnByName(summary.column);
    return gridlogic::summarize(summary.kind, m_groups.at(group).rows, column < 0 ? -1 : sourceColumn(column),
                                rawAccessor(), typedSource());
}

void GridModel::beginBatch()
{
    ++m_batch;
}

void GridModel::endBatch()
{
    // Only the outermost endBatch() rebuilds, and only if an invalidate() was deferred meanwhile;
    // an endBatch() without a matching beginBatch() is ignored.
    if (m_batch > 0 && --m_batch == 0 && m_dirty)
        invalidate();
}

void GridModel::invalidate()
{
    if (m_batch > 0) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    // Takes and clears the pending flag, so only this rebuild reports a source reset.
    // resolveFields() runs every time because the source's columns or headers may have changed.
    m_inSourceReset = std::exchange(m_sourceResetPending, false);
    beginResetModel();
    resolveFields();
    rebuild();
    endResetModel();
    m_inSourceReset = false;
}

void GridModel::rebuild()
{
    m_inverseValid = false;
    m_inverse.clear();
    m_groups.clear();
    m_viewRows.clear();

    QList<int> rows(sourceRowCount());
    std::iota(rows.begin(), rows.end(), 0);
    const gridlogic::RawAt raw = rawAccessor();
    rows = gridlogic::filterRows(rows, activeFilters(), raw, typedSource());
    // The sort is skipped when the sort column has no source field.
    if (m_sortColumn >= 0 && sourceColumn(m_sortColumn) >= 0)
        gridlogic::sortRows(rows, sourceColumn(m_sortColumn), m_sortOrder, raw);

    if (!isGrouped()) {
        m_dataRows = std::move(rows);
        return;
    }

    // Groups in ascending order of their value; rows keep their sorted order
    // inside each group.
    const int gcol = sourceColumn(m_groupColumn);
    // Maps a value key to the group's index. Since valueKey() treats numbers equal in value as one
    // key, 1 and 1.0 fall into the same group. A group's value and text come from the first row
    // met.
    QHash<QString, qsizetype> byKey;
    for (int row : std::as_const(rows)) {
        const QVariant v = raw(row, gcol);
        const QString key = gridlogic::valueKey(v);
        auto it = byKey.constFind(key);
        if (it == byKey.cend()) {
            it = byKey.insert(key, m_groups.size());
            m_groups.append({key, v, cellText(row, m_groupColumn), {}});
        }
        m_groups[*it].rows.append(row);
    }
    // The sort is stable, so groups whose values compare equal keep the order in which they first
    // appeared.
    std::stable_sort(m_groups.begin(), m_groups.end(),
                     [](const Group &a, const Group &b) { return gridlogic::compareRaw(a.value, b.value) < 0; });
    QSet<QString> known;
    for (const Group &g : std::as_const(m_groups)) {
        if (m_collapseNew && !m_knownGroups.contains(g.key))
            m_collapsed.insert(g.key);
        known.insert(g.key);
    }
    // Replaced with this rebuild's keys, so that the next rebuild can tell which groups are new.
    // m_collapsed keeps the keys of vanished groups, so those groups come back collapsed.
    m_knownGroups = known;

    m_dataRows.clear();
    m_dataRows.reserve(rows.size());
    const bool footers = !m_groupSummaries.isEmpty();
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const Group &group = m_groups.at(g);
        m_viewRows.append({RowKind::GroupHeader, int(g)});
        // A collapsed group's rows still go into m_dataRows, so summaries cover them, but not into
        // m_viewRows. Example: two groups of 3 rows with footers, the second collapsed, give 7
        // view rows (header, 3 data, footer, header, footer) and 6 data rows.
        const bool expanded = !m_collapsed.contains(group.key);
        for (int row : group.rows) {
            m_dataRows.append(row);
            if (expanded)
                m_viewRows.append({RowKind::Data, row});
        }
        if (footers)
            m_viewRows.append({RowKind::GroupFooter, int(g)});
    }
}

void GridModel::onSourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // A change in a column that decides which rows show or in which order
    // rebuilds the rows; any other change only repaints.
    for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
        bool decides = false;
        for (auto it = m_filters.cbegin(); it != m_filters.cend() && !decides; ++it)
            decides = sourceColumn(it.key()) == c;
        if (m_sortColumn >= 0 && sourceColumn(m_sortColumn) == c)
            decides = true;
        if (m_groupColumn >= 0 && sourceColumn(m_groupColumn) == c)
            decides = true;
        if (decides) {
            invalidate();
            return;
        }
    }
    // The whole view is reported as changed, because the changed source rows are not mapped to
    // view rows here.
    const int rows = rowCount();
    if (rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rows - 1, int(m_columns.size()) - 1));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Grouped, the view is m_viewRows; otherwise it is m_dataRows.
    return int(isGrouped() ? m_viewRows.size() : m_dataRows.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int col = index.column();
    const RowKind kind = rowKind(row);
    if (role == RowKindRole)
        return int(kind);

    if (kind == RowKind::GroupHeader) {
        if (role == Qt::DisplayRole) {
            const int g = m_viewRows.at(row).index;
            return groupText(g);
        }
        return {};
    }
    if (kind == RowKind::GroupFooter) {
        if (role == Qt::DisplayRole) {
            const int g = m_viewRows.at(row).index;
            QStringList parts;
            // Several summaries on the same column are joined with two spaces in one footer cell.
            for (const GridSummary &s : m_groupSummaries)
                if (columnByName(s.column) == col)
                    parts << gridlogic::summaryText(s.kind, groupSummaryValue(g, s), s.decimals);
            return parts.isEmpty() ? QVariant() : QVariant(parts.join(QStringLiteral("  ")));
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    const int srow = sourceRow(row);
    const GridColumn &c = m_columns.at(col);
    const int scol = sourceColumn(col);
    switch (role) {
    case Qt::DisplayRole:
        if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo)
            return sourceText(srow, scol);
        if (c.kind == ColumnKind::OwnerDrawn && c.text)
            return c.text(GridCell(this, srow, row));
        return {};
    case Qt::ToolTipRole:
        if (c.kind == ColumnKind::Picture)
            if (const PictureItem *item = c.pictureFor(sourceRaw(srow, scol)))
                return item->description;
        return {};
    case RawRole:
        return sourceRaw(srow, scol);
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = c.alignment;
        // The column's own alignment comes first, then the source's. Missing halves are filled in:
        // AlignRight alone becomes AlignRight | AlignVCenter, and no alignment becomes AlignLeft |
        // AlignVCenter.
        if (!a && m_source && scol >= 0)
            a = Qt::Alignment(m_source->data(m_source->index(srow, scol), Qt::TextAlignmentRole).toInt());
        if (!(a & Qt::AlignHorizontal_Mask))
            a |= Qt::AlignLeft;
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        return int(a);
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).headerText();
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A column that is not focusable gets no flags at all, so its cells are neither enabled nor
    // selectable.
    if (!m_columns.at(index.column()).focusable)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
