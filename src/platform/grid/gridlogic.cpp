/*
 * Provides the grid's row logic without painting: filtering, sorting, incremental search, distinct
 * values and summaries over lists of source row numbers. Cell values are read through RawAt
 * callbacks, with faster paths over an in-memory TableData for some tasks. valueKey turns a value
 * into a text key; filter keys and the keys of distinctValues are built the same way, so a value
 * chosen in a filter list matches its rows. Ordering puts nulls first, then numbers, then times,
 * then text, compared by value within each rank.
 */
#include "platform/grid/gridlogic.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>

#include "platform/dataset/displayformat.h"
#include "platform/dataset/tabledata.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace gridlogic {

namespace {

// Rank order decides comparisons between different kinds: any null sorts before any number, and
// any number before any time or text.
enum Rank { NullRank = 0, NumberRank = 1, TimeRank = 2, TextRank = 3 };

bool isNullish(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return true;
    // Only an empty value of string type counts as null; other empty-looking values keep their own
    // rank.
    return v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

bool isNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    // Bool counts as a number, so false and true sort as 0 and 1 among the numbers.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isTime(int typeId)
{
    return typeId == QMetaType::QDate || typeId == QMetaType::QDateTime || typeId == QMetaType::QTime;
}

double timeValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        // Dates become the Julian day count times the milliseconds in a day; times become
        // milliseconds since midnight.
        return double(v.toDate().toJulianDay()) * 86400000.0;
    case QMetaType::QTime:
        return double(v.toTime().msecsSinceStartOfDay());
    default:
        return double(v.toDateTime().toMSecsSinceEpoch()) + 2440588.0 * 86400000.0;
    }
}

Rank rankOf(const QVariant &v)
{
    if (isNullish(v))
        return NullRank;
    if (isNumber(v.typeId()))
        return NumberRank;
    if (isTime(v.typeId()))
        return TimeRank;
    return TextRank;
}

const QCollator &collator()
{
    static const QCollator c = [] {
        QCollator col;
        // Case-insensitive and not numeric, so "item10" sorts before "item9". The static collator
        // is built once on first use.
        col.setCaseSensitivity(Qt::CaseInsensitive);
        col.setNumericMode(false);
        return col;
    }();
    return c;
}

} // namespace

QString nullKey()
{
    // The key valueKey returns for null, invalid and empty-text values; a filter accepts nulls
    // when it holds this key.
    return QStringLiteral("\x01");
}

QString valueKey(const QVariant &raw)
{
    if (isNullish(raw))
        return nullKey();
    const int t = raw.typeId();
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double d = raw.toDouble();
        // A whole double below 9e15 in magnitude prints as an integer, so 5.0 gets the same key
        // "n5" as the integer 5.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return u'n' + QString::number(qint64(d));
        // Other doubles use 17 significant digits, e.g. 0.1 gives "n0.10000000000000001".
        return u'n' + QString::number(d, 'g', 17);
    }
    if (t == QMetaType::Bool)
        return u'n' + QString::number(raw.toBool() ? 1 : 0);
    if (isNumber(t))
        return u'n' + QString::number(raw.toLongLong());
    if (t == QMetaType::QDate)
        return u'd' + raw.toDate().toString(Qt::ISODate);
    if (t == QMetaType::QDateTime)
        return u't' + raw.toDateTime().toString(Qt::ISODateWithMs);
    // Dates get 'd' and date-times 't' with ISO text; everything else, times included, gets 's'
    // plus its text.
    return u's' + raw.toString();
}

