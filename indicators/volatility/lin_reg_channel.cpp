// LinRegChannel: the least-squares line of the last n closes, refitted from
// the whole window on every bar; middle = the line at the newest bar;
// upper/lower = middle ± k·√(SSR/n). The value is `upper`.

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "indicators/blocks/residual_regression.hpp"
#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Streaming regression channel on closes; every update refits the line on the full window and
// stores upper, middle and lower in out_.
class LinRegChannel {
public:
    static constexpr std::array<std::string_view, 3> field_names{"upper", "middle", "lower"};

    static Expected<LinRegChannel, IndicatorError> create(std::size_t period, double k);

    std::optional<double> update(double close);
    std::size_t warmup_period() const { return fit_.length(); }
    std::span<const double> field_values() const { return out_; }

private:
    LinRegChannel(std::size_t n, double k) : fit_(n), k_(k) {}

    ResidualRegression fit_;
    double k_;
    // NaN until the window first fills, so field_values is only meaningful once update has
    // returned a value.
    std::array<double, 3> out_{NAN, NAN, NAN};
};

Expected<LinRegChannel, IndicatorError> LinRegChannel::create(std::size_t period, double k) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    // A line cannot be fitted to a single point, so a period of 1 is rejected.
    if (period < 2) return unexpected(IndicatorError::invalid_period("linear regression channel needs period >= 2"));
    // Any k that is not finite and strictly positive gets the zero_multiplier error, including
    // negative k.
    if (!std::isfinite(k) || !(k > 0.0)) return unexpected(IndicatorError::zero_multiplier());
    return LinRegChannel(period, k);
}

std::optional<double> LinRegChannel::update(double close) {
    fit_.push(close);
    // No fit until the window holds n closes.
    if (!fit_.full()) return std::nullopt;
    const ResidualRegression::Fit f = fit_.fit();
    // The divisor is the window length n, not the n − 2 degrees of freedom.
    const double n = static_cast<double>(fit_.length());
    const double middle = fit_.newest_fitted(f);
    // Example: SSR = 8, n = 20, k = 2 gives √0.4 ≈ 0.632, so width ≈ 1.265.
    const double width = k_ * std::sqrt(f.ssr / n);
    out_ = {middle + width, middle, middle - width};
    // The scalar value is the upper band, matching field_names[0].
    return out_[0];
}

IndicatorRow lin_reg_channel_row() {
    return make_row<LinRegChannel, InputKind::Close, ParamKind::Usize, ParamKind::F64>(
        "LinRegChannel", {20, 2},
        "least-squares line of the last n closes at the newest bar ± k·sqrt(SSR/n); the value is upper")
        .with_params({window_param("period", "n").at_least(2), number_param("multiplier", "k").above(0)})
        .with_warmup("n");
}

}  // namespace plenko
