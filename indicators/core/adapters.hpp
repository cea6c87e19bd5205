#pragma once
// Wraps an indicator type in the Evaluator interface according to the input
// it reads. The indicator type provides:
//
//   std::optional<double> update(<input>);   // see the table below
//   std::size_t warmup_period() const;
//   // multi-output indicators only:
//   static constexpr std::array<std::string_view, N> field_names{...};
//   std::span<const double> field_values() const;   // N values
//
//   kind           indicator update signature
//   Close          update(double close)                 close is finite
//   Candle         update(const Candle&)                candle passed validate_candle
//   Pair           update(double close, double ref)     both finite
//   Derivatives    update(const DerivativesTick&)
//   Trades         update(std::span<const Trade>)       possibly empty
//   TradesAndBook  update(std::span<const Trade>, double reference_price)
//   OrderBook      update(const OrderBook&)
//   CrossSection   update(const CrossSection&)
//
// The adapter filters what the indicator must not see, so a rejected or
// absent input never reaches the indicator's state.
//
// The batch path (update_many) checks the bars of a block in one vectorized
// pass (accepted_bars.hpp) and hands each run of accepted bars to the
// indicator: to its own loop when it has one (update_run, see
// batch_run.hpp), otherwise to update in a plain loop with no check.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "indicators/blocks/midpoint.hpp"
#include "indicators/core/accepted_bars.hpp"
#include "indicators/core/bar_context.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/evaluator.hpp"
#include "indicators/core/fma_clones.hpp"
#include "indicators/core/input_kind.hpp"
#include "indicators/core/validate_candle.hpp"

namespace plenko {

namespace detail {

template <class Ind>
concept HasStaticFieldNames = requires {
    {std::span<const std::string_view>(Ind::field_names)};
};

template <class Ind>
concept HasFieldNamesFn = requires(const Ind& ind) {
    {std::span<const std::string_view>(ind.field_names())};
};

template <class Ind>
concept HasFieldValues = requires(const Ind& ind) {
    {std::span<const double>(ind.field_values())};
};

}  // namespace detail

// The reference price of a trades-and-book bar: the book's mid when both
// sides have a level, otherwise the candle's close.
inline double trades_reference_price(const BarContext& bar) {
    const OrderBook* book = bar.order_book;
    if (book != nullptr && !book->bids.empty() && !book->asks.empty()) {
        return safe_midpoint(book->bids[0].price, book->asks[0].price);
    }
    return bar.candle.close;
}

// The batch loop runs the indicator's update (or its own loop over a run,
// see batch_run.hpp) inlined, so it is built with fused multiply-add clones:
// every fma of an indicator becomes one instruction where the processor has
// it.

template <InputKind K, class Ind>
class Adapted final : public Evaluator {
public:
    explicit Adapted(Ind ind) : ind_(std::move(ind)) {}

    std::optional<double> update(const BarContext& bar) override { return feed(ind_, bar); }

    void update_many(const CandleColumns& bars, const AcceptedBars& accepted, const BatchOutput& out) override {
        run_batch(bars, accepted, out);
    }
    using Evaluator::update_many;

    void update_columns(const RecordColumns& cols, const BatchOutput& out) override { run_columns(cols, out); }

    std::span<const std::string_view> field_names() const override {
        if constexpr (detail::HasStaticFieldNames<Ind>) {
            return std::span<const std::string_view>(Ind::field_names);
        } else if constexpr (detail::HasFieldNamesFn<Ind>) {
            return std::span<const std::string_view>(ind_.field_names());
        } else {
            return {};
        }
    }

    std::span<const double> field_values() const override { return values_of(ind_); }

    std::size_t warmup_period() const override { return ind_.warmup_period(); }

