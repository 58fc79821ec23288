/*
 * Stores a table column by column in typed vectors. Each field type maps to one storage kind: 32-
 * or 64-bit integers, doubles holding day numbers for dates, packed bits for booleans, or a
 * varint-prefixed UTF-8 byte buffer for text. Every column also keeps a null bitmap whose bits
 * past the last row stay set. The set* methods check row and column, convert the incoming value to
 * the column's kind (parsing text, rounding doubles, or nulling a value that cannot be stored) and
 * clear the null bit; the put* methods skip those checks for callers that already know the kind.
 * The getters convert back, and a null or out-of-range cell reads as zero, false or empty. Row
 * changes are applied to every column in step, so all share m_rowCount.
 */
#include "platform/dataset/tabledata.h"

#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// Kinds a column can be stored as; Int32 is used only by Integer fields, which may later widen to
// Int64.
enum class Storage : quint8 { Int32, Int64, Real, Bit, Text };

// Maps a field type to its storage kind: dates and date-times become doubles (day numbers) and Bcd
// is kept as text. A value outside the listed enumerators falls back to text.
Storage storageOf(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return Storage::Int32;
    case FieldType::LargeInt:
        return Storage::Int64;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::DateTime:
        return Storage::Real;
    case FieldType::Boolean:
        return Storage::Bit;
    case FieldType::Bcd:
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob:
        return Storage::Text;
    }
    return Storage::Text;
}

// Bit i lives in word i >> 6 at position i & 63, so bit 70 is bit 6 of word 1; that word must
// exist.
bool bitAt(const std::vector<quint64> &bits, int i)
{
    return (bits[size_t(i) >> 6] >> (i & 63)) & 1u;
}

void setBitAt(std::vector<quint64> &bits, int i, bool on)
{
    quint64 &word = bits[size_t(i) >> 6];
    const quint64 mask = quint64(1) << (i & 63);
    word = on ? (word | mask) : (word & ~mask);
}

// Removes bit i of the first n bits, moving the later ones down by one.
void eraseBit(std::vector<quint64> &bits, int i, int n)
{
    // Moves one bit per step, so it costs n - i steps; bit n - 1 keeps its old value and is left
    // for the caller to set.
    for (int k = i; k + 1 < n; ++k)
        setBitAt(bits, k, bitAt(bits, k + 1));
}

// Appends the first `count` bits of `from` after the first `at` bits of
// `bits` (which holds exactly the words for them); the bits after the last
// one are set to `beyond`.
void appendBits(std::vector<quint64> &bits, size_t at, const std::vector<quint64> &from, size_t count, bool beyond)
{
    // Example: at = 70 and count = 100 give shift 6. The last existing word keeps its low 6 bits,
    // each of the 2 source words is split across two destination words, and the result is cut to 3
    // words for the 170 bits, with bits 42 to 63 of the last word set to beyond.
    const size_t total = at + count;
    const unsigned shift = unsigned(at & 63);
    const size_t fromWords = (count + 63) / 64;
    if (shift == 0) {
        bits.insert(bits.end(), from.begin(), from.begin() + std::ptrdiff_t(fromWords));
    } else {
        // Clears everything above the first `at` bits in the last word before the source bits are
        // OR-ed in.
        bits.back() &= (quint64(1) << shift) - 1;
        for (size_t w = 0; w < fromWords; ++w) {
            bits.back() |= from[w] << shift;
            bits.push_back(from[w] >> (64 - shift));
        }
    }
    // The split loop can push one word more than the (total + 63) / 64 needed; this drops it.
    bits.resize((total + 63) / 64);
    if ((total & 63) != 0) {
        const quint64 after = ~quint64(0) << (total & 63);
        bits.back() = beyond ? (bits.back() | after) : (bits.back() & ~after);
    }
}

QString numberText(double v)
{
    // Uses the C locale, fixed notation and the fewest digits that read back to the same double,
    // so the text has no exponent; 0.1 gives "0.1".
    return QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest);
}

// A finite double that is a whole number inside the 64-bit range.
bool wholeInt64(double v, qint64 *out)
{
    // The bounds are -2^63 and 2^63, the upper one excluded because it does not fit in qint64.
    // Inside them llround rounds rather than refuses, so 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(v) || v < -9.2233720368547758e18 || v >= 9.2233720368547758e18)
        return false;
    *out = std::llround(v);
    return true;
}

// Tries the trimmed text as a 64-bit integer first, then as a double passed through wholeInt64. So
// " 42 " gives 42, "1e3" gives 1000 and "12.6" gives 13, while "abc" fails.
bool parseInt(QStringView text, qint64 *out)
{
    bool ok = false;
    const QStringView t = text.trimmed();
    const qint64 v = t.toLongLong(&ok);
    if (ok) {
        *out = v;
        return true;
    }
    const double d = t.toDouble(&ok);
    return ok && wholeInt64(d, out);
}

// After trimming, accepts only "true"/"false" in any letter case and the digits "1"/"0". Text such
// as "yes" or "2" fails and leaves *out untouched.
bool parseBool(QStringView text, bool *out)
{
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1") {
        *out = true;
        return true;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0") {
        *out = false;
        return true;
    }
    return false;
}

