#pragma once
// The midpoint of the highest and the lowest value of every window of n
// consecutive values, for the batch loops of MidPoint and MidPrice. The
// extremes come from a table of doubling spans (window_extremes_table.hpp),
// several windows side by side in vector lanes: about log2(n) vector steps
// per window and no branch on the data. The lanes are four wide where the
// processor has 256-bit vectors (chosen at run time), two wide otherwise.
//
// The rules scan a window from its oldest value ("if (x > high) high = x"),
// which keeps the first of equal values (+0.0 or −0.0); the table keeps the
// same one.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace plenko {

// out[i − begin] = midpoint (safe_midpoint) of the largest of
// highs[i − n + 1 .. i] and the smallest of lows[i − n + 1 .. i], for i in
// [begin, end); begin >= n − 1, all values finite. MidPoint passes its
// closes as both.
void window_midpoints(const double* highs, const double* lows, std::size_t n, std::size_t begin, std::size_t end,
                      double* out);

// The first windows of a run reach back into the n − 1 values before it,
// which a streaming member holds in its ring. They are joined end to end
// with the run's first values (fill_older(highs, lows) writes the older
// ones, oldest first) and scanned like any other: out[k] is the midpoint of
// the window ending at the run's value k, for k below the returned count,
// min(count, n − 1), or 0 when the memory for joining them could not be had
// (the caller then feeds those values one at a time).
template <class FillOlder>
std::size_t joined_window_midpoints(std::size_t n, const double* highs, const double* lows, std::size_t count,
                                    double* out, FillOlder&& fill_older) {
    const std::size_t older = n - 1;
    const std::size_t joined = std::min(count, older);
    if (joined == 0) return 0;
    const std::size_t size = older + joined;
    const std::unique_ptr<double[]> both(new (std::nothrow) double[2 * size]);
    if (!both) return 0;
    double* const h = both.get();
    double* const l = h + size;
    fill_older(h, l);
    std::copy(highs, highs + joined, h + older);
    std::copy(lows, lows + joined, l + older);
    window_midpoints(h, l, n, older, size, out);
    return joined;
}

}  // namespace plenko
