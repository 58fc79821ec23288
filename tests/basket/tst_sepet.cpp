// The basket tab and the order confirmation against a loopback stand-in
// server: totals, marks, deleting, the reload on showing, and sending.
#include "basket/ONAYSIPU.h"
#include "basket/sepetsekmesi.h"
#include "catalogue/stokayarintiU.h"
#include "platform/dataset/memtable.h"
#include "platform/grid/datagrid.h"
#include "sepetortami.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds a basket tab on top of the shared server fixture. Every window the tab opens goes through
// pencereCevabi so a test can act as the user. Harmless replies for mark updates and EnVer are
// queued up front.
struct SepetOrtami : SunucuOrtami
{
    // sepet is declared before sekme, so the tab is destroyed before the table it was given. Tests
    // read marks and row counts straight from this table.
    MemTable sepet;
    std::unique_ptr<TSepetSekmesi> sekme;
    // Windows the tab opened, by caption, and what each answered.
    QStringList acilanlar;
    // By default every window is rejected, so a test that sets no answer never gets past a window
    // the tab opens.
    std::function<int(QDialog&)> pencereCevabi = [](QDialog&) { return int(QDialog::Rejected); };

    SepetOrtami()
    {
        sekme = std::make_unique<TSepetSekmesi>(bagc, sbilgi, sepet);
        sekme->resize(1300, 700);
        // The hook captures this, not the lambda, so a test can replace pencereCevabi after
        // construction and the tab still reaches the new answer.
        sekme->Baglam().PencereGoster = [this](QDialog& d) {
            acilanlar << d.windowTitle();
            return pencereCevabi(d);
        };
        // Mark updates succeed with an empty table and EnVer answers 1 unless a test overrides
        // them.
        sunucu.cevapla(u"SepetSecimGuncelle"_s, "[]");
        sunucu.cevapla(u"EnVer"_s, "[1]");
    }

    // Only queues the next SepetVer2 reply. Nothing reloads until the tab itself asks, for example
    // after a delete or a sent order.
    void sepetVer(const QList<SepetSatiri>& satirlar) { sunucu.cevapla(u"SepetVer2"_s, sepetJson(satirlar)); }
    // Queues the rows and reloads at once. A failing QVERIFY returns only from this helper, so the
    // calling test goes on running.
    void yukle(const QList<SepetSatiri>& satirlar)
    {
        sepetVer(satirlar);
        QVERIFY(sekme->Yenile());
    }
    // The order matches the expected lists in the data rows: amount total, discount, net, tax,
    // grand total.
    QStringList etiketler() const
    {
        return {sekme->aratoplaml->text(), sekme->indiriml->text(), sekme->nettutarl->text(),
                sekme->vergil->text(), sekme->geneltoplaml->text()};
    }
    // Moves the table's current row as a side effect, then reads the SEC field. So callers should
    // not rely on the current row afterwards.
    int sec(int satir)
    {
        sepet.setCurrentRow(satir);
        return int(sepet.FieldByName(u"SEC"_s).AsInteger());
    }
    // Deitir1Click and SatrSil1Click act on the focused row and column set here.
    void odakla(int satir, const QString& sutun)
    {
        sekme->cxGrid2->setFocusedRow(satir);
        sekme->cxGrid2->setFocusedColumn(sutun);
    }
    // Each SepetSecimGuncelle call as a pair, in call order. The tests use the first parameter as
    // the line id and the second as the new mark, for example {11, 0}.
    QList<QPair<int, int>> secimCagrilari() const
    {
        QList<QPair<int, int>> s;
        for (const SahteSunucu::Cagri& c : sunucu.cagrilar(u"SepetSecimGuncelle"_s))
            s.append({c.parametreler.at(0).toInt(), c.parametreler.at(1).toInt()});
        return s;
    }
};

// Wraps one ID/ADI table in the server's result array. IDs count up from ilkId, so three names
// with ilkId 10 get 10, 11 and 12. Names are quoted without escaping.
QByteArray turJson(const QList<QByteArray>& adlar, int ilkId = 1)
{
    QList<QList<QByteArray>> rows;
    for (qsizetype i = 0; i < adlar.size(); ++i)
        rows.append({QByteArray::number(ilkId + i), "\"" + adlar[i] + "\""});
    return "[" + tabloJson({"ID:integer", "ADI:string"}, rows) + "]";
}

