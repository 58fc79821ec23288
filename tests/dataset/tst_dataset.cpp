/*
 * Tests the in-memory table code with Qt Test: number and day-number helpers, TableData's typed
 * column storage, the MemTable cursor with its edit, post and notification rules, and
 * MemTableModel as a Qt item model over a MemTable. Most tests build the same nine-column
 * statement table. They read raw storage back through data() and compare it with what fields,
 * display text and model roles report. Data-driven tests pair a _data slot that adds rows with a
 * body that fetches one row at a time. Row counts such as 63, 64 and 65 recur so that bit words
 * are crossed.
 */
#include "platform/dataset/displayformat.h"
#include "platform/dataset/memtable.h"
#include "platform/dataset/memtablemodel.h"
#include "platform/dataset/tabledata.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Turkish groups with dots and uses a comma for decimals, English the reverse, so the same value
// checks both separators.
const QLocale kTurkish(QLocale::Turkish, QLocale::Turkey);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// A statement-like table: number, text, amounts, a flag and a date.
TableData statement()
{
    // Columns by index: 0 NO, 1 ACIKLAMA, 2 BORC, 3 ALACAK, 4 BAKIYE, 5 D, 6 TUTAR, 7 SEC, 8
    // TARIH; the tests below address them by these indices.
    TableData t({{u"NO"_s, FieldType::Integer},
                 {u"ACIKLAMA"_s, FieldType::String, 40},
                 {u"BORC"_s, FieldType::Float},
                 {u"ALACAK"_s, FieldType::Float},
                 {u"BAKIYE"_s, FieldType::Float},
                 {u"D"_s, FieldType::String, 1},
                 {u"TUTAR"_s, FieldType::Currency},
                 {u"SEC"_s, FieldType::Integer},
                 {u"TARIH"_s, FieldType::Date}});
    // Only NO, ACIKLAMA, BORC and ALACAK come from this list; SEC and TARIH are derived from the
    // number, and BAKIYE, D and TUTAR stay null in every row.
    const struct {
        int no;
        const char16_t *text;
        double borc, alacak;
    } rows[] = {
        {1, u"Fatura", 100.0, 0.0},
        {2, u"Tahsilat", 0.0, 250.5},
        {3, u"Fatura İğüşöç", 1000.25, 0.0},
        {4, u"fatura", 10.0, 10.0},
    };
    // Row 4 repeats row 1's text in lower case, so exact and case-insensitive Locate find
    // different rows.
    for (const auto &r : rows) {
        // appendRow returns the zero-based index of the row it added, which the setters below use.
        const int row = t.appendRow();
        t.setInt(row, 0, r.no);
        t.setString(row, 1, QString::fromUtf16(r.text));
        t.setDouble(row, 2, r.borc);
        t.setDouble(row, 3, r.alacak);
        // SEC is 1 for rows 1 and 3 and 0 for rows 2 and 4, which the two-field Locate cases rely
        // on.
        t.setInt(row, 7, r.no % 2);
        // Row n gets January n of 2026, so the third row holds 2026-01-03.
        t.setDate(row, 8, QDate(2026, 1, r.no));
    }
    return t;
}

} // namespace

// Each private slot is one Qt Test function; a slot with a matching _data slot runs once for every
// row that slot adds.
class TestDataset : public QObject {
    Q_OBJECT

private slots:
    void formatNumber_data();
    void formatNumber();

    void dayNumbers_data();
    void dayNumbers();
    void dayNumbersBeyondAnyDate_data();
    void dayNumbersBeyondAnyDate();

    void cellsRoundTrip_data();
    void cellsRoundTrip();
    void nullsAndRange();
    void integerColumnWidensWithoutLoss();
    void textCellsSurviveOverwriteAndSqueeze();
    void removeRowAcrossBitWords();
    void sumNumbers_data();
    void sumNumbers();
    void appendRowsOfJoinsParts_data();
    void appendRowsOfJoinsParts();
    void blocksOfRowsTruncateToNulls();
    void fieldIndexIgnoresCase();
    void copiesAreIndependent();

    void cursorWalk();
    void cursorOnEmptyAndClosedTables();
    void locate_data();
    void locate();
    void locateErrors();

    void editPostAndCancel();
    void movingTheCursorPostsPendingEdit();
    void invalidWritesAreRefused();
    void appendAndDelete();
    void disabledControlsSendOneReset();
    void cursorOnlyChangeWhileDisabled();

    void displayFormats();

    void modelRolesAndNotifications();
    void modelSortsByRawValue();
    void modelStaysConsistentWhileDisabled();
};

// ------------------------------------------------------------ number formats

void TestDataset::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    // The default float pattern as text; the rows below show that it groups thousands and always
    // keeps exactly two decimals.
    const QString std = kFloatDisplayFormat.toString();
    QTest::newRow("grouped tr") << 1234567.891 << std << kTurkish << u"1.234.567,89"_s;
    QTest::newRow("grouped en") << 1234567.891 << std << kEnglish << u"1,234,567.89"_s;
    QTest::newRow("below one") << 0.5 << std << kTurkish << u"0,50"_s;
    QTest::newRow("zero") << 0.0 << std << kTurkish << u"0,00"_s;
    QTest::newRow("three digits no group") << 999.0 << std << kTurkish << u"999,00"_s;
    QTest::newRow("four digits") << 1000.0 << std << kTurkish << u"1.000,00"_s;
    QTest::newRow("negative") << -1234.5 << std << kTurkish << u"-1.234,50"_s;
    QTest::newRow("negative below one") << -0.5 << std << kTurkish << u"-0,50"_s;
    // -0.004 rounds to zero at two decimals and is then shown with no minus sign.
    QTest::newRow("negative rounds to zero") << -0.004 << std << kTurkish << u"0,00"_s;
    // 10.125 is exact in binary, so this row checks the tie rule: halves go away from zero, to
    // 10,13 and to -10,13.
    QTest::newRow("half away from zero") << 10.125 << std << kTurkish << u"10,13"_s;
    QTest::newRow("negative half") << -10.125 << std << kTurkish << u"-10,13"_s;
    // The double nearest 1.005 lies slightly below it, yet the expected text is 1,01, so rounding
    // must not follow the binary value alone.
    QTest::newRow("binary just below half") << 1.005 << std << kTurkish << u"1,01"_s;
    // Rounding 999999.995 carries through every digit and adds a new thousands group.
    QTest::newRow("carry into new group") << 999999.995 << std << kTurkish << u"1.000.000,00"_s;
    QTest::newRow("below half") << 2.344 << std << kTurkish << u"2,34"_s;
    QTest::newRow("large") << 12345678901.0 << std << kTurkish << u"12.345.678.901,00"_s;
    // 1e17 has more digits than a double keeps exactly, and all of them must still be written out
    // and grouped.
    QTest::newRow("beyond 15 digits") << 1e17 << std << kTurkish << u"100.000.000.000.000.000,00"_s;
    // Two zeros before the point force at least two integer digits, while # digits appear only
    // when the value needs them.
    QTest::newRow("two int digits") << 5.5 << u"#,###,##00.00"_s << kTurkish << u"05,50"_s;
    QTest::newRow("two int digits zero") << 0.0 << u"#,###,##00.00"_s << kTurkish << u"00,00"_s;
    QTest::newRow("two int digits large") << 1234.5 << u"#,###,##00.00"_s << kTurkish << u"1.234,50"_s;
    // With no zero before the point, a value below one shows no integer digit at all.
    QTest::newRow("no int digit") << 0.5 << u"#,###,##.00"_s << kTurkish << u",50"_s;
    QTest::newRow("optional decimals") << 1.5 << u"0.##"_s << kTurkish << u"1,5"_s;
    QTest::newRow("optional decimals whole") << 2.0 << u"0.##"_s << kTurkish << u"2"_s;
    QTest::newRow("no grouping") << 1234567.0 << u"0.00"_s << kTurkish << u"1234567,00"_s;
    QTest::newRow("integer pattern rounds") << 2.5 << u"0"_s << kTurkish << u"3"_s;
    QTest::newRow("literal suffix") << 5.0 << u"0.00 'TL'"_s << kTurkish << u"5,00 TL"_s;
    // Sections are split by ';' as positive;negative;zero, and the negative section replaces the
    // minus sign.
    QTest::newRow("negative section") << -5.0 << u"0.00;(0.00)"_s << kTurkish << u"(5,00)"_s;
    // 0.001 rounds to zero at two decimals, so the third section is chosen.
    QTest::newRow("zero section") << 0.001 << u"0.00;-0.00;'yok'"_s << kTurkish << u"yok"_s;
    // A ';' inside double quotes is literal text, not a section separator.
    QTest::newRow("quoted separator stays literal") << 3.0 << u"0 \";\""_s << kTurkish << u"3 ;"_s;
}

