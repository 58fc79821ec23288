// Reading bodies: one pass of a strict recursive-descent JSON reader straight
// into values and tables. The body's UTF-8 is checked first in one go
// (simdjson's vectorised validator); the walk then checks grammar, escapes,
// numbers and nesting as it meets them and writes table cells into
// TableData as it reads them. Nothing is built beside the body and the
// result (no token index, no tape, no tree), so decoding a table costs about
// its cells, and a text without escapes is copied once, from the body into
// its column. A large rows array is read in two halves at once (see
// SecondHalf), with the same result as one pass.
#include "wire/codec.h"

#include "platform/dataset/tabledata.h"
#include "platform/os/threadhandover.h"

#include <QRunnable>
#include <QThreadPool>

#include <simdjson.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wire {

namespace {

QString utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString quoted(std::string_view s)
{
    return u'"' + utf8(s) + u'"';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsNumber(char c)
{
    return c == '-' || isDigit(c);
}

// A JSON number token (RFC 8259 grammar), for exact decimals kept as text.
bool isJsonNumber(std::string_view s)
{
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        return i - start;
    };
    if (i < s.size() && s[i] == '-')
        ++i;
    if (i < s.size() && s[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == s.size() && !s.empty();
}

bool isBase64(std::string_view s)
{
    return fromBase64(QByteArrayView(s.data(), qsizetype(s.size()))).ok();
}

// Rows read before a table's columns are reserved for the rest (see
// reserveFromSample).
constexpr int kSampleRows = 64;
// Rows are added to a table in blocks of this many null rows and filled as
// they are read, so a table read in one pass holds at most kMostRows rows.
constexpr int kRowBlock = 64;
constexpr int kMostRows = std::numeric_limits<int>::max() / kRowBlock * kRowBlock;

// How rows() reads the cells of a column on its fast lane: plain numbers
// and strings without escapes straight into the table; `Other` columns, and
// any cell that is not plain, go through the full reader.
enum class CellLane : quint8 { Int32, Int64, Real, Day, Text, Other };

CellLane laneOf(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return CellLane::Int32;
    case FieldType::LargeInt: return CellLane::Int64;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::DateTime: return CellLane::Real;
    case FieldType::Date: return CellLane::Day;
    case FieldType::String:
    case FieldType::Memo: return CellLane::Text;
    default: return CellLane::Other;
    }
}

// The first byte at or after p that ends a string's plain run: its closing
// quote, a backslash or a control character; `end` when there is none.
// Sixteen bytes are compared at a time while sixteen remain.
const char *plainRunEnd(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // A byte is a control character when its unsigned minimum with 0x1F is itself.
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                          _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
        const int mask = _mm_movemask_epi8(stop);
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
        ++p;
    return p;
}

// Reads the run of ASCII digits at p into `mantissa` (each digit appended as
// in mantissa * 10 + digit; a run of more than 19 digits overflows it, so
// callers use it only for shorter ones) and returns where the run ends.
// Eight bytes are read at a time while eight remain, and no branch depends
// on where the run ends in them: its length comes from where the first
// non-digit byte is, its value from three multiplications.
[[gnu::always_inline]] inline const char *digitRun(const char *p, const char *end, quint64 &mantissa)
{
    static constexpr quint64 kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    while (end - p >= 8) {
        quint64 chunk;
        std::memcpy(&chunk, p, 8);
        // Each byte minus '0'; a byte is a digit when that is below 10. A
        // borrow or carry spills only into the bytes after a non-digit one,
        // so the first flagged byte is right.
        const quint64 values = chunk - 0x3030303030303030ULL;
        const quint64 flagged = (values | (values + 0x7676767676767676ULL)) & 0x8080808080808080ULL;
        const int n = flagged == 0 ? 8 : __builtin_ctzll(flagged) >> 3;
        if (n == 0)
            return p;
        // The n digits into the top bytes (the first digit is the most
        // significant), zeros below them, then combined pairwise.
        quint64 v = values << (8 * (8 - n));
        v = (v * 10) + (v >> 8);
        v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)))
             + (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))))
            >> 32;
        mantissa = mantissa * kPowersOfTen[n] + v;
        p += n;
        if (n < 8)
            return p;
    }
    while (p < end && isDigit(*p))
        mantissa = mantissa * 10 + quint64(*p++ - '0');
    return p;
}

// A number as read: an integer token (no fraction, no exponent) that fits
// 64 bits is `integer`; anything else carries its double.
struct Number {
    bool isInteger = false;   // an integer token within the 64-bit range
    bool tooLong = false;     // an integer token beyond the 64-bit range
    qint64 integer = 0;
    double real = 0;          // for every token but an integer that fits
};

// Walks a body. Each function returns false on the first error, whose
// reason is kept in m_what; callers add their place (".rows", "[3]") in
// front while the failure unwinds, so the message reads
// "result[0].rows[12][3] (column FIYAT, float): expected a number, got a string".
//
// Nesting: `depth` is the number of arrays and objects around the value
// being read; an array or object that would be the (kMaxDepth + 1)th level
// is refused.
class SecondHalf;

class Decoder {
public:
    Decoder(const char *begin, const char *end) : m_begin(begin), m_p(begin), m_end(end) {}
    // A decoder that starts at `at` inside the body and gives up with an
    // error once *cancel is set (checked at each row); for SecondHalf.
    Decoder(const char *begin, const char *end, const char *at, const std::atomic<bool> *cancel)
        : m_begin(begin), m_p(at), m_end(end), m_cancel(cancel)
    {
    }

    Error error() const { return Error{m_place.isEmpty() ? m_what : m_place + u": " + m_what}; }

    // The whole body: an object whose member `key` holds the values (an
    // array) or, with wantError, the error text (a string).
    bool body(std::string_view key, QList<Value> &out, QString &errorText, bool wantError);

