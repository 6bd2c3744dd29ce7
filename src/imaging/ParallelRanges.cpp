/*
 * Splits the items into min(threadCount, itemCount) contiguous ranges. It starts every range but
 * the first on its own thread, runs the first on the caller and then joins all threads.
 */
#include "imaging/ParallelRanges.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

int DefaultThreadCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

void RunRangesInParallel(int itemCount, int threadCount,
                         const std::function<void(int begin, int end)>& work)
{
    if (itemCount <= 0) return;
    if (threadCount <= 0) threadCount = DefaultThreadCount();
    const int ranges = std::min(threadCount, itemCount);
    if (ranges <= 1) {
        work(0, itemCount);
        return;
    }
    // The 64-bit product avoids overflow; 10 items in 3 ranges give bounds 0, 3, 6, 10.
    auto bound = [&](int i) { return int(std::int64_t(itemCount) * i / ranges); };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(ranges) - 1);
    int r = 1;
    try {
        for (; r < ranges; ++r)
            threads.emplace_back(work, bound(r), bound(r + 1));
    } catch (const std::system_error&) {
        // No more threads to be had: the calling thread takes the ranges left over.
        work(bound(r), itemCount);
    }
    // If a thread could not be created, the caller has already run the remaining ranges.
    work(0, bound(1));
    for (std::thread& t : threads)
        t.join();
}
