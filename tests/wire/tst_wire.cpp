/*
 * Tests a JSON wire codec end to end: scalars, byte streams, registered gadget objects and typed
 * tables are turned into `Value`s, wrapped in request, result or error envelopes, encoded, decoded
 * back and compared. The helpers `sampleKayit`, `allTypesTable` and `roundTrip` supply shared
 * fixtures, and most slots push them through encode then decode. `initTestCase` registers the two
 * gadget types before any other slot runs, and every marshalling slot depends on that. Other slots
 * feed the decoder hostile input (truncated, corrupted, too deeply nested, oversized) and check
 * that it fails with a message instead of crashing or misreading. Random inputs come from fixed
 * seeds, so each run sees the same data.
 */
#include "wire/codec.h"
#include "wire/marshal.h"
#include "wire/reader.h"
#include "wire/value.h"

#include "platform/dataset/tabledata.h"

#include <QRandomGenerator>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <charconv>

#include <sys/mman.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using wire::Value;

// Small transfer objects of our own, shaped like the real ones: scalars of
// every supported kind, a nested object and an array of objects.
struct Ekran {
    Q_GADGET
    Q_PROPERTY(int SiraNo MEMBER FSiraNo)
    Q_PROPERTY(QString Baslik MEMBER FBaslik)
public:
    // On the wire these members appear under the keys FSiraNo and FBaslik, the member names rather
    // than the property names, as the expected JSON in marshalledForm shows.
    int FSiraNo = 0;
    QString FBaslik;
    // The defaulted comparison lets QCOMPARE check a whole decoded struct against the original in
    // one step.
    friend bool operator==(const Ekran &, const Ekran &) = default;
};

// Covers each property kind the marshaller handles here: QString, int, qint64, double, bool, a
// nested gadget and a list of gadgets.
struct Kayit {
    Q_GADGET
    Q_PROPERTY(QString Adi MEMBER FAdi)
    Q_PROPERTY(int Sirano MEMBER FSirano)
    Q_PROPERTY(qint64 Boy MEMBER FBoy)
    Q_PROPERTY(double KDV MEMBER FKDV)
    Q_PROPERTY(bool Varmi MEMBER FVarmi)
    Q_PROPERTY(QString Birim MEMBER FBirim)
    Q_PROPERTY(Ekran Ilk MEMBER FIlk)
    Q_PROPERTY(QList<Ekran> Ekranlar MEMBER FEkranlar)
public:
    QString FAdi;
    int FSirano = 0;
    qint64 FBoy = 0;
    // FKDV and FBirim start from non-zero defaults, so unmarshalMembers can tell a member left at
    // its default apart from one that decoding reset to zero or empty.
    double FKDV = 20;
    bool FVarmi = false;
    QString FBirim = u"ADET"_s;
    Ekran FIlk;
    QList<Ekran> FEkranlar;
    friend bool operator==(const Kayit &, const Kayit &) = default;
};

// Registered under no name: marshalling it is a programming fault.
struct Kayitsiz {
    Q_GADGET
    Q_PROPERTY(int X MEMBER FX)
public:
    int FX = 0;
};

namespace {

// Every member gets a value that differs from its default. The two-item list makes the object ids
// run from 1 to 4 in marshalledForm.
Kayit sampleKayit()
{
    Kayit k;
    // Quotes, a backslash and non-ASCII letters exercise string escaping and UTF-8 output in the
    // same field.
    k.FAdi = u"Bağlantı \"çift\" \\ tırnak"_s;
    k.FSirano = 7;
    k.FBoy = 9007199254740993LL;  // not representable as a double
    // 0.1 has no exact binary form, so the encoder must pick the shortest text that reads back to
    // the same double.
    k.FKDV = 0.1;
    k.FVarmi = true;
    k.FBirim = u"KUTU"_s;
    k.FIlk = Ekran{1, u"ilk"_s};
    k.FEkranlar = {Ekran{2, u"iki"_s}, Ekran{3, u"üç"_s}};
    return k;
}

// Wraps one value in a result envelope, encodes it, decodes it and returns the single decoded
// value.
Value roundTrip(const Value &v)
{
    auto r = wire::decodeResult(wire::encodeResult({v}));
    if (!r || r->size() != 1) {
        qWarning() << "round trip failed:" << r.errorText();
        // On failure it returns a marker string instead of dereferencing an empty result, so the
        // caller's QCOMPARE fails with a readable difference rather than crashing.
        return Value(u"<round trip failed>"_s);
    }
    return r->first();
}

// Builds one column of every FieldType and three rows: extreme values, a row of nulls only, and
// zeros, negatives and empty texts.
TableData allTypesTable()
{
    TableData t({{u"I"_s, FieldType::Integer},
                 {u"L"_s, FieldType::LargeInt},
                 {u"F"_s, FieldType::Float},
                 {u"C"_s, FieldType::Currency},
                 {u"B"_s, FieldType::Bcd},
                 {u"Q"_s, FieldType::Boolean},
                 {u"S"_s, FieldType::String, 50},
                 {u"M"_s, FieldType::Memo},
                 {u"D"_s, FieldType::Date},
                 {u"T"_s, FieldType::DateTime},
                 {u"X"_s, FieldType::Blob}});
    int r = t.appendRow();
    // Extremes are int32 min in the Integer column and int64 max in LargeInt. The Currency cell
    // gets 0.1 + 0.2, whose double is not the same as 0.3, so only an exact transfer keeps it. The
    // Bcd cell gets a 30-digit decimal that no double can hold.
    t.setInt(r, 0, std::numeric_limits<qint32>::min());
    t.setInt(r, 1, std::numeric_limits<qint64>::max());
    t.setDouble(r, 2, 125.5);
    t.setDouble(r, 3, 0.1 + 0.2);
    t.setString(r, 4, u"12345678901234567890.0123456789"_s);
    t.setBool(r, 5, true);
    t.setString(r, 6, u"ABC-10 \"ş\"\n\t"_s);
    t.setString(r, 7, u"uzun metin 🚗"_s);
    t.setDouble(r, 8, 46000);
    t.setDouble(r, 9, 46000.75);
    t.setString(r, 10, u"R0lGODlh"_s);
    // This row is appended and never set, so every cell stays null and the null flags must survive
    // the round trip.
    r = t.appendRow();  // all nulls
    r = t.appendRow();
    t.setInt(r, 0, 0);
    t.setInt(r, 1, -1);
    // Negative zero checks that the sign bit survives. 1e-300 checks a tiny magnitude. A null
    // QString and an empty literal go into the string columns so that isNull is compared for both.
    t.setDouble(r, 2, -0.0);
    t.setDouble(r, 3, 1e-300);
    t.setString(r, 4, u"-0.5"_s);
    t.setBool(r, 5, false);
    t.setString(r, 6, QString());
    t.setString(r, 7, u""_s);
    t.setDouble(r, 8, -1);
    t.setDouble(r, 9, 0.5);
    t.setString(r, 10, u""_s);
    return t;
}

// Splices the columns and rows texts unchanged into a one-table result envelope, so tests can hand
// the decoder malformed table parts directly.
QByteArray tableBody(const QByteArray &columns, const QByteArray &rows)
{
    return "{\"result\":[{\"columns\":" + columns + ",\"rows\":" + rows + "}]}";
}

} // namespace

class TestWire : public QObject {
    Q_OBJECT

private slots:
    // Both gadget types get their wire names here, before any test that marshals or unmarshals
    // runs. Kayitsiz is deliberately left out.
    void initTestCase()
    {
        wire::registerType<Ekran>(u"mobilstokunit.TAcilisEkran"_s);
        wire::registerType<Kayit>(u"baglantiu.TKayit"_s);
    }

