#pragma once
// A session's hot keys of the tests' own: keys held by "other programs" are refused, the rest
// granted; Press stands for the user pressing a key the program holds.
#include "capture/HotkeyBackend.h"

#include <QList>
#include <QMap>

class TFakeHotkeys : public THotkeyBackend {
public:
    QString Name() const override { return QStringLiteral("fake"); }
    bool TakesKeys() const override { return Available; }
    THotkeyResult Grab(int id, int, int key) override
    {
        Release(id);
        if (!Available) return THotkeyResult::Unavailable;
        if (TakenKeys.contains(key) || Held.values().contains(key)) return THotkeyResult::Taken;
        Held.insert(id, key);
        return THotkeyResult::Grabbed;
    }
    void Release(int id) override { Held.remove(id); }
    // The key of id pressed (nothing when it is not held).
    void Press(int id)
    {
        if (Held.contains(id) && OnPressed) OnPressed(id);
    }
    QList<int> TakenKeys;
    QMap<int, int> Held;
    bool Available = true;
};
