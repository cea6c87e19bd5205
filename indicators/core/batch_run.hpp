#pragma once
// A run: consecutive bars of a batch that the input check accepted. The
// batch loop hands each run to the indicator in one call, so the indicator's
// loop carries no per-bar check of its input.
//
// An indicator may offer its own loop over a run, next to `update`:
//
//   // close kind
//   void update_run(const double* close, std::size_t count, const RunOutput& out);
//   // candle kind
//   void update_run(const CandleRun& bars, std::size_t count, const RunOutput& out);
//
// It must leave the indicator, and write into `out`, exactly what `count`
// update calls would: for input i, out.value[i] (NaN when none), out.has[i]
// (1 or 0) and, for a multi-output indicator, out.fields[k][i] (NaN when
// none). An indicator without one is run through `update` in a plain loop.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace plenko {

// Where a run writes: entry i belongs to the run's input i.
struct RunOutput {
    double* value;
    std::uint8_t* has;
    double* const* fields;  // one column per field name; unused without fields
};

// The candle columns of a run, from its first bar. time and volume are null
// when the history has none: read them as 0 and 0.0.
struct CandleRun {
    const std::int64_t* time;
    const double* open;
    const double* high;
    const double* low;
    const double* close;
    const double* volume;
};

template <class Ind>
concept RunsCloses = requires(Ind& ind, const double* close, std::size_t count, const RunOutput& out) {
    ind.update_run(close, count, out);
};

template <class Ind>
concept RunsCandles = requires(Ind& ind, const CandleRun& bars, std::size_t count, const RunOutput& out) {
    ind.update_run(bars, count, out);
};

// Writes the outcome of one update into value[i] and has[i].
inline void write_result(double* value, std::uint8_t* has, std::size_t i, const std::optional<double>& r) {
    value[i] = r ? *r : std::numeric_limits<double>::quiet_NaN();
    has[i] = r ? 1 : 0;
}

// The inputs of a run before the indicator's steady loop can start: step(i)
// for i = 0, 1, ... while ready() is false and the run lasts; returns how
// many inputs it took. Out of line on purpose: the update of a filling
// window may call the allocator, and a call anywhere in the function of a
// steady loop makes the compiler keep that loop's sums in memory (every
// vector register is clobbered by a call) instead of in registers. For the
// same reason a steady loop inlines its rare paths (re-summations) rather
// than calling them.
template <class Ready, class Step>
[[gnu::noinline]] std::size_t warm_up(std::size_t count, Ready ready, Step step) {
    std::size_t i = 0;
    for (; i < count && !ready(); ++i) step(i);
    return i;
}

}  // namespace plenko