    // One row per scalar edge case: both int64 limits, negative zero, the largest and the smallest
    // subnormal double, 1e21, which a plain fixed notation would write with 22 digits, control
    // characters and a character outside the BMP, plus arrays and an untyped object.
    void scalarsRoundTrip_data()
    {
        QTest::addColumn<Value>("value");
        QTest::newRow("null") << Value();
        QTest::newRow("true") << Value(true);
        QTest::newRow("false") << Value(false);
        QTest::newRow("zero") << Value(0);
        QTest::newRow("int64 min") << Value(std::numeric_limits<qint64>::min());
        QTest::newRow("int64 max") << Value(std::numeric_limits<qint64>::max());
        QTest::newRow("double 0.1") << Value(0.1);
        QTest::newRow("double integral") << Value(46000.0);
        QTest::newRow("double negative zero") << Value(-0.0);
        QTest::newRow("double max") << Value(std::numeric_limits<double>::max());
        QTest::newRow("double denormal") << Value(std::numeric_limits<double>::denorm_min());
        QTest::newRow("double 1e21") << Value(1e21);
        QTest::newRow("empty string") << Value(QString());
        QTest::newRow("turkish") << Value(u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
        QTest::newRow("escapes") << Value(u"\"\\/\b\f\n\r\t\u0001\u001f\u007f"_s);
        QTest::newRow("astral") << Value(u"🚗 parça"_s);
        QTest::newRow("array") << Value(QList<Value>{Value(1), Value(u"a"_s), Value(), Value(QList<Value>{})});
        QTest::newRow("plain object") << Value(wire::Object{QString(), {{u"a"_s, Value(1)}, {u"b"_s, Value(QList<Value>{})}}});
    }
    // Each value has to come back equal both as a result and as a request parameter.
    void scalarsRoundTrip()
    {
        QFETCH(Value, value);
        QCOMPARE(roundTrip(value), value);
        // The request body carries the same values.
        auto r = wire::decodeRequest(wire::encodeRequest({value, Value(1)}));
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r.value(), (QList<Value>{value, Value(1)}));
    }