// Any plain finite number is taken as a day number, whatever the type. Only Date and DateTime
// fields also accept ISO text, tried first as a date-time with optional milliseconds and then as a
// bare date; a Date field keeps only the date part of a date-time.
bool parseDayNumber(QStringView text, FieldType type, double *out)
{
    const QStringView t = text.trimmed();
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d)) {
        *out = d;
        return true;
    }
    if (type == FieldType::Date || type == FieldType::DateTime) {
        const QString s = t.toString();
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (dt.isValid()) {
            *out = type == FieldType::Date ? dayNumberFromDate(dt.date()) : dayNumberFromDateTime(dt);
            return true;
        }
        const QDate date = QDate::fromString(s, Qt::ISODate);
        if (date.isValid()) {
            *out = dayNumberFromDate(date);
            return true;
        }
    }
    return false;
}

} // namespace

// One column's cells. Only the vector of the column's storage kind is used.
// Text cells are entries in one byte buffer: a varint length then the UTF-8
// bytes; each cell keeps the offset of its entry. Offset 0 is the shared
// empty entry, so a fresh cell costs nothing in the buffer. Overwriting a
// text leaves its old entry behind as garbage until squeeze().
// Allocates like std::allocator but leaves the elements that resize() adds
// uninitialised, so a text entry's bytes are written once, by the copy
// that fills them, instead of being zeroed first.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    // Rebinding must give this allocator again, so that the container keeps the uninitialising
    // construct for whatever element type it allocates.
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept {}
    // Called by resize() for each added element. Default-initialisation leaves a char unset, and
    // newEntry then writes every such byte itself.
    template <typename U>
    void construct(U *p) noexcept
    {
        ::new (static_cast<void *>(p)) U;
    }
    // Every other construction, such as push_back(0) or inserting a range, forwards its arguments
    // as std::allocator does.
    template <typename U, typename... Args>
    void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
using TextBytes = std::vector<char, UninitialisedAllocator<char>>;

// Holds exactly the table's row count: one element per row in i32, i64, real or offsets, and (rows
// + 63) / 64 words in nulls and, for booleans, in bits. The vectors of the other kinds stay empty.
struct TableData::Column {
    Storage storage = Storage::Text;
    std::vector<qint32> i32;
    std::vector<qint64> i64;
    std::vector<double> real;
    std::vector<quint64> bits;
    // One per text row: the byte offset of its entry in bytes, where 0 means the empty text.
    std::vector<quint32> offsets;
    TextBytes bytes;
    std::vector<quint64> nulls;  // bit set = null cell
    // Bytes in `bytes` that no row points to any more. newEntry, resizeRows, erase and appendFrom
    // add to it, and squeeze() compacts only when it is above zero.
    qsizetype garbage = 0;

    // A text column starts with its shared empty entry: a single zero byte, which decodes as
    // length 0.
    explicit Column(FieldType type) : storage(storageOf(type))
    {
        if (storage == Storage::Text)
            bytes.push_back(0);
    }

    bool isNull(int row) const { return bitAt(nulls, row); }
    void setNullBit(int row, bool null) { setBitAt(nulls, row, null); }

    // Reserves capacity only; rows are still added by append or resizeRows. Bits need one word per
    // 64 rows.
    void reserve(size_t rows)
    {
        nulls.reserve((rows + 63) / 64);
        switch (storage) {
        case Storage::Int32: i32.reserve(rows); break;
        case Storage::Int64: i64.reserve(rows); break;
        case Storage::Real: real.reserve(rows); break;
        case Storage::Bit: bits.reserve((rows + 63) / 64); break;
        case Storage::Text: offsets.reserve(rows); break;
        }
    }

    // Adds row `row`, which must equal the current row count. A new null word starts all ones, so
    // the row is null with no further work, and its value slot is zero or offset 0.
    void append(int row)
    {
        if ((row & 63) == 0)
            nulls.push_back(~quint64(0));
        switch (storage) {
        case Storage::Int32: i32.push_back(0); break;
        case Storage::Int64: i64.push_back(0); break;
        case Storage::Real: real.push_back(0.0); break;
        case Storage::Bit:
            if ((row & 63) == 0)
                bits.push_back(0);
            break;
        case Storage::Text: offsets.push_back(0); break;
        }
    }

    // Grows from `from` to `to` rows, the new ones null, or drops the rows
    // from `to` on.
    void resizeRows(int from, int to)
    {
        // The entries of dropped text rows stay in the buffer, so their sizes are added to
        // garbage.
        if (to < from) {
            if (storage == Storage::Text)
                for (int r = to; r < from; ++r)
                    garbage += entrySize(offsets[size_t(r)]);
            // Keep "beyond the last row = null" true in what is now the last word.
            if ((to & 63) != 0)
                nulls[size_t(to) >> 6] |= ~quint64(0) << (to & 63);
        }
        // When growing, new null words start all ones and the old last word is already ones past
        // `from`, so every added row reads as null. Vector resize zero-fills the values and bits.
        const size_t words = (size_t(to) + 63) / 64;
        nulls.resize(words, ~quint64(0));
        switch (storage) {
        case Storage::Int32: i32.resize(size_t(to)); break;
        case Storage::Int64: i64.resize(size_t(to)); break;
        case Storage::Real: real.resize(size_t(to)); break;
        case Storage::Bit: bits.resize(words); break;
        case Storage::Text: offsets.resize(size_t(to)); break;
        }
    }

