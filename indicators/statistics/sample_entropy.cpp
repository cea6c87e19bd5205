// Sample entropy of the last n closes: −ln(A/B), where B counts pairs of length-m templates
// within r·σ of each other and A those that still match at length m + 1. O(n²·m) per bar.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/blocks/ring_window.hpp"
#include "indicators/blocks/window_mean.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// The ring holds the window, and values_ is a scratch copy in time order that is reused across
// bars. The whole statistic is recomputed from it on every full update.
class SampleEntropy {
public:
    static Expected<SampleEntropy, IndicatorError> create(std::size_t period, std::size_t template_length, double r_factor);
    std::optional<double> update(double close);
    std::size_t warmup_period() const { return ring_.length(); }

private:
    explicit SampleEntropy(std::size_t n, std::size_t template_length, double r_factor);
    RingWindow<double> ring_;
    std::size_t m_;
    double r_factor_;
    std::vector<double> values_;  // the window oldest first, filled once the window is full
};

SampleEntropy::SampleEntropy(std::size_t n, std::size_t template_length, double r_factor)
    : ring_(n), m_(template_length), r_factor_(r_factor) {}

// The period has no upper bound; the window grows with the inputs, so a
// large period costs memory only as values actually arrive.
Expected<SampleEntropy, IndicatorError> SampleEntropy::create(std::size_t period, std::size_t template_length,
                                                              double r_factor) {
    // A zero period or template length is reported as zero_period before the m + 2 rule is
    // checked.
    if (period == 0 || template_length == 0) return unexpected(IndicatorError::zero_period());
    // checked_add guards against overflow when m is near the type's maximum; an empty result is
    // rejected like a short period. For example, m = 2 needs n >= 4.
    const auto needed = checked_add(template_length, 2);
    if (!needed || period < *needed) {
        return unexpected(IndicatorError::invalid_period("sample entropy needs period >= m + 2"));
    }
    // Writing !(r_factor > 0.0) rejects NaN as well as zero and negative values.
    if (!std::isfinite(r_factor) || !(r_factor > 0.0)) {
        return unexpected(IndicatorError::invalid_parameter("sample entropy r_factor must be finite and positive"));
    }
    return SampleEntropy(period, template_length, r_factor);
}

std::optional<double> SampleEntropy::update(double close) {
    ring_.push(close);
    if (!ring_.full()) return std::nullopt;
    const std::size_t n = ring_.length();
    // The resize happens on the first full bar only, since n never changes afterwards.
    if (values_.size() != n) values_.resize(n);
    std::size_t at = 0;
    // The copy runs oldest first, so x[k + t] walks forward in time within a template.
    ring_.for_each([&](double v) { values_[at++] = v; });
    const double* x = values_.data();

    const double nf = static_cast<double>(n);
    const double mean = range_mean(x, n);
    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = x[i] - mean;
        squares = squares + d * d;
    }
    // This is the population variance, dividing by n rather than n - 1, which sets the scale of
    // the tolerance.
    const double variance = squares / nf;
    // A flat window returns 0 before the tolerance can collapse to zero.
    if (variance == 0.0) return 0.0;
    const double tolerance = std::sqrt(variance) * r_factor_;

    // Because n >= m + 2, starts is at least 2, and the extension index k + m stays at most n - 1.
    // For n = 5 and m = 2, starts is 3 and the pairs are (0,1), (0,2) and (1,2).
    const std::size_t starts = n - m_;
    std::uint64_t b = 0;
    std::uint64_t a = 0;
    for (std::size_t k = 0; k < starts; ++k) {
        for (std::size_t l = k + 1; l < starts; ++l) {
            bool close_enough = true;
            for (std::size_t t = 0; t < m_; ++t) {
                // Negating the <= test makes a NaN difference count as a mismatch.
                if (!(std::fabs(x[k + t] - x[l + t]) <= tolerance)) {
                    close_enough = false;
                    break;
                }
            }
            if (!close_enough) continue;
            ++b;
            if (std::fabs(x[k + m_] - x[l + m_]) <= tolerance) ++a;
        }
    }
    // With no matching templates the result is 0 rather than undefined.
    if (b == 0) return 0.0;
    // When nothing extends to m + 1, the result is ln(b) instead of infinity. For example, b = 4
    // gives about 1.386.
    if (a == 0) return std::log(static_cast<double>(b));
    // For example, a = 2 and b = 4 give -ln(0.5), about 0.693.
    return 0.0 - std::log(static_cast<double>(a) / static_cast<double>(b));
}

IndicatorRow sample_entropy_row() {
    // The minimum n of 3 is m + 2 at the smallest m; the larger bound is enforced in create.
    return make_row<SampleEntropy, InputKind::Close, ParamKind::Usize, ParamKind::Usize, ParamKind::F64>(
        "SampleEntropy", {50, 2, 0.2},
        "sample entropy of the last n closes for templates of length m and tolerance r * sigma")
        .with_params({count_param("period", "n").at_least(3).with_rule("at least m + 2"),
                      window_param("template length", "m"),
                      number_param("tolerance factor", "r").above(0)})
        .with_warmup("n");
}

}  // namespace plenko