    // The rows of a rows array at nesting `depth` into `table`, from the
    // current place: the array's '[' or, for a second half, the ',' before
    // a row (read as if it opened the array). Up to and with the array's ']'.
    // With `half`, its rows are joined in once a row ends where they begin.
    bool readRows(TableData &table, int depth, SecondHalf *half);
    const char *position() const { return m_p; }

private:
    bool fail(QString what)
    {
        m_what = std::move(what);
        return false;
    }
    bool at(const QString &place)
    {
        m_place.prepend(place);
        return false;
    }
    bool syntax(const char *expected);
    bool endsEarly() { return fail(QStringLiteral("invalid JSON (the body ends inside a value)")); }
    bool duplicate(std::string_view key) { return fail(QStringLiteral("duplicate member ") + quoted(key)); }
    bool tooDeep() { return fail(QStringLiteral("body nested deeper than %1 levels").arg(kMaxDepth)); }

    void skipSpace()
    {
        // Every blank is at most ' ', so one comparison passes the usual
        // case, a structural character or the first byte of a value.
        while (m_p < m_end && static_cast<unsigned char>(*m_p) <= ' '
               && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }
    // Skips blanks; false (the body ends early) when nothing follows.
    bool next()
    {
        skipSpace();
        return m_p < m_end || endsEarly();
    }
    // What the value at the current place is, for messages ("an integer").
    QString nextKind() const;

    bool string(std::string_view &out, std::string &scratch);
    bool number(Number &out);
    bool word(std::string_view w);

    // Calls each(index) for every element of the array at the current place;
    // each reads one value. The array is at nesting level `level`.
    template <typename Each>
    bool elements(int level, Each &&each);
    // Calls each(key) for every member of the object at the current place,
    // with the current place at the member's value; each reads it. The key's
    // text is valid until the next key is read.
    template <typename Each>
    bool members(int level, Each &&each);

    bool value(Value &out, int depth);
    bool skip(int depth);
    bool objectOrTable(Value &out, int depth);
    bool fields(QList<Field> &out, int depth);
    bool columns(QList<FieldDef> &out, int depth);
    bool column(FieldDef &out, int depth);
    bool rows(TableData &table, int depth);
    bool row(TableData &table, int row, const std::vector<CellLane> &lanes, int level);
    bool plainCell(TableData &table, int row, int col, CellLane lane);
    bool cell(TableData &table, int row, int col, FieldType type);
    void reserveFromSample(TableData &table, const char *rowsBegin, int sampled);

    const char *const m_begin;
    const char *m_p;
    const char *const m_end;
    const std::atomic<bool> *const m_cancel = nullptr;
    std::string m_keyScratch;    // a key with escapes, unescaped
    std::string m_valueScratch;  // a string value with escapes, unescaped
    QString m_place;
    QString m_what;
};

bool Decoder::syntax(const char *expected)
{
    if (m_p >= m_end)
        return endsEarly();
    return fail(QStringLiteral("invalid JSON (expected %1 at byte %2)").arg(QLatin1String(expected)).arg(m_p - m_begin));
}

QString Decoder::nextKind() const
{
    if (m_p >= m_end)
        return QStringLiteral("the end of the body");
    switch (*m_p) {
    case '[': return QStringLiteral("an array");
    case '{': return QStringLiteral("an object");
    case '"': return QStringLiteral("a string");
    case 't':
    case 'f': return QStringLiteral("a boolean");
    case 'n': return QStringLiteral("null");
    default: break;
    }
    if (!startsNumber(*m_p))
        return QStringLiteral("something that is not JSON");
    for (const char *p = m_p; p < m_end && (startsNumber(*p) || *p == '.' || *p == 'e' || *p == 'E' || *p == '+'); ++p)
        if (*p == '.' || *p == 'e' || *p == 'E')
            return QStringLiteral("a number with a fraction");
    return QStringLiteral("an integer");
}

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Four hexadecimal digits at p (p + 4 <= end checked by the caller).
bool hex4(const char *p, char32_t &out)
{
    out = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        out = out * 16 + char32_t(d);
    }
    return true;
}

// The string at the current place (a '"'). Without escapes `out` views the
// body itself; with escapes it views `scratch`, valid until its next use.
bool Decoder::string(std::string_view &out, std::string &scratch)
{
    const char *const start = ++m_p;
    const char *p = plainRunEnd(start, m_end);
    if (p >= m_end)
        return fail(QStringLiteral("unterminated string in the body"));
    if (*p == '"') {
        out = std::string_view(start, size_t(p - start));
        m_p = p + 1;
        return true;
    }
    if (*p != '\\')
        return fail(QStringLiteral("unescaped control character in a string of the body"));
    scratch.assign(start, p);
    const QString badEscape = QStringLiteral("invalid string escape in the body");
    for (;;) {
        if (p >= m_end)
            return fail(QStringLiteral("unterminated string in the body"));
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') {
            out = scratch;
            m_p = p + 1;
            return true;
        }
        if (c < 0x20)
            return fail(QStringLiteral("unescaped control character in a string of the body"));
        if (c != '\\') {
            const char *run = p;
            p = plainRunEnd(p, m_end);
            scratch.append(run, p);
            continue;
        }
        if (++p >= m_end)
            return fail(QStringLiteral("unterminated string in the body"));
        switch (*p++) {
        case '"': scratch += '"'; break;
        case '\\': scratch += '\\'; break;
        case '/': scratch += '/'; break;
        case 'b': scratch += '\b'; break;
        case 'f': scratch += '\f'; break;
        case 'n': scratch += '\n'; break;
        case 'r': scratch += '\r'; break;
        case 't': scratch += '\t'; break;
        case 'u': {
            char32_t unit = 0;
            if (m_end - p < 4 || !hex4(p, unit))
                return fail(badEscape);
            p += 4;
            if (unit >= 0xDC00 && unit <= 0xDFFF)
                return fail(badEscape);  // a low surrogate with no high one before it
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                char32_t low = 0;
                if (m_end - p < 6 || p[0] != '\\' || p[1] != 'u' || !hex4(p + 2, low) || low < 0xDC00 || low > 0xDFFF)
                    return fail(badEscape);  // a high surrogate must be followed by a low one
                p += 6;
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(scratch, unit);
            break;
        }
        default: return fail(badEscape);
        }
    }
}