    // Removes row `row` of `rowCount` rows and moves later rows up one; the cost is linear in
    // rowCount for every storage kind.
    void erase(int row, int rowCount)
    {
        eraseBit(nulls, row, rowCount);
        switch (storage) {
        case Storage::Int32: i32.erase(i32.begin() + row); break;
        case Storage::Int64: i64.erase(i64.begin() + row); break;
        case Storage::Real: real.erase(real.begin() + row); break;
        case Storage::Bit: eraseBit(bits, row, rowCount); break;
        case Storage::Text:
            garbage += entrySize(offsets[size_t(row)]);
            offsets.erase(offsets.begin() + row);
            break;
        }
        // Keep "beyond the last row = null" true for the bit that moved out.
        setBitAt(nulls, rowCount - 1, true);
        // If the removed last row was alone in its word, that word is dropped so the count stays
        // (rows + 63) / 64. For example, 65 rows become 64, and word 1 goes.
        if (((rowCount - 1) & 63) == 0) {
            nulls.pop_back();
            if (storage == Storage::Bit)
                bits.pop_back();
        }
    }

    // Drops all rows but keeps the storage kind and the vector capacity; a text buffer goes back
    // to its single shared empty entry.
    void clear()
    {
        i32.clear();
        i64.clear();
        real.clear();
        bits.clear();
        offsets.clear();
        nulls.clear();
        if (storage == Storage::Text) {
            bytes.assign(1, 0);
            garbage = 0;
        }
    }