namespace {

// One filter ready to test rows. A text or integer column of an in-memory
// table is tested on its stored value against the keys decoded once; any
// other column builds each cell's key as valueKey() does.
class RowTest
{
public:
    RowTest(const ColumnFilter &filter, const TableData *typed)
        : m_column(filter.sourceColumn), m_keys(&filter.keys), m_typed(typed)
    {
        // The fast paths need a typed table and a column inside it; otherwise the test stays in
        // Key mode and builds keys from raw values.
        if (!m_typed || m_column >= m_typed->fieldCount())
            return;
        m_acceptsNull = filter.keys.contains(nullKey());
        switch (m_typed->field(m_column).type) {
        case FieldType::String:
        case FieldType::Memo:
            // valueKey: 's' + the text; an empty text is null.
            m_mode = Mode::Text;
            for (const QString &key : filter.keys)
                if (key.startsWith(u's') && key.size() > 1)
                    m_texts.insert(QStringView(key).mid(1).toUtf8());
            break;
        case FieldType::Integer:
        case FieldType::LargeInt:
            // valueKey: 'n' + the whole number.
            m_mode = Mode::Integer;
            for (const QString &key : filter.keys) {
                bool ok = false;
                const qint64 n = key.startsWith(u'n') ? QStringView(key).mid(1).toLongLong(&ok) : 0;
                // Keys that do not parse as whole numbers, such as "n2.5" or "sabc", cannot match
                // an integer column and are dropped.
                if (ok)
                    m_integers.insert(n);
            }
            break;
        default:
            break;
        }
    }

    bool passes(int row, const RawAt &raw) const
    {
        switch (m_mode) {
        case Mode::Text: {
            const QByteArrayView text = m_typed->utf8Value(row, m_column);
            if (text.isEmpty())
                return m_acceptsNull;
            // fromRawData wraps the stored bytes without copying them just for the lookup.
            return m_texts.contains(QByteArray::fromRawData(text.data(), text.size()));
        }
        case Mode::Integer:
            if (m_typed->isNull(row, m_column))
                return m_acceptsNull;
            return m_integers.contains(m_typed->intValue(row, m_column));
        case Mode::Key:
            break;
        }
        // m_keys points into the ColumnFilter, which must outlive this test.
        return m_keys->contains(valueKey(raw(row, m_column)));
    }

private:
    enum class Mode { Key, Text, Integer };
    Mode m_mode = Mode::Key;
    int m_column;
    const QSet<QString> *m_keys;
    const TableData *m_typed;
    bool m_acceptsNull = false;
    QSet<QByteArray> m_texts;
    QSet<qint64> m_integers;
};

} // namespace

QList<int> filterRows(const QList<int> &rows, const QList<ColumnFilter> &filters, const RawAt &raw,
                      const TableData *typed)
{
    std::vector<RowTest> tests;
    for (const ColumnFilter &f : filters)
        if (f.sourceColumn >= 0)
            tests.emplace_back(f, typed);
    if (tests.empty())
        return rows;
    QList<int> out;
    out.reserve(rows.size());
    for (int row : rows) {
        bool pass = true;
        for (const RowTest &test : tests) {
            if (!test.passes(row, raw)) {
                pass = false;
                break;
            }
        }
        if (pass)
            out.append(row);
    }
    return out;
}

