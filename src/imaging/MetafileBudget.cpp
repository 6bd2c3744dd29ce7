/*
 * Keeps a thread-local chain of drawing budgets: the constructor makes itself current and the
 * destructor restores the outer one, so scopes must end in reverse order. Charges go to the
 * current budget only, and succeed whenever there is none.
 */
#include "imaging/MetafileBudget.h"

namespace metafile {

namespace {

thread_local TDrawingBudget* CurrentBudget = nullptr;

bool Take(std::int64_t& left, bool& exhausted, std::int64_t amount)
{
    // Once exhausted, even a zero charge fails; spending exactly what is left succeeds and leaves
    // 0.
    if (exhausted || amount > left) {
        exhausted = true;
        return false;
    }
    left -= amount;
    return true;
}

} // namespace

TDrawingBudget::TDrawingBudget(std::int64_t dibPixels, std::int64_t rasterWork)
    : FOuter(CurrentBudget), FDibLeft(dibPixels), FWorkLeft(rasterWork)
{
    CurrentBudget = this;
}

TDrawingBudget::~TDrawingBudget() { CurrentBudget = FOuter; }

bool TDrawingBudget::Exhausted() { return CurrentBudget && CurrentBudget->FExhausted; }

bool ChargeDibPixels(std::int64_t pixels)
{
    TDrawingBudget* b = CurrentBudget;
    return !b || Take(b->FDibLeft, b->FExhausted, pixels);
}

bool ChargeRasterWork(std::int64_t units)
{
    TDrawingBudget* b = CurrentBudget;
    return !b || Take(b->FWorkLeft, b->FExhausted, units);
}

} // namespace metafile