void TestDataset::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    // The :: picks the free function instead of this slot of the same name.
    QCOMPARE(::formatNumber(value, pattern, locale), expected);
}

// --------------------------------------------------------------- day numbers

void TestDataset::dayNumbers_data()
{
    QTest::addColumn<double>("dayNumber");
    QTest::addColumn<QDateTime>("dateTime");
    QTest::addColumn<bool>("exact");  // the date-time converts back to the same number

    // Day 0 is 1899-12-30 at midnight; whole days count from there and the fraction is the time of
    // day, so 0.25 is 06:00.
    QTest::newRow("day zero") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << true;
    QTest::newRow("next day") << 1.0 << QDateTime(QDate(1899, 12, 31), QTime(0, 0)) << true;
    QTest::newRow("noon") << 2.5 << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << true;
    // 46000 days after day zero is 2025-12-09, and .75 of a day is 18:00.
    QTest::newRow("modern") << 46000.75 << QDateTime(QDate(2025, 12, 9), QTime(18, 0)) << true;
    // Before day zero the whole part still picks the date and the fraction's size gives the time:
    // -1.25 is day -1, 1899-12-29, at 06:00, not 18:00 of the day before.
    QTest::newRow("before day zero") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << true;
    // A fraction a hair below midnight rounds to the next calendar day.
    QTest::newRow("just below midnight") << 1.9999999999 << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << false;
    // -1.9999999999 is day -1 plus almost a full day, which rounds up to the next midnight,
    // 1899-12-30.
    QTest::newRow("just below midnight before day zero")
        << -1.9999999999 << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << false;
}

void TestDataset::dayNumbers()
{
    QFETCH(double, dayNumber);
    QFETCH(QDateTime, dateTime);
    QFETCH(bool, exact);
    QCOMPARE(dateTimeFromDayNumber(dayNumber), dateTime);
    // Rounded rows skip these checks: converting their date-time back gives the whole number, not
    // the input.
    if (exact) {
        QCOMPARE(dateFromDayNumber(dayNumber), dateTime.date());
        QCOMPARE(dayNumberFromDateTime(dateTime), dayNumber);
    }
}

void TestDataset::dayNumbersBeyondAnyDate_data()
{
    QTest::addColumn<double>("dayNumber");
    QTest::newRow("from a damaged report request") << 3.67e42;
    QTest::newRow("huge negative") << -1e300;
    // 9.3e18 is just past the largest 64-bit signed integer, about 9.22e18.
    QTest::newRow("just beyond 64-bit days") << 9.3e18;
    QTest::newRow("not a number") << std::nan("");
    QTest::newRow("infinite") << HUGE_VAL;
}

// A number whose whole days do not fit a 64-bit count is no date (and is not
// converted to an integer on the way, which is undefined).
void TestDataset::dayNumbersBeyondAnyDate()
{
    QFETCH(double, dayNumber);
    QVERIFY(!dateFromDayNumber(dayNumber).isValid());
    QVERIFY(!dateTimeFromDayNumber(dayNumber).isValid());
}

// ------------------------------------------------------------ typed storage

void TestDataset::cellsRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");

    // FieldType travels through the data table as an int and is cast back in cellsRoundTrip.
    auto t = [](FieldType f) { return int(f); };
    QTest::newRow("integer") << t(FieldType::Integer) << QVariant(42) << QVariant(42) << u"42"_s << 42.0;
    // Surrounding spaces are trimmed when text is written to an integer column.
    QTest::newRow("integer from text") << t(FieldType::Integer) << QVariant(u" -7 "_s) << QVariant(-7) << u"-7"_s << -7.0;
    QTest::newRow("integer from whole double") << t(FieldType::Integer) << QVariant(3.0) << QVariant(3) << u"3"_s << 3.0;
    QTest::newRow("largeint") << t(FieldType::LargeInt) << QVariant(qlonglong(1) << 50)
                              << QVariant(qlonglong(1) << 50) << u"1125899906842624"_s << 1125899906842624.0;
    QTest::newRow("float") << t(FieldType::Float) << QVariant(125.5) << QVariant(125.5) << u"125.5"_s << 125.5;
    QTest::newRow("float from int") << t(FieldType::Float) << QVariant(7) << QVariant(7.0) << u"7"_s << 7.0;
    QTest::newRow("float from text") << t(FieldType::Float) << QVariant(u"0.1"_s) << QVariant(0.1) << u"0.1"_s << 0.1;
    QTest::newRow("currency") << t(FieldType::Currency) << QVariant(-19.99) << QVariant(-19.99) << u"-19.99"_s << -19.99;
    // A Bcd cell keeps the digits as written, more than a double can hold, while doubleValue gives
    // the nearest double.
    QTest::newRow("bcd keeps its text") << t(FieldType::Bcd) << QVariant(u"12345678901234567.89"_s)
                                        << QVariant(u"12345678901234567.89"_s) << u"12345678901234567.89"_s
                                        << 12345678901234567.89;
    // Written from a double, a Bcd cell stores the text 0.1 rather than the double itself.
    QTest::newRow("bcd from double") << t(FieldType::Bcd) << QVariant(0.1) << QVariant(u"0.1"_s) << u"0.1"_s << 0.1;
    QTest::newRow("boolean") << t(FieldType::Boolean) << QVariant(true) << QVariant(true) << u"true"_s << 1.0;
    // The capitalised text False is accepted and reads back as false, as text false and as 0.
    QTest::newRow("boolean from text") << t(FieldType::Boolean) << QVariant(u"False"_s) << QVariant(false)
                                       << u"false"_s << 0.0;
    QTest::newRow("string turkish") << t(FieldType::String) << QVariant(u"İĞÜŞÖÇ ığüşöç"_s)
                                    << QVariant(u"İĞÜŞÖÇ ığüşöç"_s) << u"İĞÜŞÖÇ ığüşöç"_s << 0.0;
    QTest::newRow("string empty is not null") << t(FieldType::String) << QVariant(QString(u""_s))
                                              << QVariant(QString(u""_s)) << QString(u""_s) << 0.0;
    // 20000 characters is beyond the length prefixes that textCellsSurviveOverwriteAndSqueeze
    // probes.
    QTest::newRow("memo long") << t(FieldType::Memo) << QVariant(QString(20000, u'x'))
                               << QVariant(QString(20000, u'x')) << QString(20000, u'x') << 0.0;
    QTest::newRow("blob text") << t(FieldType::Blob) << QVariant(u"AAEC/w=="_s) << QVariant(u"AAEC/w=="_s)
                               << u"AAEC/w=="_s << 0.0;
    QTest::newRow("date") << t(FieldType::Date) << QVariant(QDate(2026, 12, 11)) << QVariant(QDate(2026, 12, 11))
                          << u"2026-12-11"_s << 46367.0;
    // An integer written to a Date column is taken as a day number: 46367 is 2026-12-11.
    QTest::newRow("date from day number") << t(FieldType::Date) << QVariant(46367) << QVariant(QDate(2026, 12, 11))
                                          << u"2026-12-11"_s << 46367.0;
    // 06:00 adds a quarter day, so doubleValue reads 46367.25; the text form is ISO with
    // milliseconds.
    QTest::newRow("datetime") << t(FieldType::DateTime) << QVariant(QDateTime(QDate(2026, 12, 11), QTime(6, 0)))
                              << QVariant(QDateTime(QDate(2026, 12, 11), QTime(6, 0)))
                              << u"2026-12-11T06:00:00.000"_s << 46367.25;
    QTest::newRow("datetime from iso text") << t(FieldType::DateTime) << QVariant(u"2026-12-11T18:00:00"_s)
                                            << QVariant(QDateTime(QDate(2026, 12, 11), QTime(18, 0)))
                                            << u"2026-12-11T18:00:00.000"_s << 46367.75;
}

