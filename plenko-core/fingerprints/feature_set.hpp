#pragma once
// Turns candles into feature rows. Every distinct indicator (same name, same
// parameter text) gets one evaluator, shared by all features that name it
// whatever their `field`; each column is resolved once, at build time, to
// the evaluator and output slot it reads, so feeding a candle does no string
// work.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "plenko-core/commands/interrupt.hpp"

#include "indicators/core/candle.hpp"
#include "indicators/core/evaluator.hpp"
#include "indicators/core/expected.hpp"
#include "plenko-core/commands/engine_error.hpp"
#include "plenko-core/schema/fingerprint_spec.hpp"

namespace plenko {

// "Sma(14)", "MacdIndicator(12,26,9)", "Name()": the name and the parameters
// in plain decimal, joined by commas.
std::string evaluator_key(const Feature& feature);

struct Column {
    enum class Source : unsigned char {
        Price,  // a field of the candle itself
        Value,  // the evaluator's main value
        Field,  // one of the evaluator's named outputs
        Never,  // a field the evaluator does not report: never has a value
    };
    Source source = Source::Price;
    PriceField price = PriceField::Close;
    std::size_t evaluator = 0;
    std::size_t field = 0;  // index into the evaluator's field_values()
};

// Usable rows kept column by column: columns[k] holds feature k of every
// row, positions[r] the position of the candle whose row r is.
struct RowColumns {
    std::vector<std::vector<double>> columns;
    std::vector<std::int64_t> positions;

    std::size_t size() const { return positions.size(); }
    // Drops the rows from `n` on (those a stopped feed part added).
    void truncate(std::size_t n) {
        for (auto& column : columns) column.resize(std::min(column.size(), n));
        positions.resize(std::min(positions.size(), n));
    }
};

class FeatureSet {
public:
    // Fails with the first feature (in order) the factory refuses.
    static Expected<FeatureSet, EngineError> build(const std::vector<Feature>& features);

    // Feeds one candle to every evaluator, in creation order.
    void feed(const Candle& candle);

    // The row of the candle last fed, written into `out` (width() values);
    // false when some column has no value on that candle.
    bool row(std::span<double> out) const;

    // Feeds every candle of `bars` in order, leaving every evaluator and the
    // row of the last candle exactly as one feed() per candle would, and
    // appends each usable row to `rows` (when given) with position
    // first_position + its offset in `bars`. Each evaluator runs its batch
    // path over chunks of candles: one virtual call per chunk, not per bar.
    // Returns false when `interrupt` stopped it part way (the evaluators and
    // rows are then part fed: throw them away). `caller`: this is the thread
    // that polls the interrupt; any other only reads its flag.
    bool feed_many(const CandleColumns& bars, std::int64_t first_position, RowColumns* rows,
                   Interrupt& interrupt = never_interrupted(), bool caller = true);

    std::size_t width() const { return columns_.size(); }

    // The largest warm-up of the evaluators (1 with price features only):
    // bars up to and including the first that can give a row.
    std::size_t longest_warmup() const;

private:
    struct Slot {
        std::string key;
        std::unique_ptr<Evaluator> evaluator;
        bool has_value = false;  // on the candle last fed
        double value = 0.0;
    };
    std::vector<Slot> evaluators_;
    std::vector<Column> columns_;
    Candle last_{};
    bool fed_ = false;
    std::size_t bars_fed_ = 0;  // candles fed so far, by either road
};

}  // namespace plenko
