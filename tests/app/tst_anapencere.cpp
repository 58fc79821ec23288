// The main window: layout of the frame, the user-type rules, the tab plug-in
// point, link texts, the customer switch, the start-up job and the order of
// start-up and closing.

#include "app/Unit1.h"
#include "catalogue/stoklistesiu.h"
#include "catalogue/tanitimlistesiu.h"
#include "core/baglantikontrol.h"
#include "core/beklesinu.h"
#include "core/dialogrecorder.h"
#include "sahtesunucu.h"
#include "server/proxim.h"
#include "signin/disipbul.h"
#include "signin/girisformu.h"
#include "signin/programsonu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// A tab that offers every member the frame connects and records what it got.
class OrnekSekme : public QWidget
{
    Q_OBJECT
public:
    // Each slot below appends one fixed entry here, so tests can compare the whole list or only
    // its last entry; the order of entries is the order of the calls the frame made.
    QStringList olaylar;
    void Gosterildi() { olaylar << u"gosterildi"_s; }
    void Gizlendi() { olaylar << u"gizlendi"_s; }
    // The user type is recorded as "tip N" and a search as "ara " plus the text unchanged, which
    // is what kullaniciTipi and baglantiMetni look for.
    void KullaniciTipiUygula(int tip) { olaylar << u"tip %1"_s.arg(tip); }
    void AramaYap(const QString& m) { olaylar << u"ara " + m; }
    void SpeedButton2Click() { olaylar << u"Ara"_s; }
    void CariDegisti() { olaylar << u"cari"_s; }
    void Yenile() { olaylar << u"yenile"_s; }
    void S2Click() { olaylar << u"S2"_s; }
    void Deitir1Click() { olaylar << u"Deitir1"_s; }
    void H1Click() { olaylar << u"H1"_s; }
signals:
    // These signals are not raised by the tab itself; the tests emit them directly to drive the
    // frame's connections.
    void BaslikDegisti(const QString& baslik);
    void OneGetir();
    void Yukleniyor(bool on);
    void BaglantiIstendi(const QString& metin);
    void SepetDegisti();
};

// A stock tab with its own search controls, as the catalogue's is.
class AramaliSekme : public QWidget
{
    Q_OBJECT
public:
    // The four controls are created without a parent and get one only when a layout they join is
    // installed on a widget; the QPointer fields turn null if a control is destroyed.
    AramaliSekme()
        : araedit(new QLineEdit)
        , SpeedButton2(new QToolButton)
        , SpeedButton1(new QToolButton)
        , gifstokara(new QLabel)
    {
    }
    // Adds the controls in the order box, search button, clear button, indicator.
    // aramaKutusuSekmeninOlur checks where the indicator lands in the frame's search bar after
    // SekmeTak.
    void AramaCubugunaYerlestir(QBoxLayout* l)
    {
        // A braced list needs one element type, so the three typed pointers are cast to QWidget*;
        // gifstokara is already a QPointer<QWidget>.
        for (QWidget* w : {static_cast<QWidget*>(araedit.data()), static_cast<QWidget*>(SpeedButton2.data()),
                           static_cast<QWidget*>(SpeedButton1.data()), gifstokara.data()})
            l->addWidget(w);
    }
    QPointer<QLineEdit> araedit;
    QPointer<QToolButton> SpeedButton2;
    QPointer<QToolButton> SpeedButton1;
    QPointer<QWidget> gifstokara;
};

// Looks only at the menu's own actions and matches by objectName. On no match it returns nullptr,
// and callers that trigger the result at once rely on the name existing.
QAction* eylem(QMenu* menu, const QString& ad)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName() == ad)
            return a;
    }
    return nullptr;
}

// The fake server answers the sign-in of BAYI4 / 1234, a dealer of user type 4.
void bayi4Sunucusu(SahteSunucu& sunucu)
{
    // BuyukGetir is the only method registered, so later calls to other server methods get no
    // prepared answer.
    sunucu.ortamiAyarla();
    TSonucBilgisi kayit;
    kayit.setVarmi(true);
    kayit.setVersion(5);
    kayit.setADI(u"BAYI4"_s);
    kayit.setSIFRE(u"1234"_s);
    kayit.setAKTIF(1);
    kayit.setMusteriTipi(4);
    kayit.setCariAdi(u"DORT OTO"_s);
    const QJsonObject json = NesneJson(kayit);
    // The lambda holds its own copy of the JSON, so it outlives this function. It ignores the
    // request arguments, so any name and password sent get the same record back.
    sunucu.yontem(u"BuyukGetir"_s, [json](const QJsonArray&) { return QJsonArray{json}; });
}

} // namespace