// The warning column is always the name plus " uyarisi", which is the text the tests expect in
// uyarikargo.
QByteArray firmaJson(const QList<std::pair<QByteArray, int>>& firmalar)
{
    QList<QList<QByteArray>> rows;
    for (const auto& [adi, sirano] : firmalar)
        rows.append({"\"" + adi + "\"", QByteArray::number(sirano), "\"" + adi + " uyarisi\""});
    return "[" + tabloJson({"ADI:string", "SIRANO:integer", "UYARI:string"}, rows) + "]";
}

} // namespace

using Satirlar = QList<SepetSatiri>;
// QTest::addColumn<Satirlar> needs the list type registered as a metatype.
Q_DECLARE_METATYPE(Satirlar)

class tst_Sepet : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Writing to a socket whose peer has closed raises SIGPIPE, and its default action ends
        // the process. Ignoring it keeps the unreachable-server cases alive.
        std::signal(SIGPIPE, SIG_IGN);
        // Turkish formatting gives dot grouping and a comma decimal, so a total prints as
        // "1.244,67".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    // ---- totals
    void toplamlar_data();
    void toplamlar();
    void toplamlarHerYuklemedenSonra_data();
    void toplamlarHerYuklemedenSonra();
    void gosterilinceYuklenir();

    // ---- marks
    void isaretSutunaGore();
    void hepsiniSecSatirBasinaBirCagri();
    void isaretGonderilemezseGeriAlinir_data();
    void isaretGonderilemezseGeriAlinir();

    // ---- deleting
    void hepsiniSilYalnizEvetle_data();
    void hepsiniSilYalnizEvetle();
    void satirSilNotuIle();
    void excelKaydet();

    // ---- sending
    void gonderilecekParcaYok();
    void teslimOnSecimi_data();
    void teslimOnSecimi();
    void tekFirmaHemenSecilir();
    void evetUyarilari_data();
    void evetUyarilari();
    void siparisKaydet_data();
    void siparisKaydet();
};

// ---------------------------------------------------------------- totals

void tst_Sepet::toplamlar_data()
{
    // After the id and the mark, each line carries amount, discount and tax. Net is amount minus
    // discount, and the grand total is net plus tax.
    QTest::addColumn<Satirlar>("satirlar");
    QTest::addColumn<QStringList>("beklenen"); // Toplam, İndirim, Ara, Vergi, Genel

    // Each running sum is rounded: 0.004 stays 0 twice, never 0.01.
    QTest::newRow("iki kez 0,004") << Satirlar{{1, "1", 0.004, 0.004, 0.004}, {2, "1", 0.004, 0.004, 0.004}}
                                   << QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s};
    // Both "0" and a null mark count as unmarked, so nothing is added.
    QTest::newRow("seçili yok") << Satirlar{{1, "0", 10, 1, 2}, {2, "null", 20, 2, 4}}
                                << QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s};
    QTest::newRow("boş sepet") << Satirlar{}
                               << QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s};
    // Marked lines only; halves go away from zero at each addition.
    QTest::newRow("karışık") << Satirlar{{1, "1", 1234.565, 123.455, 222.22},
                                         {2, "0", 999, 99, 9},
                                         {3, "null", 500, 50, 5},
                                         {4, "1", 10.10, 1.01, 1.82}}
                             << QStringList{u"1.244,67"_s, u"124,47"_s, u"1.120,20"_s, u"224,04"_s,
                                            u"1.344,24"_s};
}

void tst_Sepet::toplamlar()
{
    QFETCH(Satirlar, satirlar);
    QFETCH(QStringList, beklenen);
    SepetOrtami o;
    o.yukle(satirlar);
    QCOMPARE(o.etiketler(), beklenen);
}

