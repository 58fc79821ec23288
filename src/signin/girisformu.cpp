/*
 * Runs the sign-in dialog: a fixed-size window over a background picture, with name and password
 * edits that force upper case and are filled from the saved settings. Enter in the edits or the
 * sign-in button starts an attempt in two background steps, first the outside address lookup, then
 * the record fetch over a cloned connection, each handing its result back to the dialog through
 * Await. Degerlendir then checks the record in order: client version, existence, name and
 * password, active flag and, for customer types 1 and 2, an optional account-choice window
 * installed through CariSecimiAyarla. Every attempt ends by emitting girisDenendi; only full
 * success accepts the dialog, and some outcomes end the program.
 */
#include "signin/girisformu.h"

#include "assets/resimler.h"
#include "core/ayarini.h"
#include "core/baglantikontrol.h"
#include "core/beklesinu.h"
#include "core/utils.h"
#include "promotion/formistekyeniu.h"
#include "server/proxim.h"
#include "signin/disipbul.h"
#include "signin/dosyaindiru.h"
#include "signin/programsonu.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <mutex>

namespace {

// Guards the account-choice window function: CariSecimiAyarla writes it and Degerlendir copies it
// under this lock, so the two never overlap.
std::mutex cariSecimiKilidi;
// A function-local static, built on first use, so it does not depend on the order in which static
// objects of other files are constructed.
Tgirisform::CariSecimiPenceresi& cariSecimi()
{
    static Tgirisform::CariSecimiPenceresi p;
    return p;
}

QFont tahoma(int px, bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// Both edits force upper case as the user types.
void buyukHarfeZorla(QLineEdit* e)
{
    // textEdited fires only for the user's own edits, not for setText, so the setText below does
    // not call this again. setText moves the cursor to the end, hence it is put back, clamped to
    // the new length in case upper-casing changed it.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString buyuk = t.toUpper();
        if (buyuk != t) {
            const int imlec = e->cursorPosition();
            e->setText(buyuk);
            e->setCursorPosition(qMin(imlec, int(buyuk.size())));
        }
    });
}

QLabel* kirmiziEtiket(const QString& metin, QWidget* parent)
{
    auto* l = new QLabel(metin, parent);
    l->setFont(tahoma(13, true));
    // The label colour value 1510114 is blue-green-red: red E2, green 10, blue 17.
    l->setStyleSheet(QStringLiteral("color: #FFFFFF; background: #E21017; padding: 3px 2px;"));
    return l;
}

struct BaglantiSonucu
{
    bool basarili = false;
    // Written only by the worker task and read only in the Await callback; basarili stays false
    // unless every step of the fetch succeeded.
    TSonucBilgisi kayit;
};

} // namespace

// An empty function turns the choice step off, because Degerlendir calls it only when it is set.
void Tgirisform::CariSecimiAyarla(CariSecimiPenceresi pencere)
{
    std::lock_guard lock(cariSecimiKilidi);
    cariSecimi() = std::move(pencere);
}