class tst_anapencere : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cerceve();
    void menuler();
    void kullaniciTipi_data();
    void kullaniciTipi();
    void sekmeTakma();
    void aramaKutusuSekmeninOlur();
    void baglantiMetni_data();
    void baglantiMetni();
    void musteriDegisimi_data();
    void musteriDegisimi();
    void baslangicIsi();
    void acilisReklami_data();
    void acilisReklami();
    void kapatmaOnayi_data();
    void kapatmaOnayi();
    void girisIptalPencereGostermez();
    void girisBasarilinca();
    void girisPenceresiIlkOnceGorunur();
    void katalogSekmeleriTakili();

private:
    // Holds the config and data folders for the whole run; it is removed when the test object is
    // destroyed.
    QTemporaryDir m_klasor;
    // Exit codes that the program asked for, captured by the hook set in init instead of ending
    // the process; for example {0} after a confirmed exit.
    QList<int> m_bitisler;
    // The terminator that was in place before init, restored in cleanup so each test starts from
    // the same hook.
    ProgramSonlandirici m_eski;
};

void tst_anapencere::initTestCase()
{
    QVERIFY(m_klasor.isValid());
    // Settings and data written by the program go under the temporary folder. This has to happen
    // before any test builds a window.
    qputenv("XDG_CONFIG_HOME", m_klasor.filePath(u"config"_s).toUtf8());
    qputenv("XDG_DATA_HOME", m_klasor.filePath(u"data"_s).toUtf8());
    // The connection wait becomes a no-op and the retry delay zero, so the sign-in paths never
    // sleep during tests.
    BaglantiBeklemesiniAyarla([](std::chrono::milliseconds) {});
    disip::TekrarBeklemesiAyarla(std::chrono::milliseconds(0));
}

void tst_anapencere::init()
{
    m_bitisler.clear();
    // The setter returns the previous terminator, which cleanup puts back. Under this hook, ending
    // the program only appends its code.
    m_eski = ProgramSonlandiriciAyarla([this](int kod) { m_bitisler.append(kod); });
}

void tst_anapencere::cleanup() { ProgramSonlandiriciAyarla(m_eski); }

