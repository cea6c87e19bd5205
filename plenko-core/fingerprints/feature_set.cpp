/*
 * Turns a list of requested features into the columns of a fingerprint row and computes them
 * candle by candle. build maps each feature to a column that reads a candle price, or an
 * evaluator's value or named field; features with an equal name and parameters share one
 * evaluator. feed advances every evaluator by one candle, and row assembles the latest row.
 * feed_many does the same over column-stored candles in chunks through update_many, appends each
 * usable row to a RowColumns, and leaves the state that feed would. bars_fed_ carries over between
 * calls so that warm-up chunking lines up.
 */
#include "plenko-core/fingerprints/feature_set.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "factory/factory.hpp"
#include "factory/number_text.hpp"

namespace plenko {

// Two features with the same name and parameters get the same key, of the form name(p1,p2) with
// each parameter written by plain_decimal, and so share one evaluator in build.
std::string evaluator_key(const Feature& feature) {
    std::string key = feature.name;
    key.push_back('(');
    for (std::size_t i = 0; i < feature.params.size(); ++i) {
        if (i > 0) key.push_back(',');
        key += plain_decimal(feature.params[i]);
    }
    key.push_back(')');
    return key;
}

namespace {

double price_of(const Candle& c, PriceField f) {
    switch (f) {
        case PriceField::Open:
            return c.open;
        case PriceField::High:
            return c.high;
        case PriceField::Low:
            return c.low;
        case PriceField::Close:
            return c.close;
        case PriceField::Volume:
            return c.volume;
    }
    return c.close;
}

// The published output "<key>.<field>" of an evaluator: a later field of an
// equal name replaces an earlier one, so the last match is the one read.
Column field_column(std::size_t evaluator, const Evaluator& ev, const std::string& field) {
    Column col;
    col.evaluator = evaluator;
    col.source = Column::Source::Never;
    const auto names = ev.field_names();
    // Counting j down from the end finds the last equal name first.
    for (std::size_t j = names.size(); j-- > 0;) {
        if (names[j] == field) {
            col.source = Column::Source::Field;
            col.field = j;
            break;
        }
    }
    // With no match the column is Never: row() then always fails and feed_many appends no rows,
    // though the evaluators are still fed.
    return col;
}

}  // namespace

Expected<FeatureSet, EngineError> FeatureSet::build(const std::vector<Feature>& features) {
    FeatureSet set;
    set.columns_.reserve(features.size());
    for (const Feature& feature : features) {
        if (feature.kind == FeatureKind::Price) {
            Column col;
            col.source = Column::Source::Price;
            col.price = feature.price_field;
            set.columns_.push_back(col);
            continue;
        }
        std::string key = evaluator_key(feature);
        std::size_t index = set.evaluators_.size();
        // A linear search over the keys; the first evaluator with an equal key is reused, so each
        // distinct key is built once.
        for (std::size_t i = 0; i < set.evaluators_.size(); ++i) {
            if (set.evaluators_[i].key == key) {
                index = i;
                break;
            }
        }
        if (index == set.evaluators_.size()) {
            auto built = build_evaluator(feature.name, feature.params);
            // A feature the factory cannot build fails the whole set with an unknown-feature
            // error: the feature name, ": ", then the factory's text.
            if (!built) return unexpected(EngineError::unknown_feature(feature.name + ": " + built.error().text()));
            set.evaluators_.push_back(Slot{std::move(key), std::move(*built)});
        }
        if (feature.field) {
            set.columns_.push_back(field_column(index, *set.evaluators_[index].evaluator, *feature.field));
        } else {
            Column col;
            col.source = Column::Source::Value;
            col.evaluator = index;
            set.columns_.push_back(col);
        }
    }
    return set;
}

void FeatureSet::feed(const Candle& candle) {
    const BarContext bar{.candle = candle};
    for (Slot& slot : evaluators_) {
        const auto v = slot.evaluator->update(bar);
        // has_value is cleared whenever an update gives no value, so row() never reads a stale
        // value as current.
        slot.has_value = v.has_value();
        if (v) slot.value = *v;
    }
    // last_ feeds the Price columns in row(), and bars_fed_ lets feed_many place the warm-up
    // boundary after candles fed one at a time.
    last_ = candle;
    fed_ = true;
    ++bars_fed_;
}

// out must hold at least one slot per column; when the result is false, out may be partly written.
bool FeatureSet::row(std::span<double> out) const {
    if (!fed_) return false;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Column& col = columns_[c];
        switch (col.source) {
            case Column::Source::Price:
                out[c] = price_of(last_, col.price);
                break;
            case Column::Source::Value: {
                const Slot& slot = evaluators_[col.evaluator];
                // Price columns are filled even when a later evaluator column then fails the row.
                if (!slot.has_value) return false;
                out[c] = slot.value;
                break;
            }
            case Column::Source::Field: {
                const Slot& slot = evaluators_[col.evaluator];
                if (!slot.has_value) return false;
                out[c] = slot.evaluator->field_values()[col.field];
                break;
            }
            case Column::Source::Never:
                return false;
        }
    }
    return true;
}

}  // namespace plenko

