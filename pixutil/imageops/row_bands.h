#pragma once
// A loop over the rows of a large image on worker threads started for the
// call.
#include <cstddef>
#include <functional>

namespace row_bands {

// Runs work(first, end) over bands of rows that together cover 0 to
// rows - 1: on the calling thread alone for a small job (under two
// megabytes of `bytesPerRow` × rows), else on up to eight threads, one a
// megabyte, that take the bands in turn. Every band has finished when it
// returns.
void forEachBand(int rows, size_t bytesPerRow, const std::function<void(int first, int end)>& work);

}  // namespace row_bands