void tst_anapencere::cerceve()
{
    // Takma builds the frame with empty tab pages, and tests plug in their own tabs; the default
    // construction in katalogSekmeleriTakili plugs in the catalogue tabs instead.
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    QCOMPARE(f.windowTitle(), u"Zelvori Otomotiv B2B Programı"_s);
    // Top to bottom: header, search bar, banner strip, tabs, legend, bottom panel.
    auto* kok = qobject_cast<QBoxLayout*>(f.layout());
    QVERIFY(kok);
    const QList<QWidget*> sira = {f.Panel1, f.Panel2, f.RxGIFAnimator2, f.sPageControl1, f.Panel3, f.Panel5};
    // Item i of the root box layout must be exactly sira[i], so any widget inserted into the root
    // layout shifts every later check.
    for (int i = 0; i < sira.size(); ++i)
        QCOMPARE(kok->itemAt(i)->widget(), sira[i]);
    QCOMPARE(f.Panel1->maximumHeight(), 100);
    QCOMPARE(f.Panel2->maximumHeight(), 35);
    QCOMPARE(f.RxGIFAnimator2->maximumHeight(), 0);
    QCOMPARE(f.Panel3->maximumHeight(), 27);
    QCOMPARE(f.Panel5->maximumHeight(), 40);

    const QStringList basliklar = {u"Stok Listesi"_s, u"Sepet"_s,        u"Önceki Siparişler"_s,
                                   u"Cari Ekstre"_s,  u"Yeni Stoklar"_s, u"Kampanyalı Stoklar"_s,
                                   u"Duyurular"_s,    u"Bakiyeler"_s,    u"Sanal Pos"_s};
    QCOMPARE(f.sPageControl1->count(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(f.sPageControl1->tabText(i), basliklar[i]);
        QVERIFY(!f.sPageControl1->tabIcon(i).isNull());
        // The page at index i must be SekmeSayfasi(Sekme(i)), so the Sekme values 0..8 follow the
        // tab order shown in basliklar.
        QCOMPARE(f.sPageControl1->widget(i), f.SekmeSayfasi(static_cast<Sekme>(i)));
    }
    QCOMPARE(f.sPageControl1->currentIndex(), 0);

    // The search bar: box, buttons, customer switch, seven hidden indicators in order.
    const QList<QWidget*> gostergeler = {f.gifstokara, f.gifyeniler,   f.gifkampanyali, f.gifduyuru,
                                         f.gifoncekiler, f.gifsepet, f.gifekstre};
    auto* cubuk = qobject_cast<QBoxLayout*>(f.Panel2->layout());
    // Each indicator must sit at a strictly larger index than the one before, starting after the
    // customer switch. Other widgets may sit between them, but the seven stay in list order.
    int onceki = cubuk->indexOf(f.musteritus);
    QVERIFY(onceki > 0);
    for (QWidget* g : gostergeler) {
        QVERIFY(g->isHidden());
        QCOMPARE(g->size(), QSize(28, 27));
        const int yer = cubuk->indexOf(g);
        QVERIFY(yer > onceki);
        onceki = yer;
    }
    QVERIFY(f.musteritus->isHidden());
    QCOMPARE(f.musteritus->text(), u"Başka Cari Seç"_s);
    QCOMPARE(f.araedit->width(), 340);
    QCOMPARE(f.SpeedButton2->toolTip(), u"Ara"_s);
    QCOMPARE(f.SpeedButton1->toolTip(), u"Temizle"_s);
    // The Bakiyeler tab has no busy indicator, so its lookup yields nullptr while Sepet maps to
    // gifsepet.
    QCOMPARE(f.MesgulGostergesi(Sekme::Bakiyeler), nullptr);
    QCOMPARE(f.MesgulGostergesi(Sekme::Sepet), f.gifsepet);

    const QStringList lejant = {u"Durum Açıklaması:    "_s, u" Stok mevcut  "_s,      u" Kritik Seviye "_s,
                                u" Telefon Açınız  "_s,    u" Yolda  "_s,            u" Tedarik Sürecinde "_s,
                                u" Özel Sipariş  "_s,      u" Yok  "_s};
    QStringList gorulen;
    // findChildren also returns labels with no text; those are skipped, and the captions are
    // compared in child order.
    for (QLabel* l : f.Panel3->findChildren<QLabel*>()) {
        if (!l->text().isEmpty())
            gorulen << l->text();
    }
    QCOMPARE(gorulen, lejant);
}

void tst_anapencere::menuler()
{
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    QCOMPARE(f.Button3->menu(), f.Genelmenu);
    QStringList adlar, basliklar;
    for (QAction* a : f.Genelmenu->actions()) {
        // Separators carry no name, so only the named items take part in the order check.
        if (!a->isSeparator()) {
            adlar << a->objectName();
            basliklar << a->text();
        }
    }
    QCOMPARE(adlar, (QStringList{u"M1"_s, u"N4"_s, u"WebSitesi1"_s, u"G1"_s, u"R1"_s}));
    QCOMPARE(basliklar[0], u"Mail Gönder"_s);
    QCOMPARE(basliklar[1], u"Şifre Değiştirme İsteği"_s);
    // Only the prefix is fixed here; baglantiMetni's sibling test girisPenceresiIlkOnceGorunur
    // compares the full text with WebAdresi().
    QVERIFY(basliklar[2].startsWith(u"http"_s));
    QCOMPARE(basliklar[3], u"Çıkış"_s);
    QCOMPARE(basliklar[4], u"Raporlar"_s);
    // Reports stays hidden until a user type allowing it is applied, as kullaniciTipi shows for
    // types 1 and 2.
    QVERIFY(!f.R1->isVisible());

    // Formats each non-separator item as "objectName=text" so one list comparison checks names,
    // captions and their order.
    const auto ogeler = [](QMenu* m) {
        QStringList s;
        for (QAction* a : m->actions()) {
            if (!a->isSeparator())
                s << a->objectName() + u'=' + a->text();
        }
        return s;
    };
    QCOMPARE(ogeler(f.popstok), (QStringList{u"S2=Sepete Ekle"_s, u"B1=Sipariş Bakiyeleriniz"_s,
                                             u"S3=Siparişleri Göster"_s, u"StokHareketleri1=Stok Hareketleri"_s}));
    QCOMPARE(ogeler(f.PopupMenu1),
             (QStringList{u"Deitir1=Satır Değiştir"_s, u"SatrSil1=Satır Sil"_s, u"HepsiniSil1=Hepsini Sil"_s}));
    QCOMPARE(ogeler(f.poponceki), (QStringList{u"S1=Siparişi İncele"_s, u"SipariBakiyeleriniz1=Sipariş Bakiyeleriniz"_s,
                                               u"T1=Tüm Siparişler"_s}));
    QCOMPARE(ogeler(f.popekstre), QStringList{u"H1=Hareket İncele"_s});

    // "Web Sitesi" opens the root page with the system's browser.
    DialogRecorder dialogs;
    // The recorder logs an open-with-system request whose target is the item's own text, and focus
    // then goes back to the search box.
    f.WebSitesi1->trigger();
    QCOMPARE(dialogs.last().what, ShownDialog::OpenWithSystem);
    QCOMPARE(dialogs.last().text, f.WebSitesi1->text());
    QCOMPARE(f.focusWidget(), f.araedit);
}

void tst_anapencere::kullaniciTipi_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("baskaCari");
    QTest::addColumn<bool>("raporlar");
    QTest::addColumn<bool>("kampanyaSekmesi");
    // For example, type 1 gets the customer switch, Reports and the campaign tab; type 4 gets
    // none; types 3, 0 and 7 keep only the campaign tab.
    QTest::newRow("1 sales representative") << 1 << true << true << true;
    QTest::newRow("2 sales representative") << 2 << true << true << true;
    QTest::newRow("3 no state columns") << 3 << false << false << true;
    QTest::newRow("4 no campaign") << 4 << false << false << false;
    QTest::newRow("0 dealer") << 0 << false << false << true;
    QTest::newRow("7 other") << 7 << false << false << true;
}