    // Integer cells start 32-bit and widen for good when a value needs 64 bits.
    void storeInt(int row, qint64 v)
    {
        if (storage == Storage::Int32) {
            if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
                i32[size_t(row)] = qint32(v);
                return;
            }
            // Widening converts the whole column, so every row keeps its value and this and later
            // writes go to i64.
            widen();
        }
        i64[size_t(row)] = v;
    }

    // Copies the 32-bit values into i64, reserves i32's old capacity there, then frees i32
    // entirely.
    void widen()
    {
        i64.assign(i32.begin(), i32.end());
        i64.reserve(i32.capacity());
        std::vector<qint32>().swap(i32);
        storage = Storage::Int64;
    }

    qint64 intAt(int row) const
    {
        return storage == Storage::Int32 ? i32[size_t(row)] : i64[size_t(row)];
    }

    // Length and start of the entry at an offset.
    std::pair<size_t, const char *> entry(quint32 offset) const
    {
        // Decodes a base-128 length, low seven bits first, where a set top bit means another byte
        // follows. The bytes 0xAC 0x02 give 44 + 2 * 128 = 300, and offset 0 decodes as length 0.
        size_t len = 0;
        int shift = 0;
        const char *p = bytes.data() + offset;
        for (;;) {
            const quint8 b = quint8(*p++);
            len |= size_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
            shift += 7;
        }
        return {len, p};
    }

    // Counts prefix plus payload bytes; the shared empty entry counts as 0, so it is never added
    // to garbage.
    qsizetype entrySize(quint32 offset) const
    {
        if (offset == 0)
            return 0;
        const auto [len, p] = entry(offset);
        return qsizetype(p - (bytes.data() + offset)) + qsizetype(len);
    }

    // The view points into bytes, so it is only good until the buffer next grows, is compacted or
    // is released.
    QByteArrayView textAt(int row) const
    {
        const auto [len, p] = entry(offsets[size_t(row)]);
        return QByteArrayView(p, qsizetype(len));
    }

    // Whether `more` bytes of text (an entry's, or another column's) still
    // fit behind the 32-bit offsets, with room for a length prefix.
    bool hasRoomFor(size_t more) const { return bytes.size() + more + 10 <= std::numeric_limits<quint32>::max(); }

    // Appends a fresh entry of len bytes, copied from `from` when given (the
    // bytes are not zeroed first); returns where its bytes are.
    char *newEntry(int row, size_t len, const char *from = nullptr)
    {
        // The row's old entry becomes garbage before anything else. An empty text goes to offset 0
        // and takes no bytes.
        garbage += entrySize(offsets[size_t(row)]);
        if (len == 0) {
            offsets[size_t(row)] = 0;
            return nullptr;
        }
        if (!hasRoomFor(len))
            throw std::length_error("text column larger than 4 GiB");
        const size_t at = bytes.size();
        // The length, seven bits a byte, every byte but the last marked as
        // followed by another: one byte for a text under 128 bytes.
        const size_t n = len < 0x80 ? 1 : (size_t(std::bit_width(len)) + 6) / 7;
        // The added bytes are left unset; the prefix and then the copy, or the caller's own
        // writes, fill all of them.
        bytes.resize(at + n + len);
        char *const entry = bytes.data() + at;
        if (n == 1) {
            entry[0] = char(len);
        } else {
            size_t rest = len;
            for (size_t k = 0; k < n; ++k, rest >>= 7)
                entry[k] = char((rest & 0x7f) | (k + 1 < n ? 0x80 : 0));
        }
        if (from)
            std::memcpy(entry + n, from, len);
        offsets[size_t(row)] = quint32(at);
        // The returned pointer stays valid until the buffer grows again.
        return entry + n;
    }

    void storeUtf8(int row, QByteArrayView utf8)
    {
        // A view into this very buffer would dangle once the buffer grows.
        if (!bytes.empty() && utf8.data() >= bytes.data() && utf8.data() < bytes.data() + bytes.size()) {
            const QByteArray copy = utf8.toByteArray();
            return storeUtf8(row, copy);
        }
        newEntry(row, size_t(utf8.size()), utf8.data());
    }

    void storeText(int row, QStringView text)
    {
        const qsizetype n = text.size();
        const char16_t *src = text.utf16();
        qsizetype i = 0;
        // Scans for the first code unit of 0x80 or above; below that value, UTF-16 units and UTF-8
        // bytes are equal.
        while (i < n && src[i] < 0x80)
            ++i;
        if (i == n) {  // plain ASCII: copy the code units as bytes
            char *out = newEntry(row, size_t(n));
            for (qsizetype k = 0; k < n; ++k)
                out[k] = char(src[k]);
            return;
        }
        // Any other text goes through a full UTF-8 conversion into a temporary QByteArray.
        storeUtf8(row, text.toUtf8());
    }

    // Rewrites only the live entries, in row order, into a buffer reserved at the current size
    // minus garbage, and points each offset at its new place. Rows at offset 0 keep the shared
    // empty entry.
    void compact()
    {
        if (storage != Storage::Text)
            return;
        TextBytes fresh;
        fresh.reserve(bytes.size() - size_t(garbage));
        fresh.push_back(0);
        for (quint32 &off : offsets) {
            if (off == 0)
                continue;
            const qsizetype size = entrySize(off);
            const quint32 at = quint32(fresh.size());
            fresh.insert(fresh.end(), bytes.begin() + off, bytes.begin() + off + size);
            off = at;
        }
        bytes.swap(fresh);
        garbage = 0;
    }

    // Compacts text only when it holds garbage, then gives back the spare capacity of every
    // vector.
    void squeeze()
    {
        if (garbage > 0)
            compact();
        i32.shrink_to_fit();
        i64.shrink_to_fit();
        real.shrink_to_fit();
        bits.shrink_to_fit();
        offsets.shrink_to_fit();
        bytes.shrink_to_fit();
        nulls.shrink_to_fit();
    }

    // Whether the texts of `o` fit beside this column's.
    bool textsFitWith(const Column &o) const { return storage != Storage::Text || hasRoomFor(o.bytes.size()); }

    // Appends the `theirRows` rows of `o`, a column of the same field type,
    // after this column's `ourRows` rows (which it holds exactly), then
    // frees o's storage. The texts must fit (textsFitWith).
    void appendFrom(Column &o, int ourRows, int theirRows)
    {
        const auto count = std::ptrdiff_t(theirRows);
        // The merged column needs 64-bit cells if their side has them. The other mixed case, ours
        // Int64 and theirs Int32, is converted element by element below.
        if (storage == Storage::Int32 && o.storage == Storage::Int64)
            widen();
        // Their null words are shifted in after our last row, and the bits past the new last row
        // are set, which keeps the nulls rule.
        appendBits(nulls, size_t(ourRows), o.nulls, size_t(theirRows), true);
        switch (storage) {
        case Storage::Int32: i32.insert(i32.end(), o.i32.begin(), o.i32.begin() + count); break;
        case Storage::Int64:
            if (o.storage == Storage::Int32)
                i64.insert(i64.end(), o.i32.begin(), o.i32.begin() + count);
            else
                i64.insert(i64.end(), o.i64.begin(), o.i64.begin() + count);
            break;
        case Storage::Real: real.insert(real.end(), o.real.begin(), o.real.begin() + count); break;
        // Their boolean bits follow ours the same way, with the tail bits cleared.
        case Storage::Bit: appendBits(bits, size_t(ourRows), o.bits, size_t(theirRows), false); break;
        case Storage::Text: {
            // Their entries follow ours; their shared empty entry (their
            // byte 0) is not copied, offset 0 stays the empty text.
            const size_t base = bytes.size() - 1;
            // Their entry at offset k lands at base + k. With 10 bytes here, base is 9, so their
            // byte 1 becomes our byte 10.
            bytes.insert(bytes.end(), o.bytes.begin() + 1, o.bytes.end());
            offsets.reserve(size_t(ourRows) + size_t(theirRows));
            for (std::ptrdiff_t r = 0; r < count; ++r) {
                const quint32 offset = o.offsets[size_t(r)];
                offsets.push_back(offset == 0 ? 0 : quint32(offset + base));
            }
            // Their dead bytes are copied too, so their garbage count carries over.
            garbage += o.garbage;
            break;
        }
        }
        // Frees their storage; the caller resets their row count.
        o.release();
    }

    // No rows, and no memory held for them.
    void release()
    {
        std::vector<qint32>().swap(i32);
        std::vector<qint64>().swap(i64);
        std::vector<double>().swap(real);
        std::vector<quint64>().swap(bits);
        std::vector<quint32>().swap(offsets);
        std::vector<quint64>().swap(nulls);
        TextBytes().swap(bytes);
        if (storage == Storage::Text)
            bytes.push_back(0);
        garbage = 0;
    }

    // Counts capacity, not size, so reserved space and text garbage are included.
    qsizetype byteSize() const
    {
        return qsizetype(i32.capacity() * sizeof(qint32) + i64.capacity() * sizeof(qint64)
                         + real.capacity() * sizeof(double) + bits.capacity() * sizeof(quint64)
                         + offsets.capacity() * sizeof(quint32) + bytes.capacity()
                         + nulls.capacity() * sizeof(quint64));
    }
};

TableData::TableData() = default;
TableData::TableData(QList<FieldDef> fields) { setFields(std::move(fields)); }
TableData::TableData(const TableData &) = default;
TableData::TableData(TableData &&) noexcept = default;
TableData &TableData::operator=(const TableData &) = default;
TableData &TableData::operator=(TableData &&) noexcept = default;
TableData::~TableData() = default;

