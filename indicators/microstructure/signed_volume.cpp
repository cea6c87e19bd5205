// SignedVolume: the signed size of the bar's last trade (+size for a buy, −size for a sell).

#include <cstddef>
#include <optional>
#include <span>

#include "indicators/core/indicator_row.hpp"
#include "indicators/microstructure/cores/trade_terms.hpp"

namespace plenko {

class SignedVolume {
public:
    static SignedVolume create() { return {}; }

    std::optional<double> update(std::span<const Trade> trades) {
        if (trades.empty()) return std::nullopt;
        return microstructure::signed_size(trades.back());
    }

    std::size_t warmup_period() const { return 1; }
};

IndicatorRow signed_volume_row() {
    return make_row<SignedVolume, InputKind::Trades>("SignedVolume", {}, "signed size of the bar's last trade")
        .with_warmup("1");
}

}  // namespace plenko