void tst_anapencere::kullaniciTipi()
{
    QFETCH(int, tip);
    QFETCH(bool, baskaCari);
    QFETCH(bool, raporlar);
    QFETCH(bool, kampanyaSekmesi);

    // The rule function is checked on its own before the window applies it.
    const KullaniciTipiKurallari k = KullaniciTipiKurallariVer(tip);
    QCOMPARE(k, (KullaniciTipiKurallari{baskaCari, raporlar, kampanyaSekmesi}));

    TForm1 f(nullptr, TForm1::Icerik::Takma);
    // The tabs are plugged in before the type is applied, so each one receives exactly one
    // KullaniciTipiUygula call.
    auto* stokSekmesi = f.SekmeTak(Sekme::StokListesi, new OrnekSekme);
    auto* yeniSekmesi = f.SekmeTak(Sekme::YeniStoklar, new OrnekSekme);
    f.KullaniciTipiUygula(tip);
    // The window is never shown, so isVisible would be false for every widget; isHidden tests the
    // switch's own flag. For the action R1, isVisible reads its own flag.
    QCOMPARE(!f.musteritus->isHidden(), baskaCari);
    QCOMPARE(f.R1->isVisible(), raporlar);
    QCOMPARE(f.SekmeGorunur(Sekme::KampanyaliStoklar), kampanyaSekmesi);
    // Only the campaign tab depends on the type; the other eight stay visible for every row.
    for (int i = 0; i < 9; ++i) {
        if (static_cast<Sekme>(i) != Sekme::KampanyaliStoklar)
            QVERIFY(f.SekmeGorunur(static_cast<Sekme>(i)));
    }
    // Each tab applies the column rules of its grid for the same type.
    QCOMPARE(stokSekmesi->olaylar, QStringList{u"tip %1"_s.arg(tip)});
    QCOMPARE(yeniSekmesi->olaylar, QStringList{u"tip %1"_s.arg(tip)});
}

void tst_anapencere::sekmeTakma()
{
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    // In Takma mode each page starts with no content, only a placeholder label that plugging in
    // removes.
    QVERIFY(f.SekmeIcerigi(Sekme::Sepet) == nullptr);
    auto* sepet = f.SekmeTak(Sekme::Sepet, new OrnekSekme);
    auto* ekstre = f.SekmeTak(Sekme::CariEkstre, new OrnekSekme);
    QCOMPARE(f.SekmeIcerigi(Sekme::Sepet), sepet);
    QCOMPARE(sepet->parentWidget(), f.SekmeSayfasi(Sekme::Sepet));
    QVERIFY(f.SekmeSayfasi(Sekme::Sepet)->findChildren<QLabel*>().isEmpty()); // placeholder gone

    // The title given by a tab is used as it stands, here in count=name form.
    emit sepet->BaslikDegisti(u"3=Sepet"_s);
    QCOMPARE(f.SekmeBasligiOku(Sekme::Sepet), u"3=Sepet"_s);
    // The count is combined with the tab's fixed caption: 12 on CariEkstre gives "12=Cari Ekstre".
    f.SekmeSayisiYaz(Sekme::CariEkstre, 12);
    QCOMPARE(f.SekmeBasligiOku(Sekme::CariEkstre), u"12=Cari Ekstre"_s);

    // Yukleniyor from a tab toggles that tab's own indicator, gifsepet for Sepet.
    emit sepet->Yukleniyor(true);
    QVERIFY(!f.gifsepet->isHidden());
    emit sepet->Yukleniyor(false);
    QVERIFY(f.gifsepet->isHidden());

    // Shown and hidden as the active tab changes.
    f.SekmeyiEtkinlestir(Sekme::Sepet);
    // Trace: activating Sepet shows it; activating CariEkstre hides Sepet and shows CariEkstre;
    // OneGetir from Sepet hides CariEkstre and shows Sepet again, which gives the two lists below.
    f.SekmeyiEtkinlestir(Sekme::CariEkstre);
    emit sepet->OneGetir();
    QCOMPARE(f.sPageControl1->currentWidget(), f.SekmeSayfasi(Sekme::Sepet));
    QCOMPARE(sepet->olaylar, (QStringList{u"gosterildi"_s, u"gizlendi"_s, u"gosterildi"_s}));
    QCOMPARE(ekstre->olaylar, (QStringList{u"gosterildi"_s, u"gizlendi"_s}));

    // Another tab changed the basket: the basket tab reloads.
    emit ekstre->SepetDegisti();
    QCOMPARE(sepet->olaylar.last(), u"yenile"_s);

    // Popup items reach the tab that owns the menu, by name.
    eylem(f.PopupMenu1, u"Deitir1"_s)->trigger();
    eylem(f.popekstre, u"H1"_s)->trigger();
    QCOMPARE(sepet->olaylar.last(), u"Deitir1"_s);
    QCOMPARE(ekstre->olaylar.last(), u"H1"_s);
    QVERIFY(!sepet->olaylar.contains(u"H1"_s));
}

