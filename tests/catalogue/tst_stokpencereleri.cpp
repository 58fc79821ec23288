// The stock movements and "Sipariş Hareketleri" windows: what they ask the
// server, what they show, and what happens when the server is unreachable.
#include "catalogue/hareket_stoku.h"
#include "catalogue/tumsiparislerU.h"
#include "core/baglantikontrol.h"
#include "core/baglantiu.h"
#include "core/dialogrecorder.h"
#include "platform/dataset/memtable.h"
#include "platform/datasnap/connection.h"
#include "platform/grid/datagrid.h"
#include "sahtesunucu.h"

#include <QFile>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// Builds n movement rows with the same barcode and date. Quantities are 2+i and net prices
// 100+10i. For 3 rows the net prices are 100, 110 and 120, so the average is 110.
QByteArray hareketler(int satir)
{
    QList<QList<QByteArray>> satirlar;
    for (int i = 0; i < satir; ++i)
        satirlar << QList<QByteArray>{"\"B1\"", "45000", "\"Satış\"", QByteArray::number(2 + i),
                                      QByteArray::number(100 + 10 * i), QByteArray::number(200 + 10 * i)};
    return "[" + tabloJson({"BARKOD:string", "TARIH:date", "TURU:string", "MIKTAR:float",
                            "NETBIRIMFIYAT:float", "KDVDAHILTUTAR:float"}, satirlar) + "]";
}

// Builds n rows that differ only in stock number (900+i). Each has 2 remaining, so KALAN sums to
// 2n.
QByteArray siparisler(int satir)
{
    QList<QList<QByteArray>> satirlar;
    for (int i = 0; i < satir; ++i)
        satirlar << QList<QByteArray>{"45001", QByteArray::number(900 + i), "\"PARCA\"", "5", "2", "1",
                                      "\"3\""};
    return "[" + tabloJson({"VERILISTARIHI:date", "STOK_STOKNO:integer", "STOKADI:string",
                            "MIKTAR:float", "KALAN:float", "DURUM:integer", "ELDEKI:string"},
                           satirlar) + "]";
}

// A self-contained catalogue fixture. baglam points at this object's own members, so copying or
// moving an Ortam would leave it pointing at the original's.
struct Ortam
{
    SahteSunucu sunucu;
    datasnap::Connection bagc;
    TSonucBilgisi sbilgi;
    MemTable sepet;
    TKatalogBaglami baglam;
    DialogRecorder dialoglar;
    // Optional inspection hook. It runs while the window is shown, the only time the window
    // exists, before Goruntule returns.
    std::function<void(QDialog &)> goruldu;
    int pencereSayisi = 0;

    Ortam()
    {
        bagc.setParam(datasnap::param::HostName, u"127.0.0.1"_s);
        bagc.setParam(datasnap::param::Port, QString::number(sunucu.port()));
        // The tests expect this account number as the first parameter of every request.
        sbilgi.setCARINO(1234);
        baglam.bagc = &bagc;
        baglam.sbilgi = &sbilgi;
        baglam.sepet = &sepet;
        // Counts shown windows, lets the test inspect them, then rejects each one.
        baglam.PencereGoster = [this](QDialog &d) {
            ++pencereSayisi;
            if (goruldu)
                goruldu(d);
            return int(QDialog::Rejected);
        };
    }

    // Points the connection at a loopback port nobody listens on.
    void sunucuyuKapat()
    {
        // Binding to port 0 on localhost gets a free port. Closing it at once leaves that port
        // with no listener, so a later connect is refused.
        QTcpServer bos;
        bos.listen(QHostAddress::LocalHost);
        const quint16 port = bos.serverPort();
        bos.close();
        bagc.setParam(datasnap::param::Port, QString::number(port));
    }
};

} // namespace

