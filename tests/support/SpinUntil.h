#pragma once
// Runs the event loop until a condition holds, at most timeoutMs; whether it held.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

inline bool SpinUntil(const std::function<bool()>& cond, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!cond() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cond();
}
