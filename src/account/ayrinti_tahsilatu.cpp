/*
 * Shows the rows of one collection record in a grid with Excel export. A "PDF Al" button appears
 * only when the server's SanalposSiranoVer returns a positive number for the record. Yukle fetches
 * the rows and that number within one callback on the main connection, formats decimals, and
 * stores the connection and the number for belgeyazClick. Ac builds, loads and shows the dialog in
 * one step.
 */
#include "account/ayrinti_tahsilatu.h"

#include "account/belgeindir.h"
#include "core/baglantikontrol.h"
#include "core/ui/excelkaydet.h"
#include "core/utils.h"
#include "platform/grid/datagrid.h"
#include "server/proxim.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Columns use fixed widths, not weights. EvrakNo, Ref and Saat are hidden, while Kur, KurTL and
// Döviz Tutar are internal.
QList<GridColumn> TahsilatSutunlari()
{
    auto s = [](const QString& ad, int genislik) { return GridColumn::textColumn(ad).setWidth(genislik); };
    return {s(u"Tarih"_s, 74),
            s(u"Türü"_s, 214),
            s(u"Cins"_s, 179),
            s(u"EvrakNo"_s, 123).setHidden(),
            s(u"Vade"_s, 74),
            s(u"Tutar"_s, 107).setAlignment(Qt::AlignRight | Qt::AlignVCenter),
            s(u"Kur"_s, 74).setInternal(),
            s(u"KurTL"_s, 74).setInternal(),
            s(u"Açıklama"_s, 354),
            s(u"Döviz Tutar"_s, 74).setInternal(),
            s(u"Ref"_s, 179).setHidden(),
            s(u"Saat"_s, 39).setHidden()};
}

} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(u"ayrinti_tahsilat"_s);
    setWindowTitle(u"Evrak Ayrıntı"_s);
    resize(1000, 520);
    auto* duzen = new QVBoxLayout(this);
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(u"cxGrid2"_s);
    cxGrid2->setColumns(TahsilatSutunlari());
    HesapIzgarasiKur(cxGrid2, 13);
    cxGrid2->bind(&TAH);
    duzen->addWidget(cxGrid2, 1);

    auto* alt = new QHBoxLayout;
    belgeyaz = new QPushButton(u"PDF Al"_s, this);
    belgeyaz->setObjectName(u"belgeyaz"_s);
    belgeyaz->setFixedSize(140, 44);
    // Starts hidden, and Yukle shows it only when a positive number came back.
    belgeyaz->setVisible(false);
    alt->addWidget(belgeyaz, 0, Qt::AlignBottom);
    alt->addStretch(1);
    alt->addWidget(KapatExcelTuslari(this, Kapat, Button2));
    duzen->addLayout(alt);

    connect(Kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(Button2, &QPushButton::clicked, this, &Tayrinti_tahsilat::Button2Click);
    connect(belgeyaz, &QPushButton::clicked, this, [this] { belgeyazClick(); });
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

void Tayrinti_tahsilat::Yukle(datasnap::Connection& bagc, int idno)
{
    // n starts at 0, so unless the call sets it, the PDF button stays hidden and belgeyazClick
    // does nothing. The rows are assigned to TAH only after SanalposSiranoVer has returned as
    // well. The connection is stored as a pointer, so bagc has to outlive any later click.
    int n = 0;
    AnaBaglantidaCagir(bagc, [&](TServerMethods1Client& c) {
        TableData satirlar = c.Tahsilat(idno);
        n = c.SanalposSiranoVer(idno);
        TAH.assign(std::move(satirlar));
    });
    EnIyile();
    belgeyaz->setVisible(n > 0);
    con = &bagc;
    sirano = n;
}

void Tayrinti_tahsilat::EnIyile()
{
    OndalikFormatla(TAH);
}

// Returns false and does nothing before Yukle has stored a connection or when the number is not
// positive. Otherwise it opens the download with the file name from DekontDosyasi. The callback
// creates a client on the given connection and fetches the PDF, with its size reported through
// boy. The number is copied into the lambda by value.
bool Tayrinti_tahsilat::belgeyazClick()
{
    if (!con || sirano <= 0)
        return false;
    const int no = sirano;
    return BelgeIndirAc(*con, DekontDosyasi(no), [no](datasnap::Connection& c, qint64& boy) {
        TServerMethods1Client istemci(c);
        return istemci.SAnalPosPdfVer(no, boy);
    });
}

void Tayrinti_tahsilat::Button2Click()
{
    GridExcelKaydet(*cxGrid2);
}

void Tayrinti_tahsilat::Ac(QWidget* sahip, datasnap::Connection& bagc, int idno, const PencereGosterici& goster)
{
    // As with the order dialog, this dialog lives on the stack only while PencereyiGoster runs.
    Tayrinti_tahsilat pencere(sahip);
    pencere.Yukle(bagc, idno);
    PencereyiGoster(pencere, goster);
}
