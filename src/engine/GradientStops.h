#pragma once
// The stops of one gradient row as the gradient editor changes them: a colour (a TColor
// number, or "ForeColor"/"BackColor" for the gradient colours chosen at drawing time), an
// opacity in percent and a position 0..1, kept in order of position. A row is read as far as
// it is sound: the colour, opacity and position lists are cut to the shortest of them, to at
// most kMaxStops, filled up to kMinStops, and positions are clamped and sorted.
#include <QString>

#include <vector>

class TRow;

struct TGradientStop {
    QString Color;
    int Opacity = 100;
    double Position = 0;
};

class TGradientStops {
public:
    static constexpr int kMaxStops = 20;
    static constexpr int kMinStops = 2;

    // Cells 1 (colours), 2 (opacities) and 3 (positions) of a gradient row, each joined by "/".
    void Read(const TRow& row);
    void Write(TRow& row) const;

    int Count() const { return int(FStops.size()); }
    const TGradientStop& Stop(int index) const { return FStops[std::size_t(index)]; }
    bool CanAdd() const { return Count() < kMaxStops; }
    bool CanDelete() const { return Count() > kMinStops; }

    // A new stop of opacity 100 at the position (rounded to three decimals); its index, or -1
    // when the gradient has kMaxStops already.
    int Add(double position, const QString& color);
    // Moves the stop to the position; returns its index after the stops were put in order.
    int Move(int index, double position);
    void SetColor(int index, const QString& color);
    void SetOpacity(int index, int opacity);
    // Removes the stop unless only kMinStops are left.
    bool Delete(int index);

private:
    // Puts stop index in its place by position; returns where it went.
    int Settle(int index);

    std::vector<TGradientStop> FStops;
};
