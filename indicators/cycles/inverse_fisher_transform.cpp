// InverseFisherTransform: tanh(x × scale) of the close.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Keeps no state apart from scale, so each output depends only on its own close.
class InverseFisherTransform {
public:
    static Expected<InverseFisherTransform, IndicatorError> create(double scale);

    // For the default scale 0.01, a close of 100 gives tanh(1) ≈ 0.7616. Large products land at or
    // near ±1.
    std::optional<double> update(double close) { return std::tanh(close * scale_); }
    std::size_t warmup_period() const { return 1; }

private:
    explicit InverseFisherTransform(double scale) : scale_(scale) {}

    double scale_;
};

Expected<InverseFisherTransform, IndicatorError> InverseFisherTransform::create(double scale) {
    // The negated test also rejects NaN, because every comparison with NaN is false. Infinity,
    // zero and negative scales are rejected as well.
    if (!(std::isfinite(scale) && scale > 0.0)) {
        return unexpected(IndicatorError::invalid_period("scale must be a positive finite number"));
    }
    return InverseFisherTransform(scale);
}

IndicatorRow inverse_fisher_transform_row() {
    // Registers the default scale of 0.01.
    return make_row<InverseFisherTransform, InputKind::Close, ParamKind::F64>(
        "InverseFisherTransform", {0.01}, "tanh(close x scale)")
        .with_params({number_param("scale", "scale").above(0)})
        .with_warmup("1");
}

}  // namespace plenko
