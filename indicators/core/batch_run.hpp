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

// Input i yielded nothing (a single-value indicator).
inline void write_none(const RunOutput& out, std::size_t i) {
    out.value[i] = std::numeric_limits<double>::quiet_NaN();
    out.has[i] = 0;
}

}  // namespace plenko
