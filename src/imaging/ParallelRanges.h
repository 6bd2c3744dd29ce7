#pragma once
// Spreads independent work items over threads. Each worker gets one contiguous range of items
// and runs it in order, so per-range work buffers are allocated once.
#include <functional>

// threadCount <= 0 means one thread per core. The calling thread runs the first range and
// returns when every range is done. The result never depends on the thread count as long as
// the items are independent.
// A bitmap the work writes is given its own pixels before (take its Bits() on the calling
// thread): a bitmap sharing its pixels must not copy them on several threads at once.
void RunRangesInParallel(int itemCount, int threadCount,
                         const std::function<void(int begin, int end)>& work);

// The number of threads RunRangesInParallel uses for threadCount <= 0.
int DefaultThreadCount();