void tst_anapencere::aramaKutusuSekmeninOlur()
{
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    auto* stok = f.SekmeTak(Sekme::StokListesi, new AramaliSekme);
    // After plugging, the frame's search controls are the tab's own, and only one QLineEdit
    // remains under the frame.
    QCOMPARE(f.araedit, stok->araedit.data());
    QCOMPARE(f.SpeedButton2, stok->SpeedButton2.data());
    QCOMPARE(f.gifstokara, stok->gifstokara.data());
    QCOMPARE(f.findChildren<QLineEdit*>().size(), 1);
    // The tab's indicator sits in the first indicator's slot, after the customer switch.
    auto* cubuk = qobject_cast<QBoxLayout*>(f.Panel2->layout());
    QCOMPARE(cubuk->indexOf(stok->gifstokara), cubuk->indexOf(f.musteritus) + 1);
    QCOMPARE(cubuk->indexOf(f.gifyeniler), cubuk->indexOf(stok->gifstokara) + 1);
    QVERIFY(stok->gifstokara->isHidden());
    // MesgulGoster for the stock tab now shows the tab's indicator, which took over the frame's
    // slot.
    f.MesgulGoster(Sekme::StokListesi, true);
    QVERIFY(!stok->gifstokara->isHidden());
}

void tst_anapencere::baglantiMetni_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<int>("etkinSekme");
    QTest::addColumn<QString>("arama");
    // Only the exact texts "#KAMPANYA#" and "#YENİ#" switch tabs. Any other text becomes a search
    // on the stock tab and leaves the active tab unchanged.
    QTest::newRow("campaign") << u"#KAMPANYA#"_s << int(Sekme::KampanyaliStoklar) << QString();
    QTest::newRow("new items") << u"#YENİ#"_s << int(Sekme::YeniStoklar) << QString();
    QTest::newRow("dotless spelling is a search") << u"#YENI#"_s << int(Sekme::Sepet) << u"ara #YENI#"_s;
    // The text is not trimmed: "ara " plus " #KAMPANYA#" gives two spaces.
    QTest::newRow("leading blank is a search") << u" #KAMPANYA#"_s << int(Sekme::Sepet) << u"ara  #KAMPANYA#"_s;
    QTest::newRow("code") << u"FREN BALATA"_s << int(Sekme::Sepet) << u"ara FREN BALATA"_s;
}

void tst_anapencere::baglantiMetni()
{
    QFETCH(QString, metin);
    QFETCH(int, etkinSekme);
    QFETCH(QString, arama);
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    auto* stok = f.SekmeTak(Sekme::StokListesi, new OrnekSekme);
    auto* duyuru = f.SekmeTak(Sekme::Duyurular, new OrnekSekme);
    // Sepet is made active first so that a tab switch can be told apart from no switch.
    f.SekmeyiEtkinlestir(Sekme::Sepet);
    emit duyuru->BaglantiIstendi(metin);
    QCOMPARE(f.sPageControl1->currentWidget(), f.SekmeSayfasi(static_cast<Sekme>(etkinSekme)));
    // Keeps only the search entries; an exact link must leave none.
    const QStringList aramalar = stok->olaylar.filter(u"ara "_s);
    QCOMPARE(aramalar, arama.isEmpty() ? QStringList{} : QStringList{arama});
}

void tst_anapencere::musteriDegisimi_data()
{
    QTest::addColumn<bool>("stokSekmesi");
    QTest::newRow("with the stock tab") << true;
    QTest::newRow("frame alone") << false;
}