// Replaces the schema and discards every row. Each field gets an empty column of its storage kind,
// and an index is keyed by case-folded names.
void TableData::setFields(QList<FieldDef> fields)
{
    m_fields = std::move(fields);
    m_index.clear();
    m_columns.clear();
    m_columns.reserve(size_t(m_fields.size()));
    for (int c = 0; c < m_fields.size(); ++c) {
        m_columns.emplace_back(m_fields[c].type);
    }
    // Of two equal names the first wins, so insert from the back.
    for (int c = int(m_fields.size()) - 1; c >= 0; --c)
        m_index.insert(m_fields[c].name.toCaseFolded(), c);
    m_rowCount = 0;
}

// Looks the name up case-insensitively through the folded-name index. Returns -1 when no field has
// the name, and the first field when several share it.
int TableData::fieldIndex(QStringView name) const
{
    return m_index.value(name.toString().toCaseFolded(), -1);
}

// Reserves capacity in every column; zero or a negative count is ignored.
void TableData::reserveRows(qsizetype rows)
{
    if (rows <= 0)
        return;
    for (Column &c : m_columns)
        c.reserve(size_t(rows));
}

// Adds to the text buffer's capacity on top of its current size. A bad column, a non-text column
// or a non-positive count is ignored.
void TableData::reserveText(int col, qsizetype bytes)
{
    if (col < 0 || col >= fieldCount() || bytes <= 0)
        return;
    Column &c = m_columns[size_t(col)];
    if (c.storage == Storage::Text)
        c.bytes.reserve(c.bytes.size() + size_t(bytes));
}

// Returns the new row's index, and every cell of it starts null. At the int limit it throws
// length_error instead of overflowing m_rowCount.
int TableData::appendRow()
{
    if (m_rowCount == std::numeric_limits<int>::max())
        throw std::length_error("table row limit reached");
    const int row = m_rowCount++;
    for (Column &c : m_columns)
        c.append(row);
    return row;
}

// Appends count null rows and returns the first new index; a count of zero or less adds nothing
// and returns the row count. For example, with 10 rows appendRows(5) returns 10 and leaves 15
// rows.
int TableData::appendRows(int count)
{
    if (count <= 0)
        return m_rowCount;
    if (count > std::numeric_limits<int>::max() - m_rowCount)
        throw std::length_error("table row limit reached");
    const int first = m_rowCount;
    for (Column &c : m_columns)
        c.resizeRows(first, first + count);
    m_rowCount += count;
    return first;
}

// Keeps the first rowCount rows; a negative count, or one not below the current count, changes
// nothing.
void TableData::truncateRows(int rowCount)
{
    if (rowCount < 0 || rowCount >= m_rowCount)
        return;
    for (Column &c : m_columns)
        c.resizeRows(m_rowCount, rowCount);
    m_rowCount = rowCount;
}

// Moves all rows of other to the end of this table and leaves other with its fields but no rows.
// Only tables with identical field lists merge; otherwise it returns false. runColumns, when set,
// gets the column count and the per-column copy, which must run once for each column index.
bool TableData::appendRowsOf(TableData &other, const ColumnRunner &runColumns)
{
    if (&other == this || other.m_fields != m_fields)
        return false;
    // Every limit is checked before anything changes, so a refusal leaves
    // both tables as they were.
    if (other.m_rowCount > std::numeric_limits<int>::max() - m_rowCount)
        throw std::length_error("table row limit reached");
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (!m_columns[c].textsFitWith(other.m_columns[c]))
            throw std::length_error("text column larger than 4 GiB");
    // copyColumn reads both row counts, so they are updated only after every column is copied.
    // Each call touches only column c of the two tables.
    auto copyColumn = [this, &other](int c) {
        m_columns[size_t(c)].appendFrom(other.m_columns[size_t(c)], m_rowCount, other.m_rowCount);
    };
    if (runColumns)
        runColumns(int(m_columns.size()), copyColumn);
    else
        for (int c = 0; c < int(m_columns.size()); ++c)
            copyColumn(c);
    m_rowCount += other.m_rowCount;
    other.m_rowCount = 0;
    return true;
}

// Ignores out-of-range rows; later rows move up by one.
void TableData::removeRow(int row)
{
    if (row < 0 || row >= m_rowCount)
        return;
    for (Column &c : m_columns)
        c.erase(row, m_rowCount);
    --m_rowCount;
}

// Keeps the fields, storage kinds and capacity; only the rows go.
void TableData::clearRows()
{
    for (Column &c : m_columns)
        c.clear();
    m_rowCount = 0;
}

bool TableData::inRange(int row, int col) const
{
    return row >= 0 && row < m_rowCount && col >= 0 && col < int(m_columns.size());
}

// For text, the old entry becomes garbage and the row points at the empty entry, so the bytes are
// freed at the next squeeze.
void TableData::setNull(int row, int col)
{
    if (!inRange(row, col))
        return;
    Column &c = m_columns[size_t(col)];
    if (c.storage == Storage::Text)
        c.newEntry(row, 0);
    c.setNullBit(row, true);
}

// Converts to the column's kind. A Real column gets the double, a boolean column true for any
// non-zero value, and a text column the decimal digits. An Int32 column widens if the value needs
// it.
void TableData::setInt(int row, int col, qint64 value)
{
    if (!inRange(row, col))
        return;
    Column &c = m_columns[size_t(col)];
    switch (c.storage) {
    case Storage::Int32:
    case Storage::Int64: c.storeInt(row, value); break;
    case Storage::Real: c.real[size_t(row)] = double(value); break;
    case Storage::Bit: setBitAt(c.bits, row, value != 0); break;
    case Storage::Text: c.storeText(row, QString::number(value)); break;
    }
    c.setNullBit(row, false);
}

