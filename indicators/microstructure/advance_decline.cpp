// AdvanceDecline: running total of advancers minus decliners since the first cross-section.

#include <cmath>
#include <cstddef>
#include <optional>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/breadth_counts.hpp"

namespace plenko {

// Accumulates advancers minus decliners across every cross-section since construction. total_ is
// never reset, so each result depends on all earlier calls.
class AdvanceDecline {
public:
    static AdvanceDecline create() { return {}; }

    std::optional<double> update(const CrossSection& cs) {
        const microstructure::BreadthCounts c = microstructure::count_breadth(cs);
        // Counts are doubles, so a net decline subtracts rather than wrapping. For example, a
        // total of 5 followed by 2 up and 6 down gives 1.
        total_ = total_ + (c.advancers - c.decliners);
        return total_;
    }

    std::size_t warmup_period() const { return 1; }

private:
    double total_ = 0.0;
};

IndicatorRow advance_decline_row() {
    return make_row<AdvanceDecline, InputKind::CrossSection>("AdvanceDecline", {},
                                                             "running total of advancers − decliners")
        .with_warmup("1");
}

}  // namespace plenko