void tst_anapencere::musteriDegisimi()
{
    QFETCH(bool, stokSekmesi);
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    // Null in the second row, and dereferenced only in the first.
    OrnekSekme* stok = stokSekmesi ? f.SekmeTak(Sekme::StokListesi, new OrnekSekme) : nullptr;
    auto* sepet = f.SekmeTak(Sekme::Sepet, new OrnekSekme);
    // One row of stock data and the title "1=Stok Listesi" are put into the frame's own state, so
    // the frame-alone row can check that the switch clears both.
    TableData veri;
    veri.setFields({FieldDef{u"STOK_STOKNO"_s, FieldType::Integer}});
    veri.appendRow();
    f.stok->assign(std::move(veri));
    f.SekmeBasligiYaz(Sekme::StokListesi, u"1=Stok Listesi"_s);
    // CariEkstre is active so that the switch's move to the stock tab can be seen.
    f.SekmeyiEtkinlestir(Sekme::CariEkstre);
    f.sbilgi->setADI(u"TEMSILCI1"_s);

    // The selection window is cancelled without changing anything.
    int secimler = 0;
    // This replaces the selection window; here it only sets a new customer name, which the labels
    // must then show.
    f.CariSecimiAc = [&] {
        ++secimler;
        f.sbilgi->setCariAdi(u"SECILEN CARI"_s);
    };
    // After the call the header labels are read again from sbilgi, the basket reloads once, the
    // stock tab becomes active and focus goes to the search box. With a stock tab it gets
    // CariDegisti; without one, the frame empties f.stok and sets the title to "0=Stok Listesi".
    f.MusteriDegistir();
    QCOMPARE(secimler, 1);
    QCOMPARE(f.cariadilbl->text(), u"SECILEN CARI"_s);
    QCOMPARE(f.kullanicilbl->text(), u"TEMSILCI1"_s);
    QCOMPARE(sepet->olaylar, QStringList{u"yenile"_s});
    QCOMPARE(f.sPageControl1->currentWidget(), f.SekmeSayfasi(Sekme::StokListesi));
    QCOMPARE(f.focusWidget(), f.araedit);
    if (stokSekmesi) {
        QVERIFY(stok->olaylar.contains(u"cari"_s));
    } else {
        QVERIFY(f.stok->IsEmpty());
        QCOMPARE(f.SekmeBasligiOku(Sekme::StokListesi), u"0=Stok Listesi"_s);
    }
}