    // Two thousand random doubles must come back with identical bit patterns and still be of kind
    // Double.
    void doublesRoundTripBitForBit()
    {
        QRandomGenerator rng(12345);
        QList<Value> values;
        for (int i = 0; i < 2000; ++i) {
            // Reinterpreting 64 random bits covers every exponent, subnormals and negative zero,
            // far more evenly than random arithmetic would.
            const double d = std::bit_cast<double>(rng.generate64());
            // NaN and infinity patterns are replaced with i / 7, because the encoder refuses
            // non-finite doubles (see nonFiniteDoublesRefuseToEncode).
            values.append(Value(std::isfinite(d) ? d : double(i) / 7.0));
        }
        auto r = wire::decodeResult(wire::encodeResult(values));
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r->size(), values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            QCOMPARE(r->at(i).kind(), Value::Kind::Double);
            // Bit patterns are compared instead of using QCOMPARE on doubles, which tolerates tiny
            // differences and treats 0.0 and -0.0 as equal.
            QCOMPARE(std::bit_cast<quint64>(r->at(i).doubleValue()), std::bit_cast<quint64>(values[i].doubleValue()));
        }
    }

    // Decimal texts as a server writes prices and rates: every one reads as
    // the double that a full, correctly rounded conversion gives (the
    // decoder takes a shortcut for short ones), and integers stay integers.
    void decimalTextsReadExactly()
    {
        // Fixed edge texts: the smallest normal and subnormal doubles, the largest double, 2^53 +
        // 1 written with a fraction, superfluous trailing zeros, and values just below the point
        // where a double's digits stop being exact.
        QList<QByteArray> texts = {"0.1", "-0.0", "0.0", "46000.0", "1.005", "0.000001", "123456789012345.6",
                                   "12345678901234.5", "999999999999999.9", "0.3333333333333333",
                                   "1.50000000000000000000", "2.2250738585072014e-308", "5e-324", "1e22",
                                   "1.7976931348623157e308", "-123.45", "0.0000000000000000000001",
                                   "9007199254740993.0", "100000000000000000000000.0"};
        QRandomGenerator rng(777);
        for (int i = 0; i < 3000; ++i) {
            // The scale, from 0 to 23, sets how many digits follow the decimal point.
            const int scale = int(rng.bounded(24));
            // `%` binds tighter than `>>`, so a value below 10^18 is shifted right by 0 to 59
            // bits, which spreads lengths from 18 digits down to 0.
            const quint64 digits = rng.generate64() % 1000000000000000000ULL >> rng.bounded(60);
            QByteArray t = QByteArray::number(digits);
            if (scale > 0) {
                // Left zeros make sure one digit stays before the point. For example, digits 5
                // with scale 3 gives "5", padded with 3 + 1 - 1 = 3 zeros to "0005", and the point
                // goes in at 4 - 3 = 1, giving "0.005".
                t = QByteArray(std::max<qsizetype>(0, scale + 1 - t.size()), '0') + t;
                t.insert(t.size() - scale, '.');
            }
            texts << (rng.bounded(2) ? "-" + t : t);
        }
        auto r = wire::decodeResult("{\"result\":[" + texts.join(',') + "]}");
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r->size(), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QByteArray &t = texts[i];
            const Value &v = r->at(i);
            // A text with neither a point nor an exponent must decode as an Int, not as a double,
            // so large whole numbers keep every digit.
            if (!t.contains('.') && !t.contains('e')) {
                QCOMPARE(v.kind(), Value::Kind::Int);
                QCOMPARE(v.intValue(), t.toLongLong());
                continue;
            }
            double expected = 0;
            // std::from_chars rounds correctly, so it is the reference the decoder's result must
            // match bit for bit.
            std::from_chars(t.constData(), t.constData() + t.size(), expected);
            QCOMPARE(v.kind(), Value::Kind::Double);
            QVERIFY2(std::bit_cast<quint64>(v.doubleValue()) == std::bit_cast<quint64>(expected), t.constData());
        }
    }

    // Pins the exact bytes the encoder writes for each form, so the form a server receives cannot
    // drift unnoticed.
    void encodedForms_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("integer") << Value(1001) << "1001"_ba;
        // The ".0" keeps a whole double distinguishable from an integer, which is why decoding it
        // gives kind Double again.
        QTest::newRow("integral double keeps a fraction") << Value(46000.0) << "46000.0"_ba;
        QTest::newRow("shortest double") << Value(0.1) << "0.1"_ba;
        QTest::newRow("negative zero") << Value(-0.0) << "-0.0"_ba;
        QTest::newRow("exponent") << Value(1e300) << "1e+300"_ba;
        QTest::newRow("control character") << Value(u"a\u0001b"_s) << "\"a\\u0001b\""_ba;
        QTest::newRow("utf-8 kept") << Value(u"ğ"_s) << "\"\xc4\x9f\""_ba;
        // A byte stream is written as a quoted base64 string, and a null Value (the "no stream"
        // row) as JSON null.
        QTest::newRow("stream") << Value::fromBytes("GIF89a"_ba) << "\"R0lGODlh\""_ba;
        QTest::newRow("no stream") << Value() << "null"_ba;
    }
    void encodedForms()
    {
        QFETCH(Value, value);
        QFETCH(QByteArray, json);
        QCOMPARE(wire::encodeValue(value), json);
    }

    // Covers an empty parameter list, an empty result, escaping inside an error message, and
    // decodeError reading back its own envelope.
    void envelopes()
    {
        QCOMPARE(wire::encodeRequest({}), "{\"_parameters\":[]}"_ba);
        QCOMPARE(wire::encodeRequest({Value(1001)}), "{\"_parameters\":[1001]}"_ba);
        QCOMPARE(wire::encodeResult({}), "{\"result\":[]}"_ba);
        QCOMPARE(wire::encodeError(u"Tablo \"x\" yok"_s), "{\"error\":\"Tablo \\\"x\\\" yok\"}"_ba);
        auto e = wire::decodeError(wire::encodeError(u"Bağlantı yok"_s));
        QVERIFY(e.ok());
        QCOMPARE(e.value(), u"Bağlantı yok"_s);
        // Other members of an envelope are read and dropped; whitespace is fine.
        auto r = wire::decodeResult(" { \"x\" : [1, {\"a\": 2}], \"result\" : [ 6 ] }\n"_ba);
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        QCOMPARE(r.value(), QList<Value>{Value(6)});
    }

    // The decoder reads nothing past a body's last byte: a body that ends
    // right before an inaccessible page decodes, and one cut there fails
    // cleanly instead of reading on.
    void bodiesWithoutSpareRoom()
    {
        // The sample is written so that the page after it cannot be read: if the decoder read even
        // one byte too far, the process would get a fault instead of a failed check.
        const QByteArray text = "{\"result\":[1,\"abc\",[2.5]]}"_ba;
        const QList<Value> expected{Value(1), Value(u"abc"_s), Value(QList<Value>{Value(2.5)})};
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        // Two anonymous pages are mapped. The second becomes the guard below.
        void *map = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(map != MAP_FAILED);
        char *const guard = static_cast<char *>(map) + page;
        // PROT_NONE makes any access to the second page fault.
        QCOMPARE(mprotect(guard, page, PROT_NONE), 0);
        // The bytes placed so that their last one is the last before the guard page.
        const auto atPageEnd = [guard](const QByteArray &bytes) {
            // The start is placed so that the last byte sits right before the guard. For example,
            // a 27-byte text begins 27 bytes before it.
            char *const start = guard - bytes.size();
            std::memcpy(start, bytes.constData(), size_t(bytes.size()));
            // fromRawData wraps the mapped bytes without copying them, so the decoder reads the
            // very bytes that end at the guard.
            return QByteArray::fromRawData(start, bytes.size());
        };
        auto whole = wire::decodeResult(atPageEnd(text));
        // These are cut at different points: before the closing brace, inside a string, and right
        // after an exponent marker. Each must fail without reading on.
        auto cut = wire::decodeResult(atPageEnd(text.left(text.size() - 1)));
        auto cutInString = wire::decodeResult(atPageEnd("{\"result\":[\"ab"_ba));
        auto cutInNumber = wire::decodeResult(atPageEnd("{\"result\":[12.5e"_ba));
        // Unmapping before any check keeps a failing QVERIFY, which returns at once, from leaving
        // the mapping behind.
        munmap(map, 2 * page);
        QVERIFY2(whole.ok(), qPrintable(whole.errorText()));
        QCOMPARE(whole.value(), expected);
        QVERIFY(!cut.ok());
        QVERIFY(!cutInString.ok());
        QVERIFY(!cutInNumber.ok());
    }

    // A stream becomes a string Value on decode, and toBytes must recover the original bytes from
    // it.
    void streams()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        // Lengths 0 to 3 cover each base64 padding case, and the 256-byte buffer covers every byte
        // value.
        for (const QByteArray &bytes : {QByteArray(), "a"_ba, "ab"_ba, "abc"_ba, all}) {
            const Value back = roundTrip(Value::fromBytes(bytes));
            QCOMPARE(back.kind(), Value::Kind::String);  // a stream reads back as its base64 text
            auto b = back.toBytes();
            QVERIFY2(b.ok(), qPrintable(b.errorText()));
            QCOMPARE(b.value(), bytes);
        }
        // A null Value converts to a null byte array without an error, which is the "no stream"
        // case.
        auto none = Value().toBytes();
        QVERIFY(none.ok());
        QVERIFY(none->isNull());
    }

    // Each text must be refused: wrong length, missing padding, the URL alphabet, whitespace,
    // padding followed by more data, three pad characters, and a non-ASCII byte.
    void base64IsStrict_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("bad length") << "QUJD"_ba.left(3);
        QTest::newRow("missing padding") << "QQ"_ba;
        QTest::newRow("url alphabet") << "ab-_"_ba;
        QTest::newRow("whitespace") << "QU JD"_ba;
        QTest::newRow("padding inside") << "QQ==QUJD"_ba;
        QTest::newRow("three pads") << "Q==="_ba;
        QTest::newRow("non-ascii") << "QUJ\xc4"_ba;
    }
    void base64IsStrict()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!wire::fromBase64(text).ok());
        // The same strictness has to hold when the text reaches toBytes through a string Value.
        QVERIFY(!Value(QString::fromLatin1(text)).toBytes().ok());
    }

    void strictReaders_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<bool>("int32");
        QTest::addColumn<bool>("int64");
        QTest::addColumn<bool>("number");
        QTest::newRow("int") << Value(5) << true << true << true;
        QTest::newRow("whole double") << Value(5.0) << true << true << true;
        QTest::newRow("fraction") << Value(5.5) << false << false << true;
        // 2^31 is one past the largest int32 and -2^31 - 1 is one below the smallest, so only the
        // 64-bit reader accepts them.
        QTest::newRow("beyond 32 bits") << Value(qint64(1) << 31) << false << true << true;
        QTest::newRow("below 32 bits") << Value(-(qint64(1) << 31) - 1) << false << true << true;
        // 1e19 is above the int64 maximum of about 9.22e18, so no integer reader may accept it.
        QTest::newRow("double beyond 64 bits") << Value(1e19) << false << false << true;
        QTest::newRow("string") << Value(u"5"_s) << false << false << false;
        QTest::newRow("null") << Value() << false << false << false;
        QTest::newRow("bool") << Value(true) << false << false << false;
    }
    void strictReaders()
    {
        QFETCH(Value, value);
        QFETCH(bool, int32);
        QFETCH(bool, int64);
        QFETCH(bool, number);
        QCOMPARE(value.toInt32().ok(), int32);
        QCOMPARE(value.toInt64().ok(), int64);
        QCOMPARE(value.toDouble().ok(), number);
        // The value is only read back when the reader accepted it. A refusal must produce a
        // message that starts with "expected".
        if (int32)
            QCOMPARE(value.toInt32().value(), 5);
        if (!int32)
            QVERIFY(value.toInt32().error().message.startsWith(u"expected"_s));
    }

    // The object ids count 1 for the outer TKayit, 2 for FIlk, and 3 and 4 for the list items, in
    // the order the members are declared. FBoy is written as an exact integer, not as a double.
    void marshalledForm()
    {
        const QByteArray json = wire::encodeValue(wire::marshal(sampleKayit()));
        // Members in declaration order, ids counting on through nested objects.
        const QByteArray expected =
            "{\"type\":\"baglantiu.TKayit\",\"id\":1,\"fields\":{"
            "\"FAdi\":\"Ba\xc4\x9f\x6c\x61nt\xc4\xb1 \\\"\xc3\xa7ift\\\" \\\\ t\xc4\xb1rnak\",\"FSirano\":7,"
            "\"FBoy\":9007199254740993,\"FKDV\":0.1,\"FVarmi\":true,\"FBirim\":\"KUTU\","
            "\"FIlk\":{\"type\":\"mobilstokunit.TAcilisEkran\",\"id\":2,\"fields\":{\"FSiraNo\":1,\"FBaslik\":\"ilk\"}},"
            "\"FEkranlar\":["
            "{\"type\":\"mobilstokunit.TAcilisEkran\",\"id\":3,\"fields\":{\"FSiraNo\":2,\"FBaslik\":\"iki\"}},"
            "{\"type\":\"mobilstokunit.TAcilisEkran\",\"id\":4,\"fields\":{\"FSiraNo\":3,\"FBaslik\":\"\xc3\xbc\xc3\xa7\"}}]}}"_ba;
        QCOMPARE(json, expected);
        // Each parameter numbers its own objects from 1.
        const QByteArray two = wire::encodeRequest({wire::marshal(Ekran{}), wire::marshal(Ekran{})});
        QCOMPARE(two.count("\"id\":1"), 2);
    }

    // A marshalled struct must come back equal after a round trip, both through the typed
    // unmarshal and through unmarshalAny, which chooses the type from the registered name.
    void marshalRoundTrip()
    {
        const Kayit k = sampleKayit();
        auto back = wire::unmarshal<Kayit>(roundTrip(wire::marshal(k)));
        QVERIFY2(back.ok(), qPrintable(back.errorText()));
        QCOMPARE(back.value(), k);

        Kayit empty;  // an empty array is written as [] and read back empty
        QVERIFY(wire::encodeValue(wire::marshal(empty)).contains("\"FEkranlar\":[]"));
        auto e = wire::unmarshal<Kayit>(roundTrip(wire::marshal(empty)));
        QVERIFY(e.ok());
        QCOMPARE(e.value(), empty);

        // unmarshalAny gets no type argument. The result is then asked for a Kayit, which only
        // works if the wire name was mapped back to the right registered type.
        auto any = wire::unmarshalAny(roundTrip(wire::marshal(k)));
        QVERIFY2(any.ok(), qPrintable(any.errorText()));
        QCOMPARE(any->value<Kayit>(), k);
    }

    // Each row gives the fields object of a TKayit. An empty error column means it must decode,
    // otherwise the error text must contain that fragment.
    void unmarshalMembers_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("error");  // empty: decodes
        // Lenient cases: absent members, unknown members (even nested ones), a null array, a null
        // nested object, and a whole double for an int.
        QTest::newRow("missing members keep defaults") << "{\"FAdi\":\"x\"}"_ba << QString();
        QTest::newRow("unknown member ignored") << "{\"FYok\":[1,{\"a\":[]}],\"FSirano\":3}"_ba << QString();
        QTest::newRow("null array is empty") << "{\"FEkranlar\":null}"_ba << QString();
        QTest::newRow("null object keeps default") << "{\"FIlk\":null}"_ba << QString();
        QTest::newRow("whole double for Integer") << "{\"FSirano\":3.0}"_ba << QString();
        // Strict cases: wrong kinds, fractions, values beyond 32 bits, and a null for a string are
        // refused, with the member named in the message.
        QTest::newRow("string for Integer") << "{\"FSirano\":\"3\"}"_ba << u"member FSirano"_s;
        QTest::newRow("fraction for Integer") << "{\"FSirano\":3.5}"_ba << u"member FSirano"_s;
        QTest::newRow("beyond 32 bits") << "{\"FSirano\":2147483648}"_ba << u"member FSirano"_s;
        QTest::newRow("number for string") << "{\"FAdi\":5}"_ba << u"member FAdi"_s;
        QTest::newRow("null for string") << "{\"FAdi\":null}"_ba << u"member FAdi"_s;
        QTest::newRow("number for Boolean") << "{\"FVarmi\":1}"_ba << u"member FVarmi"_s;
        QTest::newRow("string for Double") << "{\"FKDV\":\"1\"}"_ba << u"member FKDV"_s;
        QTest::newRow("object for array") << "{\"FEkranlar\":{}}"_ba << u"member FEkranlar: expected an array"_s;
        QTest::newRow("plain object for object") << "{\"FIlk\":{\"a\":1}}"_ba << u"member FIlk: expected a marshalled object"_s;
        // Errors inside nested items carry the whole path: member, array index, then inner member.
        QTest::newRow("bad item in array")
            << "{\"FEkranlar\":[{\"type\":\"mobilstokunit.TAcilisEkran\",\"id\":2,\"fields\":{\"FSiraNo\":\"x\"}}]}"_ba
            << u"member FEkranlar: [0]: member FSiraNo"_s;
        QTest::newRow("wrong type in array")
            << "{\"FEkranlar\":[{\"type\":\"baglantiu.TKayit\",\"id\":2,\"fields\":{}}]}"_ba
            << u"expected an object of type \"mobilstokunit.TAcilisEkran\""_s;
    }
    // The fields are wrapped in a TKayit object with id 1 inside a result envelope, so only the
    // fields part changes from row to row.
    void unmarshalMembers()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QString, error);
        auto values = wire::decodeResult("{\"result\":[{\"type\":\"baglantiu.TKayit\",\"id\":1,\"fields\":" + fields + "}]}");
        QVERIFY2(values.ok(), qPrintable(values.errorText()));
        auto k = wire::unmarshal<Kayit>(values->first());
        if (error.isEmpty()) {
            QVERIFY2(k.ok(), qPrintable(k.errorText()));
            // None of the accepted rows sets FBirim or FKDV, so both must still hold the values a
            // default-constructed Kayit has.
            const Kayit defaults;
            QCOMPARE(k->FBirim, defaults.FBirim);
            QCOMPARE(k->FKDV, defaults.FKDV);
        } else {
            QVERIFY(!k.ok());
            QVERIFY2(k.errorText().contains(error), qPrintable(k.errorText()));
        }
    }

    // Refused cases are an unregistered type name, an object of a different registered type, null,
    // and a plain number. The last checks query the registry by meta-object and by name.
    void unmarshalTypeErrors()
    {
        auto unknown = wire::unmarshal<Kayit>(Value(wire::Object{u"baglantiu.TYok"_s, {}}));
        QVERIFY(!unknown.ok());
        QVERIFY(unknown.errorText().contains(u"unknown object type \"baglantiu.TYok\""_s));
        QVERIFY(!wire::unmarshalAny(Value(wire::Object{u"baglantiu.TYok"_s, {}})).ok());
        auto other = wire::unmarshal<Kayit>(wire::marshal(Ekran{}));
        QVERIFY(!other.ok());
        QVERIFY(!wire::unmarshal<Kayit>(Value()).ok());
        QVERIFY(!wire::unmarshal<Kayit>(Value(1)).ok());
        // Marshalling a gadget that was never registered is reported by throwing EncodeError, not
        // by returning an error result.
        QVERIFY_THROWS_EXCEPTION(wire::EncodeError, wire::marshal(Kayitsiz{}));
        QCOMPARE(wire::typeName(&Kayit::staticMetaObject), u"baglantiu.TKayit"_s);
        QVERIFY(wire::isRegistered(u"mobilstokunit.TAcilisEkran"_s));
    }

    // JSON has no literal for NaN or infinity, so both envelope encoders throw instead of writing
    // invalid text.
    void nonFiniteDoublesRefuseToEncode()
    {
        QVERIFY_THROWS_EXCEPTION(wire::EncodeError, wire::encodeRequest({Value(std::nan(""))}));
        QVERIFY_THROWS_EXCEPTION(wire::EncodeError, wire::encodeResult({Value(HUGE_VAL)}));
    }

    // allTypesTable must come back with the same fields, row count, null flags and cell values,
    // and also compare equal as a whole.
    void tableRoundTrip()
    {
        const TableData t = allTypesTable();
        const QByteArray json = wire::encodeValue(Value(t));
        // Columns are written as name and type objects in table order. A size appears only where
        // one was set, here 50 on the string column.
        QVERIFY(json.startsWith(
            "{\"columns\":[{\"name\":\"I\",\"type\":\"integer\"},{\"name\":\"L\",\"type\":\"largeint\"}"));
        QVERIFY(json.contains("{\"name\":\"S\",\"type\":\"string\",\"size\":50}"));
        Value back = roundTrip(Value(t));
        QCOMPARE(back.kind(), Value::Kind::Table);
        auto loaded = back.takeTable();
        QVERIFY(loaded.ok());
        QCOMPARE(loaded->fields(), t.fields());
        QCOMPARE(loaded->rowCount(), t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.fieldCount(); ++c) {
                QCOMPARE(loaded->isNull(r, c), t.isNull(r, c));
                QCOMPARE(loaded->value(r, c), t.value(r, c));
            }
        QVERIFY(loaded.value() == t);
        // The Bcd cell keeps all 30 digits as text, which a round trip through a double would
        // lose.
        QCOMPARE(loaded->stringValue(0, 4), u"12345678901234567890.0123456789"_s);  // exact decimal kept
    }

    void tableForms()
    {
        // Empty result: columns and no rows. Numbers may come as integers
        // in Float columns, Bcd as a number, whole doubles in Integer columns.
        auto r = wire::decodeResult(tableBody(
            "[{\"name\":\"STOK_STOKNO\",\"type\":\"integer\"},{\"name\":\"FIYAT\",\"type\":\"float\"},"
            "{\"name\":\"B\",\"type\":\"bcd\"},{\"name\":\"x\",\"type\":\"STRING\",\"size\":5,\"extra\":1}]"_ba,
            "[[1001, 0, 12.5, \"a\"], [7.0, 125.5, -3, null]]"_ba));
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        auto t = r.value()[0].takeTable();
        QVERIFY(t.ok());
        QCOMPARE(t->rowCount(), 2);
        // The type name "STRING" in capitals is accepted, and the unknown "extra" member of the
        // column is ignored.
        QCOMPARE(t->field(3).type, FieldType::String);
        // The whole double 7.0 is accepted in an Integer column and stored as 7.
        QCOMPARE(t->intValue(1, 0), 7);
        QCOMPARE(t->doubleValue(0, 1), 0.0);
        // Bcd cells given as JSON numbers are stored as the number's own text, so 12.5 reads back
        // as "12.5" and -3 as "-3".
        QCOMPARE(t->stringValue(0, 2), u"12.5"_s);
        QCOMPARE(t->stringValue(1, 2), u"-3"_s);
        QVERIFY(t->isNull(1, 3));

        // A day number far outside the calendar survives a round trip.
        auto far = wire::decodeResult(tableBody("[{\"name\":\"D\",\"type\":\"date\"}]"_ba, "[[1e300],[-46000]]"_ba));
        QVERIFY2(far.ok(), qPrintable(far.errorText()));
        // Day numbers 1e300 and -46000 lie far outside any calendar, yet the decoded table must
        // encode and decode again to an equal Value.
        QCOMPARE(roundTrip(far->first()), far->first());
        QCOMPARE(far->first().tableValue().doubleValue(1, 0), -46000.0);

        // A table with columns and an empty rows array decodes to one field and zero rows.
        auto empty = wire::decodeResult(tableBody("[{\"name\":\"A\",\"type\":\"memo\"}]"_ba, "[]"_ba));
        QVERIFY(empty.ok());
        QCOMPARE(empty->first().tableValue().fieldCount(), 1);
        QCOMPARE(empty->first().tableValue().rowCount(), 0);
    }

    // Cells are read on a fast lane when they are plain and by the full
    // reader otherwise; either way a cell holds what its text reads as on its
    // own. 200 rows (past the first blocks of rows and the sample the
    // columns are reserved from) of random texts in every form a number or a
    // string may take, nulls and blanks included, checked against the same
    // texts decoded as scalars.
    void tableCellsReadAsTheirScalars()
    {
        // The fixed seed makes the 200 random rows the same on every run, so a failure can be
        // reproduced.
        QRandomGenerator rng(4242);
        // Draws n decimal digits. The first is 1 to 9 when n > 1, because JSON forbids leading
        // zeros such as "01". A single digit may be 0.
        const auto digits = [&](int n) -> QByteArray {
            QByteArray d;
            for (int i = 0; i < n; ++i)
                d += char('0' + rng.bounded(i == 0 && n > 1 ? 1 : 0, 10));
            return d;
        };
        // Gives 1 to `most` digits, negative one time in four. At most 18 digits keeps the value
        // inside int64, and at most 9 inside int32 for the integer column.
        const auto integer = [&](int most) -> QByteArray {
            return (rng.bounded(4) == 0 ? "-" : "") + digits(1 + int(rng.bounded(most)));
        };
        // Decimals whose quotient, rounded first to 64 bits, lands exactly
        // halfway between two doubles; rounding that again gives the wrong
        // neighbour for the first two.
        const QByteArrayList halfway = {"1.000000000000005218", "1.000000000000009881", "9007199254740993.0",
                                        "1.000000000000000111"};
        // Spreads over the forms a number cell may take: integers, short decimals, 16 to 22
        // significant digits, leading "0.", exponents in both letter cases, the halfway texts and
        // negative zero.
        const auto number = [&]() -> QByteArray {
            switch (rng.bounded(7)) {
            case 0: return integer(18);
            case 1: return integer(9) + '.' + digits(1 + int(rng.bounded(12)));  // prices, rates
            case 2: return integer(3) + '.' + digits(14 + int(rng.bounded(6)));  // 16 to 22 digits
            case 3: return "0." + digits(1 + int(rng.bounded(20)));
            // The base has at most four digits and the exponent at most two, so each result stays
            // finite and becomes a double.
            case 4: return integer(4) + (rng.bounded(2) ? "e" : "E-") + digits(1 + int(rng.bounded(2)));
            case 5: return (rng.bounded(2) ? "-" : "") + halfway.at(int(rng.bounded(halfway.size())));
            default: return QByteArray(rng.bounded(2) ? "-0" : "-0.0");
            }
        };
        const auto text = [&]() -> QByteArray {
            QString t = u"ÖN FREN BALATASI ABCDEFGHIJKLMNOPRSTUVYZ"_s.left(int(rng.bounded(41)));
            if (rng.bounded(4) == 0)
                t.insert(int(rng.bounded(t.size() + 1)), rng.bounded(2) ? u"\\\""_s : u"\\u011f"_s);
            return '"' + t.toUtf8() + '"';
        };
        // Two integer columns, a float, a date and a string. The date column gets integers here
        // and is compared as a double.
        const QByteArray columns = "[{\"name\":\"L\",\"type\":\"largeint\"},{\"name\":\"F\",\"type\":\"float\"},"
                                   "{\"name\":\"N\",\"type\":\"integer\"},{\"name\":\"D\",\"type\":\"date\"},"
                                   "{\"name\":\"S\",\"type\":\"string\"}]";
        QList<QByteArrayList> cells;
        QByteArray rows = "[";
        // Each row is recorded both as cell texts, for the later comparison, and as JSON appended
        // to the rows array. About one cell in eight is replaced by null.
        for (int r = 0; r < 200; ++r) {
            QByteArrayList row = {integer(18), number(), integer(9), integer(6), text()};
            for (QByteArray &cell : row)
                if (rng.bounded(8) == 0)
                    cell = "null";
            // One row in three uses spaced commas, so whitespace between cells is part of the
            // input too.
            rows += (r ? ",[" : "[") + row.join(rng.bounded(3) == 0 ? " , " : ",") + ']';
            cells << row;
        }
        rows += ']';
        auto decoded = wire::decodeResult(tableBody(columns, rows));
        QVERIFY2(decoded.ok(), qPrintable(decoded.errorText()));
        const TableData &t = decoded->first().tableValue();
        QCOMPARE(t.rowCount(), 200);
        for (int r = 0; r < 200; ++r) {
            for (int c = 0; c < 5; ++c) {
                const QByteArray &cell = cells[r][c];
                const QByteArray place = "row " + QByteArray::number(r) + ", " + cell;
                // A cell must be null exactly when its text was null.
                QCOMPARE(t.isNull(r, c), cell == "null");
                if (cell == "null")
                    continue;
                // Each non-null text is decoded alone as a scalar. That result is what the table
                // cell must match.
                auto alone = wire::decodeResult("{\"result\":[" + cell + "]}");
                QVERIFY2(alone.ok(), place.constData());
                const Value &v = alone->first();
                if (c == 4) {
                    QCOMPARE(t.stringValue(r, c), v.stringValue());
                } else if (c == 0 || c == 2) {
                    QCOMPARE(t.intValue(r, c), v.intValue());
                } else {
                    // A scalar that decoded as Int is widened to double, since float and date
                    // cells hold doubles. Bits are compared so that -0 and rounding differences
                    // show.
                    const double expected = v.kind() == Value::Kind::Int ? double(v.intValue()) : v.doubleValue();
                    QVERIFY2(std::bit_cast<quint64>(t.doubleValue(r, c)) == std::bit_cast<quint64>(expected),
                             place.constData());
                }
            }
        }
    }

    // A table with one bad row or cell is rejected whole, with its place.
    void tableErrors_data()
    {
        // Each row gives the columns, the rows and a fragment the error text must contain.
        // Messages name the path result[0].rows[r][c] and, for cell faults, the column's name and
        // type.
        QTest::addColumn<QByteArray>("columns");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("message");
        const QByteArray two = "[{\"name\":\"NO\",\"type\":\"integer\"},{\"name\":\"AD\",\"type\":\"string\"}]"_ba;
        // Row length is checked against the column count both ways: too few cells report the count
        // found, and too many report the limit.
        QTest::newRow("short row") << two << "[[1,\"a\"],[2]]"_ba << u"result[0].rows[1]: row has 1 cells, expected 2"_s;
        QTest::newRow("long row") << two << "[[1,\"a\",3]]"_ba << u"result[0].rows[0]: row has more than 2 cells"_s;
        QTest::newRow("row not an array") << two << "[[1,\"a\"],{}]"_ba << u"rows[1]: expected a row array"_s;
        QTest::newRow("rows not an array") << two << "{}"_ba << u"expected an array of rows"_s;
        QTest::newRow("string in integer")
            << two << "[[1,\"a\"],[\"2\",\"b\"]]"_ba
            << u"result[0].rows[1][0] (column NO, integer): expected an integer, got a string"_s;
        QTest::newRow("number in string") << two << "[[1,2]]"_ba << u"rows[0][1] (column AD, string): expected a string"_s;
        // Integer cells refuse fractions and values of 2^31 and above. LargeInt refuses 2^63, one
        // past the int64 maximum.
        QTest::newRow("fraction in integer") << two << "[[1.5,\"a\"]]"_ba << u"rows[0][0]"_s;
        QTest::newRow("beyond 32 bits") << two << "[[2147483648,\"a\"]]"_ba << u"out of the 32-bit range"_s;
        QTest::newRow("beyond 64 bits")
            << "[{\"name\":\"L\",\"type\":\"largeint\"}]"_ba << "[[9223372036854775808]]"_ba << u"64-bit range"_s;
        QTest::newRow("string in float")
            << "[{\"name\":\"FIYAT\",\"type\":\"float\"}]"_ba << "[[\"1\"]]"_ba << u"(column FIYAT, float): expected a number"_s;
        QTest::newRow("number in boolean")
            << "[{\"name\":\"SEC\",\"type\":\"boolean\"}]"_ba << "[[1]]"_ba << u"expected true or false"_s;
        QTest::newRow("fraction in date")
            << "[{\"name\":\"TARIH\",\"type\":\"date\"}]"_ba << "[[46000.5]]"_ba << u"without fraction"_s;
        QTest::newRow("bad base64 in blob")
            << "[{\"name\":\"RESIM\",\"type\":\"blob\"}]"_ba << "[[\"abc\"]]"_ba << u"expected a base64 string"_s;
        QTest::newRow("text in bcd")
            << "[{\"name\":\"B\",\"type\":\"bcd\"}]"_ba << "[[\"12,5\"]]"_ba << u"expected a decimal number"_s;
        QTest::newRow("unknown column type")
            << "[{\"name\":\"A\",\"type\":\"money\"}]"_ba << "[]"_ba << u"columns[0]: unknown column type \"money\""_s;
        QTest::newRow("column without name") << "[{\"type\":\"memo\"}]"_ba << "[]"_ba << u"column without \"name\""_s;
        QTest::newRow("column without type") << "[{\"name\":\"A\"}]"_ba << "[]"_ba << u"without \"type\""_s;
        QTest::newRow("negative size")
            << "[{\"name\":\"A\",\"type\":\"string\",\"size\":-1}]"_ba << "[]"_ba << u"\"size\""_s;
        QTest::newRow("columns not an array") << "{}"_ba << "[]"_ba << u"expected an array of columns"_s;
        // Many columns and many empty rows: rejected without reserving rows x columns.
        QByteArray wide = "[";
        // 2000 float columns and 200001 empty rows would be about 400 million cells if storage
        // were set up before the first row's length was checked. The expected error is the one
        // from that first empty row.
        for (int i = 0; i < 2000; ++i)
            wide += (i ? ",{\"name\":\"C" : "{\"name\":\"C") + QByteArray::number(i) + "\",\"type\":\"float\"}";
        wide += "]";
        QTest::newRow("empty rows under wide columns")
            << wide << "[" + QByteArray("[],").repeated(200000) + "[]]" << u"row has 0 cells, expected 2000"_s;
    }
    // Every row must be refused as a whole, with a message containing the expected fragment.
    void tableErrors()
    {
        QFETCH(QByteArray, columns);
        QFETCH(QByteArray, rows);
        QFETCH(QString, message);
        auto r = wire::decodeResult(tableBody(columns, rows));
        QVERIFY(!r.ok());
        QVERIFY2(r.errorText().contains(message), qPrintable(r.errorText()));
    }

    // A large rows array is read in two halves at once, the second from a
    // row found near the middle. The table, or the error, is the one of a
    // reading in one pass, also when the middle falls inside a text that
    // holds the bytes of a row boundary.
    void largeTablesReadInHalves_data()
    {
        // Each row is 70000 rows. badRow puts text in one float cell, in the first or second half.
        // bracketsInText makes the middle row's text 900000 bytes of "],[", which holds the bytes
        // of many row boundaries.
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("badRow");         // a float cell holding text there; -1: none
        QTest::addColumn<int>("bracketsInText"); // bytes of "],[" in the middle row's text
        QTest::addColumn<bool>("mustJoin");      // the halves must have been joined
        QTest::newRow("plain rows") << 70000 << -1 << 0 << true;
        QTest::newRow("error in the second half") << 70000 << 50000 << 0 << false;
        QTest::newRow("error in the first half") << 70000 << 5000 << 0 << false;
        QTest::newRow("middle inside a text of row boundaries") << 70000 << -1 << 900000 << false;
    }
    void largeTablesReadInHalves()
    {
        // The expected table is built alongside the JSON, so the decoded result can be compared to
        // it as a whole.
        QFETCH(int, rowCount);
        QFETCH(int, badRow);
        QFETCH(int, bracketsInText);
        QFETCH(bool, mustJoin);
        const QByteArray columns = "[{\"name\":\"I\",\"type\":\"integer\"},{\"name\":\"F\",\"type\":\"float\"},"
                                   "{\"name\":\"S\",\"type\":\"string\"},{\"name\":\"D\",\"type\":\"date\"}]"_ba;
        TableData expected({{u"I"_s, FieldType::Integer},
                            {u"F"_s, FieldType::Float},
                            {u"S"_s, FieldType::String},
                            {u"D"_s, FieldType::Date}});
        QByteArray rows = "[";
        for (int i = 0; i < rowCount; ++i) {
            const int r = expected.appendRow();
            QByteArray text = "Parça " + QByteArray::number(i);
            if (bracketsInText && i == rowCount / 2)
                text = QByteArray("],[").repeated(bracketsInText / 3);
            expected.setInt(r, 0, i);
            expected.setDouble(r, 1, i + 0.25);
            expected.setString(r, 2, QString::fromUtf8(text));
            // Every ninth row, where i % 9 is 0, gets a null date. The others get 46000 plus i %
            // 400.
            if (i % 9)
                expected.setDouble(r, 3, 46000 + i % 400);
            // For example, row 0 becomes [0,0.25,"Parça 0",null], and row 1 becomes
            // ,[1,1.25,"Parça 1",46001].
            rows += (i ? ",[" : "[") + QByteArray::number(i) + ','
                    + (i == badRow ? "\"x\""_ba : QByteArray::number(i) + ".25") + ",\"" + text + "\","
                    + (i % 9 ? QByteArray::number(46000 + i % 400) : "null"_ba) + ']';
        }
        rows += ']';
        // The check confirms the rows text is above 2 MiB, the size this test counts on for a
        // split read.
        QVERIFY(rows.size() > 2 * 1024 * 1024);
        // The counter is read before decoding, so the test can see whether this decode joined two
        // halves.
        const int joinedBefore = wire::detail::splitRowArrays();
        auto r = wire::decodeResult(tableBody(columns, rows));
        if (badRow >= 0) {
            QVERIFY(!r.ok());
            // The error must name the row by its index in the whole array, even when the bad row
            // lies in the second half.
            QCOMPARE(r.errorText(), u"result[0].rows[%1][1] (column F, float): expected a number, got a string"_s.arg(badRow));
            return;
        }
        QVERIFY2(r.ok(), qPrintable(r.errorText()));
        const TableData &t = r->first().tableValue();
        QCOMPARE(t.rowCount(), rowCount);
        QVERIFY(t == expected);
        // For plain rows, exactly one join must have happened. The bracket case only requires the
        // same table as a single pass would give.
        if (mustJoin)
            QCOMPARE(wire::detail::splitRowArrays(), joinedBefore + 1);
    }

    // Texts that read as the end of a row and the start of another: from a
    // guess inside one of them, the second half reads to the array's end
    // without a fault, shifted by half a row. Such a half must be dropped.
    // The middle moves a byte with each padding, so that the guess falls
    // inside a text for some of them and on a row boundary for others.
    void halvesFromAWrongGuessAreDropped()
    {
        // Every row's text holds "],[9,9.5,", which looks like the end of one row and the start of
        // another. A reader that guessed a row boundary inside it would see a shifted but
        // well-formed sequence of rows.
        const QByteArray columns = "[{\"name\":\"I\",\"type\":\"integer\"},{\"name\":\"F\",\"type\":\"float\"},"
                                   "{\"name\":\"S\",\"type\":\"string\"}]"_ba;
        const QByteArray text = "],[9,9.5,";
        constexpr int kRows = 110000;
        // The last text lets such a half end the array too, early.
        const QByteArray last = "]]";
        QByteArray tail;
        // The rows after the first have text in every row but the last, which holds "]]" instead,
        // so a shifted reading could also close the array early.
        for (int i = 1; i < kRows; ++i)
            tail += ",[" + QByteArray::number(i) + ',' + QByteArray::number(i) + ".25,\"" + (i + 1 < kRows ? text : last)
                    + "\"]";
        tail += ']';
        const int joinedBefore = wire::detail::splitRowArrays();
        for (int padding = 0; padding < 24; ++padding) {
            // Each padding of x characters at the start moves every later byte, and so the
            // midpoint, by one, letting the guess land inside a text for some runs and on a real
            // boundary for others.
            const QByteArray first = QByteArray(padding, 'x') + text;
            auto r = wire::decodeResult(tableBody(columns, "[[0,0.25,\"" + first + "\"]" + tail));
            QVERIFY2(r.ok(), qPrintable(r.errorText()));
            const TableData &t = r->first().tableValue();
            QCOMPARE(t.rowCount(), kRows);
            // Rows at the start, around the middle and at the end are checked, since a half kept
            // from a wrong guess would shift rows next to the midpoint.
            for (int i : {0, 1, kRows / 2 - 1, kRows / 2, kRows / 2 + 1, kRows - 1}) {
                QCOMPARE(t.intValue(i, 0), i);
                QCOMPARE(t.doubleValue(i, 1), i + 0.25);
                QCOMPARE(t.utf8Value(i, 2), i == 0 ? first : i + 1 < kRows ? text : last);
            }
        }
        // Some of the guesses were row boundaries.
        QVERIFY(wire::detail::splitRowArrays() > joinedBefore);
    }

    // The join's column copies run on this thread and on one of the pool:
    // every index runs once, an exception comes back to the caller, and a
    // pool whose threads are all busy leaves the work to the caller instead
    // of making it wait for a thread.
    void runOnTwoThreads_data()
    {
        // count 0 and 1 cover the trivial cases. throwAt makes one index throw, and poolBusy fills
        // every thread of the global pool first.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("throwAt");  // -1: no call throws
        QTest::addColumn<bool>("poolBusy");
        QTest::newRow("none") << 0 << -1 << false;
        QTest::newRow("one") << 1 << -1 << false;
        QTest::newRow("many") << 2000 << -1 << false;
        QTest::newRow("many, pool busy") << 2000 << -1 << true;
        QTest::newRow("a call throws") << 2000 << 700 << false;
        QTest::newRow("a call throws, pool busy") << 200 << 50 << true;
    }
    void runOnTwoThreads()
    {
        QFETCH(int, count);
        QFETCH(int, throwAt);
        QFETCH(bool, poolBusy);
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        QSemaphore held, release;
        // Each started task reports itself through held, then blocks on release. This ties up
        // every pool thread until the test lets them go.
        if (poolBusy) {
            for (int i = 0; i < threads; ++i)
                pool->start([&] {
                    held.release();
                    release.acquire();
                });
            // Waiting until all `threads` permits arrive proves every pool thread is blocked
            // before the call under test begins.
            held.acquire(threads);  // every pool thread is taken
        }
        // Atomic counters let two threads bump different indices at the same time without a data
        // race.
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        QString thrown;
        try {
            wire::detail::runOnTwoThreads(count, [&](int i) {
                runs[size_t(i)].fetch_add(1);
                if (i == throwAt)
                    throw std::runtime_error("copy failed");
            });
        } catch (const std::runtime_error &e) {
            thrown = QString::fromLatin1(e.what());
        }
        // The pool threads are released and joined before any check, because a failing QCOMPARE
        // returns at once and would otherwise leave them blocked on a local semaphore that no
        // longer exists.
        release.release(threads);
        pool->waitForDone();
        QCOMPARE(thrown, throwAt >= 0 ? u"copy failed"_s : QString());
        // Without a throw, every index ran exactly once, and so did the index that threw. Once a
        // call throws, the other indices may have been skipped but never run twice.
        for (int i = 0; i < count; ++i) {
            if (throwAt < 0 || i == throwAt)
                QCOMPARE(runs[size_t(i)].load(), 1);
            else
                QVERIFY(runs[size_t(i)].load() <= 1);  // after a failure, at most once
        }
    }

    // A message column left empty only requires some non-empty error. Otherwise the error must
    // contain the given fragment.
    void malformedBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Bodies that are empty or hold only whitespace get the same "empty body" message.
        QTest::newRow("empty") << QByteArray() << u"empty body"_s;
        QTest::newRow("blank") << " \n"_ba << u"empty body"_s;
        QTest::newRow("not an object") << "[1]"_ba << u"expected a JSON object"_s;
        QTest::newRow("scalar") << "6"_ba << u"expected a JSON object"_s;
        QTest::newRow("missing result") << "{\"resul\":[]}"_ba << u"missing member \"result\""_s;
        QTest::newRow("duplicate result") << "{\"result\":[],\"result\":[]}"_ba << u"duplicate member"_s;
        QTest::newRow("result not array") << "{\"result\":6}"_ba << u"\"result\" must be an array"_s;
        // Anything after the closing brace, including a second document, makes the whole body
        // invalid.
        QTest::newRow("trailing bytes") << "{\"result\":[]} x"_ba << u"invalid JSON"_s;
        QTest::newRow("two documents") << "{\"result\":[]}{}"_ba << u"invalid JSON"_s;
        // Syntax that lenient parsers allow must fail here: trailing commas, single quotes, NaN,
        // Infinity, leading zeros, a bare or trailing point, a plus sign, and numbers outside the
        // double or integer range.
        QTest::newRow("trailing comma") << "{\"result\":[1,]}"_ba << QString();
        QTest::newRow("missing comma") << "{\"result\":[1 2]}"_ba << QString();
        QTest::newRow("single quotes") << "{'result':[]}"_ba << QString();
        QTest::newRow("unclosed string") << "{\"result\":[\"abc]}"_ba << QString();
        QTest::newRow("control character in string") << "{\"result\":[\"a\x01\"]}"_ba << QString();
        QTest::newRow("bad escape") << "{\"result\":[\"\\x41\"]}"_ba << QString();
        QTest::newRow("lone surrogate escape") << "{\"result\":[\"\\ud800\"]}"_ba << QString();
        QTest::newRow("misspelt true") << "{\"result\":[tru]}"_ba << QString();
        QTest::newRow("NaN") << "{\"result\":[NaN]}"_ba << QString();
        QTest::newRow("Infinity") << "{\"result\":[-Infinity]}"_ba << QString();
        QTest::newRow("leading zero") << "{\"result\":[01]}"_ba << QString();
        QTest::newRow("bare fraction") << "{\"result\":[.5]}"_ba << QString();
        QTest::newRow("trailing point") << "{\"result\":[1.]}"_ba << QString();
        QTest::newRow("plus sign") << "{\"result\":[+1]}"_ba << QString();
        QTest::newRow("huge double") << "{\"result\":[1e400]}"_ba << QString();
        QTest::newRow("huge integer") << "{\"result\":[123456789012345678901234567890]}"_ba << QString();
        QTest::newRow("integer beyond int64") << "{\"result\":[9223372036854775808]}"_ba << u"64-bit range"_s;
        // Overlong forms, lone continuation bytes, encoded surrogates and cut sequences are
        // refused as invalid UTF-8, in keys as well as in values.
        QTest::newRow("overlong utf-8") << "{\"result\":[\"\xc0\xaf\"]}"_ba << u"invalid UTF-8"_s;
        QTest::newRow("lone continuation") << "{\"result\":[\"\x80\"]}"_ba << u"invalid UTF-8"_s;
        QTest::newRow("encoded surrogate") << "{\"result\":[\"\xed\xa0\x80\"]}"_ba << u"invalid UTF-8"_s;
        QTest::newRow("truncated sequence") << "{\"result\":[\"\xc4\"]}"_ba << u"invalid UTF-8"_s;
        QTest::newRow("invalid utf-8 in a key") << "{\"\xff\":1,\"result\":[]}"_ba << u"invalid UTF-8"_s;
        // Object and table shapes are checked as well: missing fields, references, a non-numeric
        // id, a non-string type, a fields value that is not an object, a mix of object and table
        // members, and rows without columns.
        QTest::newRow("object without fields")
            << "{\"result\":[{\"type\":\"baglantiu.TKayit\",\"id\":1}]}"_ba << u"without \"fields\""_s;
        QTest::newRow("object reference") << "{\"result\":[{\"type\":\"a.B\",\"ref\":1}]}"_ba << u"\"ref\""_s;
        QTest::newRow("id not a number")
            << "{\"result\":[{\"type\":\"a.B\",\"id\":\"1\",\"fields\":{}}]}"_ba << u"\"id\" must be a positive integer"_s;
        QTest::newRow("type not a string")
            << "{\"result\":[{\"type\":1,\"id\":1,\"fields\":{}}]}"_ba << u"\"type\" must be a string"_s;
        QTest::newRow("fields not an object")
            << "{\"result\":[{\"type\":\"a.B\",\"id\":1,\"fields\":[]}]}"_ba << u"expected an object of fields"_s;
        QTest::newRow("table and object")
            << "{\"result\":[{\"type\":\"a.B\",\"columns\":[],\"rows\":[]}]}"_ba << u"both table and"_s;
        QTest::newRow("rows without columns") << "{\"result\":[{\"rows\":[]}]}"_ba << u"without \"columns\""_s;
        // The error path lists every step down to the fault: array indices, the fields member, the
        // array index and the inner key.
        QTest::newRow("bad value deep inside")
            << "{\"result\":[1,[2,{\"type\":\"a.B\",\"id\":1,\"fields\":{\"FX\":[0,{\"q\":{\"rows\":[]}}]}}]]}"_ba
            << u"result[1][1].fields.FX[1].q: table without \"columns\""_s;
        // kMaxDepth nested arrays inside the envelope go past the limit, since the envelope and
        // the result array already count as two levels.
        QByteArray deep = QByteArray("[").repeated(wire::kMaxDepth) + QByteArray("]").repeated(wire::kMaxDepth);
        QTest::newRow("nested too deeply") << "{\"result\":" + deep + "}" << u"deeper than 64"_s;
        // 100000 unclosed brackets go far past the limit and never close, so the decoder has to
        // stop with an error instead of descending through all of them.
        QByteArray veryDeep = QByteArray("[").repeated(100000);
        QTest::newRow("unbalanced deep nesting") << "{\"result\":" + veryDeep << QString();
    }
    // Each body must also be refused when read as a request.
    void malformedBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        auto r = wire::decodeResult(body);
        QVERIFY(!r.ok());
        QVERIFY(!r.errorText().isEmpty());
        if (!message.isEmpty())
            QVERIFY2(r.errorText().contains(message), qPrintable(r.errorText()));
        QVERIFY(!wire::decodeRequest(body).ok());
    }

    // The envelope object and the result array use two levels. With inner = kMaxDepth - 2 more
    // arrays, the total is exactly kMaxDepth and must pass, while one more array must fail.
    void nestingLimitIsExact()
    {
        // The envelope and the result array count as two levels.
        const int inner = wire::kMaxDepth - 2;
        const QByteArray ok = "{\"result\":[" + QByteArray("[").repeated(inner) + QByteArray("]").repeated(inner) + "]}";
        QVERIFY2(wire::decodeResult(ok).ok(), qPrintable(wire::decodeResult(ok).errorText()));
        const QByteArray deeper = "{\"result\":[" + QByteArray("[").repeated(inner + 1) + QByteArray("]").repeated(inner + 1) + "]}";
        QVERIFY(!wire::decodeResult(deeper).ok());
    }

    // Every prefix of a body that has every kind of value fails cleanly.
    void truncatedAtEveryOffset()
    {
        // The body mixes every kind of value: an integer, a double, a bool, null, an escaped
        // string, a stream, a marshalled object and a table.
        const QByteArray body =
            wire::encodeResult({Value(1), Value(0.5), Value(true), Value(), Value(u"ş\"\\"_s), Value::fromBytes("xyz"_ba),
                                wire::marshal(sampleKayit()), Value(allTypesTable())});
        QVERIFY(wire::decodeResult(body).ok());
        // Every strict prefix, from zero bytes up to one short of the whole, must fail with a
        // non-empty message. None may decode as a shorter valid body.
        for (qsizetype n = 0; n < body.size(); ++n) {
            auto r = wire::decodeResult(body.left(n));
            QVERIFY2(!r.ok(), qPrintable(u"prefix of %1 bytes decoded"_s.arg(n)));
            QVERIFY(!r.errorText().isEmpty());
        }
    }

    // Corrupted bodies either fail with a message or decode to values that
    // encode and decode again to the same values.
    void corruptedBodiesStayConsistent()
    {
        // Three thousand bodies, each changed by one to three random edits, either fail with a
        // message or decode to values that survive another encode and decode unchanged.
        const QByteArray body = wire::encodeResult({wire::marshal(sampleKayit()), Value(allTypesTable()), Value(-12.25)});
        QRandomGenerator rng(7);
        // The bytes are JSON punctuation, digits, exponent and sign characters, letters from true,
        // false and null, a backslash, non-ASCII and invalid UTF-8 bytes, and a space, all chosen
        // to make near-valid mutations likely.
        static const char kBytes[] = "{}[]\",:0123456789.eE-+ntfu\\\x80\xc4\xff ";
        int decoded = 0;
        for (int round = 0; round < 3000; ++round) {
            QByteArray mutated = body;
            const int edits = 1 + int(rng.bounded(3));
            // Each edit replaces, inserts or removes one byte at a random position.
            for (int e = 0; e < edits; ++e) {
                const qsizetype at = rng.bounded(int(mutated.size()));
                const char c = kBytes[rng.bounded(int(sizeof kBytes - 1))];
                switch (rng.bounded(3)) {
                case 0: mutated[at] = c; break;
                case 1: mutated.insert(at, c); break;
                default: mutated.remove(at, 1); break;
                }
            }
            auto r = wire::decodeResult(mutated);
            if (!r.ok()) {
                QVERIFY(!r.errorText().isEmpty());
                continue;
            }
            ++decoded;
            // A mutated body that decodes must hold only values the encoder can write, and those
            // must decode back equal. Otherwise the decoder let something through that it cannot
            // reproduce.
            auto again = wire::decodeResult(wire::encodeResult(r.value()));
            QVERIFY2(again.ok(), qPrintable(again.errorText()));
            QCOMPARE(again.value(), r.value());
        }
        // The count shows how many mutations still decoded, as a hint of how much of the
        // consistency check actually ran.
        qInfo("%d of 3000 corrupted bodies still decoded", decoded);
    }

    // The Reader hands out values in order, one call per parameter, each call naming the parameter
    // for error messages. The eight values match the eight calls that follow.
    void readerTakesPositionalValues()
    {
        wire::Reader in({Value(17), Value(u"ABC"_s), Value(46000.0), Value(true), wire::marshal(Ekran{5, u"x"_s}),
                         Value(), Value::fromBytes("pdf"_ba), Value(allTypesTable())},
                        u"parameter"_s);
        QCOMPARE(in.int32(u"sirano"), 17);
        QCOMPARE(in.string(u"kod"), u"ABC"_s);
        QCOMPARE(in.number(u"tarih1"), 46000.0);
        QCOMPARE(in.boolean(u"secim"), true);
        const std::optional<Ekran> e = in.object<Ekran>(u"ekran");
        QVERIFY(e.has_value());
        QCOMPARE(e->FSiraNo, 5);
        // A null in an object position gives an empty optional, not an error, and the reader moves
        // on to the next value.
        QVERIFY(!in.object<Ekran>(u"yok").has_value());  // null: no object
        QCOMPARE(in.bytes(u"akis"), "pdf"_ba);
        // The table is allTypesTable, hence its three rows.
        QCOMPARE(in.table(u"liste").rowCount(), 3);
        // finish succeeds only when every value was taken without a mismatch. The message shows
        // the reader's error when it has one.
        QVERIFY2(in.finish(), qPrintable(in.ok() ? QString() : in.error().message));
    }

    // Each row feeds the reader for an int32 followed by a number, and gives the exact message
    // expected from finish.
    void readerReportsTheFirstMismatch_data()
    {
        QTest::addColumn<QList<Value>>("values");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong kind") << QList<Value>{Value(1), Value(u"x"_s)}
                                    << u"parameter 2 (miktar): expected a number, got a string"_s;
        // A missing value reports its position, its name and how many values were given. Surplus
        // values are reported as given versus expected.
        QTest::newRow("missing") << QList<Value>{Value(1)} << u"parameter 2 (miktar) is missing: 1 given"_s;
        QTest::newRow("too many") << QList<Value>{Value(1), Value(2.5), Value(3)} << u"3 parameters given, 2 expected"_s;
        QTest::newRow("fraction for Integer") << QList<Value>{Value(1.5), Value(2.5)}
                                              << u"parameter 1 (stokno): expected a 32-bit integer, got 1.5"_s;
    }
    void readerReportsTheFirstMismatch()
    {
        // The "parameter" label passed to the constructor starts each message. Positions count
        // from 1, and the first mismatch is the one reported.
        QFETCH(QList<Value>, values);
        QFETCH(QString, message);
        wire::Reader in(values, u"parameter"_s);
        in.int32(u"stokno");
        in.number(u"miktar");
        QVERIFY(!in.finish());
        QCOMPARE(in.error().message, message);
    }
};

// Runs the slots without a GUI application, initTestCase first, so type registration comes before
// every other test.
QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
