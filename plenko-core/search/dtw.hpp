#pragma once
// The dtw measure for kScoreLanes stored fingerprints side by side, with
// early abandoning: a group stops as soon as every lane provably lies at a
// distance of at least a given limit (so cannot rank among the best kept).
//
// Every path through the matrix starts at the first cell and ends at the
// last; a cell's cumulative cost is its local cost plus the smallest of its
// predecessors', so along the path that made it cumulative costs never
// decrease, and rounding of non-negative sums is monotone. Hence, in the
// same floating-point arithmetic as the full computation:
// - first + (second) + (second to last) + last cell costs, added in path
//   order, bound the distance from below (the middle two only for windows of
//   at least 4, where they are distinct steps of every path, each the
//   smallest of its three possible cells);
// - after any row but the last, the row's smallest cumulative cost plus the
//   last cell's local cost bounds it too.
// Only lanes whose values are all finite are abandoned: with finite values
// no cell is NaN, which the bounds rely on.

#include <cstddef>

#include "plenko-core/commands/interrupt.hpp"
#include "plenko-core/search/metric.hpp"

namespace plenko::dtw {

enum class Outcome { Finished, Abandoned, Stopped };

// Where the calling thread polls the interrupt; other threads read its flag.
struct Halt {
    Interrupt* interrupt;
    bool caller;
    bool due() const { return caller ? interrupt->poll() : interrupt->stopped(); }
};

// The distances of the group's lanes (`starts` as group_starts gives them)
// into distance[0 .. kScoreLanes). Gives up with Abandoned once every lane
// holding only finite values has a lower bound of at least `limit` and no
// lane holds a non-finite value (a NaN limit never abandons); Stopped when
// the interrupt says so.
Outcome distances(const PreparedQuery& query, const double* const* starts, std::size_t dim, DtwScratch& scratch,
                  double limit, Halt halt, double* distance);

}  // namespace plenko::dtw