void TestDataset::cellsRoundTrip()
{
    QFETCH(int, type);
    QFETCH(QVariant, input);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(double, number);

    TableData t({{u"A"_s, FieldType(type)}, {u"B"_s, FieldType::String}});
    // Two rows so that a cell written into the wrong row would show.
    t.appendRow();
    t.appendRow();
    t.setValue(1, 0, input);
    QVERIFY(t.isNull(0, 0));
    QVERIFY(!t.isNull(1, 0));
    QCOMPARE(t.value(1, 0), value);
    // typeId is checked on its own so that a right value of the wrong type, such as int 7 in a
    // Float column, fails.
    QCOMPARE(t.value(1, 0).typeId(), value.typeId());
    QCOMPARE(t.stringValue(1, 0), text);
    QCOMPARE(t.doubleValue(1, 0), number);

    // The same value written through an edit of a table's second row and
    // posted reads back the same, and the row's other cell stays as it was.
    TableData before({{u"A"_s, FieldType(type)}, {u"B"_s, FieldType::String}});
    before.appendRow();
    before.appendRow();
    before.setString(1, 1, u"kalır"_s);
    MemTable edited;
    edited.assign(std::move(before));
    // SetRecNo counts from 1, so this is the second row, index 1 in data().
    edited.SetRecNo(2);
    edited.Edit();
    edited.FieldByName(u"A"_s).SetValue(input);
    // After Post the stored cell must match the direct setValue results above, and column B's text
    // must survive the write.
    edited.Post();
    const TableData &posted = edited.data();
    QVERIFY(posted.isNull(0, 0));
    QCOMPARE(posted.value(1, 0), value);
    QCOMPARE(posted.value(1, 0).typeId(), value.typeId());
    QCOMPARE(posted.stringValue(1, 0), text);
    QCOMPARE(posted.doubleValue(1, 0), number);
    QCOMPARE(posted.stringValue(1, 1), u"kalır"_s);
}

void TestDataset::nullsAndRange()
{
    TableData t({{u"I"_s, FieldType::Integer}, {u"S"_s, FieldType::String}, {u"B"_s, FieldType::Boolean}});
    t.appendRow();
    for (int c = 0; c < 3; ++c) {
        QVERIFY(t.isNull(0, c));
        // A null cell reads as an invalid QVariant for every column type here.
        QVERIFY(!t.value(0, c).isValid());
    }
    t.setInt(0, 0, 5);
    t.setString(0, 1, u"x"_s);
    t.setBool(0, 2, true);
    t.setNull(0, 0);
    t.setNull(0, 1);
    t.setNull(0, 2);
    for (int c = 0; c < 3; ++c)
        QVERIFY(t.isNull(0, c));
    // Null cells read as defaults: an empty QString and 0.
    QCOMPARE(t.stringValue(0, 1), QString());
    QCOMPARE(t.intValue(0, 0), 0);

    // Unconvertible input and a null variant give a null cell, not a stale value.
    t.setInt(0, 0, 9);
    t.setString(0, 0, u"abc"_s);
    QVERIFY(t.isNull(0, 0));
    // NaN has no numeric value to keep, so it also leaves the cell null.
    t.setDouble(0, 0, std::nan(""));
    QVERIFY(t.isNull(0, 0));

    // Out of range: setters ignore, readers see null.
    t.setInt(5, 0, 1);
    t.setInt(0, 7, 1);
    QVERIFY(t.isNull(5, 0));
    // Negative indices are out of range as well.
    QVERIFY(t.isNull(-1, 0));
    QVERIFY(t.isNull(0, 3));
    // The setInt on row 5 did not grow the table.
    QCOMPARE(t.rowCount(), 1);
}

void TestDataset::integerColumnWidensWithoutLoss()
{
    TableData t({{u"N"_s, FieldType::Integer}});
    // Values -50 to 49 fill 100 rows before a value that needs more than 32 bits arrives.
    for (int i = 0; i < 100; ++i)
        t.setInt(t.appendRow(), 0, i - 50);
    // 2^40 + 3 exceeds 32 bits; the +3 shows the low bits are kept.
    const qint64 big = (qint64(1) << 40) + 3;
    t.setInt(42, 0, big);
    QCOMPARE(t.intValue(42, 0), big);
    QCOMPARE(t.value(42, 0), QVariant(qlonglong(big)));
    // Every other row must still read its old value after the column widened.
    for (int i = 0; i < 100; ++i)
        if (i != 42)
            QCOMPARE(t.intValue(i, 0), i - 50);
    // Rows appended after the widening take small values in the same column.
    t.setInt(t.appendRow(), 0, -7);
    QCOMPARE(t.intValue(100, 0), -7);
}

void TestDataset::textCellsSurviveOverwriteAndSqueeze()
{
    // Column N is never written, so each row's null there must survive the text rewrites and the
    // squeeze.
    TableData t({{u"S"_s, FieldType::String}, {u"N"_s, FieldType::Integer}});
    QStringList expected;
    for (int i = 0; i < 300; ++i) {
        const int row = t.appendRow();
        // Lengths around the one- and two-byte length prefixes.
        const QString s = QString(i, QChar(u'a' + i % 26)) + (i % 3 ? u"ş"_s : QString());
        // Two of every three strings end in ş, a two-byte UTF-8 character, so byte length and
        // character count differ.
        t.setString(row, 0, s);
        expected.append(s);
    }
    // And one past the two-byte prefixes (16 384 bytes and more).
    expected.append(QString(20000, u'z'));
    t.setString(t.appendRow(), 0, expected.last());
    // Overwrite every other cell several times, some with UTF-8 bytes, some to empty.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; i += 2) {
            // Each round gives new text to every even row, so older copies become dead bytes that
            // squeeze can drop.
            expected[i] = u"r%1-%2 ğ"_s.arg(round).arg(i);
            if (i % 4)
                t.setString(i, 0, expected[i]);
            else
                t.setStringUtf8(i, 0, expected[i].toUtf8());
        }
    }
    // Setting a null QString stores an empty text, not a null: the loop below expects isNull to be
    // false for row 7.
    t.setString(7, 0, QString());
    expected[7] = QString();
    // Copying a cell of the table onto another cell of the same column.
    t.setStringUtf8(9, 0, t.utf8Value(10, 0));
    expected[9] = expected[10];

    // The overwrites left dead bytes, so squeeze must shrink byteSize while every value reads back
    // unchanged.
    const qsizetype before = t.byteSize();
    t.squeeze();
    QVERIFY(t.byteSize() < before);
    for (int i = 0; i < int(expected.size()); ++i) {
        QCOMPARE(t.stringValue(i, 0), expected[i]);
        QVERIFY(!t.isNull(i, 0));
        QVERIFY(t.isNull(i, 1));
    }
}

