#include "plenko-core/fingerprints/index.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "plenko-core/analog/big_block.hpp"
#include "plenko-core/commands/allocation.hpp"
#include "plenko-core/fingerprints/feature_set.hpp"
#include "plenko-core/fingerprints/fingerprint.hpp"
#include "plenko-core/schema/spec_value.hpp"

namespace plenko {

namespace {

// Every usable row of the history, back to back, with the time of its
// candle. The values grow in place (a mapping that is moved, not copied),
// and are cut back to their size before the fingerprints are allocated, so
// an index build holds at most the rows and the finished index: (1 + 1/W)
// times the index.
struct Rows {
    BigBlock block;
    std::size_t size = 0;  // values
    std::vector<std::int64_t> times;
    const double* data() const { return static_cast<const double*>(block.data()); }
};

// Feeds the history through the features; empty when interrupted.
std::optional<Rows> usable_rows(FeatureSet& set, const std::vector<Candle>& history, Interrupt& interrupt) {
    Rows rows;
    const std::size_t width = set.width();
    // Rows never outnumber candles.
    reserve_for(rows.times, history.size(), "row times");
    std::vector<double> row(width);
    const std::size_t row_bytes = width * sizeof(double);
    for (const Candle& c : history) {
        // A clock reading per candle (not poll()'s adaptive stride): a
        // candle may cost nothing during the warm-up and milliseconds after.
        if (interrupt.poll_now()) return std::nullopt;
        set.feed(c);
        if (!set.row(row)) continue;
        const std::size_t need = (rows.size + width) * sizeof(double);
        if (need > rows.block.bytes()) {
            // A quarter more each time, never past the most the rows can need.
            const std::size_t most = bytes_of(history.size(), row_bytes);
            const std::size_t want = std::min(most, std::max(need, rows.block.bytes() + rows.block.bytes() / 4));
            try {
                rows.block.grow(want);
            } catch (const std::bad_alloc&) {
                throw AllocationFailure(want, "feature rows");
            }
        }
        std::copy(row.begin(), row.end(), static_cast<double*>(rows.block.data()) + rows.size);
        rows.size += width;
        rows.times.push_back(c.time);
    }
    rows.block.shrink(rows.size * sizeof(double));
    return rows;
}

// Cuts fingerprint after fingerprint from the rows, rescaling each value as
// it is stored and summing the cosine norm over the stored values in index
// order, so the big array is written once and never read back here.
template <NormalizeMode Mode, bool Norms>
bool cut(const Rows& rows, std::size_t width, std::size_t window, FingerprintIndex& index, Interrupt& interrupt) {
    const std::size_t dim = index.dim;
    const double* src = rows.data();
    for (std::size_t n = 0; n < index.count(); ++n) {
        if (interrupt.poll()) return false;
        double* out = index.values.get() + n * dim;
        double sum = 0.0;
        for (std::size_t k = 0; k < width; ++k) {
            for (std::size_t i = 0; i < window; ++i) {
                const std::size_t j = k * window + i;
                double v = src[(n + i) * width + k];
                if constexpr (uses_index_stats(Mode)) v = rescale(v, index.stats[j], Mode);
                out[j] = v;
                if constexpr (Norms && Mode != NormalizeMode::Window) sum += v * v;
            }
        }
        if constexpr (Mode == NormalizeMode::Window) {
            normalize_each_window(out, width, window);
            if constexpr (Norms) index.root_norms[n] = root_sum_squares({out, dim});
        } else if constexpr (Norms) {
            index.root_norms[n] = std::sqrt(sum);
        }
    }
    return true;
}

template <NormalizeMode Mode>
bool cut_all(const Rows& rows, std::size_t width, std::size_t window, FingerprintIndex& index, Interrupt& interrupt) {
    if (index.spec.metric == Metric::Cosine) return cut<Mode, true>(rows, width, window, index, interrupt);
    return cut<Mode, false>(rows, width, window, index, interrupt);
}

}  // namespace

Expected<FingerprintIndex, EngineError> build_index(const FingerprintSpec& spec, const std::vector<Candle>& history,
                                                    const std::map<std::int64_t, std::string>& labels,
                                                    Interrupt& interrupt) {
    auto dim = validate_spec(spec);
    if (!dim) return unexpected(std::move(dim).error());
    auto set = FeatureSet::build(spec.features);
    if (!set) return unexpected(std::move(set).error());

    // The rows are gathered first so that the fingerprints, which overlap in
    // window - 1 rows, are stored in one allocation of exactly their size.
    const std::optional<Rows> fed = usable_rows(*set, history, interrupt);
    if (!fed) return unexpected(EngineError::interrupted());
    const Rows& rows = *fed;
    const std::size_t width = set->width();
    const std::size_t window = static_cast<std::size_t>(spec.window);
    const std::size_t usable = rows.times.size();
    const std::size_t count = usable >= window ? usable - window + 1 : 0;

    FingerprintIndex index;
    index.spec = spec;
    index.dim = static_cast<std::size_t>(*dim);
    // Fingerprint n is completed by usable row n + window - 1.
    reserve_for(index.ts, count, "fingerprint times");
    index.ts.assign(rows.times.begin() + static_cast<std::ptrdiff_t>(usable - count), rows.times.end());
    index.values = doubles_for(count * index.dim, "fingerprints");
    if (spec.metric == Metric::Cosine) assign_for(index.root_norms, count, 0.0, "cosine norms");
    if (uses_index_stats(spec.normalize)) index.stats = window_stats(rows.data(), width, window, count);
    bool done = false;
    switch (spec.normalize) {
        case NormalizeMode::None:
            done = cut_all<NormalizeMode::None>(rows, width, window, index, interrupt);
            break;
        case NormalizeMode::ZScore:
            done = cut_all<NormalizeMode::ZScore>(rows, width, window, index, interrupt);
            break;
        case NormalizeMode::MinMax:
            done = cut_all<NormalizeMode::MinMax>(rows, width, window, index, interrupt);
            break;
        case NormalizeMode::Window:
            done = cut_all<NormalizeMode::Window>(rows, width, window, index, interrupt);
            break;
    }
    if (!done) return unexpected(EngineError::interrupted());
    index.labels = labels;
    return index;
}

}  // namespace plenko