class tst_StokPencereleri : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        std::signal(SIGPIPE, SIG_IGN);
        // The C locale keeps footer numbers in plain digits for the contains and startsWith
        // checks.
        QLocale::setDefault(QLocale::c());
        // Installs a wait that returns immediately, so repeated connection attempts do not pause
        // the tests.
        BaglantiBeklemesiniAyarla([](std::chrono::milliseconds) {});
    }

    void stokHareketleriGosterilir();
    void stokHareketleriBaglantiYoksaAcilmaz();
    void siparisHareketleri_data();
    void siparisHareketleri();
    void siparisHareketleriKullaniciTipleri_data();
    void siparisHareketleriKullaniciTipleri();
    void siparisHareketleriBaglantiYoksaUyarir();
    void siparisHareketleriExcel();
};

void tst_StokPencereleri::stokHareketleriGosterilir()
{
    Ortam o;
    o.sunucu.cevapla(u"StokHareketVer"_s, hareketler(3));
    int satir = -1;
    QString adet, basliklar;
    o.goruldu = [&](QDialog &d) {
        auto *h = qobject_cast<Thareket_stok *>(&d);
        QVERIFY(h);
        satir = h->cxGrid1->rowCount();
        adet = h->cxGrid1->footerText(u"MIKTAR"_s);
        const GridColumn &c = h->cxGrid1->column(h->cxGrid1->columnIndex(u"TLBIRIMFIYAT"_s));
        basliklar = c.headerText();
        // The net prices 100, 110 and 120 average to 110.
        QCOMPARE(h->cxGrid1->footerValue({u"NETBIRIMFIYAT"_s, SummaryKind::Average}), 110.0);
    };
    Thareket_stok::Goruntule(o.baglam, 321);
    QCOMPARE(o.pencereSayisi, 1);
    QCOMPARE(satir, 3);
    // Quantities 2, 3 and 4 sum to 9, so the '3' must come from the row count in the footer.
    QVERIFY(adet.contains(u'3'));
    QCOMPARE(basliklar, u"TLBIRIMFIYAT"_s); // the headers show the field names
    const auto c = o.sunucu.cagrilar(u"StokHareketVer"_s);
    QCOMPARE(c.size(), 1);
    // Account number first, then the stock number passed to Goruntule.
    QCOMPARE(c.first().parametreler.at(0).toInt(), 1234);
    QCOMPARE(c.first().parametreler.at(1).toInt(), 321);
}

void tst_StokPencereleri::stokHareketleriBaglantiYoksaAcilmaz()
{
    Ortam o;
    o.sunucuyuKapat();
    Thareket_stok::Goruntule(o.baglam, 1);
    QCOMPARE(o.pencereSayisi, 0);
    // Only the check's own attempts are shown, no closing message.
    const auto mesajlar = o.dialoglar.messages();
    // Eleven messages, against twelve for the orders window, which adds its own closing error.
    QCOMPARE(mesajlar.size(), 11);
    for (const ShownDialog &m : mesajlar)
        QVERIFY(m.text != u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
}

void tst_StokPencereleri::siparisHareketleri_data()
{
    QTest::addColumn<int>("stokno");
    QTest::addColumn<int>("satir");
    QTest::newRow("an item without orders") << 42 << 0;
    // Stock number 0 asks for every item. Row counts come only from the queued reply.
    QTest::newRow("every item (0)") << 0 << 5;
}

void tst_StokPencereleri::siparisHareketleri()
{
    QFETCH(int, stokno);
    QFETCH(int, satir);
    Ortam o;
    o.sunucu.cevapla(u"TumSiparislerVer"_s, siparisler(satir));
    int gorulen = -1;
    QString sayim, kalan;
    o.goruldu = [&](QDialog &d) {
        auto *t = qobject_cast<Ttumsiparisler *>(&d);
        QVERIFY(t);
        QCOMPARE(t->windowTitle(), u"Sipariş Hareketleri"_s);
        gorulen = t->cxGrid1->rowCount();
        sayim = t->cxGrid1->footerText(u"VERILISTARIHI"_s);
        kalan = t->cxGrid1->footerText(u"KALAN"_s);
        // The window opens at 50,50, and its data connection is already closed by the time it is
        // shown.
        QCOMPARE(t->geometry().topLeft(), QPoint(50, 50));
        QVERIFY(!t->bagim->Connected());
    };
    Ttumsiparisler::Goruntule(o.baglam, stokno);
    QCOMPARE(o.pencereSayisi, 1);
    QCOMPARE(gorulen, satir);
    QCOMPARE(sayim, QString::number(satir));
    // Each row has 2 remaining, so for 5 rows the KALAN footer starts with 10.
    QVERIFY2(kalan.startsWith(QString::number(2 * satir)), qPrintable(kalan));
    const auto c = o.sunucu.cagrilar(u"TumSiparislerVer"_s);
    QCOMPARE(c.size(), 1);
    QCOMPARE(c.first().parametreler.at(0).toInt(), 1234);
    QCOMPARE(c.first().parametreler.at(1).toInt(), stokno);
}

void tst_StokPencereleri::siparisHareketleriKullaniciTipleri_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("durum");
    QTest::addColumn<bool>("eldeki");
    // Types 1 and 2 see both columns, 3 sees neither, and 4 sees only DURUM. A hidden column is
    // also left out of the chooser, so it cannot be brought back.
    QTest::newRow("rep 1") << 1 << true << true;
    QTest::newRow("rep 2") << 2 << true << true;
    QTest::newRow("type 3") << 3 << false << false;
    QTest::newRow("type 4") << 4 << true << false;
}

