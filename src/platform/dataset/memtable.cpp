/*
 * Keeps a TableData (m_data) behind a dataset-style cursor: a current row, a state of Inactive,
 * Browse, Edit or Insert, and Bof/Eof flags. Edits never touch m_data directly. Field setters
 * write into row 0 of m_buffer and mark the column in m_dirty, reads of a dirty column come from
 * that buffer, and Post copies only dirty cells into the current row or a new last row.
 * Notifications pass through changed, beginReset/endReset, setState and moveTo, which stay silent
 * while DisableControls is outstanding; EnableControls then sends one reset or one row change.
 */
#include "platform/dataset/memtable.h"

#include <QStringList>

#include <cmath>

DatasetError::DatasetError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

// ---------------------------------------------------------------- MemTable

MemTable::MemTable(QObject *parent) : QObject(parent)
{
    // Run once so that m_plainLocale is derived from the starting m_locale; the
    // displayFormatChanged it sends has no receivers yet, since nothing can be connected during
    // construction.
    setLocale(m_locale);
}

MemTable::~MemTable() = default;

void MemTable::changed(const std::function<void()> &notify)
{
    // While any DisableControls call is outstanding, the notification is dropped and only
    // remembered; EnableControls replaces all dropped ones with a single full reset.
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        notify();
}

void MemTable::beginReset()
{
    // beginReset and endReset test the same counter, so a reset is either announced in full
    // (aboutToBeReset, then wasReset) or only recorded for EnableControls.
    if (m_disableCount > 0)
        m_changedWhileDisabled = true;
    else
        emit aboutToBeReset();
}

void MemTable::endReset()
{
    if (m_disableCount == 0)
        emit wasReset();
}

void MemTable::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_disableCount == 0)
        emit stateChanged(state);
}

void MemTable::moveTo(int row)
{
    // A move to the same row sends nothing. While disabled, the move is silent, and EnableControls
    // compares m_row with m_rowWhenDisabled to send one currentRowChanged for the net move.
    if (row == m_row)
        return;
    m_row = row;
    if (m_disableCount == 0)
        emit currentRowChanged(row);
}

void MemTable::resetFormats()
{
    // Formats set earlier are dropped. Only Float columns get m_defaultFloatFormat: fields
    // Integer, Float, String give "", m_defaultFloatFormat, "", and an empty format sends cellText
    // down its unformatted path.
    m_formats = QList<QString>(m_data.fieldCount());
    for (int c = 0; c < m_data.fieldCount(); ++c)
        if (m_data.field(c).type == FieldType::Float)
            m_formats[c] = m_defaultFloatFormat;
}

void MemTable::resetBuffer()
{
    // Row 0 of m_buffer is the edit row that every Field setter writes to, laid out with m_data's
    // fields; all dirty flags start false, so reads fall through to m_data.
    m_buffer.setFields(m_data.fields());
    m_buffer.appendRow();
    m_dirty.assign(size_t(m_data.fieldCount()), false);
}

void MemTable::assign(TableData &&data)
{
    beginReset();
    m_data = std::move(data);
    resetFormats();
    resetBuffer();
    m_state = State::Browse;
    // The cursor goes to row 0, or to -1 for an empty table. Bof is set either way, and Eof only
    // when there are no rows. stateChanged is sent even if the state was already Browse.
    m_row = m_data.rowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_data.rowCount() == 0;
    endReset();
    if (m_disableCount == 0)
        emit stateChanged(m_state);
}

void MemTable::assign(const TableData &data)
{
    assign(TableData(data));
}

TableData MemTable::takeData()
{
    beginReset();
    TableData out = std::move(m_data);
    // The table is left with no fields at all, so formats and buffer become empty too.
    m_data = TableData();
    resetFormats();
    resetBuffer();
    m_state = State::Inactive;
    m_row = -1;
    m_bof = m_eof = true;
    endReset();
    if (m_disableCount == 0)
        emit stateChanged(m_state);
    return out;
}

void MemTable::Open()
{
    if (Active())
        return;
    beginReset();
    // Open keeps whatever rows m_data holds; the buffer is rebuilt only when the column count no
    // longer matches.
    if (m_buffer.fieldCount() != m_data.fieldCount())
        resetBuffer();
    m_state = State::Browse;
    m_row = m_data.rowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_data.rowCount() == 0;
    endReset();
    if (m_disableCount == 0)
        emit stateChanged(m_state);
}