namespace plenko {

namespace {

// What one evaluator reported for a chunk of candles.
struct ChunkOutput {
    // values[r] is read only where has[r] is nonzero.
    std::vector<double> values;
    std::vector<std::uint8_t> has;
    std::vector<double> fields;      // field-major: field f of candle r at f * chunk + r
    // These pointers are taken after fields is resized, and fields must not grow afterwards or
    // they would dangle.
    std::vector<double*> field_out;  // the start of each field's column
};

// The most candles one update_many call sees, and so the size of each ChunkOutput buffer.
constexpr std::size_t kChunk = 4096;

double column_at(const double* column, std::size_t i) { return column != nullptr ? column[i] : 0.0; }

double price_at(const CandleColumns& bars, std::size_t i, PriceField f) {
    switch (f) {
        case PriceField::Open:
            return bars.open[i];
        case PriceField::High:
            return bars.high[i];
        case PriceField::Low:
            return bars.low[i];
        case PriceField::Close:
            return bars.close[i];
        case PriceField::Volume:
            return column_at(bars.volume, i);
    }
    return bars.close[i];
}

}  // namespace

std::size_t FeatureSet::longest_warmup() const {
    std::size_t longest = 1;
    for (const Slot& slot : evaluators_) longest = std::max(longest, slot.evaluator->warmup_period());
    return longest;
}

bool FeatureSet::feed_many(const CandleColumns& bars, std::int64_t first_position, RowColumns* rows,
                           Interrupt& interrupt, bool caller) {
    const std::size_t n = bars.size;
    // With no candles nothing changes, fed_ included.
    if (n == 0) return true;
    // Buffers are sized for the largest chunk and never more than n: 100 candles get 100 slots,
    // and 10000 get 4096.
    const std::size_t chunk = std::min(n, kChunk);
    std::vector<ChunkOutput> out(evaluators_.size());
    for (std::size_t e = 0; e < evaluators_.size(); ++e) {
        const std::size_t fields = evaluators_[e].evaluator->field_names().size();
        out[e].values.resize(chunk);
        out[e].has.resize(chunk);
        out[e].fields.resize(chunk * fields);
        for (std::size_t f = 0; f < fields; ++f) out[e].field_out.push_back(out[e].fields.data() + f * chunk);
    }
    // A Never column makes every row unusable, so rows are skipped but the evaluators still
    // advance.
    const bool never = std::any_of(columns_.begin(), columns_.end(),
                                   [](const Column& c) { return c.source == Column::Source::Never; });
    if (rows != nullptr) {
        rows->columns.resize(columns_.size());
        for (auto& col : rows->columns) col.reserve(col.size() + n);
        rows->positions.reserve(rows->positions.size() + n);
    }

    std::size_t last = 0;  // offset of the last candle within its chunk
    // Under an interrupt the chunks start small and grow while they take
    // little time, so that a slow indicator still lets the caller poll
    // every few milliseconds; chunking never changes a value. A bar costs
    // far more once the slowest indicator is warm than before, so a chunk
    // ends where the warm-up does and the next one starts small again.
    const std::size_t warm_at = longest_warmup();
    // Without an interrupt every chunk is the full buffer size and no timing is taken.
    std::size_t step = interrupt.active() ? std::min<std::size_t>(chunk, 8) : chunk;
    for (std::size_t begin = 0, m = 0; begin < n; begin += m) {
        m = std::min(step, n - begin);
        if (interrupt.active()) {
            const std::size_t fed = bars_fed_ + begin;
            // Take bars_fed_ 0, warm_at 50 and a step that stays 8. At begin 48 the chunk is cut
            // to 2 so it ends at the warm-up; at 50, step and m drop to 1, and later chunks double
            // while they take under 2 ms.
            if (fed < warm_at && fed + m > warm_at) m = warm_at - fed;
            if (fed == warm_at) step = m = std::min<std::size_t>(m, 1);
        }
        const auto started = std::chrono::steady_clock::now();
        const CandleColumns part{
            .size = m,
            .time = bars.time != nullptr ? bars.time + begin : nullptr,
            .open = bars.open + begin,
            .high = bars.high + begin,
            .low = bars.low + begin,
            .close = bars.close + begin,
            .volume = bars.volume != nullptr ? bars.volume + begin : nullptr,
        };
        for (std::size_t e = 0; e < evaluators_.size(); ++e) {
            evaluators_[e].evaluator->update_many(part, BatchOutput{.values = out[e].values.data(),
                                                                    .has_value = out[e].has.data(),
                                                                    .fields = out[e].field_out.data()});
        }
        last = m - 1;
        if (interrupt.active()) {
            // Only the calling thread may ask the host; worker threads just read the flag. On a
            // stop this returns false at once, leaving last_, fed_ and bars_fed_ as they were.
            if (caller ? interrupt.poll_now() : interrupt.stopped()) return false;
            const auto took = std::chrono::steady_clock::now() - started;
            // Doubling below 2 ms and halving above 10 ms keeps each chunk, and so each gap
            // between polls, within a few milliseconds.
            if (took < std::chrono::milliseconds(2) && step < chunk) step = std::min(chunk, 2 * step);
            if (took > std::chrono::milliseconds(10) && step > 1) step /= 2;
        }
        if (rows == nullptr || never) continue;
        for (std::size_t r = 0; r < m; ++r) {
            bool usable = true;
            for (const Column& col : columns_)
                if (col.source != Column::Source::Price && !out[col.evaluator].has[r]) usable = false;
            if (!usable) continue;
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                const Column& col = columns_[c];
                double v = 0.0;
                switch (col.source) {
                    case Column::Source::Price:
                        v = price_at(bars, begin + r, col.price);
                        break;
                    case Column::Source::Value:
                        v = out[col.evaluator].values[r];
                        break;
                    case Column::Source::Field:
                        // Field columns use the chunk stride of field_out, not m, because a short
                        // final chunk keeps the same layout.
                        v = out[col.evaluator].fields[col.field * chunk + r];
                        break;
                    case Column::Source::Never:
                        break;
                }
                rows->columns[c].push_back(v);
            }
            // Positions count from first_position: with first_position 1000, candle 5 of the
            // second 4096-candle chunk gives 1000 + 4101 = 5101.
            rows->positions.push_back(first_position + static_cast<std::int64_t>(begin + r));
        }
    }
    // The state feed() of the last candle leaves behind.
    for (std::size_t e = 0; e < evaluators_.size(); ++e) {
        // last indexes the final chunk, whose entry m - 1 is the last candle of bars.
        evaluators_[e].has_value = out[e].has[last] != 0;
        if (evaluators_[e].has_value) evaluators_[e].value = out[e].values[last];
    }
    last_ = Candle{.time = bars.time != nullptr ? bars.time[n - 1] : 0,
                   .open = bars.open[n - 1],
                   .high = bars.high[n - 1],
                   .low = bars.low[n - 1],
                   .close = bars.close[n - 1],
                   .volume = column_at(bars.volume, n - 1)};
    fed_ = true;
    bars_fed_ += n;
    return true;
}

}  // namespace plenko
