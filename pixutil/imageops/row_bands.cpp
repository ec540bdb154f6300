// Bands of rows on worker threads started for the call.
#include "row_bands.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace row_bands {
namespace {

// Shares out rows through one atomic counter, so a thread that finishes early simply takes another
// band. The calling thread works too and then joins the helpers. With more than one thread, work
// is called concurrently and in no fixed order, so its bands must not depend on each other.
constexpr size_t kBytesWorthAThread = size_t(1) << 20;
constexpr unsigned kMostThreads = 8;
constexpr int kBandsPerThread = 4;

}  // namespace

void forEachBand(int rows, size_t bytesPerRow, const std::function<void(int, int)>& work)
{
    if (rows <= 0) return;
    const size_t worth = size_t(rows) * bytesPerRow / kBytesWorthAThread;
    const unsigned threads = unsigned(std::min<size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), kMostThreads, std::max<size_t>(1, worth), size_t(rows)}));
    if (threads == 1) {
        work(0, rows);
        return;
    }
    // For 1000 rows and 4 threads a band is 1000 / 16 = 62 rows; the seventeenth holds the last 8.
    const int band = std::max(1, rows / int(threads * kBandsPerThread));
    std::atomic<int> next{0};
    const auto takeBands = [&] {
        for (int first; (first = next.fetch_add(band)) < rows;) work(first, std::min(rows, first + band));
    };
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i) {
        try {
            workers.emplace_back(takeBands);
        } catch (const std::system_error&) {
            break;  // the threads there are take every band
        }
    }
    takeBands();
    for (std::thread& worker : workers) worker.join();
}

}  // namespace row_bands