void tst_Sepet::toplamlarHerYuklemedenSonra_data()
{
    QTest::addColumn<QString>("eylem");
    QTest::addColumn<Satirlar>("kalan");
    QTest::addColumn<QStringList>("beklenen");
    QTest::newRow("Satır Sil") << u"SatrSil1"_s << Satirlar{{2, "1", 30, 3, 6}}
                               << QStringList{u"30,00"_s, u"3,00"_s, u"27,00"_s, u"6,00"_s, u"33,00"_s};
    QTest::newRow("Hepsini Sil") << u"HepsiniSil1"_s << Satirlar{}
                                 << QStringList{u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s, u"0,00"_s};
}

// Deleting reloads the basket; the totals must follow what is left.
void tst_Sepet::toplamlarHerYuklemedenSonra()
{
    QFETCH(QString, eylem);
    QFETCH(Satirlar, kalan);
    QFETCH(QStringList, beklenen);
    SepetOrtami o;
    // Both delete calls are answered with success, so either action reaches the reload.
    o.sunucu.cevapla(u"SepetSatirSil"_s, "[1]");
    o.sunucu.cevapla(u"SepetHepsiniSil"_s, "[1]");
    // Both lines are marked: 130 − 13 = 117 net, and 117 + 24 tax = 141,00.
    o.yukle({{1, "1", 100, 10, 18}, {2, "1", 30, 3, 6}});
    QCOMPARE(o.sekme->geneltoplaml->text(), u"141,00"_s);

    // Queued before the click because the tab reloads during the click itself.
    o.sepetVer(kalan);
    // Row 0 is the line that Satır Sil removes. Hepsini Sil ignores the focus.
    o.odakla(0, u"BARKOD"_s);
    // Answers yes to the delete confirmation, so the delete goes ahead.
    o.dialogs.answer(mrYes);
    if (eylem == u"SatrSil1")
        o.sekme->SatrSil1Click();
    else
        o.sekme->HepsiniSil1Click();

    // The table must shrink to exactly the reloaded rows.
    QCOMPARE(o.sepet.RecordCount(), kalan.size());
    QCOMPARE(o.etiketler(), beklenen);
}

void tst_Sepet::gosterilinceYuklenir()
{
    SepetOrtami o;
    o.sepetVer({{1, "1", 100, 10, 18}, {2, "0", 5, 0, 1}, {3, "1", 30, 3, 6}});
    o.sunucu.cevapla(u"CariVadeGunGecmismiBul"_s, "[\"Vadesi geçmiş 3 fatura var\"]");
    QSignalSpy baslik(o.sekme.get(), &TSepetSekmesi::BaslikDegisti);
    QSignalSpy yukleniyor(o.sekme.get(), &TSepetSekmesi::Yukleniyor);
    QSignalSpy bitti(o.sekme.get(), &TSepetSekmesi::YuklemeBitti);
    QSignalSpy uyari(o.sekme.get(), &TSepetSekmesi::UyariGeldi);

    // Loading runs in the background. The grid is disabled until it finishes.
    o.sekme->Gosterildi();
    QVERIFY(!o.sekme->cxGrid2->isEnabled());
    QVERIFY(bitti.wait(10000));
    // The overdue warning arrives by its own request, possibly before YuklemeBitti. Waiting on a
    // signal already caught would time out, so the test waits only when the spy is still empty.
    if (uyari.isEmpty())
        QVERIFY(uyari.wait(10000));

    QCOMPARE(baslik.size(), 1);
    QCOMPARE(baslik.first().first().toString(), u"3=Sepet"_s);
    // Loading is announced twice, on and then off.
    QCOMPARE(yukleniyor.size(), 2);
    QCOMPARE(yukleniyor.last().first().toBool(), false);
    QVERIFY(o.sekme->cxGrid2->isEnabled());
    QVERIFY(o.sekme->cxGrid2->isAttached());
    QCOMPARE(o.sekme->cxGrid2->rowCount(), 3);
    QCOMPARE(o.sekme->geneltoplaml->text(), u"141,00"_s);
    QCOMPARE(o.sekme->lbluyarbakiye->text(), u"Vadesi geçmiş 3 fatura var"_s);
    QVERIFY(o.dialogs.messages().isEmpty());

    // A refused warning leaves the label empty and says nothing.
    o.sunucu.hataVer(u"CariVadeGunGecmismiBul"_s, u"yok"_s);
    // Cleared so the wait below needs a fresh emission from the second show.
    uyari.clear();
    o.sekme->Gosterildi();
    QVERIFY(uyari.wait(10000));
    QCOMPARE(o.sekme->lbluyarbakiye->text(), QString());
    // The second YuklemeBitti may come before or after the warning, so either two are already
    // recorded or the test waits for one more.
    QVERIFY(bitti.size() == 2 || bitti.wait(10000));
    QVERIFY(o.dialogs.messages().isEmpty());
}