    const Ind& indicator() const { return ind_; }

private:
    // One bar through the filter of the input kind into the indicator.
    [[gnu::always_inline]] static std::optional<double> feed(Ind& ind, const BarContext& bar) {
        if constexpr (K == InputKind::Close) {
            const double close = bar.candle.close;
            if (!std::isfinite(close)) return std::nullopt;
            return ind.update(close);
        } else if constexpr (K == InputKind::Candle) {
            // A rejected candle would surface as "invalid input data: ..."; the
            // bar simply yields nothing.
            if (!validate_candle(bar.candle)) return std::nullopt;
            return ind.update(bar.candle);
        } else if constexpr (K == InputKind::Pair) {
            if (!bar.reference) return std::nullopt;
            const double close = bar.candle.close;
            const double ref = *bar.reference;
            if (!std::isfinite(close) || !std::isfinite(ref)) return std::nullopt;
            return ind.update(close, ref);
        } else if constexpr (K == InputKind::Derivatives) {
            if (!bar.derivatives) return std::nullopt;
            return ind.update(*bar.derivatives);
        } else if constexpr (K == InputKind::Trades) {
            return ind.update(bar.trades);
        } else if constexpr (K == InputKind::TradesAndBook) {
            return ind.update(bar.trades, trades_reference_price(bar));
        } else if constexpr (K == InputKind::OrderBook) {
            if (bar.order_book == nullptr) return std::nullopt;
            return ind.update(*bar.order_book);
        } else {
            static_assert(K == InputKind::CrossSection);
            if (bar.cross_section == nullptr) return std::nullopt;
            return ind.update(*bar.cross_section);
        }
    }

    static std::span<const double> values_of(const Ind& ind) {
        if constexpr (detail::HasFieldValues<Ind>) {
            return std::span<const double>(ind.field_values());
        } else {
            return {};
        }
    }

    // A bar's outcome in the batch loop as two scalars. std::optional<double>
    // is copied through the stack as one 16-byte block after its flag was
    // stored as a byte, so every copy stalls on store forwarding; the loop
    // therefore takes the indicator's result apart where the call returns.
    struct Outcome {
        double value;
        bool has;
    };

    [[gnu::always_inline]] static Outcome taken_apart(const std::optional<double>& r) {
        return {r.has_value() ? *r : std::numeric_limits<double>::quiet_NaN(), r.has_value()};
    }

    static constexpr bool kChecksBars = K == InputKind::Close || K == InputKind::Candle;
    static constexpr bool kMayHaveFields = detail::HasStaticFieldNames<Ind> || detail::HasFieldNamesFn<Ind>;

    // Bars checked per block: the columns of a block (8 KiB bars, 64 KiB
    // per column) are still in the core's cache when the indicator reads
    // them after the check.
    static constexpr std::size_t kBlock = 8192;

    // Field k of input i of a run.
    [[gnu::always_inline]] static void write_fields(const Ind& ind, const RunOutput& out, std::size_t field_count,
                                                    std::size_t i, bool has) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        if (has) {
            const std::span<const double> fv = values_of(ind);
            for (std::size_t k = 0; k < field_count; ++k) out.fields[k][i] = k < fv.size() ? fv[k] : nan;
        } else {
            for (std::size_t k = 0; k < field_count; ++k) out.fields[k][i] = nan;
        }
    }