void tst_anapencere::baslangicIsi()
{
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    f.sbilgi->setADI(u"DEMO"_s);
    f.sbilgi->setCariAdi(u"DEMO OTO"_s);
    f.sbilgi->setSaticiAdi(u"AHMET"_s);
    f.sbilgi->setSaticiTelefon(u"0532"_s);
    f.sbilgi->setSaticiMail(u"a@b.c"_s);
    QStringList adimlar;
    QString ilkAdimdaEtiket;
    f.BaslangicAdimlari.append([&] {
        // The job runs inside Async, so the label is read through callOnMainThread.
        ilkAdimdaEtiket = callOnMainThread([&] { return f.kullanicilbl->text(); });
        adimlar << u"1"_s;
    });
    f.BaslangicAdimlari.append([&] {
        adimlar << u"2"_s;
        // A throwing step does not stop the job: step 3 still runs, and the exception reaches the
        // unhandled-error handler once.
        throw std::runtime_error("adım 2 bozuk");
    });
    f.BaslangicAdimlari.append([&] { adimlar << u"3"_s; });
    QStringList hatalar;
    // The previous handler is kept and put back once the errors have been counted.
    auto eski = setUnhandledErrorHandler([&](std::exception_ptr e) { hatalar << exceptionText(e); });
    bool bitti = false;
    // The Await callback sets the flag, and QTRY_VERIFY keeps the event loop running until it is
    // set or the wait times out.
    Async([&] { f.BaslangicIsi(); }).Await([&] { bitti = true; });
    QTRY_VERIFY(bitti);
    // The error report may come after the job has finished, so it is waited for on its own.
    QTRY_COMPARE(hatalar.size(), 1);
    setUnhandledErrorHandler(eski);

    // The label already held the user name when step 1 ran, so the header is filled before any
    // step.
    QCOMPARE(ilkAdimdaEtiket, u"DEMO"_s); // the header came first
    QCOMPARE(adimlar, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QVERIFY(hatalar[0].contains(u"adım 2 bozuk"_s));
    QCOMPARE(f.cariadilbl->text(), u"DEMO OTO"_s);
    // Built as name, " Telefonu: ", phone, " email: ", mail.
    QCOMPARE(f.saticilbl->text(), u"AHMET Telefonu: 0532 email: a@b.c"_s);
}

void tst_anapencere::acilisReklami_data()
{
    QTest::addColumn<int>("adet");
    QTest::addColumn<bool>("secildi");
    QTest::addColumn<int>("etkinSekme");
    // With 0 adverts the window is never called. Closed without a choice, it is called once and
    // the stock tab stays. A chosen "#YENİ#" acts like a link and switches to YeniStoklar.
    QTest::newRow("no adverts: no window") << 0 << true << int(Sekme::StokListesi);
    QTest::newRow("advert closed without a choice") << 3 << false << int(Sekme::StokListesi);
    QTest::newRow("advert links to new items") << 3 << true << int(Sekme::YeniStoklar);
}

void tst_anapencere::acilisReklami()
{
    QFETCH(int, adet);
    QFETCH(bool, secildi);
    QFETCH(int, etkinSekme);
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    int gosterilme = 0;
    // Counts the calls and returns nullopt when the row has no choice.
    f.AcilisReklamlariGoster = [&]() -> std::optional<QString> {
        ++gosterilme;
        if (!secildi)
            return std::nullopt;
        return u"#YENİ#"_s;
    };
    // Set directly; AcilisReklamAdimi skips the window when the count is 0.
    f._acilisadet = adet;
    f.AcilisReklamAdimi();
    QCOMPARE(gosterilme, adet == 0 ? 0 : 1);
    QCOMPARE(f.sPageControl1->currentWidget(), f.SekmeSayfasi(static_cast<Sekme>(etkinSekme)));
}

void tst_anapencere::kapatmaOnayi_data()
{
    QTest::addColumn<int>("cevap");
    QTest::addColumn<bool>("biter");
    // mrYes records exit code 0 and hides the window; mrNo and a closed dialog record nothing and
    // leave it visible.
    QTest::newRow("Evet ends the program") << int(mrYes) << true;
    QTest::newRow("Hayır keeps it running") << int(mrNo) << false;
    QTest::newRow("closed dialog keeps it running") << int(mrNone) << false;
}

void tst_anapencere::kapatmaOnayi()
{
    QFETCH(int, cevap);
    QFETCH(bool, biter);
    DialogRecorder dialogs;
    // The answer is queued before the window exists, so the recorder gives it to the confirmation.
    dialogs.answer(cevap);
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    // Shown so that isVisible afterwards tells whether the window was closed.
    f.show();
    f.G1->trigger(); // "Çıkış" leads to the same confirmation as the close box
    const ShownDialog d = dialogs.last();
    QCOMPARE(d.text, u"Programdan Çıkmak İstiyor musunuz ?"_s);
    QCOMPARE(d.kind, mtConfirmation);
    QCOMPARE(d.buttons, (QList<TMsgDlgBtn>{mbYes, mbNo}));
    QCOMPARE(d.focused, mbYes);
    QCOMPARE(m_bitisler, biter ? QList<int>{0} : QList<int>{});
    QCOMPARE(f.isVisible(), !biter);
}

void tst_anapencere::girisIptalPencereGostermez()
{
    DialogRecorder dialogs;
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    bool anaGorunurdu = true;
    bool girisGoruldu = false;
    // FormCreate blocks in the sign-in window's modal loop, and this zero-delay timer fires inside
    // that loop. It sees whether the main window was visible then, and closes the sign-in.
    QTimer::singleShot(0, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* g = qobject_cast<Tgirisform*>(w); g && g->isVisible()) {
                girisGoruldu = true;
                anaGorunurdu = f.isVisible();
                g->reject(); // the close box
            }
        }
    });
    // Cancelling makes FormCreate return false, asks for exit code 0, keeps the main window hidden
    // and shows no message.
    QVERIFY(!f.FormCreate());
    QVERIFY(girisGoruldu);
    QVERIFY(!anaGorunurdu);
    QVERIFY(!f.isVisible());
    QCOMPARE(m_bitisler, QList<int>{0});
    QVERIFY(dialogs.shown().isEmpty());
}

void tst_anapencere::girisBasarilinca()
{
    SahteSunucu sunucu;
    bayi4Sunucusu(sunucu);

    DialogRecorder dialogs;
    TForm1 f(nullptr, TForm1::Icerik::Takma);
    bool adimCalisti = false;
    f.BaslangicAdimlari.append([&] { adimCalisti = true; });
    // Fills in the credentials and presses the sign-in button from inside the modal loop.
    QTimer::singleShot(0, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* g = qobject_cast<Tgirisform*>(w); g && g->isVisible()) {
                g->adi->setText(u"BAYI4"_s);
                g->sifre->setText(u"1234"_s);
                g->Button1Click();
            }
        }
    });
    // On success no exit is asked for, sbilgi is filled and the type-4 rules are applied before
    // return. The start-up step and the customer label may follow later, hence QTRY.
    QVERIFY(f.FormCreate());
    QCOMPARE(m_bitisler, QList<int>{});
    QCOMPARE(f.sbilgi->ADI(), u"BAYI4"_s);
    QCOMPARE(f.sbilgi->Disip(), u"203.0.113.7"_s);
    QVERIFY(!f.SekmeGorunur(Sekme::KampanyaliStoklar)); // type 4 rules applied
    QTRY_VERIFY(adimCalisti);
    QTRY_COMPARE(f.cariadilbl->text(), u"DORT OTO"_s);
    // The connection object points at the fake server's port.
    QCOMPARE(f.bagc->param(datasnap::param::Port), QString::number(sunucu.port()));
}

