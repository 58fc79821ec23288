// Work deferred until a window's first picture: it runs once, after the
// paint, and never for a window destroyed before it was painted.
#include "core/ilkboyama.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

// A window that counts its paints.
class SayanPencere : public QWidget
{
public:
    int boyamalar = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++boyamalar; }
};

class tst_ilkboyama : public QObject
{
    Q_OBJECT

private slots:
    void boyamadanSonraBirKez();
    void boyanmadanYokOlursaCalismaz();
};

void tst_ilkboyama::boyamadanSonraBirKez()
{
    SayanPencere pencere;
    pencere.resize(200, 100);
    int calisti = 0;
    int oncekiBoyamalar = 0;
    IlkBoyamadanSonra(&pencere, [&] {
        ++calisti;
        oncekiBoyamalar = pencere.boyamalar;
    });
    QCoreApplication::processEvents();
    QCOMPARE(calisti, 0); // not shown, not painted
    pencere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pencere));
    QTRY_COMPARE(calisti, 1);
    QVERIFY(oncekiBoyamalar >= 1); // the paint came first
    // Later paints do not run it again.
    pencere.repaint();
    pencere.update();
    QTest::qWait(50);
    QCOMPARE(calisti, 1);
}

void tst_ilkboyama::boyanmadanYokOlursaCalismaz()
{
    int calisti = 0;
    {
        auto* pencere = new QWidget;
        IlkBoyamadanSonra(pencere, [&] { ++calisti; });
        pencere->show();
        delete pencere; // before the event loop painted it
    }
    QTest::qWait(50);
    QCOMPARE(calisti, 0);
    // A null window or no work is ignored.
    IlkBoyamadanSonra(nullptr, [&] { ++calisti; });
    QWidget pencere;
    IlkBoyamadanSonra(&pencere, {});
    pencere.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pencere));
    QTest::qWait(50);
    QCOMPARE(calisti, 0);
}

QTEST_MAIN(tst_ilkboyama)
#include "tst_ilkboyama.moc"