// ---------------------------------------------------------------- marks

void tst_Sepet::isaretSutunaGore()
{
    SepetOrtami o;
    // Both lines are marked, so the grand total starts at 141,00.
    o.yukle({{11, "1", 100, 10, 18}, {12, "1", 30, 3, 6}});

    // The "Seç" cell of a marked line clears its mark and lowers the totals.
    o.odakla(0, u"SEC"_s);
    o.sekme->Deitir1Click();
    QCOMPARE(o.sec(0), 0);
    QCOMPARE(o.secimCagrilari(), (QList<QPair<int, int>>{{11, 0}}));
    QCOMPARE(o.sekme->geneltoplaml->text(), u"33,00"_s);
    QVERIFY(o.acilanlar.isEmpty());

    // Again: marked once more.
    o.sekme->Deitir1Click();
    QCOMPARE(o.sec(0), 1);
    QCOMPARE(o.secimCagrilari().last(), (QPair<int, int>{11, 1}));
    QCOMPARE(o.sekme->geneltoplaml->text(), u"141,00"_s);

    // Any other cell opens the change dialog of the line; the mark stays.
    o.odakla(1, u"BARKOD"_s);
    // The dialog is rejected by default, so the line's mark and the count of mark calls stay as
    // they were.
    o.sekme->Deitir1Click();
    QCOMPARE(o.acilanlar, QStringList{u"Sepete Ekle"_s});
    QCOMPARE(o.sec(1), 1);
    QCOMPARE(o.secimCagrilari().size(), 2);
}