void TestDataset::blocksOfRowsTruncateToNulls()
{
    // A bulk load appends blocks of null rows and cuts the unused rest off;
    // rows cut off after they were filled come back null when appended again.
    TableData t({{u"I"_s, FieldType::Integer}, {u"B"_s, FieldType::Boolean}, {u"S"_s, FieldType::String}});
    // appendRows returns the index of the first new row: 0, then 64.
    QCOMPARE(t.appendRows(64), 0);
    QCOMPARE(t.appendRows(64), 64);
    QCOMPARE(t.rowCount(), 128);
    for (int r = 0; r < 128; ++r) {
        QVERIFY(t.isNull(r, 0) && t.isNull(r, 1) && t.isNull(r, 2));
        t.setInt(r, 0, r);
        t.setBool(r, 1, true);
        t.setString(r, 2, QString::number(r));
    }
    // Rows 70 to 127 are cut off, along with the values just written to them.
    t.truncateRows(70);
    t.truncateRows(100);  // no larger than the table: nothing happens
    QCOMPARE(t.rowCount(), 70);
    QCOMPARE(t.intValue(69, 0), 69);
    QCOMPARE(t.stringValue(69, 2), u"69"_s);
    // The 10 new rows reuse indexes 70 to 79 and must not show the cut values; appendRow then adds
    // row 80.
    QCOMPARE(t.appendRows(10), 70);
    t.appendRow();
    for (int r = 70; r < 81; ++r)
        QVERIFY2(t.isNull(r, 0) && t.isNull(r, 1) && t.isNull(r, 2) && t.stringValue(r, 2).isEmpty(),
                 qPrintable(QString::number(r)));
    // squeeze after the truncation keeps the text of rows still in the table.
    t.squeeze();
    QCOMPARE(t.stringValue(0, 2), u"0"_s);
    QCOMPARE(t.stringValue(69, 2), u"69"_s);
}

void TestDataset::removeRowAcrossBitWords()
{
    // Null bits and boolean bits are packed 64 to a word; removing a row must
    // move every later bit down, across word borders.
    TableData t({{u"I"_s, FieldType::Integer}, {u"B"_s, FieldType::Boolean}, {u"S"_s, FieldType::String}});
    // Every fifth row is left null in all three columns, so nulls fall in each of the four words
    // of 200 rows.
    auto nullAt = [](int i) { return i % 5 == 0; };
    // ids maps each current row to its original i and is kept in step with every removal.
    QList<int> ids;
    for (int i = 0; i < 200; ++i) {
        const int row = t.appendRow();
        ids.append(i);
        if (!nullAt(i)) {
            t.setInt(row, 0, i);
            t.setBool(row, 1, i % 3 == 0);
            t.setString(row, 2, QString::number(i));
        }
    }
    // 63 and 127 are the last bits of the first two words, 0 is the first row and 190 lies in the
    // third word; indexOf finds where each sits after earlier removals.
    for (int removed : {63, 127, 0, 190}) {
        const int at = int(ids.indexOf(removed));
        t.removeRow(at);
        ids.removeAt(at);
    }
    // 200 rows minus the four removed.
    QCOMPARE(t.rowCount(), 196);
    for (int r = 0; r < t.rowCount(); ++r) {
        const int i = ids[r];
        QCOMPARE(t.isNull(r, 0), nullAt(i));
        QCOMPARE(t.isNull(r, 1), nullAt(i));
        if (!nullAt(i)) {
            QCOMPARE(t.intValue(r, 0), i);
            QCOMPARE(t.boolValue(r, 1), i % 3 == 0);
            QCOMPARE(t.stringValue(r, 2), QString::number(i));
        }
    }
    // A row appended after removals starts null again.
    const int row = t.appendRow();
    QVERIFY(t.isNull(row, 0) && t.isNull(row, 1) && t.isNull(row, 2));
}

void TestDataset::sumNumbers_data()
{
    // Row counts around a word of null bits; which rows are asked for.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("order");
    // 0 and 1 are the smallest cases, 63, 64 and 65 sit around the first word border, and 130
    // spans three words.
    for (int n : {0, 1, 63, 64, 65, 130}) {
        QTest::addRow("%d rows, table order", n) << n << u"table"_s;
        QTest::addRow("%d rows, reversed", n) << n << u"reversed"_s;
        // head drops the last row so that the asked list is not the whole table.
        QTest::addRow("%d rows, all but the last", n) << n << u"head"_s;
    }
}

// A footer's sum and count skip null cells, whichever rows are asked for;
// every row in table order takes a path of its own.
void TestDataset::sumNumbers()
{
    QFETCH(int, rows);
    QFETCH(QString, order);
    TableData t({{u"I"_s, FieldType::Integer}, {u"F"_s, FieldType::Float}, {u"S"_s, FieldType::String}});
    // Rows 63 and 64 lie on both sides of the first word border; i % 7 == 3 spreads more nulls.
    auto nullAt = [](int i) { return i % 7 == 3 || i == 63 || i == 64; };
    for (int i = 0; i < rows; ++i) {
        const int row = t.appendRow();
        if (!nullAt(i)) {
            t.setInt(row, 0, i + 1);
            t.setDouble(row, 1, 0.1 * (i + 1));
        }
    }
    // asked lists the zero-based row indexes 0 to rows-1, reordered or shortened below.
    QList<int> asked(rows);
    std::iota(asked.begin(), asked.end(), 0);
    if (order == u"reversed")
        std::reverse(asked.begin(), asked.end());
    else if (order == u"head" && !asked.isEmpty())
        asked.removeLast();

    // The expected values skip null rows and are added in asked order.
    double intSum = 0, floatSum = 0;
    qsizetype count = 0;
    for (int r : std::as_const(asked)) {
        if (nullAt(r))
            continue;
        intSum += r + 1;
        floatSum += 0.1 * (r + 1);
        ++count;
    }
    // The result converts to false for a text column and otherwise holds a sum and a count.
    const auto ints = t.sumNumbers(0, asked);
    const auto floats = t.sumNumbers(1, asked);
    // Even with no rows asked, numeric columns give a result, with sum 0 and count 0.
    QVERIFY(ints && floats);
    QCOMPARE(ints->sum, intSum);
    QCOMPARE(ints->count, count);
    QCOMPARE(floats->sum, floatSum); // the same order of additions: equal to the last bit
    QCOMPARE(floats->count, count);
    QVERIFY(!t.sumNumbers(2, asked)); // text is not summed
}

void TestDataset::appendRowsOfJoinsParts_data()
{
    // Where the first part ends: at, before and after a word of null bits;
    // who copies the columns: the join itself, a runner taking them last to
    // first, or one taking them on two threads at once.
    QTest::addColumn<int>("split");
    QTest::addColumn<QString>("runner");
    // 0 and 200 leave one part empty, 63 to 65 and 130 meet word borders, and 199 leaves one row
    // in the second part.
    for (int split : {0, 1, 63, 64, 65, 130, 199, 200})
        for (const char *runner : {"", "reversed", "two threads"})
            QTest::addRow("after %d rows%s%s", split, *runner ? ", " : "", runner) << split << QString::fromLatin1(runner);
}

