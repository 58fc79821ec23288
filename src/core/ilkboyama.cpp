#include "core/ilkboyama.h"

#include <QEvent>
#include <QObject>
#include <QTimer>

namespace {

// Watches one object for its first paint event, then queues the work and
// removes itself. A child of the watched object, so it dies with it.
class IlkBoyamaBekcisi : public QObject
{
public:
    IlkBoyamaBekcisi(QObject* pencere, std::function<void()> is)
        : QObject(pencere), m_is(std::move(is))
    {
        pencere->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override
    {
        if (olay->type() == QEvent::Paint && nesne == parent() && m_is) {
            nesne->removeEventFilter(this);
            // After this paint has been delivered and shown, not inside it.
            QTimer::singleShot(0, nesne, std::exchange(m_is, {}));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_is;
};

} // namespace

void IlkBoyamadanSonra(QObject* pencere, std::function<void()> is)
{
    if (pencere && is)
        new IlkBoyamaBekcisi(pencere, std::move(is));
}
