// DecyclerOscillator: the difference of two decyclers,
// (x − HP2(fast)) − (x − HP2(slow)), over two independent high-pass filters.

#include <cstddef>
#include <optional>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/cycles/cores/two_pole_highpass.hpp"

namespace plenko {

// Both filters take the same close and never share state. The fast one must have the shorter
// period.
class DecyclerOscillator {
public:
    static Expected<DecyclerOscillator, IndicatorError> create(std::size_t fast, std::size_t slow);

    // The close cancels out of the difference, so the value equals slow HP minus fast HP. For
    // example, close 100 with fast HP 3 and slow HP 1 gives 97 − 99 = −2.
    std::optional<double> update(double close) {
        const double fast = close - fast_.update(close);
        const double slow = close - slow_.update(close);
        return fast - slow;
    }
    std::size_t warmup_period() const { return 1; }

private:
    DecyclerOscillator(std::size_t fast, std::size_t slow)
        : fast_(static_cast<double>(fast)), slow_(static_cast<double>(slow)) {}

    TwoPoleHighpass fast_;
    TwoPoleHighpass slow_;
};

Expected<DecyclerOscillator, IndicatorError> DecyclerOscillator::create(std::size_t fast, std::size_t slow) {
    // The checks run in this order: zero periods, then the ordering, then the upper limit.
    if (fast == 0 || slow == 0) return unexpected(IndicatorError::zero_period());
    // Equal periods such as 30 and 30 are rejected, because the output would always be 0.
    if (fast >= slow) {
        return unexpected(IndicatorError::invalid_period("fast period must be strictly less than slow period"));
    }
    // Only the slow period is checked against MAX_PERIOD, since fast < slow already keeps fast
    // below it.
    if (slow > MAX_PERIOD) return unexpected(IndicatorError::invalid_period(kMaxPeriodMessage));
    return DecyclerOscillator(fast, slow);
}

IndicatorRow decycler_oscillator_row() {
    // The defaults 30 and 60 satisfy the fast-below-slow rule.
    return make_row<DecyclerOscillator, InputKind::Close, ParamKind::Usize, ParamKind::Usize>(
        "DecyclerOscillator", {30, 60}, "decycler of the fast period minus decycler of the slow period")
        .with_params({window_param("fast period").with_rule("below slow period"),
                      window_param("slow period").at_least(2).with_rule("above fast period")})
        .with_warmup("1");
}

}  // namespace plenko