// The digits of a short decimal (at most 15) and the powers of ten it may be
// divided by (a fraction has no more digits than the whole number): all are
// exact doubles.
constexpr int kShortDecimalDigits = 15;
constexpr double kExactPowersOfTen[kShortDecimalDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A decimal of more digits than a double holds exactly, at most 19 of them
// (so `mantissa` holds them all) with `fraction` after the point, as the
// nearest double. In the x87 format's 64-bit significand both the digits and
// the power of ten are exact (5^19 < 2^64), so their quotient is rounded
// once, to 64 bits. Rounding that again to a double's 53 bits gives the
// correctly rounded value unless it lies exactly halfway between two doubles:
// then the true quotient may lie on either side, and this gives up (false),
// as it does off x86 (where long double is not this format).
bool longDecimal(quint64 mantissa, int fraction, double &out)
{
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
    static constexpr long double kPowers[20] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                                1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                                1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};
    if (fraction < 0 || fraction > 19)
        return false;
    const long double quotient = static_cast<long double>(mantissa) / kPowers[fraction];
    quint64 significand = 0;  // the first eight bytes of the x87 format
    std::memcpy(&significand, &quotient, sizeof significand);
    if ((significand & 0x7FF) == 0x400)
        return false;
    out = double(quotient);
    return true;
#else
    Q_UNUSED(mantissa);
    Q_UNUSED(fraction);
    Q_UNUSED(out);
    return false;
#endif
}

bool Decoder::number(Number &out)
{
    const char *const start = m_p;
    const char *p = m_p;
    auto malformed = [this] { return fail(QStringLiteral("malformed number in the body")); };
    // The digits are gathered while they are checked; `digits` counts them
    // all, `fraction` those after the point. The mantissa is only used when
    // there are few enough digits for it to hold them (more overflow it).
    // gather() reads a run of digits and tells how many there were.
    quint64 mantissa = 0;
    int digits = 0;
    auto gather = [&] {
        const char *const from = p;
        p = digitRun(p, m_end, mantissa);
        digits += int(p - from);
        return int(p - from);
    };
    const bool negative = p < m_end && *p == '-';
    if (negative)
        ++p;
    if (p < m_end && *p == '0')
        ++p;
    else if (p < m_end && isDigit(*p))
        gather();
    else
        return malformed();
    bool integer = true;
    bool exponent = false;
    int fraction = 0;
    if (p < m_end && *p == '.') {
        integer = false;
        ++p;
        fraction = gather();
        if (fraction == 0)
            return malformed();
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        integer = false;
        exponent = true;
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        const char *expDigits = p;
        while (p < m_end && isDigit(*p))
            ++p;
        if (p == expDigits)
            return malformed();
    }
    out = Number{};
    if (integer && digits <= 18) {
        // Fits 64 bits whatever the digits.
        out.isInteger = true;
        out.integer = negative ? -qint64(mantissa) : qint64(mantissa);
        m_p = p;
        return true;
    }
    if (!integer && !exponent && digits <= kShortDecimalDigits) {
        // Both the digits (below 2^53) and the power of ten are exact
        // doubles, so one division is the correctly rounded value: the same
        // double a full conversion gives, without one.
        out.real = double(mantissa) / kExactPowersOfTen[fraction];
        if (negative)
            out.real = -out.real;
        m_p = p;
        return true;
    }
    if (integer) {
        const auto r = std::from_chars(start, p, out.integer);
        if (r.ec == std::errc()) {
            out.isInteger = true;
            m_p = p;
            return true;
        }
        out.tooLong = true;
    }
    const auto r = std::from_chars(start, p, out.real);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small to tell from zero reads as zero; too large is refused.
        const std::string_view text(start, size_t(p - start));
        const size_t e = text.find_first_of("eE");
        if (integer || e == std::string_view::npos || e + 1 >= text.size() || text[e + 1] != '-')
            return fail(QStringLiteral("number out of range in the body"));
        out.real = *start == '-' ? -0.0 : 0.0;
    } else if (r.ec != std::errc() || r.ptr != p) {
        return malformed();
    }
    m_p = p;
    return true;
}

bool Decoder::word(std::string_view w)
{
    if (size_t(m_end - m_p) >= w.size() && std::memcmp(m_p, w.data(), w.size()) == 0) {
        m_p += w.size();
        return true;
    }
    return fail(QStringLiteral("misspelt true, false or null in the body"));
}

template <typename Each>
bool Decoder::elements(int level, Each &&each)
{
    if (level > kMaxDepth)
        return tooDeep();
    ++m_p;  // '['
    skipSpace();
    if (m_p < m_end && *m_p == ']') {
        ++m_p;
        return true;
    }
    for (qsizetype i = 0;; ++i) {
        if (!each(i))
            return false;
        skipSpace();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            continue;
        }
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        return syntax("',' or ']'");
    }
}

template <typename Each>
bool Decoder::members(int level, Each &&each)
{
    if (level > kMaxDepth)
        return tooDeep();
    ++m_p;  // '{'
    skipSpace();
    if (m_p < m_end && *m_p == '}') {
        ++m_p;
        return true;
    }
    for (;;) {
        skipSpace();
        if (m_p >= m_end || *m_p != '"')
            return syntax("a member name");
        std::string_view key;
        if (!string(key, m_keyScratch))
            return false;
        skipSpace();
        if (m_p >= m_end || *m_p != ':')
            return syntax("':'");
        ++m_p;
        if (!each(key))
            return false;
        skipSpace();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            continue;
        }
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        return syntax("',' or '}'");
    }
}