    // A run of accepted bars through the indicator's own loop when it has
    // one, otherwise through update with no check of the input. The loop
    // works on a local indicator moved out of `held` and back: a store to an
    // output column cannot reach a local whose address never escapes, so the
    // state stays in registers instead of being stored and reloaded on every
    // bar. Every call it can see into is inlined (flatten): a block's update
    // left out of line returns its std::optional<double> through the stack,
    // and the inliner's budget for a registration file with dozens of rows
    // otherwise leaves the shared blocks out of line. Out of line itself, so
    // the register allocator sees one small loop.
    [[gnu::noinline, gnu::flatten]] PLENKO_FMA_CLONES static void run(Ind& held, const CandleColumns& bars,
                                                                      std::size_t from, std::size_t count,
                                                                      const RunOutput out, std::size_t field_count) {
        Ind ind(std::move(held));
        double* const value = out.value;
        std::uint8_t* const has = out.has;
        if constexpr (K == InputKind::Close) {
            const double* const close = bars.close + from;
            if constexpr (RunsCloses<Ind>) {
                ind.update_run(close, count, out);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    const Outcome r = taken_apart(ind.update(close[i]));
                    value[i] = r.value;
                    has[i] = r.has ? 1 : 0;
                    if constexpr (kMayHaveFields) {
                        if (field_count != 0) write_fields(ind, out, field_count, i, r.has);
                    }
                }
            }
        } else {
            static_assert(K == InputKind::Candle);
            const CandleRun c{
                .time = bars.time != nullptr ? bars.time + from : nullptr,
                .open = bars.open + from,
                .high = bars.high + from,
                .low = bars.low + from,
                .close = bars.close + from,
                .volume = bars.volume != nullptr ? bars.volume + from : nullptr,
            };
            if constexpr (RunsCandles<Ind>) {
                ind.update_run(c, count, out);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    // The columns the indicator does not read are never
                    // loaded: the inlined update leaves those loads dead.
                    const Candle candle{
                        c.time != nullptr ? c.time[i] : 0,      c.open[i], c.high[i], c.low[i], c.close[i],
                        c.volume != nullptr ? c.volume[i] : 0.0};
                    const Outcome r = taken_apart(ind.update(candle));
                    value[i] = r.value;
                    has[i] = r.has ? 1 : 0;
                    if constexpr (kMayHaveFields) {
                        if (field_count != 0) write_fields(ind, out, field_count, i, r.has);
                    }
                }
            }
        }
        std::destroy_at(&held);
        std::construct_at(&held, std::move(ind));
    }

    // The batch loop of the close and candle kinds. Each block is checked in
    // one vectorized pass (or read from the checks the caller made), then
    // every run of accepted bars goes through run() and every rejected bar
    // yields nothing.
    void run_checked(const CandleColumns& bars, const AcceptedBars& accepted, const BatchOutput& out) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        const std::size_t field_count = field_names().size();
        const std::size_t n = bars.size;
        const std::uint8_t* const shared = K == InputKind::Close ? accepted.close : accepted.candle;
        // The field columns at the current run: on the stack for the usual
        // few fields, so a batch of small blocks allocates nothing.
        constexpr std::size_t kFieldsOnStack = 16;
        double* stack_fields[kFieldsOnStack];
        std::vector<double*> heap_fields(field_count > kFieldsOnStack ? field_count : 0);
        double** const field_at = field_count > kFieldsOnStack ? heap_fields.data() : stack_fields;
        for (std::size_t start = 0; start < n; start += kBlock) {
            const std::size_t len = std::min(kBlock, n - start);
            // The check writes into has_value: 1 for an accepted bar, which
            // the run then replaces by whether the bar yielded.
            const std::uint8_t* ok = shared != nullptr ? shared + start : out.has_value + start;
            std::size_t rejected = len;  // unknown for shared checks: look for the runs
            if (shared == nullptr) {
                rejected = K == InputKind::Close ? mark_finite_closes(bars.close + start, len, out.has_value + start)
                                                 : mark_valid_candles(bars, start, len, out.has_value + start);
            }
            std::size_t i = 0;
            while (i < len) {
                std::size_t end = len;
                if (rejected != 0) {
                    const void* z = std::memchr(ok + i, 0, len - i);
                    if (z != nullptr) end = static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - ok);
                }
                if (end > i) {
                    const std::size_t at = start + i;
                    for (std::size_t k = 0; k < field_count; ++k) field_at[k] = out.fields[k] + at;
                    run(ind_, bars, at, end - i, RunOutput{out.values + at, out.has_value + at, field_at}, field_count);
                }
                for (i = end; i < len && ok[i] == 0; ++i) {
                    out.values[start + i] = nan;
                    out.has_value[start + i] = 0;
                    for (std::size_t k = 0; k < field_count; ++k) out.fields[k][start + i] = nan;
                }
            }
        }
    }

    // The other kinds read records a plain candle does not carry: each bar
    // goes through feed and sees what a BarContext of that candle holds (no
    // reference, derivatives, book or breadth, and no trades).
    [[gnu::flatten]] PLENKO_FMA_CLONES void run_unchecked(const CandleColumns& bars, const BatchOutput& out) {
        const std::size_t field_count = field_names().size();
        const std::size_t n = bars.size;
        double* const* const fields = out.fields;
        Ind ind(std::move(ind_));
        for (std::size_t i = 0; i < n; ++i) {
            const Candle candle{
                bars.time != nullptr ? bars.time[i] : 0,      bars.open[i], bars.high[i], bars.low[i], bars.close[i],
                bars.volume != nullptr ? bars.volume[i] : 0.0};
            const Outcome r = taken_apart(feed(ind, BarContext{.candle = candle}));
            out.values[i] = r.value;
            out.has_value[i] = r.has ? 1 : 0;
            if (field_count != 0)
                write_fields(ind, RunOutput{out.values, out.has_value, fields}, field_count, i, r.has);
        }
        std::destroy_at(&ind_);
        std::construct_at(&ind_, std::move(ind));
    }

    // The batch loop over float columns, built like run_batch: the filter of
    // the input kind and the indicator's update inlined, the indicator held
    // in a local for the length of the loop.
    [[gnu::flatten]] PLENKO_FMA_CLONES void run_columns(const RecordColumns& cols, const BatchOutput& out) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        const std::size_t field_count = field_names().size();
        const std::size_t n = cols.size;
        const bool ticks = cols.has_derivatives();
        double* const values = out.values;
        std::uint8_t* const has_value = out.has_value;
        double* const* const fields = out.fields;
        Ind ind(std::move(ind_));
        for (std::size_t i = 0; i < n; ++i) {
            const Candle candle{0, nan, nan, nan, cols.close_at(i), 0.0};
            Outcome r;
            if constexpr (K == InputKind::Pair) {
                r = taken_apart(feed(ind, BarContext{.reference = cols.reference_at(i), .candle = candle}));
            } else if constexpr (K == InputKind::Derivatives) {
                r = ticks ? taken_apart(feed(ind, BarContext{.derivatives = cols.tick_at(i), .candle = candle}))
                          : Outcome{nan, false};
            } else {
                r = taken_apart(feed(ind, BarContext{.reference = cols.reference_at(i),
                                                     .derivatives = ticks ? cols.tick_at(i) : std::nullopt,
                                                     .candle = candle}));
            }
            values[i] = r.value;
            has_value[i] = r.has ? 1 : 0;
            if (field_count == 0) continue;
            const std::span<const double> fv = values_of(ind);
            for (std::size_t k = 0; k < field_count; ++k) fields[k][i] = r.has && k < fv.size() ? fv[k] : nan;
        }
        std::destroy_at(&ind_);
        std::construct_at(&ind_, std::move(ind));
    }

    void run_batch(const CandleColumns& bars, const AcceptedBars& accepted, const BatchOutput& out) {
        if constexpr (kChecksBars) {
            run_checked(bars, accepted, out);
        } else {
            run_unchecked(bars, out);
        }
    }

    Ind ind_;
};

template <class Ind>
using CloseAdapter = Adapted<InputKind::Close, Ind>;
template <class Ind>
using CandleAdapter = Adapted<InputKind::Candle, Ind>;
template <class Ind>
using PairAdapter = Adapted<InputKind::Pair, Ind>;
template <class Ind>
using DerivativesAdapter = Adapted<InputKind::Derivatives, Ind>;
template <class Ind>
using TradesAdapter = Adapted<InputKind::Trades, Ind>;
template <class Ind>
using TradesAndBookAdapter = Adapted<InputKind::TradesAndBook, Ind>;
template <class Ind>
using OrderBookAdapter = Adapted<InputKind::OrderBook, Ind>;
template <class Ind>
using CrossSectionAdapter = Adapted<InputKind::CrossSection, Ind>;

}  // namespace plenko
