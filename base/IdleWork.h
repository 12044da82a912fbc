#pragma once

#include <QLatin1String>
#include <QTimer>

// Work done a slice at a time in idle moments runs on a timer of this name, so that whoever
// watches the program's events can tell it from the work a user waits for.
namespace IdleWork {

inline constexpr QLatin1String TimerName("idleWork");

inline void NameTimer(QTimer &timer) { timer.setObjectName(TimerName); }

} // namespace IdleWork