bool Decoder::value(Value &out, int depth)
{
    if (!next())
        return false;
    switch (*m_p) {
    case '[': {
        QList<Value> list;
        if (!elements(depth + 1, [&](qsizetype i) {
                Value item;
                if (!value(item, depth + 1))
                    return at(QStringLiteral("[%1]").arg(i));
                list.append(std::move(item));
                return true;
            }))
            return false;
        out = Value(std::move(list));
        return true;
    }
    case '{': return objectOrTable(out, depth);
    case '"': {
        std::string_view s;
        if (!string(s, m_valueScratch))
            return false;
        out = Value(utf8(s));
        return true;
    }
    case 't': out = Value(true); return word("true");
    case 'f': out = Value(false); return word("false");
    case 'n': out = Value(); return word("null");
    default: break;
    }
    if (!startsNumber(*m_p))
        return syntax("a value");
    Number n;
    if (!number(n))
        return false;
    if (n.tooLong)
        return fail(QStringLiteral("integer out of the 64-bit range"));
    out = n.isInteger ? Value(n.integer) : Value(n.real);
    return true;
}

// Reads a value only to check it (members nobody asked for).
bool Decoder::skip(int depth)
{
    if (!next())
        return false;
    switch (*m_p) {
    case '[': return elements(depth + 1, [&](qsizetype) { return skip(depth + 1); });
    case '{': return members(depth + 1, [&](std::string_view) { return skip(depth + 1); });
    case '"': {
        std::string_view s;
        return string(s, m_valueScratch);
    }
    case 't': return word("true");
    case 'f': return word("false");
    case 'n': return word("null");
    default: break;
    }
    if (!startsNumber(*m_p))
        return syntax("a value");
    Number n;
    return number(n);
}

// An object is a marshalled object (type, id, fields), a table (columns,
// rows) or, with none of those members, a plain JSON object. Other members
// of a marshalled object or a table are dropped. Rows are read as they come
// when the columns came first (as the protocol writes them); rows before
// their columns are checked, and read once the columns are known.
bool Decoder::objectOrTable(Value &out, int depth)
{
    const int level = depth + 1;
    bool haveType = false, haveId = false, haveFields = false, haveColumns = false;
    const char *rowsAt = nullptr;
    std::optional<TableData> table;
    QString type;
    QList<Field> fieldList, others;
    QList<FieldDef> defs;
    const bool read = members(level, [&](std::string_view key) -> bool {
        if (key == "type") {
            if (std::exchange(haveType, true))
                return duplicate(key);
            if (!next())
                return false;
            std::string_view s;
            if (*m_p != '"')
                return fail(QStringLiteral("\"type\" must be a string, got ") + nextKind());
            if (!string(s, m_valueScratch))
                return false;
            type = utf8(s);
        } else if (key == "id") {
            if (std::exchange(haveId, true))
                return duplicate(key);
            if (!next())
                return false;
            const QString wrong = QStringLiteral("\"id\" must be a positive integer");
            if (!startsNumber(*m_p))
                return fail(wrong);
            Number n;
            if (!number(n))
                return false;
            if (!n.isInteger || n.integer < 1)
                return fail(wrong);
        } else if (key == "fields") {
            if (std::exchange(haveFields, true))
                return duplicate(key);
            if (!fields(fieldList, level))
                return at(QStringLiteral(".fields"));
        } else if (key == "ref") {
            return fail(QStringLiteral("object references (\"ref\") are not supported"));
        } else if (key == "columns") {
            if (std::exchange(haveColumns, true))
                return duplicate(key);
            if (!columns(defs, level))
                return at(QStringLiteral(".columns"));
        } else if (key == "rows") {
            if (rowsAt)
                return duplicate(key);
            if (!next())
                return false;
            rowsAt = m_p;
            if (haveColumns) {
                table.emplace(defs);
                if (!rows(*table, level))
                    return at(QStringLiteral(".rows"));
            } else if (!skip(level)) {
                return at(QStringLiteral(".rows"));
            }
        } else {
            Field other{utf8(key), Value()};
            if (!value(other.value, level))
                return at(u'.' + other.name);
            others.append(std::move(other));
        }
        return true;
    });
    if (!read)
        return false;
    const bool isTable = haveColumns || rowsAt;
    const bool isObject = haveType || haveId || haveFields;
    if (isTable && isObject)
        return fail(QStringLiteral("an object with both table and marshalled-object members"));
    if (isTable) {
        if (!haveColumns)
            return fail(QStringLiteral("table without \"columns\""));
        if (!rowsAt)
            return fail(QStringLiteral("table without \"rows\""));
        if (!table) {
            const char *const resume = m_p;
            m_p = rowsAt;
            table.emplace(std::move(defs));
            if (!rows(*table, level))
                return at(QStringLiteral(".rows"));
            m_p = resume;
        }
        out = Value(std::move(*table));
        return true;
    }
    if (isObject) {
        if (!haveType)
            return fail(QStringLiteral("marshalled object without \"type\""));
        if (!haveFields)
            return fail(QStringLiteral("marshalled object without \"fields\""));
        out = Value(Object{std::move(type), std::move(fieldList)});
        return true;
    }
    // A plain JSON object: only meaningful as an ignored member, kept so that
    // it can be read and written again.
    out = Value(Object{QString(), std::move(others)});
    return true;
}

bool Decoder::fields(QList<Field> &out, int depth)
{
    if (!next())
        return false;
    if (*m_p != '{')
        return fail(QStringLiteral("expected an object of fields, got ") + nextKind());
    return members(depth + 1, [&](std::string_view key) {
        Field field{utf8(key), Value()};
        if (!value(field.value, depth + 1))
            return at(u'.' + field.name);
        out.append(std::move(field));
        return true;
    });
}