void TestDataset::appendRowsOfJoinsParts()
{
    // A table loaded in two parts and joined equals the table loaded whole,
    // for every kind of column, with nulls, empty texts, overwritten texts
    // and an integer column that had to widen in one part only.
    QFETCH(int, split);
    QFETCH(QString, runner);
    const QList<FieldDef> fields = {{u"I"_s, FieldType::Integer},  {u"L"_s, FieldType::LargeInt},
                                    {u"F"_s, FieldType::Float},    {u"B"_s, FieldType::Boolean},
                                    {u"S"_s, FieldType::String},   {u"D"_s, FieldType::Date},
                                    {u"W"_s, FieldType::Integer}};
    constexpr int kRows = 200;
    // fill writes row i the same way into whichever table it is given, so whole and the two parts
    // get identical content.
    const auto fill = [](TableData &t, int row, int i) {
        if (i % 7 == 0)
            return;  // a null row
        t.setInt(row, 0, i);
        t.setInt(row, 1, qint64(i) << 40);
        t.setDouble(row, 2, i / 8.0);
        t.setBool(row, 3, i % 3 == 0);
        t.setString(row, 4, u"eski"_s);  // overwritten: leaves garbage
        t.setString(row, 4, i % 5 == 0 ? QString() : u"Satır %1 ğüşiöç"_s.arg(i));
        t.setDate(row, 5, QDate(2026, 1, 1).addDays(i));
        t.setInt(row, 6, i == 150 ? (qint64(1) << 40) : i);  // widens where row 150 is
    };
    // Rows below split go to first and the rest to second, while whole gets all 200.
    TableData whole(fields), first(fields), second(fields);
    for (int i = 0; i < kRows; ++i) {
        fill(whole, whole.appendRow(), i);
        TableData &part = i < split ? first : second;
        fill(part, part.appendRow(), i);
    }
    // copies counts, for each column, how often a runner called copyColumn.
    std::vector<int> copies(size_t(fields.size()), 0);
    // A ColumnRunner is given the column count and a function that copies one column; the default
    // case leaves it empty, which appendRowsOf must handle by copying itself.
    TableData::ColumnRunner run;
    if (runner == u"reversed") {
        run = [&](int columns, const std::function<void(int)> &copyColumn) {
            for (int c = columns - 1; c >= 0; --c) {
                copyColumn(c);
                ++copies[size_t(c)];
            }
        };
    } else if (runner == u"two threads") {
        // Even columns are copied on this thread and odd ones on a second thread, so copyColumn
        // runs for different columns at the same time.
        run = [&](int columns, const std::function<void(int)> &copyColumn) {
            auto every2nd = [&](int from) {
                for (int c = from; c < columns; c += 2) {
                    copyColumn(c);
                    ++copies[size_t(c)];
                }
            };
            std::thread odd(every2nd, 1);
            every2nd(0);
            odd.join();
        };
    }
    QVERIFY(first.appendRowsOf(second, run));
    if (run)
        QCOMPARE(copies, std::vector<int>(size_t(fields.size()), 1));  // each column copied once
    QCOMPARE(first.rowCount(), kRows);
    // The join moves the rows: second ends empty but keeps its field list.
    QCOMPARE(second.rowCount(), 0);
    QCOMPARE(second.fields(), fields);
    // operator== compares the joined table with the one loaded whole.
    QVERIFY(first == whole);
    // Depending on split, only one part held the widened 2^40 in W; the join must keep it in full.
    QCOMPARE(first.intValue(150, 6), qint64(1) << 40);
    QCOMPARE(first.stringValue(kRows - 1, 4), whole.stringValue(kRows - 1, 4));
    // Rows appended after the join start null, and texts still go on.
    const int row = first.appendRow();
    for (int c = 0; c < fields.size(); ++c)
        QVERIFY(first.isNull(row, c));
    // The text column still takes writes after the join, and squeeze keeps both the old and the
    // new texts.
    first.setString(row, 4, u"son"_s);
    first.squeeze();
    QCOMPARE(first.stringValue(row, 4), u"son"_s);
    QCOMPARE(first.stringValue(1, 4), u"Satır 1 ğüşiöç"_s);
    // Other columns, and the table itself, are refused.
    TableData other({{u"X"_s, FieldType::String}});
    // Different fields and a self-join both return false and change nothing: the row count is
    // still kRows + 1.
    QVERIFY(!first.appendRowsOf(other));
    QVERIFY(!first.appendRowsOf(first));
    QCOMPARE(first.rowCount(), kRows + 1);
    QCOMPARE(first.stringValue(kRows - 1, 4), whole.stringValue(kRows - 1, 4));
}

void TestDataset::fieldIndexIgnoresCase()
{
    TableData t({{u"STOK_STOKNO"_s, FieldType::Integer}, {u"Adi"_s, FieldType::String}, {u"adi"_s, FieldType::String}});
    QCOMPARE(t.fieldIndex(u"stok_stokno"), 0);
    QCOMPARE(t.fieldIndex(u"ADI"), 1);  // the first of two equal names
    QCOMPARE(t.fieldIndex(u"YOK"), -1);
    QCOMPARE(t.fieldIndex(u""), -1);
    // setFields replaces the names, so the old ones no longer resolve.
    t.setFields({{u"X"_s, FieldType::Float}});
    QCOMPARE(t.fieldIndex(u"ADI"), -1);
    QCOMPARE(t.fieldIndex(u"x"), 0);
}

void TestDataset::copiesAreIndependent()
{
    TableData a = statement();
    // Copy construction gives an equal table whose later changes leave a untouched.
    TableData b = a;
    QVERIFY(a == b);
    b.setString(0, 1, u"değişti"_s);
    b.setDouble(1, 2, 1.0);
    QVERIFY(!(a == b));
    QCOMPARE(a.stringValue(0, 1), u"Fatura"_s);
    QCOMPARE(a.doubleValue(1, 2), 0.0);
    // Moving b carries its changed contents into c.
    TableData c = std::move(b);
    QCOMPARE(c.stringValue(0, 1), u"değişti"_s);
}

// ------------------------------------------------------------------ cursor

void TestDataset::cursorWalk()
{
    MemTable t;
    t.assign(statement());
    // assign makes the table active with the cursor on the first record, RecNo 1, with Bof set.
    QVERIFY(t.Active());
    QCOMPARE(t.RecNo(), 1);
    QVERIFY(t.Bof());
    QVERIFY(!t.Eof());
    QList<qint64> seen;
    // Next on the fourth row sets Eof, which ends the loop after all four NO values are read.
    for (t.First(); !t.Eof(); t.Next())
        seen.append(t.FieldByName(u"no"_s).AsInteger());
    QCOMPARE(seen, (QList<qint64>{1, 2, 3, 4}));
    // Next on the last row stays there.
    QCOMPARE(t.RecNo(), 4);
    QVERIFY(t.Eof());
    t.Prior();
    QCOMPARE(t.RecNo(), 3);
    QVERIFY(!t.Eof());
    // Last sets Eof as well as moving to row 4.
    t.Last();
    QVERIFY(t.Eof());
    QCOMPARE(t.RecNo(), 4);
    t.SetRecNo(2);
    QCOMPARE(t.FieldByName(u"ACIKLAMA"_s).AsString(), u"Tahsilat"_s);
    t.SetRecNo(99);  // out of range: no move
    QCOMPARE(t.RecNo(), 2);
    t.First();
    // Prior from the first row sets Bof and stays on RecNo 1.
    t.Prior();
    QVERIFY(t.Bof());
    QCOMPARE(t.RecNo(), 1);
}

void TestDataset::cursorOnEmptyAndClosedTables()
{
    // A MemTable that was never assigned is inactive and empty, has RecNo 0, and naming a field
    // throws.
    MemTable t;
    QVERIFY(!t.Active());
    QVERIFY(t.Eof());
    QVERIFY(t.IsEmpty());
    t.First();
    t.Next();
    QCOMPARE(t.RecNo(), 0);
    QVERIFY_THROWS_EXCEPTION(DatasetError, t.FieldByName(u"X"_s));

    TableData empty({{u"SEC"_s, FieldType::Integer}});
    t.assign(std::move(empty));
    QVERIFY(t.Active());
    QVERIFY(t.IsEmpty());
    QVERIFY(t.Eof() && t.Bof());
    QCOMPARE(t.RecNo(), 0);
    // A Field on a table with no rows reads as null and 0.
    const Field sec = t.FieldByName(u"SEC"_s);
    QVERIFY(sec.IsNull());
    QCOMPARE(sec.AsInteger(), 0);
    // Locate on an empty table returns false instead of throwing.
    QVERIFY(!t.Locate(u"SEC"_s, 1));

    t.assign(statement());
    QCOMPARE(t.RecordCount(), 4);
    // Close drops the rows but keeps the column list.
    t.Close();
    QVERIFY(!t.Active());
    QVERIFY(t.IsEmpty());
    QVERIFY(t.Eof());
    QCOMPARE(t.FieldCount(), 9);  // columns stay for the grid's headers
    // Edit on a closed table throws DatasetError.
    QVERIFY_THROWS_EXCEPTION(DatasetError, t.Edit());
    // Open does not bring back the rows dropped by Close.
    t.Open();
    QVERIFY(t.Active());
    QVERIFY(t.IsEmpty());
}