void tst_Sepet::hepsiniSecSatirBasinaBirCagri()
{
    SepetOrtami o;
    // A mix of marked, unmarked and null marks. Amounts 1 to 5 have no discount or tax.
    o.yukle({{1, "0", 1, 0, 0}, {2, "1", 2, 0, 0}, {3, "0", 3, 0, 0}, {4, "null", 4, 0, 0}, {5, "0", 5, 0, 0}});

    o.sekme->Button4Click();
    QCOMPARE(o.secimCagrilari(),
             (QList<QPair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(o.sec(i), 1);
    // All five amounts now count: 1+2+3+4+5 = 15.
    QCOMPARE(o.sekme->aratoplaml->text(), u"15,00"_s);

    // Only the recorded calls are forgotten. Queued replies and errors stay in place, which the
    // next test relies on.
    o.sunucu.temizle();
    o.sekme->Button5Click();
    QCOMPARE(o.secimCagrilari(),
             (QList<QPair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    QCOMPARE(o.sekme->aratoplaml->text(), u"0,00"_s);
}

void tst_Sepet::isaretGonderilemezseGeriAlinir_data()
{
    QTest::addColumn<bool>("sunucuYok");
    QTest::addColumn<QString>("hata");
    QTest::newRow("sunucu reddeder") << false << u"Satır kilitli"_s;
    QTest::newRow("bağlantı yok") << true << u"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"_s;
}

// The server keeps the old mark when the new one cannot be sent, so the
// screen must show the old mark and the old totals too.
void tst_Sepet::isaretGonderilemezseGeriAlinir()
{
    QFETCH(bool, sunucuYok);
    QFETCH(QString, hata);
    SepetOrtami o;
    o.yukle({{1, "1", 100, 10, 18}, {2, "0", 30, 3, 6}, {3, "0", 7, 0, 0}});
    const QStringList once = o.etiketler();
    if (sunucuYok)
        o.sunucuyuKapat();
    else
        o.sunucu.hataVer(u"SepetSecimGuncelle"_s, hata);

    o.odakla(1, u"SEC"_s);
    o.sekme->Deitir1Click();
    QCOMPARE(o.sec(1), 0);
    QCOMPARE(o.etiketler(), once);
    // A refusal shows the server's text. An unreachable server shows the fixed connection message.
    QCOMPARE(o.dialogs.messages().last().text, hata);

    // "Hepsini Seç" stops at the first line that cannot be sent.
    o.sunucu.temizle();
    o.dialogs.clear();
    o.sekme->Button4Click();
    QCOMPARE(o.sec(0), 1);
    QCOMPARE(o.sec(1), 0);
    QCOMPARE(o.sec(2), 0);
    QCOMPARE(o.etiketler(), once);
    QCOMPARE(o.secimCagrilari().size(), sunucuYok ? 0 : 1);
    QCOMPARE(o.dialogs.messages().last().text, hata);
}

// ---------------------------------------------------------------- deleting

void tst_Sepet::hepsiniSilYalnizEvetle_data()
{
    QTest::addColumn<int>("cevap");
    QTest::addColumn<bool>("siler");
    // Only Evet deletes. Closing the window and İptal count as no.
    QTest::newRow("Evet") << int(mrYes) << true;
    QTest::newRow("Hayır") << int(mrNo) << false;
    QTest::newRow("pencere kapatıldı") << int(mrNone) << false;
    QTest::newRow("İptal") << int(mrCancel) << false;
}

void tst_Sepet::hepsiniSilYalnizEvetle()
{
    QFETCH(int, cevap);
    QFETCH(bool, siler);
    SepetOrtami o;
    o.sunucu.cevapla(u"SepetHepsiniSil"_s, "[1]");
    o.yukle({{1, "1", 100, 10, 18}});
    o.dialogs.answer(cevap);
    o.sekme->HepsiniSil1Click();

    // The first message is the question, with Hayır focused so that Enter does not delete.
    const ShownDialog soru = o.dialogs.messages().first();
    QCOMPARE(soru.text, u"Tüm Sepeti Silmek İstiyor musunuz "_s);
    QCOMPARE(soru.focused, mbNo);
    QCOMPARE(o.sunucu.cagrilar(u"SepetHepsiniSil"_s).size(), siler ? 1 : 0);
    QCOMPARE(o.dialogs.texts().contains(u"Sepet Silindi !"_s), siler);
}

void tst_Sepet::satirSilNotuIle()
{
    SepetOrtami o;
    o.sunucu.cevapla(u"SepetSatirSil"_s, "[1]");
    o.yukle({{21, "1", 1, 0, 0}, {22, "0", 2, 0, 0}});
    o.odakla(1, u"STOKADI"_s);
    o.dialogs.answer(mrYes);
    o.sekme->SatrSil1Click();
    const QList<SahteSunucu::Cagri> c = o.sunucu.cagrilar(u"SepetSatirSil"_s);
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].parametreler.at(1).toInt(), 22);
    QCOMPARE(c[0].parametreler.at(2).toString(), u"BRK-22-PARCA 22"_s);
    // The question comes first, then the confirmation that the line was deleted.
    QCOMPARE(o.dialogs.texts(), (QStringList{u"Satırı silmek istiyor musunuz "_s, u"Satır silindi !"_s}));

    // An empty basket asks nothing.
    SepetOrtami bos;
    bos.yukle({});
    bos.sekme->HepsiniSil1Click();
    bos.sekme->SatrSil1Click();
    QVERIFY(bos.dialogs.shown().isEmpty());
}

void tst_Sepet::excelKaydet()
{
    SepetOrtami o;
    o.yukle({{1, "1", 100, 10, 18}, {2, "0", 30, 3, 6}});
    QTemporaryDir klasor;
    // The answer is given without an extension. withExcelExtension below works out the name
    // actually written.
    o.dialogs.answerSaveFile(klasor.filePath(u"sepet"_s));
    o.sekme->Button2Click();
    const ShownDialog kayit = o.dialogs.shown().first();
    QCOMPARE(kayit.what, ShownDialog::SaveFile);
    QCOMPARE(kayit.file.filter, u"Excel|*.xls*"_s);
    const QString dosya = withExcelExtension(klasor.filePath(u"sepet"_s));
    QVERIFY2(QFileInfo(dosya).size() > 0, qPrintable(dosya));
    QVERIFY(o.dialogs.messages().isEmpty());

    // Cancelled: nothing is written.
    o.sekme->Button2Click();
    // The second save is cancelled, so the folder still holds only the first file.
    QCOMPARE(QDir(klasor.path()).entryList(QDir::Files).size(), 1);
}

// ---------------------------------------------------------------- sending

void tst_Sepet::gonderilecekParcaYok()
{
    SepetOrtami o;
    o.sekme->Button1Click(); // never loaded
    // Loaded, but no line is marked, so there is still nothing to send.
    o.yukle({{1, "0", 1, 0, 0}, {2, "null", 2, 0, 0}});
    o.sekme->Button1Click();
    QCOMPARE(o.dialogs.texts(), (QStringList{u"Gönderilecek Parça Yok "_s, u"Gönderilecek Parça Yok "_s}));
    QCOMPARE(o.dialogs.messages().last().kind, mtWarning);
    // The confirmation window never opens and no delivery kinds are requested.
    QVERIFY(o.acilanlar.isEmpty());
    QVERIFY(o.sunucu.cagrilar(u"TeslimVer"_s).isEmpty());
}

void tst_Sepet::teslimOnSecimi_data()
{
    QTest::addColumn<QList<QByteArray>>("turler");
    QTest::addColumn<int>("secili");
    // Three kinds preselect the second (index 1), one kind preselects itself, and none leaves -1.
    QTest::newRow("üç tür") << QList<QByteArray>{"Gelip Alacak", "Kargo", "Servis"} << 1;
    QTest::newRow("tek tür") << QList<QByteArray>{"Kargo"} << 0;
    QTest::newRow("tür yok") << QList<QByteArray>{} << -1;
}

void tst_Sepet::teslimOnSecimi()
{
    QFETCH(QList<QByteArray>, turler);
    QFETCH(int, secili);
    SunucuOrtami o;
    o.sunucu.cevapla(u"TeslimVer"_s, turJson(turler));
    o.sunucu.cevapla(u"KargoVer"_s, turJson({"Anlaşmalı", "Alıcı Ödemeli"}));
    // The constructor asks for delivery and cargo kinds at once, which is why their replies are
    // queued first.
    TONAYSIP onay(nullptr, o.bagc, u"uyarı"_s, o.sbilgi, u"1.234,50"_s);
    QCOMPARE(onay.TeslimAdlari().size(), turler.size());
    QCOMPARE(onay.SeciliTeslim(), secili);
    QCOMPARE(onay.KargoTuruAdlari(), (QStringList{u"Anlaşmalı"_s, u"Alıcı Ödemeli"_s}));
    // Cargo kinds load, but none is preselected.
    QCOMPARE(onay.SeciliKargoTuru(), -1);
    // Three lines joined by CRLF: user and account from the fixture's result info, then the amount
    // text exactly as passed.
    QCOMPARE(onay.Label2->text(), u"Kullanıcı: AHMET BAYİ\r\nCari     : ÖRNEK OTOMOTİV\r\nTutar    : 1.234,50"_s);
    QCOMPARE(onay.Label3->text(), u"uyarı"_s);
}

void tst_Sepet::tekFirmaHemenSecilir()
{
    SunucuOrtami o;
    o.sunucu.cevapla(u"TeslimVer"_s, turJson({"Gelip Alacak", "Kargo"}));
    // Cargo kind IDs start at 5, so index 1 is ID 6. That ID is what KargolarVer must receive.
    o.sunucu.cevapla(u"KargoVer"_s, turJson({"Anlaşmalı", "Alıcı Ödemeli"}, 5));
    TONAYSIP onay(nullptr, o.bagc, {}, o.sbilgi, u"10,00"_s);

    o.sunucu.cevapla(u"KargolarVer"_s, firmaJson({{"HIZLI KARGO", 41}}));
    onay.KargoTuruSec(1);
    QCOMPARE(o.sunucu.cagrilar(u"KargolarVer"_s).last().parametreler.at(0).toInt(), 6);
    // The combo holds a blank first entry plus one company. A single company is selected at once
    // and its warning shown.
    QCOMPARE(onay.kargocombo->count(), 2);
    QCOMPARE(onay.kargocombo->itemText(0), u" "_s);
    QCOMPARE(onay.kargocombo->currentIndex(), 1);
    QCOMPARE(onay.uyarikargo->text(), u"HIZLI KARGO uyarisi"_s);

    // Two companies: the user chooses; the old warning is gone.
    o.sunucu.cevapla(u"KargolarVer"_s, firmaJson({{"A KARGO", 1}, {"B KARGO", 2}}));
    // Index 0 is ID 5. With two companies nothing is chosen and the previous warning is cleared.
    onay.KargoTuruSec(0);
    QCOMPARE(onay.kargocombo->count(), 3);
    QVERIFY(onay.kargocombo->currentIndex() <= 0);
    QCOMPARE(onay.uyarikargo->text(), QString());
    onay.kargocombo->setCurrentIndex(2);
    QCOMPARE(onay.uyarikargo->text(), u"B KARGO uyarisi"_s);
    QVERIFY(o.dialogs.messages().isEmpty());
}

void tst_Sepet::evetUyarilari_data()
{
    QTest::addColumn<bool>("teslimVar");
    QTest::addColumn<bool>("kargoTuruSec");
    QTest::addColumn<int>("firma"); // combo index to choose, -1 none
    QTest::addColumn<QString>("uyari");
    // With no delivery kinds nothing can be preselected, so the delivery warning comes first even
    // when everything else is set.
    QTest::newRow("teslim yok") << false << true << 1 << u"Lütfen Teslim Durumu Seçiniz !"_s;
    QTest::newRow("kargo türü yok") << true << false << -1 << u"Lütfen Kargo Türünü Seçiniz !"_s;
    QTest::newRow("firma seçilmedi") << true << true << -1 << u"Lütfen Kargo  Seçiniz !"_s;
    // Choosing the blank first entry counts as no company. Both cases expect the same text, double
    // space included.
    QTest::newRow("boş ilk satır") << true << true << 0 << u"Lütfen Kargo  Seçiniz !"_s;
}

void tst_Sepet::evetUyarilari()
{
    QFETCH(bool, teslimVar);
    QFETCH(bool, kargoTuruSec);
    QFETCH(int, firma);
    QFETCH(QString, uyari);
    SunucuOrtami o;
    o.sunucu.cevapla(u"TeslimVer"_s, turJson(teslimVar ? QList<QByteArray>{"Gelip Alacak", "Kargo"}
                                                       : QList<QByteArray>{}));
    o.sunucu.cevapla(u"KargoVer"_s, turJson({"Anlaşmalı"}));
    o.sunucu.cevapla(u"KargolarVer"_s, firmaJson({{"A KARGO", 1}, {"B KARGO", 2}}));
    TONAYSIP onay(nullptr, o.bagc, {}, o.sbilgi, u"10,00"_s);
    if (kargoTuruSec)
        onay.KargoTuruSec(0);
    if (firma >= 0)
        onay.kargocombo->setCurrentIndex(firma);
    // Each case shows exactly one warning, with only an OK button, and the window is not accepted.
    onay.Button1Click();
    QCOMPARE(o.dialogs.texts(), QStringList{uyari});
    QCOMPARE(o.dialogs.last().kind, mtWarning);
    QCOMPARE(o.dialogs.last().buttons, QList<TMsgDlgBtn>{mbOK});
    QCOMPARE(onay.result(), int(QDialog::Rejected));
}

void tst_Sepet::siparisKaydet_data()
{
    QTest::addColumn<QByteArray>("cevap");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<int>("kalanSatir");
    QTest::addColumn<QString>("aciklama");
    QTest::addColumn<QString>("sonrakiNot"); // what the next confirmation window starts with
    const QString notlu = u"Öğleden önce\nteslim lütfen"_s;
    // On success the basket reloads to the single unmarked line. On refusal all three lines stay
    // and the note is kept for the next window.
    QTest::newRow("kaydedildi") << QByteArray("[true]") << u"Siparişiniz Gönderildi !"_s << 1 << QString() << QString();
    QTest::newRow("kaydedildi, notlu") << QByteArray("[true]") << u"Siparişiniz Gönderildi !"_s << 1 << notlu
                                       << QString();
    QTest::newRow("reddedildi") << QByteArray("[false]") << u"Sipariş Göndermede Hata"_s << 3 << notlu << notlu;
}

void tst_Sepet::siparisKaydet()
{
    QFETCH(QByteArray, cevap);
    QFETCH(QString, mesaj);
    QFETCH(int, kalanSatir);
    QFETCH(QString, aciklama);
    QFETCH(QString, sonrakiNot);
    SepetOrtami o;
    // Delivery IDs are 10–12. With three kinds the second is preselected, which gives 11.
    o.sunucu.cevapla(u"TeslimVer"_s, turJson({"Gelip Alacak", "Kargo", "Servis"}, 10));
    // Cargo IDs are 20 and 21. The window callback clicks index 1, which gives 21.
    o.sunucu.cevapla(u"KargoVer"_s, turJson({"Anlaşmalı", "Alıcı Ödemeli"}, 20));
    o.sunucu.cevapla(u"KargolarVer"_s, firmaJson({{"HIZLI KARGO", 41}}));
    o.sunucu.cevapla(u"SiparisKaydet"_s, cevap);
    o.yukle({{1, "1", 100, 10, 18}, {2, "1", 30, 3, 6}, {3, "0", 7, 0, 0}});
    // What the server leaves after the order: the unmarked line.
    o.sepetVer({{3, "0", 7, 0, 0}});
    // Acts as the user inside the window: chooses a cargo kind, types the note, presses Evet, and
    // passes the window's own result back to the tab.
    o.pencereCevabi = [&](QDialog& d) {
        auto& onay = static_cast<TONAYSIP&>(d);
        // QCOMPARE returns without a value on failure, so it cannot stand in this int-returning
        // lambda. Wrapping it in a void lambda lets it compile. section(…, 2) keeps the amount
        // line.
        [&] { QCOMPARE(onay.Label2->text().section(u"\r\n"_s, 2), u"Tutar    : 141,00"_s); }();
        onay.KargoTuruSec(1);
        onay.aciklamagir->setPlainText(aciklama);
        onay.Button1Click();
        return onay.result();
    };
    o.sekme->Button1Click();

    QCOMPARE(o.acilanlar, QStringList{u"Sipariş Onay"_s});
    const QList<SahteSunucu::Cagri> kayit = o.sunucu.cagrilar(u"SiparisKaydet"_s);
    QCOMPARE(kayit.size(), 1);
    const QJsonArray p = kayit[0].parametreler;
    // Seven parameters are sent. The first is not checked here.
    QCOMPARE(p.size(), 7);
    QCOMPARE(p.at(1).toInt(), 7);  // CARINO
    QCOMPARE(p.at(2).toInt(), 11); // the second delivery kind, preselected
    QCOMPARE(p.at(3).toInt(), 21); // the cargo kind clicked
    QCOMPARE(p.at(4).toString(), aciklama); // as typed; an empty note is an empty text
    QCOMPARE(p.at(5).toInt(), 3);  // the user who sends
    QCOMPARE(p.at(6).toInt(), 41); // the only company, chosen at once
    QCOMPARE(o.dialogs.texts(), QStringList{mesaj});
    QCOMPARE(o.sepet.RecordCount(), kalanSatir);
    // One SepetVer2 call comes from yukle. A successful order adds one reload, and a refused one
    // does not.
    QCOMPARE(o.sunucu.cagrilar(u"SepetVer2"_s).size(), kalanSatir == 1 ? 2 : 1);

    // The next sending: a note that did not reach the server is offered
    // again, one that did is not.
    o.yukle({{3, "1", 7, 0, 0}});
    // This text stays only if the window never opens.
    QString acilanNot = u"(pencere açılmadı)"_s;
    o.pencereCevabi = [&](QDialog& d) {
        acilanNot = static_cast<TONAYSIP&>(d).aciklamagir->toPlainText();
        // Reading the note is enough, so rejecting the window sends nothing.
        return int(QDialog::Rejected);
    };
    o.sekme->Button1Click();
    QCOMPARE(acilanNot, sonrakiNot);
}

QTEST_MAIN(tst_Sepet)
#include "tst_sepet.moc"