bool Decoder::columns(QList<FieldDef> &out, int depth)
{
    if (!next())
        return false;
    if (*m_p != '[')
        return fail(QStringLiteral("expected an array of columns, got ") + nextKind());
    return elements(depth + 1, [&](qsizetype i) {
        FieldDef def;
        if (!column(def, depth + 1))
            return at(QStringLiteral("[%1]").arg(i));
        out.append(std::move(def));
        return true;
    });
}

bool Decoder::column(FieldDef &out, int depth)
{
    if (!next())
        return false;
    if (*m_p != '{')
        return fail(QStringLiteral("expected a column object (name, type, size), got ") + nextKind());
    bool haveName = false, haveType = false, haveSize = false;
    const bool read = members(depth + 1, [&](std::string_view key) -> bool {
        const bool isName = key == "name";
        if (isName || key == "type") {
            if (std::exchange(isName ? haveName : haveType, true))
                return duplicate(key);
            const QString what = quoted(key);
            if (!next())
                return false;
            if (*m_p != '"')
                return fail(what + u" must be a string, got " + nextKind());
            std::string_view s;
            if (!string(s, m_valueScratch))
                return false;
            if (isName) {
                out.name = utf8(s);
            } else {
                bool known = false;
                out.type = fieldTypeFromName(utf8(s), &known);
                if (!known)
                    return fail(QStringLiteral("unknown column type ") + quoted(s));
            }
        } else if (key == "size") {
            if (std::exchange(haveSize, true))
                return duplicate(key);
            if (!next())
                return false;
            const QString wrong = QStringLiteral("\"size\" must be a non-negative 32-bit integer");
            if (!startsNumber(*m_p))
                return fail(wrong);
            Number n;
            if (!number(n))
                return false;
            if (!n.isInteger || n.integer < 0 || n.integer > std::numeric_limits<int>::max())
                return fail(wrong);
            out.size = int(n.integer);
        } else if (!skip(depth + 1)) {
            return false;
        }
        return true;
    });
    if (!read)
        return false;
    if (!haveName)
        return fail(QStringLiteral("column without \"name\""));
    if (!haveType)
        return fail(QStringLiteral("column \"%1\" without \"type\"").arg(out.name));
    return true;
}

std::atomic<int> g_splitRowArrays{0};

// Work handed to a thread of the global pool that the handing thread can
// still take back: until a pool thread begins it, takeBack() makes sure it
// never runs; once it has begun, finish() waits for its end. Nothing ever
// waits for a run that has not begun. The hand-over is marked for
// ThreadSanitizer (platform/os/threadhandover.h).
class PoolRun
{
public:
    // Begun at once on a free pool thread; nullptr when none is free.
    static std::shared_ptr<PoolRun> tryStart(std::function<void()> work)
    {
        auto run = std::shared_ptr<PoolRun>(new PoolRun(std::move(work)));
        auto task = std::make_unique<Task>(run);
        if (!QThreadPool::globalInstance()->tryStart(task.get()))
            return nullptr;
        task.release();  // the pool deletes it after its run
        return run;
    }

    // Queued until a pool thread is free.
    static std::shared_ptr<PoolRun> queue(std::function<void()> work)
    {
        auto run = std::shared_ptr<PoolRun>(new PoolRun(std::move(work)));
        QThreadPool::globalInstance()->start(new Task(run));
        return run;
    }

    // True when the run had not begun: now it never will.
    bool takeBack()
    {
        int pending = Pending;
        return m_state.compare_exchange_strong(pending, TakenBack) || pending == TakenBack;
    }

    // Takes back a run that has not begun and waits for one that has; true
    // when it ran.
    bool finish()
    {
        if (takeBack())
            return false;
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_state == Done; });
        return true;
    }

private:
    enum State { Pending, Running, Done, TakenBack };

    // The pool's side: takes the hand-over, then claims the run.
    class Task : public QRunnable
    {
    public:
        explicit Task(std::shared_ptr<PoolRun> run) : m_run(std::move(run)) { ZELVORI_HANDED_OVER(this); }
        void run() override
        {
            ZELVORI_TAKEN_OVER(this);
            int pending = Pending;
            if (!m_run->m_state.compare_exchange_strong(pending, Running))
                return;  // taken back before it began
            m_run->m_work();
            const std::lock_guard lock(m_run->m_mutex);
            m_run->m_state = Done;
            m_run->m_done.notify_all();
        }

    private:
        std::shared_ptr<PoolRun> m_run;
    };

    explicit PoolRun(std::function<void()> work) : m_work(std::move(work)) {}

    std::function<void()> m_work;
    std::atomic<int> m_state{Pending};
    std::mutex m_mutex;
    std::condition_variable m_done;
};

// The second half of a large rows array, read into a table of its own on a
// thread of the global pool while the decoder reads the first half.
//
// It starts at a row found near the middle of the array by the bytes "],["
// alone: a guess, as those bytes may as well stand inside a text or belong
// to something after the array. Its rows are joined in only when the
// decoder, reading from the front, ends a row exactly where the guess
// begins; then the guess was a row boundary and the half read exactly what
// the decoder would have read. Otherwise, and when the half met anything it
// could not read, it is dropped and the decoder reads on by itself, so a
// body decodes, or fails with the same message, as if read in one pass.
// When no pool thread is free, or the decoder gets there before the half
// started, nothing runs twice: the decoder simply reads on.
class SecondHalf {
public:
    // Arrays shorter than this (about 2 500 rows of 40 columns) are read in
    // one pass: handing half to another thread would gain little.
    static constexpr std::ptrdiff_t kMinBytes = 1 << 20;