void tst_StokPencereleri::siparisHareketleriKullaniciTipleri()
{
    QFETCH(int, tip);
    QFETCH(bool, durum);
    QFETCH(bool, eldeki);
    // Built without a context or server, since applying a user type needs no connection.
    Ttumsiparisler t(nullptr);
    t.KullaniciTipiUygula(tip);
    QCOMPARE(t.cxGrid1->isColumnVisible(u"DURUM"_s), durum);
    QCOMPARE(t.cxGrid1->chooserColumns().contains(u"DURUM"_s), durum);
    QCOMPARE(t.cxGrid1->isColumnVisible(u"ELDEKI"_s), eldeki);
    QCOMPARE(t.cxGrid1->chooserColumns().contains(u"ELDEKI"_s), eldeki);
}

void tst_StokPencereleri::siparisHareketleriBaglantiYoksaUyarir()
{
    Ortam o;
    o.sunucuyuKapat();
    Ttumsiparisler::Goruntule(o.baglam, 5);
    QCOMPARE(o.pencereSayisi, 0);
    const auto mesajlar = o.dialoglar.messages();
    QCOMPARE(mesajlar.size(), 12);
    QCOMPARE(mesajlar.last().text, u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s);
    QCOMPARE(mesajlar.last().kind, mtError);
}

void tst_StokPencereleri::siparisHareketleriExcel()
{
    Ortam o;
    o.sunucu.cevapla(u"TumSiparislerVer"_s, siparisler(2));
    QTemporaryDir dizin;
    const QString yol = dizin.filePath(u"siparisler.xls"_s);
    o.dialoglar.answerSaveFile(yol);
    o.goruldu = [&](QDialog &d) {
        auto *t = qobject_cast<Ttumsiparisler *>(&d);
        // The click happens while the window is shown, so the save runs before Goruntule returns.
        QTest::mouseClick(t->ExcelKaydetTus, Qt::LeftButton);
    };
    Ttumsiparisler::Goruntule(o.baglam, 0);
    const auto kayit = o.dialoglar.shown();
    QVERIFY(std::any_of(kayit.begin(), kayit.end(), [](const ShownDialog &s) {
        return s.what == ShownDialog::SaveFile && s.file.filter == u"Excel|*.xls*"_s && s.file.defaultSuffix == u"xls"_s;
    }));
    // The name chosen ends in .xls, but the file written ends in .xlsx.
    QVERIFY(QFile::exists(dizin.filePath(u"siparisler.xlsx"_s)));
    QVERIFY(o.dialoglar.messages().isEmpty());
}

QTEST_MAIN(tst_StokPencereleri)
#include "tst_stokpencereleri.moc"