// A double that is not finite, or is outside the 64-bit range for an integer column, makes the
// cell null. Integer columns store it rounded, so 2.7 becomes 3; text columns get numberText.
void TableData::setDouble(int row, int col, double value)
{
    if (!inRange(row, col))
        return;
    Column &c = m_columns[size_t(col)];
    qint64 whole = 0;
    switch (c.storage) {
    case Storage::Int32:
    case Storage::Int64:
        if (!wholeInt64(value, &whole))
            return setNull(row, col);
        c.storeInt(row, whole);
        break;
    case Storage::Real:
        if (!std::isfinite(value))
            return setNull(row, col);
        c.real[size_t(row)] = value;
        break;
    case Storage::Bit: setBitAt(c.bits, row, value != 0.0); break;
    case Storage::Text: c.storeText(row, numberText(value)); break;
    }
    c.setNullBit(row, false);
}

// Text gets "1"/"0" for Bcd fields and "true"/"false" otherwise. Integer and real columns go
// through setInt with 1 or 0, which clears the null bit itself.
void TableData::setBool(int row, int col, bool value)
{
    if (!inRange(row, col))
        return;
    Column &c = m_columns[size_t(col)];
    if (c.storage == Storage::Text)
        c.storeText(row, m_fields[col].type == FieldType::Bcd ? (value ? u"1" : u"0")
                                                                 : (value ? u"true" : u"false"));
    else if (c.storage == Storage::Bit)
        setBitAt(c.bits, row, value);
    else
        return setInt(row, col, value ? 1 : 0);
    c.setNullBit(row, false);
}

// Parses the text into the column's kind; text that does not parse makes the cell null, not zero.
// Text columns store it unchanged.
void TableData::setString(int row, int col, QStringView value)
{
    if (!inRange(row, col))
        return;
    Column &c = m_columns[size_t(col)];
    qint64 i = 0;
    double d = 0;
    bool b = false;
    switch (c.storage) {
    case Storage::Int32:
    case Storage::Int64:
        if (!parseInt(value, &i))
            return setNull(row, col);
        c.storeInt(row, i);
        break;
    case Storage::Real:
        if (!parseDayNumber(value, m_fields[col].type, &d))
            return setNull(row, col);
        c.real[size_t(row)] = d;
        break;
    case Storage::Bit:
        if (!parseBool(value, &b))
            return setNull(row, col);
        setBitAt(c.bits, row, b);
        break;
    case Storage::Text: c.storeText(row, value); break;
    }
    c.setNullBit(row, false);
}

// Text columns take the bytes directly with no UTF-16 round trip; other columns decode them and
// parse through setString.
void TableData::setStringUtf8(int row, int col, QByteArrayView utf8)
{
    if (!inRange(row, col))
        return;
    Column &c = m_columns[size_t(col)];
    if (c.storage != Storage::Text)
        return setString(row, col, QString::fromUtf8(utf8));
    putUtf8(row, col, utf8);
}

// Writes straight into the vectors with no bounds or kind check, which only debug builds assert.
// The caller must guarantee the row, the column and an integer kind.
void TableData::putInt(int row, int col, qint64 value)
{
    Column &c = m_columns[size_t(col)];
    Q_ASSERT(row >= 0 && row < m_rowCount && (c.storage == Storage::Int32 || c.storage == Storage::Int64));
    c.storeInt(row, value);
    c.setNullBit(row, false);
}

// Has the same contract as putInt, for Real columns and finite values only, with no conversion or
// null handling.
void TableData::putReal(int row, int col, double value)
{
    Column &c = m_columns[size_t(col)];
    Q_ASSERT(row >= 0 && row < m_rowCount && c.storage == Storage::Real && std::isfinite(value));
    c.real[size_t(row)] = value;
    c.setNullBit(row, false);
}

// Has the same contract for text columns; the bytes are stored as given, with no check that they
// are UTF-8.
void TableData::putUtf8(int row, int col, QByteArrayView utf8)
{
    Column &c = m_columns[size_t(col)];
    Q_ASSERT(row >= 0 && row < m_rowCount && c.storage == Storage::Text);
    c.storeUtf8(row, utf8);
    c.setNullBit(row, false);
}

// An invalid date, or a boolean column, gives null. Text gets ISO date text, and numeric columns
// get the day number through setDouble.
void TableData::setDate(int row, int col, QDate value)
{
    if (!inRange(row, col))
        return;
    if (!value.isValid())
        return setNull(row, col);
    const Column &c = m_columns[size_t(col)];
    if (c.storage == Storage::Text)
        return setString(row, col, value.toString(Qt::ISODate));
    if (c.storage == Storage::Bit)
        return setNull(row, col);
    setDouble(row, col, dayNumberFromDate(value));
}

// Integer columns and Date fields keep only the day number of the date part; DateTime fields in
// Real storage get dayNumberFromDateTime.
void TableData::setDateTime(int row, int col, const QDateTime &value)
{
    if (!inRange(row, col))
        return;
    if (!value.isValid())
        return setNull(row, col);
    const Column &c = m_columns[size_t(col)];
    switch (c.storage) {
    case Storage::Text: return setString(row, col, value.toString(Qt::ISODateWithMs));
    case Storage::Bit: return setNull(row, col);
    case Storage::Int32:
    case Storage::Int64: return setDouble(row, col, dayNumberFromDate(value.date()));
    case Storage::Real:
        return setDouble(row, col, m_fields[col].type == FieldType::Date ? dayNumberFromDate(value.date())
                                                                          : dayNumberFromDateTime(value));
    }
}