    // Starts the second half of the rows array at `rowsBegin` (its '['),
    // or nothing when the rest of the body is short, no "],[" follows its
    // middle, or no pool thread is free.
    static std::unique_ptr<SecondHalf> start(const char *begin, const char *rowsBegin, const char *end,
                                             const QList<FieldDef> &fields, int depth)
    {
        if (end - rowsBegin < kMinBytes)
            return nullptr;
        const std::string_view rest(rowsBegin + (end - rowsBegin) / 2, size_t(end - rowsBegin) / 2);
        const size_t found = rest.find("],[");
        if (found == std::string_view::npos)
            return nullptr;
        const char *const joint = rest.data() + found + 2;
        auto shared = std::make_shared<Shared>(fields);
        auto run = PoolRun::tryStart([shared, begin, end, joint, depth] {
            Decoder d(begin, end, joint - 1, &shared->cancel);
            try {
                shared->ok = d.readRows(shared->table, depth, nullptr);
            } catch (...) {
                // A table beyond its limits: the decoder, reading on by
                // itself, meets the same and throws it to its caller.
            }
            shared->rowsEnd = d.position();
        });
        if (!run)
            return nullptr;
        return std::unique_ptr<SecondHalf>(new SecondHalf(std::move(shared), std::move(run), joint));
    }

    ~SecondHalf()
    {
        drop();
        m_run->finish();
    }

    // Not to be joined: a half that has not begun never will, one that is
    // reading stops at its next row. Does not wait.
    void drop()
    {
        m_shared->cancel = true;
        m_run->takeBack();
    }

    // Where the half's first row begins.
    const char *joint() const { return m_joint; }

    // Once the decoder's row `rows - 1` ended at the joint: the half's rows
    // appended to `table` (cut to `rows` rows first) and the end of the
    // array (just after its ']'); nullptr, `table` untouched, when the half
    // did not run or failed.
    const char *join(TableData &table, int rows)
    {
        if (!m_run->finish() || !m_shared->ok)
            return nullptr;
        // Beyond what one pass could hold, one pass must say so.
        if (qint64(rows) + m_shared->table.rowCount() > kMostRows)
            return nullptr;
        table.truncateRows(rows);
        // Most of a join is the first writes into the joined table's new
        // rows, whose pages the kernel maps and clears one at a time: two
        // threads take it from 16-19 ms to 9-11 ms at 100 000 rows (medians).
        if (!table.appendRowsOf(m_shared->table, detail::runOnTwoThreads))
            return nullptr;
        g_splitRowArrays.fetch_add(1, std::memory_order_relaxed);
        return m_shared->rowsEnd;
    }

private:
    // What the half's run and the decoder share; the run's results are read
    // only after PoolRun::finish().
    struct Shared {
        explicit Shared(const QList<FieldDef> &fields) : table(fields) {}
        std::atomic<bool> cancel{false};
        TableData table;
        bool ok = false;
        const char *rowsEnd = nullptr;
    };

    SecondHalf(std::shared_ptr<Shared> shared, std::shared_ptr<PoolRun> run, const char *joint)
        : m_shared(std::move(shared)), m_run(std::move(run)), m_joint(joint)
    {
    }

    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<PoolRun> m_run;
    const char *const m_joint;
};

bool Decoder::rows(TableData &table, int depth)
{
    if (!next())
        return false;
    if (*m_p != '[')
        return fail(QStringLiteral("expected an array of rows, got ") + nextKind());
    const std::unique_ptr<SecondHalf> half = SecondHalf::start(m_begin, m_p, m_end, table.fields(), depth);
    return readRows(table, depth, half.get());
}

bool Decoder::readRows(TableData &table, int depth, SecondHalf *half)
{
    std::vector<CellLane> lanes;
    lanes.reserve(size_t(table.fieldCount()));
    for (const FieldDef &f : table.fields())
        lanes.push_back(laneOf(f.type));
    const char *const first = m_p;
    int read = 0;
    const bool ok = elements(depth + 1, [&](qsizetype index) {
        const int row = int(index);
        if (row == kSampleRows)
            reserveFromSample(table, first, row);
        if (!next())
            return at(QStringLiteral("[%1]").arg(row));
        if (*m_p != '[')
            return fail(QStringLiteral("expected a row array, got ") + nextKind()), at(QStringLiteral("[%1]").arg(row));
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            return fail(QStringLiteral("cancelled"));
        if (row == table.rowCount())
            table.appendRows(kRowBlock);
        read = row + 1;
        if (!this->row(table, row, lanes, depth + 2))
            return false;
        if (half && m_p >= half->joint() - 1) {
            // Decided: this row ends at the half's first row, or past it.
            const char *rowsEnd = m_p == half->joint() - 1 ? half->join(table, read) : nullptr;
            if (rowsEnd) {
                read = table.rowCount();
                m_p = rowsEnd - 1;  // the array's ']', which elements() reads
            } else {
                half->drop();
            }
            half = nullptr;
        }
        return true;
    });
    table.truncateRows(read);  // the unused rest of the last block
    return ok;
}

// One row array (at its '[') into the table's row `row`, cells in column
// order. A failure names the row, or the row and the cell with its column.
bool Decoder::row(TableData &table, int row, const std::vector<CellLane> &lanes, int level)
{
    const int width = int(lanes.size());
    int col = 0;
    bool placed = false;
    const bool read = elements(level, [&](qsizetype) {
        if (col >= width)
            return fail(QStringLiteral("row has more than %1 cells").arg(width));
        if (!plainCell(table, row, col, lanes[size_t(col)]) && !cell(table, row, col, table.field(col).type)) {
            placed = true;
            const FieldDef &f = table.field(col);
            return at(QStringLiteral("[%1][%2] (column %3, %4)").arg(row).arg(col).arg(f.name, fieldTypeName(f.type)));
        }
        ++col;
        return true;
    });
    const auto rowPlace = [row] { return QStringLiteral("[%1]").arg(row); };
    if (!read)
        return placed ? false : at(rowPlace());
    if (col != width)
        return fail(QStringLiteral("row has %1 cells, expected %2").arg(col).arg(width)), at(rowPlace());
    return true;
}

