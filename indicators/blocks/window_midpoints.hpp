#pragma once
// The midpoint of the highest and the lowest value of every window of n
// consecutive values, for the batch loops of MidPoint and MidPrice. Several
// windows are scanned at once, one vector lane each (consecutive bars read
// the same stretch shifted by one), so a window costs about n/4 vector steps
// and no branch on the data. The lanes are four wide where the processor
// has 256-bit vectors (chosen at run time), two wide otherwise.
//
// The rules scan a window from its oldest value ("if (x > high) high = x"),
// which keeps the first of equal values. Equal values have equal bits
// except +0.0 and −0.0, so the lanes give the rule's extremes except when
// one is a zero; those windows are scanned again in order.

#include <cstddef>

namespace plenko {

// out[i] = midpoint (safe_midpoint) of the largest of highs[i − n + 1 .. i]
// and the smallest of lows[i − n + 1 .. i], for i in [begin, end);
// begin >= n − 1, all values finite. MidPoint passes its closes as both.
void window_midpoints(const double* highs, const double* lows, std::size_t n, std::size_t begin, std::size_t end,
                      double* out);

}  // namespace plenko
