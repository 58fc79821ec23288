/*
 * Main application window: a white header with logo, user details and general menu, then a search
 * bar with per-tab busy indicators, the tab widget, a status line and a bottom strip. It owns the
 * connection, the session record and the in-memory tables, and passes them to the tab contents
 * that replace each tab's placeholder page. It keeps per-tab hooks (shown, hidden, user type) plus
 * stock-search and basket-refresh hooks, and calls them when the tab changes, the user type is
 * applied or a search starts. FormCreate collects machine details, runs the sign-in, then starts a
 * background job that runs the BaslangicAdimlari steps and, unless stopped, the opening adverts. A
 * shared BaslangicDurumu with the dur and calisiyor flags lets the destructor stop that job and
 * wait for it.
 */
#include "app/Unit1.h"

#include "account/cariekstresekmesi.h"
#include "account/oncekisekmesi.h"
#include "account/raporformu.h"
#include "account/sanalpossekmesi.h"
#include "app/durumaciklamasi.h"
#include "assets/resimler.h"
#include "basket/bakiyelersekmesi.h"
#include "basket/sepetsekmesi.h"
#include "catalogue/stoklistesiu.h"
#include "catalogue/tanitimlistesiu.h"
#include "core/beklesinu.h"
#include "core/ilkboyama.h"
#include "core/ui/sekmeboyaci.h"
#include "core/utils.h"
#include "platform/widgets/animatedpicture.h"
#include "promotion/duyurularu.h"
#include "promotion/gifresim.h"
#include "promotion/tanitim.h"
#include "promotion/mailformu.h"
#include "salesrep/seccariu.h"
#include "server/proxim.h"
#include "signin/girisformu.h"
#include "signin/kullanicikayitu.h"
#include "signin/programsonu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

QFont tahoma(int px, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// A hidden 28 x 27 busy animation of the search bar.
QWidget* mesgulGostergesiYap(const QString& ad, QWidget* parent)
{
    auto* l = new TGifResim(parent);
    l->setObjectName(ad);
    l->setFixedSize(28, 27);
    l->loadFile(Resimler::Mesgul());
    l->hide();
    return l;
}

// Adds an action to menu and gives it an object name, so it can be found later with findChild.
QAction* eylem(QMenu* menu, const QString& ad, const QString& baslik)
{
    QAction* a = menu->addAction(baslik);
    a->setObjectName(ad);
    return a;
}

} // namespace

// icerik chooses how much is built now. GiristenSonra only marks the build as pending for
// kurulumuTamamla after sign-in. Tak builds the frame, the menus and the tab contents. Any other
// value builds the frame and menus with placeholder pages only. The owned objects are created
// before any of this in every case.
TForm1::TForm1(QWidget* parent, Icerik icerik)
    : QWidget(parent)
    , bagc(std::make_unique<datasnap::Connection>())
    , sbilgi(std::make_unique<TSonucBilgisi>())
    , stok(std::make_unique<MemTable>())
    , sepet(std::make_unique<MemTable>())
    , ONCEKILER(std::make_unique<MemTable>())
    , EKSTRE(std::make_unique<MemTable>())
    , YENILER(std::make_unique<MemTable>())
    , kampstok(std::make_unique<MemTable>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zelvori Otomotiv B2B Programı"));
    setWindowIcon(QIcon(Resimler::StokListesi()));
    setFont(tahoma(13, true));
    resize(1634, 725);
    if (icerik == Icerik::GiristenSonra) {
        m_kurulumBekliyor = true;
        return;
    }
    kur(icerik == Icerik::Tak);
}

// The frame has to exist before menuleriKur, which attaches Genelmenu to Button3. The tab contents
// come after both, because they replace placeholder pages and use the menus. The search box takes
// the focus last.
void TForm1::kur(bool icerik)
{
    cerceveyiKur();
    menuleriKur();
    if (icerik)
        sekmeIcerikleriniTak();
    araedit->setFocus();
}

void TForm1::kurulumuTamamla()
{
    // std::exchange reads and clears the pending flag in one step, so only the first call builds.
    // The call GirisYap makes after the sign-in ends therefore returns at once if the build
    // already ran during the sign-in.
    if (!std::exchange(m_kurulumBekliyor, false))
        return;
    kur(true);
    WebSitesi1->setText(WebAdresi());
}