// The program's entry builds the frame and the tabs while the sign-in window
// is up, after its first picture: the sign-in window is not kept waiting.
void tst_anapencere::girisPenceresiIlkOnceGorunur()
{
    SahteSunucu sunucu;
    bayi4Sunucusu(sunucu);

    DialogRecorder dialogs;
    // GiristenSonra starts with no search box and no tabs; they are built while the sign-in is up.
    TForm1 f(nullptr, TForm1::Icerik::GiristenSonra);
    QVERIFY(!f.araedit);
    QVERIFY(!f.SekmeIcerigi(Sekme::StokListesi));
    bool giristeKuruldu = false;
    // Waits, inside the sign-in's modal loop, until the window has been
    // built, then signs in (or gives up after 10 s and signs in anyway).
    QTimer bekci;
    QElapsedTimer sure;
    sure.start();
    // Each tick finds the visible sign-in window. While the stock tab is not plugged and less than
    // 10000 ms have passed, it returns and waits; otherwise it stops itself and signs in once.
    // giristeKuruldu keeps whether the tabs were ready at that moment.
    connect(&bekci, &QTimer::timeout, this, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* g = qobject_cast<Tgirisform*>(w);
            if (!g || !g->isVisible())
                continue;
            giristeKuruldu = f.SekmeIcerigi(Sekme::StokListesi) != nullptr;
            if (!giristeKuruldu && sure.elapsed() < 10000)
                return;
            bekci.stop();
            g->adi->setText(u"BAYI4"_s);
            g->sifre->setText(u"1234"_s);
            g->Button1Click();
        }
    });
    // Polls every 5 ms; it only fires while FormCreate runs the modal loop.
    bekci.start(5);
    QVERIFY(f.FormCreate());
    QVERIFY(dialogs.shown().isEmpty()); // the sign-in itself said nothing
    QVERIFY(giristeKuruldu);
    // After sign-in the stock page holds a real TStokListesi and the search box exists.
    QVERIFY(qobject_cast<TStokListesi*>(f.SekmeIcerigi(Sekme::StokListesi)));
    QVERIFY(f.araedit);
    QCOMPARE(f.WebSitesi1->text(), WebAdresi());
    QVERIFY(!f.SekmeGorunur(Sekme::KampanyaliStoklar)); // type 4 rules applied to the built tabs
    // The start-up job's steps beyond the header labels meet a server that
    // knows only the sign-in here; what they report is not looked at.
    QTRY_COMPARE(f.cariadilbl->text(), u"DORT OTO"_s);
}

void tst_anapencere::katalogSekmeleriTakili()
{
    // The default construction plugs in the catalogue tabs.
    TForm1 f;
    auto* stok = qobject_cast<TStokListesi*>(f.SekmeIcerigi(Sekme::StokListesi));
    QVERIFY(stok);
    QCOMPARE(f.araedit, stok->araedit.data());
    // The only direct QLineEdit child of the search bar is the stock tab's box.
    QCOMPARE(f.Panel2->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly), QList<QLineEdit*>{f.araedit});
    auto* yeniler = qobject_cast<TTanitimListesi*>(f.SekmeIcerigi(Sekme::YeniStoklar));
    auto* kampanya = qobject_cast<TTanitimListesi*>(f.SekmeIcerigi(Sekme::KampanyaliStoklar));
    QVERIFY(yeniler && kampanya);
    // Both promotional tabs are TTanitimListesi, told apart only by tur().
    QCOMPARE(yeniler->tur(), TTanitimListesi::Tur::Yeniler);
    QCOMPARE(kampanya->tur(), TTanitimListesi::Tur::Kampanya);
    // The frame's indicators are the ones owned by the plugged tabs.
    QCOMPARE(f.gifyeniler, yeniler->Gosterge());
    QCOMPARE(f.gifkampanyali, kampanya->Gosterge());
    QCOMPARE(f.gifstokara, stok->gifstokara.data());
}

// QTEST_MAIN creates the application object that widget tests need. The moc include supplies the
// meta-object code for the Q_OBJECT classes in this file.
QTEST_MAIN(tst_anapencere)
#include "tst_anapencere.moc"
