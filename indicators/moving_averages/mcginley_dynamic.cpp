// McGinleyDynamic: seeded with the mean of the first n closes, then
// md ← md + (x − md) / (0.6·n·(x / md)⁴) while both x and md are positive;
// otherwise md is repeated unchanged.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

class McGinleyDynamic {
public:
    static Expected<McGinleyDynamic, IndicatorError> create(std::size_t period);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return n_; }

private:
    explicit McGinleyDynamic(std::size_t n)
        : n_(n), nf_(static_cast<double>(n)), k_(0.6 * static_cast<double>(n)) {}

    std::size_t n_;
    double nf_;
    double k_;  // 0.6·n
    double sum_ = 0.0;
    // Counts closes only until it reaches n_; after the seed it stays at n_, so update always
    // takes the dynamic path.
    std::size_t count_ = 0;
    double md_ = 0.0;
};

Expected<McGinleyDynamic, IndicatorError> McGinleyDynamic::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return McGinleyDynamic(period);
}

std::optional<double> McGinleyDynamic::update(double close) {
    if (count_ < n_) {
        sum_ = sum_ + close;
        ++count_;
        if (count_ < n_) return std::nullopt;
        // Seed example: n = 3 and closes 9, 10, 11 sum to 30, giving md = 10 on the third close.
        md_ = sum_ / nf_;
        return md_;
    }
    // The ratio x/md and its fourth power need positive values; a close or md that is zero or
    // negative leaves md unchanged, and that md is returned.
    if (close > 0.0 && md_ > 0.0) {
        const double r = close / md_;
        const double r4 = r * r * r * r;
        // Example: n = 14 gives k = 8.4; with md = 10 and close 11, r⁴ = 1.4641, so md moves up by
        // 1 / 12.298 ≈ 0.0813 to about 10.081.
        md_ = md_ + (close - md_) / (k_ * r4);
    }
    return md_;
}

IndicatorRow mcginley_dynamic_row() {
    return make_row<McGinleyDynamic, InputKind::Close, ParamKind::Usize>(
        "McGinleyDynamic", {14},
        "McGinley dynamic: md + (x − md)/(0.6·n·(x/md)⁴), seeded with the mean of n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("n");
}

}  // namespace plenko