void TestDataset::locate_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("recNo");  // 0: not found, cursor stays on row 2

    // Options pass through the data table as int and are rebuilt as LocateOptions flags in
    // locate().
    const int none = MemTable::NoLocateOptions;
    const int ci = MemTable::CaseInsensitive;
    const int partial = MemTable::PartialKey;
    QTest::newRow("integer") << u"NO"_s << QVariant(3) << none << 3;
    QTest::newRow("integer as text") << u"NO"_s << QVariant(u"4"_s) << none << 4;
    QTest::newRow("integer missing") << u"NO"_s << QVariant(9) << none << 0;
    QTest::newRow("float") << u"ALACAK"_s << QVariant(250.5) << none << 2;
    QTest::newRow("text exact") << u"ACIKLAMA"_s << QVariant(u"fatura"_s) << none << 4;
    // Case-insensitive FATURA matches row 1's Fatura first, while the exact fatura above only
    // matches row 4.
    QTest::newRow("text case-insensitive") << u"ACIKLAMA"_s << QVariant(u"FATURA"_s) << ci << 1;
    QTest::newRow("text exact needs whole") << u"ACIKLAMA"_s << QVariant(u"Fat"_s) << none << 0;
    // Fatura İ is a prefix only of row 3's text.
    QTest::newRow("text partial") << u"ACIKLAMA"_s << QVariant(u"Fatura İ"_s) << partial << 3;
    // The field name matches regardless of case, and tahS reaches row 2 only with both flags set.
    QTest::newRow("text partial ci") << u"aciklama"_s << QVariant(u"tahS"_s) << (ci | partial) << 2;
    // All BAKIYE cells are null and the cursor starts on row 2, yet row 1 is found: the search
    // starts from the top.
    QTest::newRow("null key finds null cell") << u"BAKIYE"_s << QVariant() << none << 1;
    QTest::newRow("date") << u"TARIH"_s << QVariant(QDate(2026, 1, 3)) << none << 3;
    // Names are separated by ';' and the key is a list in the same order; SEC is 1 on rows 1 and
    // 3, so only row 4 has fatura with SEC 0.
    QTest::newRow("two fields") << u"ACIKLAMA;SEC"_s << QVariant(QVariantList{u"fatura"_s, 0}) << ci << 4;
    // An unknown name would throw, as locateErrors shows, yet this row expects a plain miss, so
    // the space after ';' must not spoil the second name.
    QTest::newRow("two fields no match") << u"ACIKLAMA; SEC"_s << QVariant(QVariantList{u"Tahsilat"_s, 1}) << none << 0;
}

void TestDataset::locate()
{
    QFETCH(QString, fields);
    QFETCH(QVariant, key);
    QFETCH(int, options);
    QFETCH(int, recNo);

    MemTable t;
    t.assign(statement());
    // Starting on row 2 shows whether a failed Locate leaves the cursor in place.
    t.SetRecNo(2);
    const bool found = t.Locate(fields, key, MemTable::LocateOptions(options));
    QCOMPARE(found, recNo != 0);
    QCOMPARE(t.RecNo(), recNo != 0 ? recNo : 2);
}

void TestDataset::locateErrors()
{
    MemTable t;
    t.assign(statement());
    // An unknown field and a key list shorter than the field list both throw.
    QVERIFY_THROWS_EXCEPTION(DatasetError, t.Locate(u"YOK"_s, 1));
    QVERIFY_THROWS_EXCEPTION(DatasetError, t.Locate(u"NO;SEC"_s, QVariantList{1}));
    QVERIFY_THROWS_EXCEPTION(DatasetError, t.FieldByName(u"YOK"_s));
    // FindField returns an invalid Field instead of throwing; it reads as null and as empty text.
    const Field missing = t.FindField(u"YOK"_s);
    QVERIFY(!missing.isValid());
    QVERIFY(missing.IsNull());
    QCOMPARE(missing.AsString(), QString());
}

// ----------------------------------------------------------------- editing

void TestDataset::editPostAndCancel()
{
    MemTable t;
    t.assign(statement());
    // rowChanged is expected only on Post, carrying the zero-based row index.
    QSignalSpy changed(&t, &MemTable::rowChanged);

    t.SetRecNo(2);
    t.Edit();
    QCOMPARE(t.state(), MemTable::State::Edit);
    t.FieldByName(u"D"_s).SetAsString(u"A"_s);
    t.FieldByName(u"BAKIYE"_s).SetAsFloat(-250.5);
    // The pending values are what the fields read before Post.
    QCOMPARE(t.FieldByName(u"D"_s).AsString(), u"A"_s);
    QCOMPARE(t.FieldByName(u"BAKIYE"_s).AsFloat(), -250.5);
    // Before Post the stored BAKIYE of row index 1 is still null.
    QVERIFY(t.data().isNull(1, 4));
    QCOMPARE(changed.count(), 0);
    t.Post();
    QCOMPARE(t.state(), MemTable::State::Browse);
    QCOMPARE(t.data().stringValue(1, 5), u"A"_s);
    QCOMPARE(t.data().doubleValue(1, 4), -250.5);
    QCOMPARE(changed.count(), 1);
    // RecNo 2 is reported as row index 1.
    QCOMPARE(changed.first().first().toInt(), 1);

    t.Edit();
    t.FieldByName(u"D"_s).SetAsString(u"B"_s);
    t.FieldByName(u"BAKIYE"_s).Clear();
    // Cancel drops both pending changes and sends no rowChanged.
    t.Cancel();
    QCOMPARE(t.FieldByName(u"D"_s).AsString(), u"A"_s);
    QCOMPARE(t.FieldByName(u"BAKIYE"_s).AsFloat(), -250.5);
    QCOMPARE(changed.count(), 1);

    // Clear writes a null.
    t.Edit();
    t.FieldByName(u"BAKIYE"_s).Clear();
    t.Post();
    QVERIFY(t.FieldByName(u"BAKIYE"_s).IsNull());
}

void TestDataset::movingTheCursorPostsPendingEdit()
{
    MemTable t;
    t.assign(statement());
    t.First();
    t.Edit();
    t.FieldByName(u"SEC"_s).SetAsInteger(7);
    t.Next();  // leaving the row keeps its change
    QCOMPARE(t.state(), MemTable::State::Browse);
    QCOMPARE(t.data().intValue(0, 7), 7);

    t.Edit();
    t.FieldByName(u"SEC"_s).SetAsInteger(8);
    // Locate moves the cursor too, posting the pending 8 to row index 1 before it moves to row 4.
    QVERIFY(t.Locate(u"NO"_s, 4));
    QCOMPARE(t.data().intValue(1, 7), 8);
}

