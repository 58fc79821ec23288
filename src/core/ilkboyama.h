#pragma once
// Work that should not delay the first picture of a window: `is` runs once on
// the main thread, on the event loop's turn after `pencere` has been painted
// for the first time; never when `pencere` is destroyed before that.
//
//   IlkBoyamadanSonra(&giris, [this] { kurulumuTamamla(); });
//
// Qt Core only: the window is watched as a QObject for its paint event.

#include <functional>

class QObject;

void IlkBoyamadanSonra(QObject* pencere, std::function<void()> is);