void MemTable::Close()
{
    if (!Active())
        return;
    beginReset();
    // Close drops the rows but keeps field definitions and formats, so a later Open gives an empty
    // table with the same columns; an unposted edit is discarded, not posted.
    m_data.clearRows();
    m_dirty.assign(m_dirty.size(), false);
    m_state = State::Inactive;
    m_row = -1;
    m_bof = m_eof = true;
    endReset();
    if (m_disableCount == 0)
        emit stateChanged(m_state);
}

// ------------------------------------------------------------------ cursor

void MemTable::checkBrowse()
{
    // Moving the cursor posts, rather than cancels, a pending Edit or Insert, and that post can
    // send row signals before the move.
    if (editing())
        Post();
}

void MemTable::First()
{
    if (!Active())
        return;
    checkBrowse();
    moveTo(m_data.rowCount() > 0 ? 0 : -1);
    m_bof = true;
    m_eof = m_data.rowCount() == 0;
}

void MemTable::Last()
{
    if (!Active())
        return;
    checkBrowse();
    // On an empty table rowCount() - 1 is -1, so no row is current and both flags end true.
    moveTo(m_data.rowCount() - 1);
    m_eof = true;
    m_bof = m_data.rowCount() == 0;
}

void MemTable::Next()
{
    if (!Active())
        return;
    checkBrowse();
    // At the last row the cursor stays put and only Eof is set: with 3 rows, Next from row 2
    // leaves m_row at 2 with Eof true. Prior mirrors this at row 0.
    if (m_row + 1 < m_data.rowCount()) {
        moveTo(m_row + 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void MemTable::Prior()
{
    if (!Active())
        return;
    checkBrowse();
    if (m_row > 0) {
        moveTo(m_row - 1);
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool MemTable::Eof() const
{
    // A closed table reports both Bof and Eof, so a while (!Eof()) loop over it does nothing.
    return !Active() || m_eof;
}

bool MemTable::Bof() const
{
    return !Active() || m_bof;
}

void MemTable::SetRecNo(int recNo)
{
    setCurrentRow(recNo - 1);
}

void MemTable::setCurrentRow(int row)
{
    // A closed table or an out-of-range row is ignored silently, without posting a pending edit;
    // SetRecNo(1) selects row 0.
    if (!Active() || row < 0 || row >= m_data.rowCount())
        return;
    checkBrowse();
    moveTo(row);
    m_bof = m_eof = false;
}

namespace {

struct LocateKey {
    int col;
    FieldType type;
    QVariant value;
    QByteArray utf8;  // the key as UTF-8, for exact text matches
};

bool cellMatches(const TableData &data, int row, const LocateKey &key, MemTable::LocateOptions options)
{
    // An invalid or null key matches only a null cell, and a null cell matches only such a key.
    const bool keyNull = !key.value.isValid() || key.value.isNull();
    if (data.isNull(row, key.col))
        return keyNull;
    if (keyNull)
        return false;
    switch (key.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency: {
        bool ok = false;
        // Every numeric column compares as double, so the key 5 or "5" matches an Integer cell
        // holding 5; a key that does not convert matches nothing.
        const double k = key.value.toDouble(&ok);
        return ok && data.doubleValue(row, key.col) == k;
    }
    case FieldType::Boolean: return data.boolValue(row, key.col) == key.value.toBool();
    case FieldType::Date: return data.dateValue(row, key.col) == key.value.toDate();
    case FieldType::DateTime: return data.dateTimeValue(row, key.col) == key.value.toDateTime();
    // Bcd is kept as decimal text, so it falls through to the text comparison along with String,
    // Memo and Blob.
    case FieldType::Bcd:
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: break;
    }
    const QByteArrayView cell = data.utf8Value(row, key.col);
    if (!options.testFlag(MemTable::CaseInsensitive)) {
        // Case-sensitive matching compares UTF-8 bytes, with PartialKey meaning a prefix: "Ab"
        // matches "Abc" but not "abc". Case-insensitive matching decodes the cell to QString
        // first, so "ab" then matches "ABC".
        return options.testFlag(MemTable::PartialKey) ? cell.startsWith(key.utf8) : cell == key.utf8;
    }
    const QString text = QString::fromUtf8(cell);
    const QString k = key.value.toString();
    return options.testFlag(MemTable::PartialKey) ? text.startsWith(k, Qt::CaseInsensitive)
                                                  : text.compare(k, Qt::CaseInsensitive) == 0;
}

} // namespace

bool MemTable::Locate(const QString &fieldNames, const QVariant &keyValues, LocateOptions options)
{
    // Empty parts are skipped, so "A;;B" names two fields.
    const QStringList names = fieldNames.split(u';', Qt::SkipEmptyParts);
    QVariantList values;
    if (names.size() > 1) {
        values = keyValues.toList();
        if (values.size() != names.size())
            throw DatasetError(QStringLiteral("Locate: %1 fields but %2 key values")
                                   .arg(names.size())
                                   .arg(values.size()));
    } else {
        // A single field accepts either a bare value or a one-element list holding it.
        values.append(keyValues.typeId() == QMetaType::QVariantList && keyValues.toList().size() == 1
                          ? keyValues.toList().first()
                          : keyValues);
    }
    QList<LocateKey> keys;
    for (int i = 0; i < names.size(); ++i) {
        // FieldByName throws for an unknown name before the Active check, so a bad name throws
        // even on a closed table.
        const Field f = FieldByName(names[i].trimmed());
        keys.append({f.Index(), f.DataType(), values[i], values[i].toString().toUtf8()});
    }
    if (!Active() || keys.isEmpty())
        return false;
    // A pending edit is posted before the search, so it is posted even when no row matches; in
    // that case the cursor stays where it was.
    checkBrowse();
    // The search always starts at row 0, not at the cursor, and the first row matching every key
    // wins.
    for (int row = 0; row < m_data.rowCount(); ++row) {
        bool all = true;
        for (const LocateKey &k : std::as_const(keys)) {
            if (!cellMatches(m_data, row, k, options)) {
                all = false;
                break;
            }
        }
        if (all) {
            moveTo(row);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------ fields

Field MemTable::FindField(const QString &name) const
{
    const int col = m_data.fieldIndex(name);
    // Field carries a non-const table pointer, so a Field found through a const MemTable can still
    // write to it.
    return col < 0 ? Field() : Field(const_cast<MemTable *>(this), col);
}

Field MemTable::FieldByName(const QString &name) const
{
    const Field f = FindField(name);
    if (!f.isValid())
        throw DatasetError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

Field MemTable::Fields(int col) const
{
    if (col < 0 || col >= m_data.fieldCount())
        throw DatasetError(QStringLiteral("Field index %1 out of range").arg(col));
    return Field(const_cast<MemTable *>(this), col);
}

const TableData *MemTable::source(int col, int *row) const
{
    if (col < 0 || col >= m_data.fieldCount())
        return nullptr;
    if (editing() && m_dirty[size_t(col)]) {
        *row = 0;
        return &m_buffer;
    }
    // An unwritten column of a row being inserted has no value yet, so it reads as null, as does
    // any column when no row is current; *row is set only when a table is returned.
    if (m_state == State::Insert || !hasCurrent())
        return nullptr;
    *row = m_row;
    return &m_data;
}

void MemTable::writeField(int col, const std::function<void(TableData &, int)> &write)
{
    if (!editing())
        throw DatasetError(QStringLiteral("Table not in edit or insert mode (field '%1')")
                               .arg(m_data.field(col).name));
    write(m_buffer, col);
    m_dirty[size_t(col)] = true;
}

// ----------------------------------------------------------------- editing

void MemTable::Edit()
{
    if (!Active())
        throw DatasetError(QStringLiteral("Cannot edit a closed table"));
    if (editing())
        return;
    // With no current row there is nothing to edit, so Edit starts an insert instead.
    if (!hasCurrent())
        return Append();
    // Clean flags make every read fall through to the current row until a column is written.
    m_dirty.assign(size_t(m_data.fieldCount()), false);
    setState(State::Edit);
}

void MemTable::Append()
{
    if (!Active())
        throw DatasetError(QStringLiteral("Cannot append to a closed table"));
    // Append may be called in the middle of an edit, so the pending Edit or Insert is posted
    // first.
    checkBrowse();
    m_dirty.assign(size_t(m_data.fieldCount()), false);
    setState(State::Insert);
}

void MemTable::Post()
{
    if (m_state == State::Edit) {
        // Only written cells are copied; untouched columns keep the row's stored values.
        for (int c = 0; c < m_data.fieldCount(); ++c)
            if (m_dirty[size_t(c)])
                m_data.copyCell(m_row, c, m_buffer, 0);
        m_dirty.assign(m_dirty.size(), false);
        setState(State::Browse);
        const int row = m_row;
        changed([&] { emit rowChanged(row); });
    } else if (m_state == State::Insert) {
        // The new row always goes at the end, whatever the cursor; after the post the cursor moves
        // onto it.
        const int row = m_data.rowCount();
        changed([&] { emit rowsAboutToBeInserted(row, row); });
        m_data.appendRow();
        for (int c = 0; c < m_data.fieldCount(); ++c)
            if (m_dirty[size_t(c)])
                m_data.copyCell(row, c, m_buffer, 0);
        m_dirty.assign(m_dirty.size(), false);
        setState(State::Browse);
        changed([&] { emit rowsInserted(row, row); });
        moveTo(row);
        m_bof = m_eof = false;
    }
}

void MemTable::Cancel()
{
    if (!editing())
        return;
    // The buffer's contents are left in place but ignored, since reads use the buffer only for
    // dirty columns.
    m_dirty.assign(m_dirty.size(), false);
    setState(State::Browse);
}

void MemTable::Delete()
{
    // Deleting during Insert only discards the unposted row; nothing in m_data is removed.
    if (m_state == State::Insert)
        return Cancel();
    if (!Active() || !hasCurrent())
        throw DatasetError(QStringLiteral("Cannot delete from an empty or closed table"));
    // A pending Edit is dropped, not posted, before the row is removed.
    Cancel();
    const int row = m_row;
    changed([&] { emit rowsAboutToBeRemoved(row, row); });
    m_data.removeRow(row);
    changed([&] { emit rowsRemoved(row, row); });
    // The cursor stays at the same position, which now holds the next row.
    m_row = -2;  // force the notification: the record under the cursor changed
    // With 3 rows, deleting row 2 leaves row 1 current, and deleting row 0 leaves row 0 current
    // with Bof true. Deleting the only row gives -1 with Bof and Eof both true.
    moveTo(qMin(row, m_data.rowCount() - 1));
    m_eof = m_data.rowCount() == 0;
    m_bof = m_eof || m_row == 0;
}

void MemTable::EmptyDataSet()
{
    if (!Active())
        return;
    beginReset();
    m_data.clearRows();
    m_dirty.assign(m_dirty.size(), false);
    // Unlike Close, the table stays open in Browse, and no stateChanged is sent.
    m_state = State::Browse;
    m_row = -1;
    m_bof = m_eof = true;
    endReset();
}

// ------------------------------------------------------------ notifications

void MemTable::DisableControls()
{
    // Calls nest: only the outermost one clears the change mark and records the row.
    if (m_disableCount++ == 0) {
        m_changedWhileDisabled = false;
        m_rowWhenDisabled = m_row;
    }
}

void MemTable::EnableControls()
{
    // An unmatched EnableControls is ignored, and inner ones do nothing: Disable, Disable, Enable
    // sends nothing until the second Enable.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    // Any dropped change becomes one full reset plus stateChanged, and no separate row signal is
    // sent then.
    if (m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        emit aboutToBeReset();
        emit wasReset();
        emit stateChanged(m_state);
    } else if (m_row != m_rowWhenDisabled) {
        emit currentRowChanged(m_row);
    }
}

// ---------------------------------------------------------- display formats

void MemTable::setDisplayFormat(int col, const QString &format)
{
    // Columns outside the current field list and unchanged formats are ignored, with no signal.
    if (col < 0 || col >= m_formats.size() || m_formats[col] == format)
        return;
    m_formats[col] = format;
    changed([&] { emit displayFormatChanged(col); });
}

QString MemTable::displayFormat(int col) const
{
    return m_formats.value(col);
}

void MemTable::setDisplayFormatForType(FieldType type, const QString &format)
{
    for (int c = 0; c < m_data.fieldCount(); ++c)
        if (m_data.field(c).type == type)
            setDisplayFormat(c, format);
}

void MemTable::setLocale(const QLocale &locale)
{
    m_locale = locale;
    m_plainLocale = locale;
    m_plainLocale.setNumberOptions(QLocale::OmitGroupSeparator);
    changed([&] { emit displayFormatChanged(-1); });
}

QString MemTable::cellText(const TableData &from, int row, int col, bool formatted) const
{
    if (from.isNull(row, col))
        return QString();
    const FieldType type = from.field(col).type;
    // With formatted false, as for Field::AsString, the column's display format is ignored.
    const QString format = formatted ? m_formats.value(col) : QString();
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
        if (!format.isEmpty())
            return formatNumber(double(from.intValue(row, col)), format, m_locale);
        return QString::number(from.intValue(row, col));
    case FieldType::Float:
    case FieldType::Currency: {
        const double v = from.doubleValue(row, col);
        if (!format.isEmpty())
            return formatNumber(v, format, m_locale);
        // Money without a format of its own shows as money: two decimals,
        // grouped on screen, plain in AsString.
        if (type == FieldType::Currency)
            return formatNumber(v, formatted ? kFloatDisplayFormat : u"0.00", m_locale);
        // This gives up to 15 significant digits, with the locale's decimal sign and no grouping:
        // 1234.5 shows as 1234.5, or as 1234,5 where the decimal sign is a comma.
        return m_plainLocale.toString(v, 'g', 15);
    }
    case FieldType::Bcd:
        if (!format.isEmpty())
            return formatNumber(from.doubleValue(row, col), format, m_locale);
        return from.stringValue(row, col);
    case FieldType::Boolean:
        return from.boolValue(row, col) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: {
        const QDate d = from.dateValue(row, col);
        return format.isEmpty() ? m_locale.toString(d, QLocale::ShortFormat) : d.toString(format);
    }
    case FieldType::DateTime: {
        const QDateTime dt = from.dateTimeValue(row, col);
        // A whole day number is a date without a time of day.
        if (format.isEmpty() && dt.time() == QTime(0, 0))
            return m_locale.toString(dt.date(), QLocale::ShortFormat);
        return format.isEmpty() ? m_locale.toString(dt, QLocale::ShortFormat) : dt.toString(format);
    }
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: return from.stringValue(row, col);
    }
    return QString();
}

QVariant MemTable::value(int row, int col) const
{
    // Only the current row in Edit state reads through the buffer. During Insert the pending row
    // is not part of m_data, so every index shows stored data.
    if (row == m_row && m_state == State::Edit) {
        int r = 0;
        const TableData *from = source(col, &r);
        return from ? from->value(r, col) : QVariant();
    }
    return m_data.value(row, col);
}

bool MemTable::isNull(int row, int col) const
{
    if (row == m_row && m_state == State::Edit) {
        int r = 0;
        const TableData *from = source(col, &r);
        return !from || from->isNull(r, col);
    }
    return m_data.isNull(row, col);
}

QString MemTable::displayText(int row, int col) const
{
    if (row == m_row && m_state == State::Edit) {
        int r = 0;
        const TableData *from = source(col, &r);
        return from ? cellText(*from, r, col, true) : QString();
    }
    if (row < 0 || row >= m_data.rowCount() || col < 0 || col >= m_data.fieldCount())
        return QString();
    return cellText(m_data, row, col, true);
}

// ------------------------------------------------------------------- Field

QString Field::FieldName() const
{
    // An invalid Field, as FindField returns for an unknown name, reads as empty: no name, String
    // type and size 0.
    return isValid() ? m_table->m_data.field(m_col).name : QString();
}

FieldType Field::DataType() const
{
    return isValid() ? m_table->m_data.field(m_col).type : FieldType::String;
}

int Field::Size() const
{
    return isValid() ? m_table->m_data.field(m_col).size : 0;
}

const TableData *Field::current(int *row) const
{
    return isValid() ? m_table->source(m_col, row) : nullptr;
}

bool Field::IsNull() const
{
    int row = 0;
    const TableData *from = current(&row);
    // No source means null. For an unwritten column of a row being inserted, AsInteger gives 0 and
    // AsString gives an empty string.
    return !from || from->isNull(row, m_col);
}

QVariant Field::Value() const
{
    int row = 0;
    const TableData *from = current(&row);
    return from ? from->value(row, m_col) : QVariant();
}

QString Field::AsString() const
{
    int row = 0;
    const TableData *from = current(&row);
    return from ? m_table->cellText(*from, row, m_col, false) : QString();
}

qint64 Field::AsInteger() const
{
    int row = 0;
    const TableData *from = current(&row);
    return from ? from->intValue(row, m_col) : 0;
}

double Field::AsFloat() const
{
    int row = 0;
    const TableData *from = current(&row);
    return from ? from->doubleValue(row, m_col) : 0.0;
}

bool Field::AsBoolean() const
{
    int row = 0;
    const TableData *from = current(&row);
    return from ? from->boolValue(row, m_col) : false;
}

QDateTime Field::AsDateTime() const
{
    int row = 0;
    const TableData *from = current(&row);
    return from ? from->dateTimeValue(row, m_col) : QDateTime();
}

QString Field::DisplayText() const
{
    int row = 0;
    const TableData *from = current(&row);
    return from ? m_table->cellText(*from, row, m_col, true) : QString();
}

namespace {

void requireValid(const Field &f)
{
    if (!f.isValid())
        throw DatasetError(QStringLiteral("Write to a field that does not exist"));
}

} // namespace

void Field::SetValue(const QVariant &value) const
{
    requireValid(*this);
    // Text values go through SetAsString, so they are parsed and checked against the column type.
    if (value.typeId() == QMetaType::QString)
        return SetAsString(value.toString());
    m_table->writeField(m_col, [&](TableData &t, int c) { t.setValue(0, c, value); });
}

void Field::SetAsString(const QString &value) const
{
    requireValid(*this);
    // Text that is no value of a numeric, date or boolean column is refused
    // and the field keeps what it had; a text column takes any text, so
    // what it had need not be kept aside.
    const bool mayRefuse = !isTextFieldType(m_table->m_data.field(m_col).type);
    // Only a non-text column can refuse text; its earlier buffered value is kept aside if this
    // edit already wrote it.
    const bool wasDirty = mayRefuse && m_table->editing() && m_table->m_dirty[size_t(m_col)];
    const QVariant before = wasDirty ? m_table->m_buffer.value(0, m_col) : QVariant();
    m_table->writeField(m_col, [&](TableData &t, int c) { t.setString(0, c, value); });
    // A cell left null by non-blank text means the text was refused. For "abc" into an Integer
    // column, the earlier buffered value is restored, or the column is marked clean so reads fall
    // back to the row, and the call throws. Blank text such as "  " leaves the cell null without
    // an error.
    if (mayRefuse && m_table->m_buffer.isNull(0, m_col) && !value.trimmed().isEmpty()) {
        if (wasDirty)
            m_table->m_buffer.setValue(0, m_col, before);
        else
            m_table->m_dirty[size_t(m_col)] = false;
        throw DatasetError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value, FieldName()));
    }
}

void Field::SetAsInteger(qint64 value) const
{
    requireValid(*this);
    m_table->writeField(m_col, [&](TableData &t, int c) { t.setInt(0, c, value); });
}

void Field::SetAsFloat(double value) const
{
    requireValid(*this);
    m_table->writeField(m_col, [&](TableData &t, int c) { t.setDouble(0, c, value); });
}

void Field::SetAsBoolean(bool value) const
{
    requireValid(*this);
    m_table->writeField(m_col, [&](TableData &t, int c) { t.setBool(0, c, value); });
}

void Field::SetAsDateTime(const QDateTime &value) const
{
    requireValid(*this);
    m_table->writeField(m_col, [&](TableData &t, int c) { t.setDateTime(0, c, value); });
}

void Field::Clear() const
{
    requireValid(*this);
    // The column is marked as written with a null value, so Post stores null into the row.
    m_table->writeField(m_col, [&](TableData &t, int c) { t.setNull(0, c); });
}

QString Field::DisplayFormat() const
{
    return isValid() ? m_table->displayFormat(m_col) : QString();
}

void Field::SetDisplayFormat(const QString &format) const
{
    // Unlike the setters, an invalid Field is ignored here rather than throwing.
    if (isValid())
        m_table->setDisplayFormat(m_col, format);
}
