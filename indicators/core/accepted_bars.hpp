#pragma once
// The batch path's input checks, one vectorized pass over a stretch of
// columns: which bars the close kind accepts (a finite close) and which the
// candle kind accepts (validate_candle passes, so all five columns are read
// whatever the indicator uses). One byte per bar, 1 accepted, 0 rejected;
// each returns how many bars it rejected.

#include <cstddef>
#include <cstdint>

#include "indicators/core/evaluator.hpp"

namespace plenko {

std::size_t mark_finite_closes(const double* close, std::size_t count, std::uint8_t* ok);

// Bars [from, from + count) of `bars`; ok[0] is bar `from`. A missing volume
// column reads as 0.0, which passes.
std::size_t mark_valid_candles(const CandleColumns& bars, std::size_t from, std::size_t count, std::uint8_t* ok);

}  // namespace plenko