// The fast lane of one cell: null, a plain number (no exponent, at most 19
// digits with a fraction or 18 without, no leading zero) in a numeric column,
// or a string without escapes in a text column, read straight into the
// table's row `row`. False, having consumed nothing but blanks, for anything
// else: cell() then reads it, or words what is wrong with it.
bool Decoder::plainCell(TableData &table, int row, int col, CellLane lane)
{
    if (m_p < m_end && static_cast<unsigned char>(*m_p) <= ' ')
        skipSpace();
    const char *p = m_p;
    if (p >= m_end)
        return false;
    if (*p == 'n') {
        if (m_end - p < 4 || std::memcmp(p, "null", 4) != 0)
            return false;
        m_p = p + 4;  // a new row's cells start null
        return true;
    }
    if (lane == CellLane::Text) {
        if (*p != '"')
            return false;
        const char *const stop = plainRunEnd(p + 1, m_end);
        if (stop >= m_end || *stop != '"')
            return false;
        table.putUtf8(row, col, QByteArrayView(p + 1, stop - (p + 1)));
        m_p = stop + 1;
        return true;
    }
    if (lane == CellLane::Other)
        return false;

    const bool negative = *p == '-';
    if (negative)
        ++p;
    // The digits are gathered as they are read; a number of more than 19
    // (which would not fit 64 bits) is left to the full reader below.
    quint64 mantissa = 0;
    const char *const whole = p;
    p = digitRun(p, m_end, mantissa);
    std::ptrdiff_t digits = p - whole;
    std::ptrdiff_t fraction = 0;
    if (digits == 0 || digits > 19 || (*whole == '0' && digits > 1))
        return false;
    if (p < m_end && *p == '.') {
        const char *const point = ++p;
        p = digitRun(p, m_end, mantissa);
        fraction = p - point;
        digits += fraction;
        if (fraction == 0 || digits > 19)
            return false;
    }
    if (p < m_end && (*p == '.' || *p == 'e' || *p == 'E'))
        return false;  // an exponent, or a second point
    if (fraction == 0) {
        if (digits > 18)
            return false;
        const qint64 value = negative ? -qint64(mantissa) : qint64(mantissa);
        switch (lane) {
        case CellLane::Int32:
            if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
                return false;
            [[fallthrough]];
        case CellLane::Int64: table.putInt(row, col, value); break;
        default: table.putReal(row, col, double(value)); break;
        }
    } else if (lane != CellLane::Real) {
        return false;
    } else if (digits <= kShortDecimalDigits) {
        // As in number(): both the digits and the power of ten are exact
        // doubles, so one division is the correctly rounded value.
        const double value = double(mantissa) / kExactPowersOfTen[fraction];
        table.putReal(row, col, negative ? -value : value);
    } else {
        // More digits than a double holds exactly (a computed value written
        // in its shortest form): one extended division where that rounds
        // right, else the full conversion of the token read above.
        double value = 0;
        if (longDecimal(mantissa, int(fraction), value)) {
            value = negative ? -value : value;
        } else {
            const auto r = std::from_chars(m_p, p, value);
            if (r.ec != std::errc() || r.ptr != p)
                return false;
        }
        table.putReal(row, col, value);
    }
    m_p = p;
    return true;
}

// The table's size is not known before its rows are read. After the first
// kSampleRows rows it is estimated from the bytes they took: the rest of the
// body holds about as many rows per byte, and each text column about as
// much text per row, so the columns are reserved once instead of regrown
// (and copied) while a large table arrives. Never more rows are reserved
// than the rest of the body could hold (a cell takes at least two bytes),
// so an odd sample cannot make the reserve run far beyond the body; a
// sample that underestimates only means the columns grow as they would
// anyway.
void Decoder::reserveFromSample(TableData &table, const char *rowsBegin, int sampled)
{
    const double used = double(m_p - rowsBegin);
    const double left = double(m_end - m_p);
    if (used <= 0 || left <= 0)
        return;
    const int width = std::max(table.fieldCount(), 1);
    const double estimate = std::min(left * sampled / used * 1.1 + 16, left / (2.0 * width));
    const qsizetype more = qsizetype(estimate);
    table.reserveRows(sampled + more);
    for (int col = 0; col < table.fieldCount(); ++col) {
        if (!isTextFieldType(table.field(col).type))
            continue;
        qsizetype text = 0;
        for (int row = 0; row < sampled; ++row)
            text += table.utf8Value(row, col).size();
        table.reserveText(col, qsizetype(double(text) / sampled * 1.1 * double(more)) + 16);
    }
}