void TestDataset::invalidWritesAreRefused()
{
    MemTable t;
    t.assign(statement());
    const Field no = t.FieldByName(u"NO"_s);
    // Browse state: no write.
    QVERIFY_THROWS_EXCEPTION(DatasetError, no.SetAsInteger(5));
    QCOMPARE(no.AsInteger(), 1);

    t.Edit();
    // The Field handle taken in Browse state writes once the table is in Edit.
    no.SetAsInteger(5);
    // A text that is no integer throws and leaves the pending 5 in place.
    QVERIFY_THROWS_EXCEPTION(DatasetError, no.SetAsString(u"beş"_s));
    QCOMPARE(no.AsInteger(), 5);  // keeps the pending value
    QVERIFY_THROWS_EXCEPTION(DatasetError, t.FieldByName(u"BORC"_s).SetAsString(u"1,2,3"_s));
    QCOMPARE(t.FieldByName(u"BORC"_s).AsFloat(), 100.0);  // keeps the stored value
    // A dot-decimal text is accepted for the Float column.
    t.FieldByName(u"BORC"_s).SetAsString(u"12.5"_s);
    t.Post();
    QCOMPARE(t.data().intValue(0, 0), 5);
    QCOMPARE(t.data().doubleValue(0, 2), 12.5);
    // Writing through the invalid Field from FindField throws.
    QVERIFY_THROWS_EXCEPTION(DatasetError, t.FindField(u"YOK"_s).SetAsInteger(1));
}

void TestDataset::appendAndDelete()
{
    MemTable t;
    t.assign(statement());
    QSignalSpy inserted(&t, &MemTable::rowsInserted);
    QSignalSpy removed(&t, &MemTable::rowsRemoved);

    // Append enters Insert state with a pending row that is not yet counted.
    t.Append();
    QCOMPARE(t.state(), MemTable::State::Insert);
    QVERIFY(t.FieldByName(u"NO"_s).IsNull());  // a new row starts empty
    t.FieldByName(u"NO"_s).SetAsInteger(5);
    t.FieldByName(u"ACIKLAMA"_s).SetAsString(u"Yeni"_s);
    QCOMPARE(t.RecordCount(), 4);  // not there before Post
    t.Post();
    QCOMPARE(t.RecordCount(), 5);
    QCOMPARE(t.RecNo(), 5);
    QCOMPARE(t.FieldByName(u"ACIKLAMA"_s).AsString(), u"Yeni"_s);
    QVERIFY(t.FieldByName(u"BORC"_s).IsNull());
    QCOMPARE(inserted.count(), 1);
    // rowsInserted gives the zero-based index 4 of the new fifth row.
    QCOMPARE(inserted.first().at(0).toInt(), 4);

    t.Append();
    // Cancelling an append leaves the count at 5.
    t.Cancel();
    QCOMPARE(t.RecordCount(), 5);

    t.SetRecNo(2);
    // Deleting RecNo 2 removes NO 2; the rows become NO 1, 3, 4, 5 and the cursor stays on RecNo
    // 2.
    t.Delete();
    QCOMPARE(t.RecordCount(), 4);
    QCOMPARE(t.RecNo(), 2);
    QCOMPARE(t.FieldByName(u"NO"_s).AsInteger(), 3);  // the next row moved up
    QCOMPARE(removed.count(), 1);
    t.Last();
    // Deleting the last row, NO 5, moves the cursor to the new last row, RecNo 3, which holds NO
    // 4.
    t.Delete();
    QCOMPARE(t.RecNo(), 3);
    QCOMPARE(t.FieldByName(u"NO"_s).AsInteger(), 4);

    // Edit on an empty table starts a new row.
    MemTable e;
    e.assign(TableData({{u"A"_s, FieldType::Integer}}));
    e.Edit();
    QCOMPARE(e.state(), MemTable::State::Insert);
    e.FieldByName(u"A"_s).SetAsInteger(1);
    e.Post();
    QCOMPARE(e.RecordCount(), 1);
    e.Delete();
    QVERIFY(e.IsEmpty());
    QVERIFY(e.Eof());
    // Delete on an empty table throws.
    QVERIFY_THROWS_EXCEPTION(DatasetError, e.Delete());
}

void TestDataset::disabledControlsSendOneReset()
{
    MemTable t;
    t.assign(statement());
    QSignalSpy aboutToReset(&t, &MemTable::aboutToBeReset);
    QSignalSpy reset(&t, &MemTable::wasReset);
    QSignalSpy rowChanged(&t, &MemTable::rowChanged);
    QSignalSpy current(&t, &MemTable::currentRowChanged);
    QSignalSpy inserted(&t, &MemTable::rowsInserted);

    // A running balance over every row, the way a statement computes it.
    t.DisableControls();
    t.DisableControls();  // nested
    double b = 0;
    // Each row is edited and posted in turn; while disabled none of these posts emits rowChanged
    // or rowsInserted.
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        // BAKIYE runs 100, -150.5, 849.75, 849.75: row 2 adds 0 - 250.5 and row 4 adds 10 - 10.
        b += t.FieldByName(u"BORC"_s).AsFloat() - t.FieldByName(u"ALACAK"_s).AsFloat();
        t.FieldByName(u"BAKIYE"_s).SetAsFloat(b);
        // D is B for a positive balance, A for a negative one and a space for zero.
        t.FieldByName(u"D"_s).SetAsString(b > 0 ? u"B"_s : b < 0 ? u"A"_s : u" "_s);
        t.Post();
    }
    t.Append();
    t.FieldByName(u"NO"_s).SetAsInteger(9);
    t.Post();
    t.First();
    t.EnableControls();
    QCOMPARE(reset.count(), 0);  // still disabled once
    // The outer EnableControls sends aboutToBeReset and wasReset once in place of all the row
    // signals.
    t.EnableControls();

    QCOMPARE(rowChanged.count(), 0);
    QCOMPARE(current.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(aboutToReset.count(), 1);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(t.data().doubleValue(0, 4), 100.0);
    QCOMPARE(t.data().doubleValue(1, 4), -150.5);
    QCOMPARE(t.data().stringValue(1, 5), u"A"_s);
    QCOMPARE(t.data().doubleValue(3, 4), 849.75);
    QCOMPARE(t.data().stringValue(3, 5), u"B"_s);
    // Four rows plus the appended NO 9.
    QCOMPARE(t.RecordCount(), 5);

    // A load with controls disabled: one reset for the assign and the formats.
    t.DisableControls();
    // assign and setDisplayFormat while disabled add only one more reset.
    t.assign(statement());
    t.setDisplayFormat(2, u"0.0"_s);
    t.EnableControls();
    QCOMPARE(reset.count(), 2);
    t.EnableControls();  // unbalanced: nothing happens
    QCOMPARE(reset.count(), 2);
}

void TestDataset::cursorOnlyChangeWhileDisabled()
{
    MemTable t;
    t.assign(statement());
    QSignalSpy reset(&t, &MemTable::wasReset);
    QSignalSpy current(&t, &MemTable::currentRowChanged);
    t.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
    }
    t.EnableControls();
    // Nothing changed but the cursor: no reset, one cursor notification.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(current.count(), 1);
    // The single currentRowChanged carries row index 3, the last of the four rows, where the walk
    // stopped.
    QCOMPARE(current.first().first().toInt(), 3);
}

// --------------------------------------------------------- display formats