TForm1::~TForm1()
{
    // A start-up job still running works on this window's connection, record
    // and widgets: it is told to stop (its pending hand-offs to the main
    // thread are dropped, no further step starts) and its hand-offs that are
    // already queued are served until it has ended.
    const std::shared_ptr<BaslangicDurumu> durum = m_baslangic;
    // WaitForMoreEvents blocks between events instead of spinning. User input is kept out, so
    // nothing new can be started on the window that is being destroyed.
    if (durum->calisiyor.load()) {
        durum->dur.store(true);
        while (durum->calisiyor.load())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
}

// ---------------------------------------------------------------- frame

void TForm1::cerceveyiKur()
{
    // Stacks the header, search bar, animated picture, tabs, status line and bottom strip with no
    // margins. Only the tab widget gets stretch, so the other parts keep their fixed heights.
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    ustPaneliKur();
    kok->addWidget(Panel1);

    aramaCubugunuKur();
    kok->addWidget(Panel2);

    RxGIFAnimator2 = new AnimatedPicture(this);
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    RxGIFAnimator2->setAlignment(Qt::AlignCenter);
    // Held at zero height, and passed to the TTanitim object created in sekmeIcerikleriniTak.
    RxGIFAnimator2->setFixedHeight(0);
    kok->addWidget(RxGIFAnimator2);

    sekmeleriKur();
    kok->addWidget(sPageControl1, 1);

    Panel3 = new DurumAciklamasi(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedHeight(27);
    kok->addWidget(Panel3);

    // The scrolling text and the bottom banner are placed here by their owner.
    Panel5 = new QFrame(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(40);
    auto* alt = new QVBoxLayout(Panel5);
    alt->setContentsMargins(0, 0, 0, 0);
    alt->setSpacing(0);
    kok->addWidget(Panel5);
}

void TForm1::ustPaneliKur()
{
    // Header row from left to right: logo, user/company/representative labels, a stretch, the
    // title animation and the general-menu button.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(100);
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: #FFFFFF; }"));
    auto* lay = new QHBoxLayout(Panel1);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(490, 100);
    // The logo is drawn when the window first appears (showEvent): its text
    // loads fonts of its own, which would otherwise delay the sign-in window
    // that comes first.
    lay->addWidget(Image1);

    GridPanel1 = new QWidget(Panel1);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    GridPanel1->setMinimumWidth(320);
    GridPanel1->setMaximumWidth(442);
    auto* izgara = new QGridLayout(GridPanel1);
    izgara->setContentsMargins(4, 6, 4, 6);
    izgara->setHorizontalSpacing(4);
    izgara->setVerticalSpacing(0);
    // Splits the width between captions and values at 18:82.
    izgara->setColumnStretch(0, 18);
    izgara->setColumnStretch(1, 82);
    const QString basliklar[] = {QStringLiteral("Kullanıcı: "), QStringLiteral("Firma: "),
                                 QStringLiteral("Temsilci: ")};
    // Pointers to the members let the loop store each new value label in kullanicilbl, cariadilbl
    // and saticilbl in turn.
    QLabel** degerler[] = {&kullanicilbl, &cariadilbl, &saticilbl};
    const QString adlar[] = {QStringLiteral("kullanicilbl"), QStringLiteral("cariadilbl"),
                             QStringLiteral("saticilbl")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QLabel(basliklar[i], GridPanel1);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        izgara->addWidget(b, i, 0);
        auto* d = new QLabel(GridPanel1);
        d->setObjectName(adlar[i]);
        d->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        d->setWordWrap(true);
        izgara->addWidget(d, i, 1);
        izgara->setRowStretch(i, 1);
        *degerler[i] = d;
    }
    lay->addWidget(GridPanel1);
    lay->addStretch(1);

    auto* baslikResmi = new TGifResim(Panel1);
    GifResim1 = baslikResmi;
    GifResim1->setObjectName(QStringLiteral("GifResim1"));
    // 409 x 100 on a wide screen; on a narrow one it gives way first.
    GifResim1->setFixedHeight(100);
    GifResim1->setMinimumWidth(0);
    GifResim1->setMaximumWidth(409);
    GifResim1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    GifResim1->setAttribute(Qt::WA_TranslucentBackground);
    baslikResmi->loadFile(Resimler::BaslikAnimasyonu());
    baslikResmi->setAnimate(true);
    lay->addWidget(GifResim1);

    Button3 = new QToolButton(Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setFixedSize(84, 94);
    Button3->setIcon(QIcon(Resimler::GenelMenu()));
    Button3->setIconSize(QSize(48, 48));
    // MenuButtonPopup gives the button a separate arrow that opens the menu menuleriKur attaches.
    Button3->setPopupMode(QToolButton::MenuButtonPopup);
    Button3->setToolTip(QStringLiteral("Genel Menü"));
    lay->addWidget(Button3);
}

void TForm1::aramaCubugunuKur()
{
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(35);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* lay = new QHBoxLayout(Panel2);
    lay->setContentsMargins(4, 2, 4, 2);
    lay->setSpacing(4);

    Image2 = new QLabel(Panel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedWidth(20);
    Image2->setPixmap(QIcon(Resimler::Buyutec()).pixmap(18, 18));
    lay->addWidget(Image2);

    // The search box and its two buttons sit in a slot of their own: a stock
    // list tab with its own search controls replaces them there.
    m_aramaYeri = new QHBoxLayout;
    m_aramaYeri->setSpacing(4);
    lay->addLayout(m_aramaYeri);

    araedit = new QLineEdit(Panel2);
    araedit->setObjectName(QStringLiteral("araedit"));
    araedit->setFixedWidth(340);
    araedit->setFont(tahoma(20, false));
    m_aramaYeri->addWidget(araedit);

    SpeedButton2 = new QToolButton(Panel2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Ara"));
    SpeedButton2->setIcon(QIcon(Resimler::AraDugmesi()));
    SpeedButton2->setIconSize(QSize(22, 22));
    SpeedButton2->setAutoRaise(true);
    m_aramaYeri->addWidget(SpeedButton2);

    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Temizle"));
    SpeedButton1->setIcon(QIcon(Resimler::Temizle()));
    SpeedButton1->setIconSize(QSize(20, 20));
    SpeedButton1->setAutoRaise(true);
    m_aramaYeri->addWidget(SpeedButton1);

    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), Panel2);
    musteritus->setObjectName(QStringLiteral("musteritus"));
    musteritus->setIcon(QIcon(Resimler::CariSec()));
    musteritus->setFixedSize(149, 27);
    // Stays hidden until KullaniciTipiUygula finds that this user type may choose another
    // customer.
    musteritus->hide();
    lay->addWidget(musteritus);

    // One busy indicator is made per tab that has one. sekmeleriKur maps them to tabs, and
    // mesgulGostergesiniDegistir can replace any of them. They sit after the customer button and
    // before the final stretch.
    gifstokara = mesgulGostergesiYap(QStringLiteral("gifstokara"), Panel2);
    gifyeniler = mesgulGostergesiYap(QStringLiteral("gifyeniler"), Panel2);
    gifkampanyali = mesgulGostergesiYap(QStringLiteral("gifkampanyali"), Panel2);
    gifduyuru = mesgulGostergesiYap(QStringLiteral("gifduyuru"), Panel2);
    gifoncekiler = mesgulGostergesiYap(QStringLiteral("gifoncekiler"), Panel2);
    gifsepet = mesgulGostergesiYap(QStringLiteral("gifsepet"), Panel2);
    gifekstre = mesgulGostergesiYap(QStringLiteral("gifekstre"), Panel2);
    for (QWidget* g : {gifstokara, gifyeniler, gifkampanyali, gifduyuru, gifoncekiler, gifsepet, gifekstre})
        lay->addWidget(g);
    lay->addStretch(1);

    connect(araedit, &QLineEdit::returnPressed, this, &TForm1::AramaBaslat);
    // AramaBaslat checks isEnabled again and also needs a registered m_stokAra. A click therefore
    // does nothing until the stock tab has set that hook.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        if (araedit->isEnabled())
            AramaBaslat();
    });
    connect(musteritus, &QPushButton::clicked, this, &TForm1::MusteriDegistir);
}

void TForm1::sekmeleriKur()
{
    sPageControl1 = new QTabWidget(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->setIconSize(QSize(32, 32));
    sPageControl1->setDocumentMode(true);
    sPageControl1->tabBar()->setExpanding(false);
    // Captions "N=Title" are drawn as the title with a red counter.
    TTabColorControlStyleHook::Kur(sPageControl1->tabBar())->setMetinRengi(QColor(0xFF, 0xFF, 0xFF));
    sPageControl1->setStyleSheet(QStringLiteral(
        "QTabBar::tab { min-width: 120px; min-height: 45px; padding: 0 4px;"
        "  color: #FFFFFF; background: #3D414A; border: 1px solid #2A2D33;"
        "  border-bottom: none; margin-right: 2px; font: bold 13px 'Tahoma'; }"
        "QTabBar::tab:selected { background: #D64541; }"
        "QTabBar::tab:hover:!selected { background: #535966; }"
        "QTabWidget::pane { border-top: 3px solid #D64541; }"));

    // The three arrays follow Sekme order, so entry i belongs to static_cast<Sekme>(i). The last
    // two tabs have no busy indicator, so MesgulGoster returns early for them.
    QWidget* gostergeler[SekmeSayisi] = {gifstokara, gifsepet,      gifoncekiler, gifekstre, gifyeniler,
                                        gifkampanyali, gifduyuru, nullptr,      nullptr};
    QWidget** sayfalar[SekmeSayisi] = {&sstoklistesi, &ssepet,          &sonceki,       &sccariekstre, &syeniler,
                                       &skampanyali,  &sTabSheetduyuru, &sTabbakiyeler, &ss};
    const QString resimler[SekmeSayisi] = {
        Resimler::StokListesi(),       Resimler::Sepet(),     Resimler::OncekiSiparisler(),
        Resimler::CariEkstre(),        Resimler::YeniStoklar(), Resimler::KampanyaliStoklar(),
        Resimler::Duyurular(),         Resimler::Bakiyeler(), Resimler::SanalPos()};

    // Each page starts with a centred grey placeholder label showing the tab's title, which
    // icerigiYerlestir deletes when real content arrives. m_sekmeler keeps the page, the
    // placeholder and the indicator for each tab. sekmeIndeksi later finds a tab by its page, so
    // hidden tabs do not break lookups.
    for (int i = 0; i < SekmeSayisi; ++i) {
        const auto sekme = static_cast<Sekme>(i);
        auto* sayfa = new QWidget(sPageControl1);
        sayfa->setObjectName(SekmeAdi(sekme));
        auto* lay = new QVBoxLayout(sayfa);
        lay->setContentsMargins(0, 0, 0, 0);
        auto* yer = new QLabel(SekmeBasligi(sekme), sayfa);
        yer->setObjectName(SekmeAdi(sekme) + QStringLiteral("_yertutucu"));
        yer->setAlignment(Qt::AlignCenter);
        yer->setStyleSheet(QStringLiteral("color: #A9B2BC; font-size: 20px;"));
        lay->addWidget(yer);
        sPageControl1->addTab(sayfa, QIcon(resimler[i]), SekmeBasligi(sekme));
        *sayfalar[i] = sayfa;
        m_sekmeler[i].sayfa = sayfa;
        m_sekmeler[i].yerTutucu = yer;
        m_sekmeler[i].mesgul = gostergeler[i];
    }
    sPageControl1->setCurrentIndex(0);
    // Set by hand because setCurrentIndex(0) runs before currentChanged is connected, so
    // sekmeDegisti is never called for the first tab.
    m_etkinSekme = 0;
    connect(sPageControl1, &QTabWidget::currentChanged, this, &TForm1::sekmeDegisti);
}

void TForm1::menuleriKur()
{
    Genelmenu = new QMenu(this);
    Genelmenu->setObjectName(QStringLiteral("Genelmenu"));
    M1 = eylem(Genelmenu, QStringLiteral("M1"), QStringLiteral("Mail Gönder"));
    Genelmenu->addSeparator();
    N4 = eylem(Genelmenu, QStringLiteral("N4"), QStringLiteral("Şifre Değiştirme İsteği"));
    Genelmenu->addSeparator();
    WebSitesi1 = eylem(Genelmenu, QStringLiteral("WebSitesi1"), WebAdresi());
    Genelmenu->addSeparator();
    G1 = eylem(Genelmenu, QStringLiteral("G1"), QStringLiteral("Çıkış"));
    // The separator before Raporlar is named so that it can be found and hidden together with R1.
    // Both stay hidden until KullaniciTipiUygula allows reports.
    Genelmenu->addSeparator()->setObjectName(QStringLiteral("R1_ayrac"));
    R1 = eylem(Genelmenu, QStringLiteral("R1"), QStringLiteral("Raporlar"));
    R1->setVisible(false);
    Genelmenu->findChild<QAction*>(QStringLiteral("R1_ayrac"))->setVisible(false);
    Button3->setMenu(Genelmenu);

    connect(M1, &QAction::triggered, this, &TForm1::M1Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(WebSitesi1, &QAction::triggered, this, &TForm1::WebSitesi1Click);
    connect(G1, &QAction::triggered, this, &QWidget::close);
    // RaporlarAc stays empty until sekmeIcerikleriniTak sets it, so until then the action does
    // nothing.
    connect(R1, &QAction::triggered, this, [this] {
        if (RaporlarAc)
            RaporlarAc();
    });

    // The four context menus get only named actions here, with nothing connected. The tab contents
    // receive these menus directly, and menuEylemleriniBagla passes each non-separator action of a
    // tab's menu to a callback.
    popstok = new QMenu(this);
    popstok->setObjectName(QStringLiteral("popstok"));
    eylem(popstok, QStringLiteral("S2"), QStringLiteral("Sepete Ekle"));
    popstok->addSeparator();
    eylem(popstok, QStringLiteral("B1"), QStringLiteral("Sipariş Bakiyeleriniz"));
    popstok->addSeparator();
    eylem(popstok, QStringLiteral("S3"), QStringLiteral("Siparişleri Göster"));
    popstok->addSeparator();
    eylem(popstok, QStringLiteral("StokHareketleri1"), QStringLiteral("Stok Hareketleri"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    eylem(PopupMenu1, QStringLiteral("Deitir1"), QStringLiteral("Satır Değiştir"));
    PopupMenu1->addSeparator();
    eylem(PopupMenu1, QStringLiteral("SatrSil1"), QStringLiteral("Satır Sil"));
    PopupMenu1->addSeparator();
    eylem(PopupMenu1, QStringLiteral("HepsiniSil1"), QStringLiteral("Hepsini Sil"));

    poponceki = new QMenu(this);
    poponceki->setObjectName(QStringLiteral("poponceki"));
    eylem(poponceki, QStringLiteral("S1"), QStringLiteral("Siparişi İncele"));
    poponceki->addSeparator();
    eylem(poponceki, QStringLiteral("SipariBakiyeleriniz1"), QStringLiteral("Sipariş Bakiyeleriniz"));
    poponceki->addSeparator();
    eylem(poponceki, QStringLiteral("T1"), QStringLiteral("Tüm Siparişler"));

    popekstre = new QMenu(this);
    popekstre->setObjectName(QStringLiteral("popekstre"));
    eylem(popekstre, QStringLiteral("H1"), QStringLiteral("Hareket İncele"));
}

QMenu* TForm1::SekmeMenusu(Sekme sekme) const
{
    // Maps a tab to its context menu. Tabs without a menu get nullptr, which menuEylemleriniBagla
    // treats as nothing to bind.
    switch (sekme) {
    case Sekme::StokListesi: return popstok;
    case Sekme::Sepet: return PopupMenu1;
    case Sekme::OncekiSiparisler: return poponceki;
    case Sekme::CariEkstre: return popekstre;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------- tab contents

// The one place where the tabs' contents are created: each line replaces a
// placeholder page (see docs/architecture.md, "How a tab plugs into TForm1").
void TForm1::sekmeIcerikleriniTak()
{
    // Each catalogue tab gets its own fresh TKatalogBaglami. The account tabs get the connection,
    // the session record, their table by reference and the context menu they show.
    SekmeTak(Sekme::StokListesi, new TStokListesi(katalogBaglami(), *stok));
    SekmeTak(Sekme::YeniStoklar, new TTanitimListesi(TTanitimListesi::Tur::Yeniler, katalogBaglami(), *YENILER));
    SekmeTak(Sekme::KampanyaliStoklar,
             new TTanitimListesi(TTanitimListesi::Tur::Kampanya, katalogBaglami(), *kampstok));
    SekmeTak(Sekme::Sepet, new TSepetSekmesi(*bagc, *sbilgi, *sepet, PopupMenu1, this));
    SekmeTak(Sekme::Bakiyeler, new TBakiyelerSekmesi(*bagc, *sbilgi));
    SekmeTak(Sekme::OncekiSiparisler, new TOncekiSiparislerSekmesi(*bagc, *sbilgi, *ONCEKILER, poponceki, this));
    SekmeTak(Sekme::CariEkstre, new TCariEkstreSekmesi(*bagc, *sbilgi, *EKSTRE, popekstre, this));
    // Without a balance the payment tab sends the user back to the stock list.
    auto* sanalPos = new TSanalPosSekmesi(*bagc, *sbilgi);
    connect(sanalPos, &TSanalPosSekmesi::StokListesiIstendi, this,
            [this] { SekmeyiEtkinlestir(Sekme::StokListesi); });
    SekmeTak(Sekme::SanalPos, sanalPos);
    // RaporlarAc opens the reports window when asked. The Raporlar action that calls it becomes
    // visible only through KullaniciTipiUygula.
    RaporlarAc = [this] { Traporform::Ac(this, *bagc, *sbilgi); };
    SekmeTak(Sekme::Duyurular, new TDuyurular(*bagc));
    // Scrolling text, banners, counters and the opening adverts.
    auto* tanitim = new TTanitim(*bagc, *sbilgi, Panel5, qobject_cast<AnimatedPicture*>(RxGIFAnimator2), this);
    // TTanitim refers to tabs by object name. The callback scans all tabs for the one whose
    // SekmeAdi matches and sets its caption; an unknown name changes nothing.
    tanitim->BaslikYaz = [this](const QString& sekmeAdi, const QString& baslik) {
        for (int i = 0; i < SekmeSayisi; ++i) {
            if (SekmeAdi(static_cast<Sekme>(i)) == sekmeAdi)
                SekmeBasligiYaz(static_cast<Sekme>(i), baslik);
        }
    };
    // BaslangicIsi runs these steps in this order on the background job. AcilisReklamAdetAl is
    // given _acilisadet, and AcilisReklamAdimi later reads it: at 0, no advert is shown.
    BaslangicAdimlari << [tanitim] { tanitim->KayanYaziAl(); } << [tanitim] { tanitim->BannerREsimAlUst(); }
                      << [tanitim] { tanitim->BannerREsimAlAlt(); }
                      << [this, tanitim] { tanitim->AcilisReklamAdetAl(_acilisadet); }
                      << [tanitim] { tanitim->BalonYaz(); };
    AcilisReklamlariGoster = [this, tanitim] { return tanitim->AcilisReklamlariGoster(this); };
    // GirisYap also calls this for a pending build, so the customer selection is hooked up however
    // the window was built.
    cariSeciminiBagla();
    CariSecimiAc = [this] { CariSecimiGoster(this, *bagc, *sbilgi); };
}

// The customer selection of sales representatives, at sign-in and from
// "Başka Cari Seç".
void TForm1::cariSeciminiBagla()
{
    // The selector is registered through a class-level call on Tgirisform. It captures nothing
    // from this window and uses whatever connection and record the caller passes in.
    Tgirisform::CariSecimiAyarla([](QWidget* sahip, datasnap::Connection& bag, TSonucBilgisi& bilgim) {
        return CariSecimiGoster(sahip, bag, bilgim);
    });
}

TKatalogBaglami TForm1::katalogBaglami()
{
    // Bundles non-owning pointers to the window's connection, session record and basket table. It
    // also carries a SepetYukle callback routed to SepetYenile, so a catalogue tab can refresh the
    // basket.
    TKatalogBaglami b;
    b.bagc = bagc.get();
    b.sbilgi = sbilgi.get();
    b.sepet = sepet.get();
    b.sahip = this;
    b.SepetYukle = [this] { SepetYenile(); };
    return b;
}

void TForm1::icerigiYerlestir(Sekme sekme, QWidget* icerik)
{
    // Puts icerik into the tab's page. The placeholder is deleted on first use. A different
    // earlier content is deleted, and the hooks it registered are cleared, so none of them can
    // call into a deleted widget. Passing the same widget again only adds it to the layout again
    // and shows it.
    SekmeBaglantisi& b = baglanti(sekme);
    if (b.yerTutucu) {
        delete b.yerTutucu;
        b.yerTutucu = nullptr;
    }
    if (b.icerik && b.icerik != icerik) {
        // A replaced tab takes its connections with it.
        delete b.icerik.data();
        b.gosterildi = {};
        b.gizlendi = {};
        b.kullaniciTipi = {};
        // Only the stock list and basket tabs own window-level hooks. After these are cleared,
        // AramaBaslat, BaglantiAc, SepetYenile and MusteriDegistir use their no-hook paths until
        // new hooks are set.
        if (sekme == Sekme::StokListesi) {
            m_stokAra = {};
            m_stokMetinAra = {};
            m_stokCariDegisti = {};
        }
        if (sekme == Sekme::Sepet)
            m_sepetYenile = {};
    }
    icerik->setParent(b.sayfa);
    b.sayfa->layout()->addWidget(icerik);
    icerik->show();
    b.icerik = icerik;
}

void TForm1::menuEylemleriniBagla(Sekme sekme, const std::function<void(QAction*)>& bagla)
{
    if (QMenu* m = SekmeMenusu(sekme)) {
        for (QAction* a : m->actions()) {
            if (!a->isSeparator())
                bagla(a);
        }
    }
}

QWidget* TForm1::SekmeSayfasi(Sekme sekme) const { return baglanti(sekme).sayfa; }
QWidget* TForm1::SekmeIcerigi(Sekme sekme) const { return baglanti(sekme).icerik.data(); }
QWidget* TForm1::MesgulGostergesi(Sekme sekme) const { return baglanti(sekme).mesgul; }

void TForm1::mesgulGostergesiniDegistir(Sekme sekme, QWidget* gosterge)
{
    // Replaces a tab's busy indicator with gosterge, first taking gosterge out of the search slot
    // if it sits there. The new widget takes the old one's position in the bar, or the position
    // just before the final stretch (index count - 1) when there was none. The old widget is
    // deleted and the matching gif member is pointed at the new one. A null gosterge, or the
    // current indicator, changes nothing.
    SekmeBaglantisi& b = baglanti(sekme);
    if (!gosterge || gosterge == b.mesgul)
        return;
    auto* lay = static_cast<QBoxLayout*>(Panel2->layout());
    m_aramaYeri->removeWidget(gosterge);
    const int yer = b.mesgul ? lay->indexOf(b.mesgul) : -1;
    gosterge->setParent(Panel2);
    lay->insertWidget(yer >= 0 ? yer : lay->count() - 1, gosterge);
    gosterge->hide();
    // Same Sekme order as in sekmeleriKur. Tabs with nullptr have no member to update.
    QWidget** uye[SekmeSayisi] = {&gifstokara,    &gifsepet,  &gifoncekiler, &gifekstre, &gifyeniler,
                                  &gifkampanyali, &gifduyuru, nullptr,       nullptr};
    delete b.mesgul;
    b.mesgul = gosterge;
    if (QWidget** u = uye[static_cast<int>(sekme)])
        *u = gosterge;
}

void TForm1::aramaKutusunuBirak()
{
    // Deletes the default search box and its two buttons and nulls their members. This leaves
    // m_aramaYeri free for other controls.
    delete araedit;
    delete SpeedButton2;
    delete SpeedButton1;
    araedit = nullptr;
    SpeedButton2 = nullptr;
    SpeedButton1 = nullptr;
}

QBoxLayout* TForm1::aramaKutusuYeri() { return m_aramaYeri; }

// Looks the index up by page each time, so the result stays correct if tabs are reordered.
int TForm1::sekmeIndeksi(Sekme sekme) const { return sPageControl1->indexOf(baglanti(sekme).sayfa); }

QString TForm1::SekmeBasligiOku(Sekme sekme) const { return sPageControl1->tabText(sekmeIndeksi(sekme)); }

void TForm1::SekmeBasligiYaz(Sekme sekme, const QString& baslik)
{
    sPageControl1->setTabText(sekmeIndeksi(sekme), baslik);
}

// SayacliBaslik builds the counter caption for the given number and tab.
void TForm1::SekmeSayisiYaz(Sekme sekme, int sayi) { SekmeBasligiYaz(sekme, SayacliBaslik(sayi, sekme)); }

void TForm1::SekmeyiEtkinlestir(Sekme sekme) { sPageControl1->setCurrentIndex(sekmeIndeksi(sekme)); }

bool TForm1::SekmeGorunur(Sekme sekme) const { return sPageControl1->isTabVisible(sekmeIndeksi(sekme)); }

void TForm1::MesgulGoster(Sekme sekme, bool goster)
{
    // A TGifResim indicator uses its own show-with-animation and hide-and-stop calls. Any other
    // widget is shown or hidden, and a QLabel with a movie also has that movie started or stopped.
    // Tabs without an indicator are ignored.
    QWidget* g = MesgulGostergesi(sekme);
    if (!g)
        return;
    if (auto* gif = qobject_cast<TGifResim*>(g)) {
        goster ? gif->GosterAnim() : gif->GizleDurdur();
        return;
    }
    g->setVisible(goster);
    if (auto* l = qobject_cast<QLabel*>(g); l && l->movie()) {
        if (goster)
            l->movie()->start();
        else
            l->movie()->stop();
    }
}

void TForm1::sekmeDegisti(int index)
{
    // Calls the hidden hook of the tab that was active, then finds the new page in m_sekmeler and
    // calls its shown hook. m_etkinSekme stays -1 for a page that belongs to no tab, so the next
    // change calls no hidden hook.
    if (m_etkinSekme >= 0 && m_etkinSekme < SekmeSayisi) {
        if (auto& eski = m_sekmeler[m_etkinSekme].gizlendi)
            eski();
    }
    m_etkinSekme = -1;
    QWidget* sayfa = sPageControl1->widget(index);
    for (int i = 0; i < SekmeSayisi; ++i) {
        if (m_sekmeler[i].sayfa == sayfa) {
            m_etkinSekme = i;
            if (auto& yeni = m_sekmeler[i].gosterildi)
                yeni();
        }
    }
}

// ---------------------------------------------------------------- services

void TForm1::BaglantiAc(const QString& metin)
{
    // Handles a link text, such as the one AcilisReklamAdimi returns. The two markers switch to
    // the campaign tab or the new-stock tab. Any other text is searched, through the stock tab's
    // text-search hook when one is registered, or otherwise by placing it in the search box and
    // starting a search.
    if (metin == u"#KAMPANYA#") {
        SekmeyiEtkinlestir(Sekme::KampanyaliStoklar);
    } else if (metin == u"#YENİ#") {
        SekmeyiEtkinlestir(Sekme::YeniStoklar);
    } else if (m_stokMetinAra) {
        m_stokMetinAra(metin);
    } else {
        araedit->setText(metin);
        AramaBaslat();
    }
}

void TForm1::AramaBaslat()
{
    if (araedit->isEnabled() && m_stokAra)
        m_stokAra();
}

void TForm1::SepetYenile()
{
    if (m_sepetYenile)
        m_sepetYenile();
}

void TForm1::AnaBilgiAl()
{
    // Fills the three header labels from sbilgi. The representative label joins the name, phone
    // and email into one line.
    kullanicilbl->setText(sbilgi->ADI());
    cariadilbl->setText(sbilgi->CariAdi());
    saticilbl->setText(sbilgi->SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi->SaticiTelefon()
                       + QStringLiteral(" email: ") + sbilgi->SaticiMail());
}

void TForm1::KullaniciTipiUygula(int musteriTipi)
{
    // Each rule only turns something on, or, for the campaign tab, hides it, so calling this again
    // never undoes an earlier call. Every tab's user-type hook then receives the raw type.
    const KullaniciTipiKurallari k = KullaniciTipiKurallariVer(musteriTipi);
    if (k.baskaCariSec)
        musteritus->show();
    if (k.raporlar) {
        R1->setVisible(true);
        Genelmenu->findChild<QAction*>(QStringLiteral("R1_ayrac"))->setVisible(true);
    }
    if (!k.kampanyaliSekmesi)
        sPageControl1->setTabVisible(sekmeIndeksi(Sekme::KampanyaliStoklar), false);
    for (const SekmeBaglantisi& b : m_sekmeler) {
        if (b.kullaniciTipi)
            b.kullaniciTipi(musteriTipi);
    }
}

void TForm1::MusteriDegistir()
{
    // Runs the selection dialog when one is registered. The header labels and the basket are then
    // refreshed in any case. The stock list either handles the change through its own hook, or is
    // emptied and given a zero counter caption. Either way it becomes the active tab, with the
    // search text selected.
    if (CariSecimiAc)
        CariSecimiAc();
    AnaBilgiAl();
    SepetYenile();
    if (m_stokCariDegisti) {
        m_stokCariDegisti();
    } else {
        if (stok->Active())
            stok->EmptyDataSet();
        SekmeBasligiYaz(Sekme::StokListesi, SayacliBaslik(0, Sekme::StokListesi));
    }
    SekmeyiEtkinlestir(Sekme::StokListesi);
    araedit->selectAll();
    araedit->setFocus();
}

// ---------------------------------------------------------------- general menu

void TForm1::M1Click()
{
    // Both general-menu dialogs run modally on the stack, using the shared connection and session
    // record.
    Tmailform pencere(this, *bagc, *sbilgi);
    pencere.exec();
}

void TForm1::N4Click()
{
    Tkullanicikayit pencere(this, *bagc, *sbilgi);
    pencere.exec();
}

void TForm1::WebSitesi1Click()
{
    // Opens the web address with the system handler, then returns the focus to the search box.
    openWithSystem(OpenRequest{WebAdresi(), {}});
    araedit->selectAll();
    araedit->setFocus();
}

// ---------------------------------------------------------------- start-up

bool TForm1::FormCreate()
{
    // Start-up order: machine details into sbilgi, the server address onto the connection,
    // sign-in, then the background job. Returns false when the sign-in is cancelled or leaves
    // Disip empty; in both cases ProgramiSonlandir has already been called.
    _acilisadet = 0;
    setWindowTitle(QStringLiteral("Zelvori Otomotiv B2B Programı"));

    sbilgi->setBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi->setBilgisayarKullanici(KullaniciAdiAl());
    sbilgi->setIcip(IcIpAl());
    sbilgi->setBILGISAYARID(BilgisayarIdAl());

    SunucuAdresiniYaz(*bagc);
    if (WebSitesi1) // else set by kurulumuTamamla
        WebSitesi1->setText(WebAdresi());

    if (!GirisYap())
        return false;

    BaslangicIsiniBaslat();
    return true;
}

void TForm1::BaslangicIsiniBaslat()
{
    // The flags are set before the job starts, so from this point the destructor sees a running
    // job. The completion runs on this window, emits BaslangicBitti and then shows the opening
    // adverts, but does neither once dur has been set.
    const std::shared_ptr<BaslangicDurumu> durum = m_baslangic;
    durum->dur.store(false);
    durum->calisiyor.store(true);
    Async([this, durum] {
        // The flag drops at the very end: the window's destructor waits for it,
        // and the completion queued after it wakes that wait.
        struct Bitis
        {
            BaslangicDurumu& d;
            ~Bitis() { d.calisiyor.store(false); }
        } bitis{*durum};
        // The aliasing shared_ptr shares ownership of durum while pointing at its dur flag, so the
        // flag stays alive for as long as the scope holds it.
        const HandOffStopScope durdurma(std::shared_ptr<const std::atomic<bool>>(durum, &durum->dur));
        BaslangicIsi();
    }).Await(this, [this, durum] {
        if (durum->dur.load())
            return;
        emit BaslangicBitti();
        AcilisReklamAdimi();
    });
}

bool TForm1::GirisYap()
{
    {
        // The sign-in dialog lives in its own block, so it is destroyed before the build finishes
        // and before the checks that follow. For a pending build, the build is queued through
        // IlkBoyamadanSonra on the dialog, which can make the later kurulumuTamamla call return at
        // once. Rejection, or an empty Disip, ends the program and returns false. On success, the
        // user-type rules are applied.
        Tgirisform giris(nullptr);
        giris.bagim = bagc.get();
        giris.Bilgim = sbilgi.get();
        if (m_kurulumBekliyor) {
            // The sign-in may need the customer selection before the rest is built.
            cariSeciminiBagla();
            IlkBoyamadanSonra(&giris, [this] { kurulumuTamamla(); });
        }
        if (giris.exec() != QDialog::Accepted) {
            ProgramiSonlandir(0);
            return false;
        }
    }
    kurulumuTamamla();
    if (sbilgi->Disip().trimmed().isEmpty()) {
        ProgramiSonlandir(0);
        return false;
    }
    KullaniciTipiUygula(sbilgi->MusteriTipi());
    return true;
}

void TForm1::BaslangicIsi()
{
    // The header labels are widgets, so they are filled on the main thread.
    runOnMainThread([this] { AnaBilgiAl(); });
    // Every later step runs even when an earlier one failed; the first error
    // that escaped a step is raised again once all have run.
    // A window that is going away stops the job: no further step runs and
    // nothing is reported.
    std::exception_ptr ilkHata;
    const std::shared_ptr<BaslangicDurumu> durum = m_baslangic;
    for (const auto& adim : BaslangicAdimlari) {
        if (durum->dur.load())
            return;
        try {
            adim();
        } catch (const MainThreadCallAbandoned&) {
            return;
        } catch (...) {
            if (!ilkHata)
                ilkHata = std::current_exception();
        }
    }
    if (ilkHata && !durum->dur.load())
        std::rethrow_exception(ilkHata);
}

void TForm1::AcilisReklamAdimi()
{
    // Shows the opening adverts only when the start-up steps counted at least one and the hook is
    // set. A link they return is opened through BaglantiAc.
    if (_acilisadet == 0 || !AcilisReklamlariGoster)
        return;
    if (const std::optional<QString> baglanti = AcilisReklamlariGoster())
        BaglantiAc(*baglanti);
}

// ---------------------------------------------------------------- closing

void TForm1::showEvent(QShowEvent* event)
{
    // Sets the logo on the first show only; later shows find a pixmap already set and skip this.
    if (Image1 && Image1->pixmap().isNull())
        Image1->setPixmap(QIcon(Resimler::Logo()).pixmap(490, 100));
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Every close asks for confirmation, including the one from the Çıkış action. Yes accepts the
    // event and ends the program; No ignores it and the window stays open.
    const int cevap = MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtConfirmation,
                                  {mbYes, mbNo}, 0, mbYes);
    if (cevap == mrYes) {
        event->accept();
        ProgramiSonlandir(0);
    } else {
        event->ignore();
    }
}