Tgirisform::Tgirisform(QWidget* owner)
    // A window of its own with a task-bar entry (no parent), only a close box.
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_dur(std::make_shared<std::atomic<bool>>(false))
{
    setObjectName(QStringLiteral("girisform"));
    setWindowTitle(QStringLiteral("Giriş"));
    setFont(tahoma(13, true));
    // Matches the background picture, so the 236-pixel top margin below always lands at the same
    // place on it.
    setFixedSize(368, 550);

    // The background picture fills the window; the controls sit on top of it.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 368, 550);
    {
        // Rendered into a pixmap once, so the SVG is not drawn again on every paint; the
        // transparent fill covers any area the picture leaves empty.
        QPixmap arka(368, 550);
        arka.fill(Qt::transparent);
        QPainter p(&arka);
        QSvgRenderer(Resimler::GirisArkaPlan()).render(&p);
        Image1->setPixmap(arka);
    }

    auto* lay = new QVBoxLayout(this);
    // Starts the controls 236 pixels down, over the lower part of the background.
    lay->setContentsMargins(34, 236, 34, 14);
    lay->setSpacing(4);

    Label1 = kirmiziEtiket(QStringLiteral(" Kullanıcı Adı:"), this);
    adi = new QLineEdit(this);
    adi->setObjectName(QStringLiteral("adi"));
    Label2 = kirmiziEtiket(QStringLiteral(" Şifre:"), this);
    sifre = new QLineEdit(this);
    sifre->setObjectName(QStringLiteral("sifre"));
    sifre->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {adi, sifre}) {
        e->setMinimumHeight(26);
        buyukHarfeZorla(e);
        // Enter in either edit reaches eventFilter before the edit or the dialog can handle it.
        e->installEventFilter(this);
    }

    benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    benihatirla->setObjectName(QStringLiteral("benihatirla"));
    // The default when no settings file exists; ayarlariYukle overrides it from the file.
    benihatirla->setChecked(true);
    benihatirla->setStyleSheet(QStringLiteral("color: #FFFFFF; font-weight: bold;"));

    lay->addWidget(Label1);
    lay->addWidget(adi);
    lay->addSpacing(6);
    lay->addWidget(Label2);
    lay->addWidget(sifre);
    lay->addSpacing(4);
    lay->addWidget(benihatirla);
    lay->addSpacing(8);

    auto* dugmeler = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Giriş"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    RxGIFAnimator1 = new QLabel(this);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setFixedSize(28, 28);
    // The format is given, so the reader does not probe every image plugin.
    RxGIFAnimator1->setMovie(new QMovie(Resimler::Mesgul(), QByteArrayLiteral("gif"), RxGIFAnimator1));
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        // Enter in the edits is handled by the edits, never by a default button.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumHeight(30);
    }
    dugmeler->addWidget(Button1, 1);
    dugmeler->addWidget(RxGIFAnimator1);
    dugmeler->addWidget(Button2, 1);
    lay->addLayout(dugmeler);
    // Keeps the place of the hidden indicator so the buttons do not move.
    QSizePolicy sp = RxGIFAnimator1->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    RxGIFAnimator1->setSizePolicy(sp);
    // Stays hidden until mesgulGoster shows it for an attempt.
    RxGIFAnimator1->hide();

    lay->addStretch(1);
    RxLabel1 = new QLabel(this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->setAlignment(Qt::AlignCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(15);
    arial.setBold(true);
    RxLabel1->setFont(arial);
    RxLabel1->setStyleSheet(QStringLiteral("color: #000000; background: transparent;"));
    RxLabel1->setText(QStringLiteral("Zelvori Otomotiv Yedek Parça A.Ş.\n"
                                     "Sanayi Mah. Parça Sok. No: 12\n"
                                     "34000 Başakşehir / İstanbul\n"
                                     "siparis@zelvorioto.com.tr\n"
                                     "Tel: 0 (212) 555 00 00"));
    auto* golge = new QGraphicsDropShadowEffect(RxLabel1);
    golge->setColor(Qt::white);
    golge->setOffset(1, 1);
    golge->setBlurRadius(0);
    RxLabel1->setGraphicsEffect(golge);
    lay->addWidget(RxLabel1);

    // Tab goes from Button1 to Button2, the check box, the name and the password; the constructor
    // ends by focusing the name.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, benihatirla);
    setTabOrder(benihatirla, adi);
    setTabOrder(adi, sifre);

    connect(Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tgirisform::Button2Click);

    // Read once and reused for the record request and for the request form's address.
    idsi = BilgisayarIdAl();
    ayarlariYukle();
    adi->setFocus();
}

Tgirisform::~Tgirisform()
{
    // Only sets the flag; tasks still running hold their own copy of the pointer.
    m_dur->store(true);
}

void Tgirisform::ayarlariYukle()
{
    bool dosyaVar = false;
    const KullaniciAyari ayar = AyarOku(AyarDosyasiYolu(), &dosyaVar);
    // Without a file the defaults stay: box checked, both edits empty.
    if (!dosyaVar)
        return;
    benihatirla->setChecked(ayar.hatirla);
    // Name and password are loaded only when the saved choice was to be remembered.
    if (benihatirla->isChecked()) {
        adi->setText(ayar.isim);
        sifre->setText(ayar.sifre);
    }
}

// ---------------------------------------------------------------- keys

bool Tgirisform::eventFilter(QObject* watched, QEvent* event)
{
    // Return and keypad Enter both count; returning true consumes the key, so neither the edit nor
    // a dialog button acts on it.
    if (event->type() == QEvent::KeyPress && (watched == adi || watched == sifre)) {
        const int tus = static_cast<QKeyEvent*>(event)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            if (watched == adi)
                adiKeyDown();
            else
                sifreKeyDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tgirisform::bosUyarisi(QLineEdit* edit, const QString& metin)
{
    playDialogSound(mtError);
    showMessageBox(MessageBoxRequest{metin, QStringLiteral("Zelvori Otomotiv B2B"), mtWarning, {mbOK}});
    // Selecting the text lets the user type over it at once.
    edit->selectAll();
    edit->setFocus();
}

void Tgirisform::adiKeyDown()
{
    // Trimmed, so a name of spaces only counts as empty.
    if (adi->text().trimmed().isEmpty()) {
        bosUyarisi(adi, QStringLiteral("Lütfen kullanıcı adını giriniz !"));
        return;
    }
    sifre->selectAll();
    sifre->setFocus();
}

void Tgirisform::sifreKeyDown()
{
    if (sifre->text().trimmed().isEmpty()) {
        bosUyarisi(sifre, QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        return;
    }
    Button1Click();
}

// ---------------------------------------------------------------- attempt

void Tgirisform::mesgulGoster(bool goster)
{
    // The animation runs only while the indicator is shown.
    RxGIFAnimator1->setVisible(goster);
    if (goster)
        RxGIFAnimator1->movie()->start();
    else
        RxGIFAnimator1->movie()->stop();
}

void Tgirisform::Button1Click()
{
    // sifreKeyDown calls this directly, so a repeated Enter while an attempt is running (button
    // disabled) does not start a second one.
    if (!Button1->isEnabled())
        return;
    Button1->setText(QStringLiteral("Bağlanıyor..."));
    Button1->setEnabled(false);
    mesgulGoster(true);

    // The worker writes the address and the Await callback reads it, so both capture the same
    // shared string; servis is read here, on the dialog's thread.
    auto adres = std::make_shared<QString>();
    const QString servis = IpServisAdresi();
    auto dur = m_dur;
    Async([adres, servis, dur] { *adres = disip::Bul(servis, *dur); })
        .Await(this, [this, adres] {
            Button1->setText(QStringLiteral("Giriş!"));
            mesgulGoster(false);
            // The button stays disabled; Devamet or Degerlendir enables it again on failure.
            Devamet(*adres);
        });
}

void Tgirisform::Devamet(const QString& disip)
{
    // An empty or blank address ends the attempt here with the button enabled again.
    if (disip.trimmed().isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), mtError, {mbOK}, 0, mbOK);
        Button1->setEnabled(true);
        emit girisDenendi();
        return;
    }
    Bilgim->setDisip(disip);
    SunucuAdresiniYaz(*bagim);

    // The fetch works on a clone; the record is taken over on the main thread.
    auto sonuc = std::make_shared<BaglantiSonucu>();
    // The worker uses its own clone rather than bagim; each path after a successful check closes
    // it.
    std::shared_ptr<datasnap::Connection> klon = bagim->CloneConnection();
    const QString id = idsi;
    const QString servis = IpServisAdresi();
    auto dur = m_dur;
    Async([sonuc, klon, id, servis, dur] {
        // On failure basarili stays false, and Degerlendir reports that no connection could be
        // made.
        if (!BaglantiKontrol(*klon, 0))
            return;
        try {
            TServerMethods1Client istemci(*klon);
            std::optional<TSonucBilgisi> kayit = istemci.BuyukGetir(id);
            // No record and any exception both end with basarili false, giving the same message as
            // a failed check.
            if (!kayit) {
                klon->Close();
                return;
            }
            sonuc->kayit.Kopyala(*kayit);
        } catch (...) {
            klon->Close();
            return;
        }
        klon->Close();
        // The machine's details are set on the worker thread after the fetch, and basarili is set
        // only after all of them.
        sonuc->kayit.setBilgiSayarAdi(BilgisayarAdiAl());
        sonuc->kayit.setBilgisayarKullanici(KullaniciAdiAl());
        sonuc->kayit.setIcip(IcIpAl());
        sonuc->kayit.setBILGISAYARID(BilgisayarIdAl());
        sonuc->kayit.setDisip(disip::Bul(servis, *dur));
        sonuc->basarili = true;
    }).Await(this, [this, sonuc] { Degerlendir(sonuc->basarili, sonuc->kayit); });
}

void Tgirisform::yenidenHazirla()
{
    // Called on each failure that lets the user try again; the name is selected for retyping.
    Button1->setEnabled(true);
    adi->selectAll();
    adi->setFocus();
}

void Tgirisform::Degerlendir(bool basarili, const TSonucBilgisi& kayit)
{
    mesgulGoster(false);
    if (!basarili) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamadı !"), mtError, {mbOK}, 0, mbOK);
        yenidenHazirla();
        emit girisDenendi();
        return;
    }
    // Everything checked below reads this copy.
    Bilgim->Kopyala(kayit);

    // A different version opens the download dialog modally; the signal is emitted before it, and
    // Button1 stays disabled on this path.
    if (Bilgim->Version() != IstemciVersiyonu) {
        emit girisDenendi();
        Tdosyaindir indir(this, Bilgim->Version());
        indir.exec();
        return;
    }

    // When Varmi is false, the request form opens with this machine's id in its address, and the
    // program ends with code 0 once it closes.
    if (!Bilgim->Varmi()) {
        emit girisDenendi();
        Tformistekyeni form(this);
        form.setWindowTitle(QStringLiteral("Zelvori Otomotiv B2B İstek Formu"));
        form.Git(WebAdresi() + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") + idsi);
        form.exec();
        ProgramiSonlandir(0);
        return;
    }

    const auto hatali = [this] {
        MesajGoster(QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"), mtWarning, {mbOK}, 0,
                    mbOK);
        yenidenHazirla();
        emit girisDenendi();
    };
    // Exact comparison of the text as typed, not trimmed; both edits are forced to upper case
    // while typing.
    if (adi->text() != Bilgim->ADI() || sifre->text() != Bilgim->SIFRE()) {
        hatali();
        return;
    }

    // The password is kept only when the user asked to be remembered: the
    // next start shows nothing otherwise, and a stored password is readable
    // on disk.
    KullaniciAyari ayar;
    ayar.isim = adi->text();
    ayar.hatirla = benihatirla->isChecked();
    ayar.sifre = ayar.hatirla ? sifre->text() : QString();
    QString hata;
    // A failed save is only reported; the sign-in goes on.
    if (!AyarYaz(AyarDosyasiYolu(), ayar, &hata))
        MesajGoster(QStringLiteral("Ayarlar kaydedilemedi !\r\n") + hata, mtError, {mbOK}, 0, mbOK);

    // The settings were already saved above, so an inactive account's name, and its password when
    // remembered, are still written.
    if (Bilgim->AKTIF() != 1) {
        hatali();
        return;
    }

    // Only customer types 1 and 2 reach the choice step. The function is copied under the lock and
    // called without it, so a modal window it opens does not hold the lock; a false result ends
    // the program.
    if (Bilgim->MusteriTipi() == 1 || Bilgim->MusteriTipi() == 2) {
        CariSecimiPenceresi secim;
        {
            std::lock_guard lock(cariSecimiKilidi);
            secim = cariSecimi();
        }
        if (secim && !secim(this, *bagim, *Bilgim)) {
            emit girisDenendi();
            ProgramiSonlandir(0);
            return;
        }
    }

    emit girisDenendi();
    // The only path that closes the dialog as accepted.
    accept();
}

void Tgirisform::Button2Click()
{
    ProgramiSonlandir(0);
    // Only reached when the ending is replaced (tests): close like the box.
    QDialog::reject();
}