void TestDataset::displayFormats()
{
    MemTable t;
    // The locale is set before assign so that display texts use Turkish separators.
    t.setLocale(kTurkish);
    TableData d = statement();
    // Row index 2 gets a currency amount in TUTAR and 12345 in SEC, both with a thousands place.
    d.setDouble(2, 6, 1234.5);  // currency
    d.setInt(2, 7, 12345);
    t.assign(std::move(d));

    // Only exactly-Float columns get the default format.
    QCOMPARE(t.displayFormat(2), kFloatDisplayFormat.toString());
    QCOMPARE(t.displayFormat(3), kFloatDisplayFormat.toString());
    QCOMPARE(t.displayFormat(0), QString());
    QCOMPARE(t.displayFormat(6), QString());
    QCOMPARE(t.displayFormat(7), QString());

    QCOMPARE(t.displayText(2, 2), u"1.000,25"_s);
    QCOMPARE(t.displayText(1, 2), u"0,00"_s);
    // BAKIYE is a Float with the default format, yet a null cell shows empty text.
    QCOMPARE(t.displayText(0, 4), QString());  // null
    QCOMPARE(t.displayText(2, 6), u"1.234,50"_s);  // currency: as money, without a format of its own
    QCOMPARE(t.displayText(2, 7), u"12345"_s);   // integer: plain
    // Dates without a format of their own use the locale's short date format.
    QCOMPARE(t.displayText(2, 8), QDate(2026, 1, 3).toString(kTurkish.dateFormat(QLocale::ShortFormat)));
    // RecNo 3 is row index 2, the row with BORC 1000.25.
    t.SetRecNo(3);
    QCOMPARE(t.FieldByName(u"BORC"_s).DisplayText(), u"1.000,25"_s);
    QCOMPARE(t.FieldByName(u"BORC"_s).AsString(), u"1000,25"_s);  // AsString ignores the format
    QCOMPARE(t.FieldByName(u"TUTAR"_s).AsString(), u"1234,50"_s);

    QSignalSpy formatChanged(&t, &MemTable::displayFormatChanged);
    // A format for a whole type sends one displayFormatChanged and applies to TUTAR.
    t.setDisplayFormatForType(FieldType::Currency, u"#,###,##0.0"_s);
    QCOMPARE(formatChanged.count(), 1);
    QCOMPARE(t.displayText(2, 6), u"1.234,5"_s);
    // A Field sets its column's format, and the date is then drawn with that pattern.
    t.FieldByName(u"TARIH"_s).SetDisplayFormat(u"dd.MM.yyyy"_s);
    QCOMPARE(t.displayText(2, 8), u"03.01.2026"_s);
    // An empty format also removes the default, leaving the plain locale text 1000,25.
    t.setDisplayFormat(2, QString());
    QCOMPARE(t.displayText(2, 2), u"1000,25"_s);

    // The default can be switched off for a table.
    MemTable plain;
    // Cleared before assign, the default float format is never applied to the loaded columns.
    plain.setDefaultFloatFormat(QString());
    plain.assign(statement());
    QCOMPARE(plain.displayFormat(2), QString());
}

// ------------------------------------------------------------------- model

void TestDataset::modelRolesAndNotifications()
{
    MemTable t;
    t.setLocale(kTurkish);
    // The model is created before the table has data and follows the table's later changes.
    MemTableModel model(&t);
    // QAbstractItemModelTester checks every model signal and answer for consistency and fails the
    // test when one is broken.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    QCOMPARE(model.rowCount(), 0);
    t.assign(statement());
    // assign is reported as a single modelReset.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 9);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), u"BORC"_s);
    QCOMPARE(model.headerData(2, Qt::Horizontal, MemTableModel::FieldTypeRole).toInt(), int(FieldType::Float));

    const QModelIndex borc = model.index(2, 2);
    QCOMPARE(borc.data(Qt::DisplayRole).toString(), u"1.000,25"_s);
    // RawValueRole gives the stored typed value, a double here, while DisplayRole gives formatted
    // text.
    QCOMPARE(borc.data(MemTableModel::RawValueRole), QVariant(1000.25));
    QCOMPARE(borc.data(MemTableModel::RawValueRole).typeId(), QMetaType::Double);
    QVERIFY(!model.index(0, 4).data(MemTableModel::RawValueRole).isValid());  // null
    QCOMPARE(model.index(2, 1).data(MemTableModel::RawValueRole).toString(), u"Fatura İğüşöç"_s);
    QCOMPARE(model.index(2, 8).data(MemTableModel::RawValueRole), QVariant(QDate(2026, 1, 3)));
    // Numbers align right and text aligns left.
    QVERIFY(Qt::Alignment(borc.data(Qt::TextAlignmentRole).toInt()).testFlag(Qt::AlignRight));
    QVERIFY(Qt::Alignment(model.index(2, 1).data(Qt::TextAlignmentRole).toInt()).testFlag(Qt::AlignLeft));

    t.SetRecNo(3);
    t.Edit();
    t.FieldByName(u"BORC"_s).SetAsFloat(5.5);
    t.Post();
    // One Post sends one dataChanged covering the whole row index 2, columns 0 through 8.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(2, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(2, 8));
    QCOMPARE(borc.data().toString(), u"5,50"_s);
    // A single post causes no reset.
    QCOMPARE(resets.count(), 1);

    t.Append();
    t.FieldByName(u"NO"_s).SetAsInteger(5);
    t.Post();
    // Append and Delete change the model's row count without a reset.
    QCOMPARE(model.rowCount(), 5);
    t.Delete();
    QCOMPARE(model.rowCount(), 4);

    // A second load is one more reset; editing through the model posts.
    t.assign(statement());
    QCOMPARE(resets.count(), 2);
    QVERIFY(!model.setData(model.index(0, 1), u"x"_s));  // read-only by default
    model.setEditable(true);
    QVERIFY(model.setData(model.index(0, 1), u"Değişti"_s));
    QCOMPARE(t.data().stringValue(0, 1), u"Değişti"_s);
    // Unconvertible text is refused, the stored 1 stays, and the table is not left in Edit.
    QVERIFY(!model.setData(model.index(0, 0), u"sayı değil"_s));
    QCOMPARE(t.data().intValue(0, 0), 1);
    QCOMPARE(t.state(), MemTable::State::Browse);

    t.Close();
    // After Close the model reports no rows.
    QCOMPARE(model.rowCount(), 0);
}

void TestDataset::modelSortsByRawValue()
{
    TableData d({{u"FIYAT"_s, FieldType::Float}, {u"ADI"_s, FieldType::String}});
    for (double v : {9.0, 10.0, 1000.0, -2.0, 100.5}) {
        const int r = d.appendRow();
        d.setDouble(r, 0, v);
        d.setString(r, 1, QString::number(v));
    }
    // The extra row is null in both columns.
    d.appendRow();  // a null price
    MemTable t;
    t.setLocale(kTurkish);
    t.assign(std::move(d));
    MemTableModel model(&t);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Sorting on RawValueRole compares doubles, not the formatted strings.
    proxy.setSortRole(MemTableModel::RawValueRole);
    proxy.sort(0, Qt::AscendingOrder);
    QStringList shown;
    for (int r = 0; r < proxy.rowCount(); ++r)
        shown.append(proxy.index(r, 0).data().toString());
    // By number, not by text ("1.000,00" would sort before "10,00"); the
    // proxy puts the null (an invalid raw value) last.
    QCOMPARE(shown, (QStringList{u"-2,00"_s, u"9,00"_s, u"10,00"_s, u"100,50"_s, u"1.000,00"_s, QString()}));

    // The filter also reads raw values: column 1 holds QString::number texts, and only 100.5 and
    // 1000 contain 100.
    proxy.setFilterRole(MemTableModel::RawValueRole);
    proxy.setFilterKeyColumn(1);
    proxy.setFilterFixedString(u"100"_s);
    QCOMPARE(proxy.rowCount(), 2);  // "100.5" and "1000"
}

void TestDataset::modelStaysConsistentWhileDisabled()
{
    MemTable t;
    t.assign(statement());
    MemTableModel model(&t);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    // While controls are disabled, the assign does not reach the model yet.
    t.DisableControls();
    t.assign(TableData({{u"A"_s, FieldType::Integer}}));
    // The view was told 4 rows × 9 columns; it may still ask for them.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 9);
    // Cells outside the new table's range answer with an invalid value.
    QVERIFY(!model.index(3, 8).data().isValid());
    t.EnableControls();
    // EnableControls sends one reset, and the model then shows the new shape: no rows and one
    // column.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 1);

    // A destroyed table leaves an empty model, not a dangling one.
    auto *owned = new MemTable;
    owned->assign(statement());
    // setTable points the model at another table and reports its 4 rows.
    model.setTable(owned);
    QCOMPARE(model.rowCount(), 4);
    delete owned;
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because no test here
// creates a widget.
QTEST_GUILESS_MAIN(TestDataset)
#include "tst_dataset.moc"