bool Decoder::cell(TableData &table, int row, int col, FieldType type)
{
    if (!next())
        return false;
    const char first = *m_p;
    if (first == 'n')
        return word("null");  // a new row's cells start null
    const auto wrongKind = [&](const char *expected) {
        return fail(QLatin1String("expected ") + QLatin1String(expected) + u", got " + nextKind());
    };
    Number n;
    switch (type) {
    case FieldType::Integer:
    case FieldType::LargeInt: {
        if (!startsNumber(first))
            return wrongKind("an integer");
        if (!number(n))
            return false;
        qint64 i = n.integer;
        if (n.tooLong)
            return fail(QStringLiteral("integer out of the 64-bit range"));
        if (!n.isInteger) {
            // A whole number written as a double (12.0) is still that integer.
            if (std::trunc(n.real) != n.real || std::fabs(n.real) >= 9.2e18)
                return fail(QStringLiteral("expected an integer, got %1").arg(n.real, 0, 'g', 17));
            i = qint64(n.real);
        }
        if (type == FieldType::Integer && (i < std::numeric_limits<qint32>::min() || i > std::numeric_limits<qint32>::max()))
            return fail(QStringLiteral("integer %1 out of the 32-bit range").arg(i));
        table.setInt(row, col, i);
        return true;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::DateTime: {
        if (!startsNumber(first))
            return wrongKind("a number");
        if (!number(n))
            return false;
        const double d = n.isInteger ? double(n.integer) : n.real;
        if (type == FieldType::Date && std::trunc(d) != d)
            return fail(QStringLiteral("expected a day number without fraction, got %1").arg(d, 0, 'g', 17));
        table.setDouble(row, col, d);
        return true;
    }
    case FieldType::Bcd: {
        // Kept as decimal text. The text form is exact; a number is written
        // back in its shortest round-trip form.
        char buf[40];
        std::string_view text;
        if (first == '"') {
            if (!string(text, m_valueScratch))
                return false;
            if (!isJsonNumber(text))
                return fail(QStringLiteral("expected a decimal number, got ") + quoted(text));
        } else if (startsNumber(first)) {
            if (!number(n))
                return false;
            const std::to_chars_result r = n.isInteger ? std::to_chars(buf, buf + sizeof buf, n.integer)
                                                       : std::to_chars(buf, buf + sizeof buf, n.real);
            text = std::string_view(buf, size_t(r.ptr - buf));
        } else {
            return wrongKind("a decimal number or its text");
        }
        table.setStringUtf8(row, col, QByteArrayView(text.data(), qsizetype(text.size())));
        return true;
    }
    case FieldType::Boolean:
        if (first == 't') {
            if (!word("true"))
                return false;
            table.setBool(row, col, true);
            return true;
        }
        if (first == 'f') {
            if (!word("false"))
                return false;
            table.setBool(row, col, false);
            return true;
        }
        return wrongKind("true or false");
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob: {
        if (first != '"')
            return wrongKind(type == FieldType::Blob ? "a base64 string" : "a string");
        std::string_view s;
        if (!string(s, m_valueScratch))
            return false;
        if (type == FieldType::Blob && !isBase64(s))
            return fail(QStringLiteral("expected a base64 string"));
        table.setStringUtf8(row, col, QByteArrayView(s.data(), qsizetype(s.size())));
        return true;
    }
    }
    return fail(QStringLiteral("unsupported column type"));
}

bool Decoder::body(std::string_view key, QList<Value> &out, QString &errorText, bool wantError)
{
    skipSpace();
    if (m_p >= m_end)
        return fail(QStringLiteral("empty body, expected a JSON object"));
    if (*m_p != '{')
        return fail(QStringLiteral("expected a JSON object, got ") + nextKind());
    bool seen = false;
    const QString name = key == "_parameters" ? QStringLiteral("parameter") : utf8(key);
    const bool read = members(1, [&](std::string_view member) -> bool {
        if (member != key)
            return skip(1);  // other members of the envelope are not ours, but must be JSON
        if (std::exchange(seen, true))
            return duplicate(member);
        if (!next())
            return false;
        if (wantError) {
            if (*m_p != '"')
                return fail(quoted(key) + u" must be a string, got " + nextKind());
            std::string_view s;
            if (!string(s, m_valueScratch))
                return false;
            errorText = utf8(s);
            return true;
        }
        if (*m_p != '[')
            return fail(quoted(key) + u" must be an array, got " + nextKind());
        return elements(2, [&](qsizetype i) {
            Value item;
            if (!value(item, 2))
                return at(name + QStringLiteral("[%1]").arg(i));
            out.append(std::move(item));
            return true;
        });
    });
    if (!read)
        return false;
    skipSpace();
    if (m_p != m_end)
        return fail(QStringLiteral("invalid JSON (more after the end of the body's object, at byte %1)").arg(m_p - m_begin));
    if (!seen)
        return fail(QStringLiteral("missing member ") + quoted(key));
    return true;
}

struct Decoded {
    QList<Value> values;
    QString errorText;
};

Result<Decoded> decodeBody(const QByteArray &body, std::string_view key, bool wantError)
{
    const char *const begin = body.constData();
    const size_t len = size_t(body.size());
    if (!simdjson::validate_utf8(begin, len))
        return Error{QStringLiteral("invalid UTF-8 in the body")};
    Decoder d(begin, begin + len);
    Decoded out;
    if (!d.body(key, out.values, out.errorText, wantError))
        return d.error();
    return out;
}

} // namespace

namespace detail {
int splitRowArrays()
{
    return g_splitRowArrays.load(std::memory_order_relaxed);
}

void runOnTwoThreads(int count, const std::function<void(int)> &task)
{
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto runTheRest = [&] {
        try {
            for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1))
                task(i);
        } catch (...) {
            next = count;  // the other thread takes no further index
            const std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    // The helper touches this frame only once it has begun, and a begun run
    // is waited for; one that has not begun by then never will.
    const std::shared_ptr<PoolRun> helper = PoolRun::queue(runTheRest);
    runTheRest();
    helper->finish();
    if (failure)
        std::rethrow_exception(failure);
}
} // namespace detail

Result<QList<Value>> decodeRequest(const QByteArray &body)
{
    Result<Decoded> r = decodeBody(body, "_parameters", false);
    if (!r)
        return r.error();
    return std::move(r.value().values);
}

Result<QList<Value>> decodeResult(const QByteArray &body)
{
    Result<Decoded> r = decodeBody(body, "result", false);
    if (!r)
        return r.error();
    return std::move(r.value().values);
}

Result<QString> decodeError(const QByteArray &body)
{
    Result<Decoded> r = decodeBody(body, "error", true);
    if (!r)
        return r.error();
    return std::move(r.value().errorText);
}

} // namespace wire