// Dispatches on the variant's own type. An invalid or null variant gives a null cell, and unlisted
// types go through toString and setString.
void TableData::setValue(int row, int col, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return setNull(row, col);
    switch (value.typeId()) {
    case QMetaType::Bool: return setBool(row, col, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return setInt(row, col, value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // Values above qint64's maximum go through setDouble. A Real column stores them, while an
        // integer column gets null because they are outside wholeInt64's range.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return setDouble(row, col, double(u));
        return setInt(row, col, qint64(u));
    }
    case QMetaType::Double:
    case QMetaType::Float: return setDouble(row, col, value.toDouble());
    case QMetaType::QDate: return setDate(row, col, value.toDate());
    case QMetaType::QDateTime: return setDateTime(row, col, value.toDateTime());
    case QMetaType::QByteArray: return setStringUtf8(row, col, value.toByteArray());
    default: return setString(row, col, value.toString());
    }
}

// Counts out-of-range cells as null.
bool TableData::isNull(int row, int col) const
{
    return !inRange(row, col) || m_columns[size_t(col)].isNull(row);
}

// Copies one cell between tables whose field type at col matches, skipping QVariant: integers,
// reals, booleans and raw UTF-8 bytes pass straight through. Every other case goes through value()
// and setValue().
void TableData::copyCell(int row, int col, const TableData &from, int fromRow)
{
    // A cell of this very table may move its text buffer while being read.
    if (&from == this || !inRange(row, col) || !from.inRange(fromRow, col)
        || from.m_fields[col].type != m_fields[col].type)
        return setValue(row, col, from.value(fromRow, col));
    if (from.isNull(fromRow, col))
        return setNull(row, col);
    switch (m_fields[col].type) {
    case FieldType::Integer:
    case FieldType::LargeInt: return setInt(row, col, from.intValue(fromRow, col));
    case FieldType::Float:
    case FieldType::Currency: return setDouble(row, col, from.doubleValue(fromRow, col));
    case FieldType::Boolean: return setBool(row, col, from.boolValue(fromRow, col));
    case FieldType::Bcd:
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: return setStringUtf8(row, col, from.utf8Value(fromRow, col));
    case FieldType::Date:
    // Date and DateTime fields fall through to the QVariant path below.
    case FieldType::DateTime: break;
    }
    setValue(row, col, from.value(fromRow, col));
}

// Builds the variant from the field type. An Integer field still in 32-bit storage gives an int,
// otherwise a qlonglong; text is decoded from UTF-8.
QVariant TableData::value(int row, int col) const
{
    if (isNull(row, col))
        return QVariant();
    const Column &c = m_columns[size_t(col)];
    switch (m_fields[col].type) {
    case FieldType::Integer:
        if (c.storage == Storage::Int32)
            return QVariant(int(c.i32[size_t(row)]));
        return QVariant(qlonglong(c.i64[size_t(row)]));
    case FieldType::LargeInt: return QVariant(qlonglong(c.intAt(row)));
    case FieldType::Float:
    case FieldType::Currency: return QVariant(c.real[size_t(row)]);
    case FieldType::Date: return QVariant(dateFromDayNumber(c.real[size_t(row)]));
    case FieldType::DateTime: return QVariant(dateTimeFromDayNumber(c.real[size_t(row)]));
    case FieldType::Boolean: return QVariant(bitAt(c.bits, row));
    case FieldType::Bcd:
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: return QVariant(QString::fromUtf8(c.textAt(row)));
    }
    return QVariant();
}

// Null or out-of-range cells give 0, as do reals or texts that wholeInt64 or parseInt refuse.
// Reals are rounded, so 2.5 reads as 3.
qint64 TableData::intValue(int row, int col) const
{
    if (isNull(row, col))
        return 0;
    const Column &c = m_columns[size_t(col)];
    qint64 v = 0;
    switch (c.storage) {
    case Storage::Int32:
    case Storage::Int64: return c.intAt(row);
    case Storage::Real: return wholeInt64(c.real[size_t(row)], &v) ? v : 0;
    case Storage::Bit: return bitAt(c.bits, row) ? 1 : 0;
    case Storage::Text: return parseInt(QString::fromUtf8(c.textAt(row)), &v) ? v : 0;
    }
    return 0;
}

// Reads text with parseDayNumber, so ISO text in a Date or DateTime field gives its day number;
// text that does not parse gives 0.
double TableData::doubleValue(int row, int col) const
{
    if (isNull(row, col))
        return 0.0;
    const Column &c = m_columns[size_t(col)];
    switch (c.storage) {
    case Storage::Int32:
    case Storage::Int64: return double(c.intAt(row));
    case Storage::Real: return c.real[size_t(row)];
    case Storage::Bit: return bitAt(c.bits, row) ? 1.0 : 0.0;
    case Storage::Text: {
        double d = 0;
        return parseDayNumber(QString::fromUtf8(c.textAt(row)), m_fields[col].type, &d) ? d : 0.0;
    }
    }
    return 0.0;
}

// Reads text as a boolean word or digit first, then as any number, which is true when non-zero:
// "2.5" is true and "abc" is false.
bool TableData::boolValue(int row, int col) const
{
    if (isNull(row, col))
        return false;
    const Column &c = m_columns[size_t(col)];
    switch (c.storage) {
    case Storage::Int32:
    case Storage::Int64: return c.intAt(row) != 0;
    case Storage::Real: return c.real[size_t(row)] != 0.0;
    case Storage::Bit: return bitAt(c.bits, row);
    case Storage::Text: {
        const QString t = QString::fromUtf8(c.textAt(row));
        bool b = false;
        if (parseBool(t, &b))
            return b;
        bool ok = false;
        const double d = t.toDouble(&ok);
        return ok && d != 0.0;
    }
    }
    return false;
}

// Formats from the field type: integers in decimal, reals via numberText, dates in ISO form and
// booleans as "true"/"false". Null cells give a null QString.
QString TableData::stringValue(int row, int col) const
{
    if (isNull(row, col))
        return QString();
    const Column &c = m_columns[size_t(col)];
    switch (m_fields[col].type) {
    case FieldType::Integer:
    case FieldType::LargeInt: return QString::number(c.intAt(row));
    case FieldType::Float:
    case FieldType::Currency: return numberText(c.real[size_t(row)]);
    case FieldType::Date: return dateFromDayNumber(c.real[size_t(row)]).toString(Qt::ISODate);
    case FieldType::DateTime: return dateTimeFromDayNumber(c.real[size_t(row)]).toString(Qt::ISODateWithMs);
    case FieldType::Boolean: return bitAt(c.bits, row) ? QStringLiteral("true") : QStringLiteral("false");
    case FieldType::Bcd:
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: return QString::fromUtf8(c.textAt(row));
    }
    return QString();
}

// Sums and counts the non-null cells of a numeric column over the given rows, skipping rows out of
// range. Non-numeric fields or a bad column give nullopt.
std::optional<TableData::NumberSum> TableData::sumNumbers(int col, const QList<int> &rows) const
{
    if (col < 0 || col >= fieldCount())
        return std::nullopt;
    NumberSum out;
    const Column &c = m_columns[size_t(col)];
    // Every row in table order (a grid neither filtered nor sorted) is added
    // straight down the column, a null word at a time; the sum is added in
    // the same order, so it is the same to the last bit.
    bool inTableOrder = rows.size() == m_rowCount;
    for (qsizetype i = 0; inTableOrder && i < rows.size(); ++i)
        inTableOrder = rows[i] == int(i);
    auto add = [&](auto valueAt) {
        if (!inTableOrder) {
            for (int row : rows) {
                if (row < 0 || row >= m_rowCount || c.isNull(row))
                    continue;
                out.sum += double(valueAt(size_t(row)));
                ++out.count;
            }
            return;
        }
        // Fast path, one null word per 64 rows; a word with no nulls needs no per-row test.
        for (size_t first = 0; first < size_t(m_rowCount); first += 64) {
            const size_t end = std::min(first + 64, size_t(m_rowCount));
            const quint64 nulls = c.nulls[first >> 6];
            if (nulls == 0) {
                for (size_t row = first; row < end; ++row)
                    out.sum += double(valueAt(row));
            } else {
                for (size_t row = first; row < end; ++row)
                    if (!((nulls >> (row & 63)) & 1u))
                        out.sum += double(valueAt(row));
            }
            const size_t n = end - first;
            // Only the n bits of rows inside the table count as nulls. With 130 rows the last word
            // has n = 2 and inTable = 0b11, so the set bits past row 129 are ignored.
            const quint64 inTable = n == 64 ? ~quint64(0) : (quint64(1) << n) - 1;
            out.count += qsizetype(n) - std::popcount(nulls & inTable);
        }
    };
    switch (m_fields[col].type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
        break;
    default:
        return std::nullopt;
    }
    switch (c.storage) {
    case Storage::Int32: add([&](size_t r) { return c.i32[r]; }); break;
    case Storage::Int64: add([&](size_t r) { return c.i64[r]; }); break;
    case Storage::Real: add([&](size_t r) { return c.real[r]; }); break;
    case Storage::Bit:
    case Storage::Text: return std::nullopt;
    }
    return out;
}

// Gives the raw bytes of a text cell, or an empty view for a null or non-text cell. The view
// shares the column buffer, so a later text write or squeeze on that column can leave it stale.
QByteArrayView TableData::utf8Value(int row, int col) const
{
    if (isNull(row, col) || m_columns[size_t(col)].storage != Storage::Text)
        return QByteArrayView();
    return m_columns[size_t(col)].textAt(row);
}

// Reads the cell through doubleValue, so text and integer columns give a date too.
QDate TableData::dateValue(int row, int col) const
{
    if (isNull(row, col))
        return QDate();
    return dateFromDayNumber(doubleValue(row, col));
}

QDateTime TableData::dateTimeValue(int row, int col) const
{
    if (isNull(row, col))
        return QDateTime();
    return dateTimeFromDayNumber(doubleValue(row, col));
}

// Returns spare memory column by column; no cell value changes.
void TableData::squeeze()
{
    for (Column &c : m_columns)
        c.squeeze();
}

// Sums the columns' capacities in bytes.
qsizetype TableData::byteSize() const
{
    qsizetype total = 0;
    for (const Column &c : m_columns)
        total += c.byteSize();
    return total;
}

// Two tables are equal when their field lists and row counts match and every cell has the same
// null state and the same value() variant. Storage kind, garbage and capacity play no part.
bool operator==(const TableData &a, const TableData &b)
{
    if (a.m_fields != b.m_fields || a.m_rowCount != b.m_rowCount)
        return false;
    for (int col = 0; col < a.fieldCount(); ++col) {
        for (int row = 0; row < a.m_rowCount; ++row) {
            if (a.isNull(row, col) != b.isNull(row, col) || a.value(row, col) != b.value(row, col))
                return false;
        }
    }
    return true;
}