int compareRaw(const QVariant &a, const QVariant &b)
{
    const Rank ra = rankOf(a), rb = rankOf(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case NullRank:
        return 0;
    case NumberRank: {
        // Two integers, or an integer and a bool, compare as qint64; if either side is a float,
        // both compare as doubles, e.g. 2 against 2.5 gives -1.
        if (a.typeId() != QMetaType::Double && a.typeId() != QMetaType::Float
            && b.typeId() != QMetaType::Double && b.typeId() != QMetaType::Float) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TimeRank: {
        const double x = timeValue(a), y = timeValue(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case TextRank:
        break;
    }
    // Text compares through the shared collator; the result is folded to -1, 0 or 1.
    const int c = collator().compare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void sortRows(QList<int> &rows, int sourceColumn, Qt::SortOrder order, const RawAt &raw)
{
    if (sourceColumn < 0 || rows.size() < 2)
        return;
    // One key per row, computed once: a rank, a number and, for texts, a
    // collation key, so the comparisons of the sort stay cheap.
    struct Entry {
        int row;
        Rank rank;
        double number;
        // Only text entries hold a sort key, so it is read only when both ranks are TextRank.
        std::optional<QCollatorSortKey> text;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(rows.size()));
    for (int row : rows) {
        const QVariant v = raw(row, sourceColumn);
        Entry e{row, rankOf(v), 0.0, std::nullopt};
        if (e.rank == NumberRank)
            e.number = v.toDouble();
        else if (e.rank == TimeRank)
            e.number = timeValue(v);
        else if (e.rank == TextRank)
            e.text = collator().sortKey(v.toString());
        entries.push_back(std::move(e));
    }
    auto less = [](const Entry &a, const Entry &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.rank == TextRank)
            return a.text->compare(*b.text) < 0;
        return a.number < b.number;
    };
    if (order == Qt::AscendingOrder)
        std::stable_sort(entries.begin(), entries.end(), less);
    else
        std::stable_sort(entries.begin(), entries.end(),
                         [&less](const Entry &a, const Entry &b) { return less(b, a); });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = entries[size_t(i)].row;
}

int findIncremental(const QString &typed, int count, int start, const TextAt &textAt)
{
    if (typed.isEmpty() || count <= 0)
        return -1;
    // Searching wraps from the clamped start, e.g. count 5 and start 3 tests rows 3, 4, 0, 1 and 2
    // with a case-insensitive prefix match; no match gives -1.
    start = std::clamp(start, 0, count - 1);
    for (int n = 0; n < count; ++n) {
        const int i = (start + n) % count;
        if (textAt(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QList<DistinctValue> distinctValues(const QList<int> &rows, int sourceColumn, const RawAt &raw,
                                    const std::function<QString(int row)> &textOf)
{
    QList<DistinctValue> out;
    if (sourceColumn < 0)
        return out;
    QHash<QString, qsizetype> seen;
    for (int row : rows) {
        const QVariant v = raw(row, sourceColumn);
        const QString key = valueKey(v);
        if (seen.contains(key))
            continue;
        seen.insert(key, out.size());
        // The first row with each key supplies the entry's value and text; nulls get empty text
        // and textOf is not called for them.
        out.append({key, v, isNullish(v) ? QString() : textOf(row)});
    }
    // A stable sort by compareRaw keeps first-seen order among values that compare equal, such as
    // texts that differ only in case.
    std::stable_sort(out.begin(), out.end(), [](const DistinctValue &a, const DistinctValue &b) {
        return compareRaw(a.raw, b.raw) < 0;
    });
    return out;
}

double summarize(SummaryKind kind, const QList<int> &rows, int sourceColumn, const RawAt &raw,
                 const TableData *typed)
{
    if (kind == SummaryKind::Count)
        return double(rows.size());
    if (sourceColumn < 0)
        return 0.0;
    double sum = 0.0;
    qsizetype values = 0;
    // A numeric column of an in-memory table is added from its storage,
    // nulls skipped as below.
    if (const auto total = typed ? typed->sumNumbers(sourceColumn, rows) : std::nullopt) {
        sum = total->sum;
        values = total->count;
    } else {
        for (int row : rows) {
            const QVariant v = raw(row, sourceColumn);
            if (isNullish(v))
                continue;
            sum += v.toDouble();
            ++values;
        }
    }
    if (kind == SummaryKind::Sum)
        return sum;
    // Average divides by the non-null values only, e.g. 2, null and 4 give 3; with no values it is
    // 0.
    return values ? sum / double(values) : 0.0;
}

QString summaryText(SummaryKind kind, double value, int decimals)
{
    // The same pattern and rounding as the grid's number cells.
    QString pattern = QStringLiteral("#,###,##0");
    if (kind != SummaryKind::Count && decimals > 0)
        pattern += u'.' + QString(decimals, u'0');
    return formatNumber(value, pattern);
}

} // namespace gridlogic
