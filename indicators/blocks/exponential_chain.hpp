#pragma once
// K exponential averages of one length in series: each value a stage yields
// (its seed included) is fed to the next stage on the same bar. A stage whose
// result is not finite (only reachable through overflow) ends the bar; the
// stages before it have already advanced. Shared by Dema, Tema, T3 and
// GeneralizedDema.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "indicators/blocks/exponential_average.hpp"
#include "indicators/core/batch_run.hpp"
#include "indicators/core/fma_clones.hpp"

namespace plenko {

template <std::size_t K>
class ExponentialChain {
public:
    explicit ExponentialChain(std::size_t n) : stages_(make(n, std::make_index_sequence<K>{})) {}

    // True when every stage yielded a finite value on this input.
    PLENKO_FMA_CLONES bool update(double x) {
        double v = x;
        for (ExponentialAverage& stage : stages_) {
            const auto r = stage.update(v);
            if (!r || !std::isfinite(*r)) return false;
            v = *r;
        }
        return true;
    }

    // The batch form of a chained member: update over x[0..count), and for
    // each input whose every stage yielded a finite value the member's
    // combination of the stage values, combine(e) with e[k] the value of
    // stage k; a non-finite combination yields nothing, like an overflowing
    // stage. Results go to value[i] and has[i].
    template <class Combine>
    void update_run(const double* x, std::size_t count, double* value, std::uint8_t* has, Combine combine) {
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        std::size_t i = warm_up(
            count, [&] { return stages_[K - 1].ready(); },
            [&](std::size_t k) {
                const double r = update(x[k]) ? combine(current()) : nan;
                const bool ok = std::isfinite(r);
                value[k] = ok ? r : nan;
                has[k] = ok ? 1 : 0;
            });
        if (i == count) return;
        // Every stage seeded: the stages in registers, one fused multiply-add
        // each per input, in series.
        std::array<double, K> e = current();
        // Every stage has the same length; a copy, so that stores to the
        // outputs cannot reach its coefficients and force reloads.
        const auto stage = stages_[0];
        for (; i < count; ++i) {
            double v = x[i];
            std::size_t k = 0;
            for (; k < K; ++k) {
                e[k] = stage.next(v, e[k]);
                if (!std::isfinite(e[k])) [[unlikely]]
                    break;
                v = e[k];
            }
            const double r = k == K ? combine(e) : nan;
            const bool ok = std::isfinite(r);
            value[i] = ok ? r : nan;
            has[i] = ok ? 1 : 0;
        }
        for (std::size_t k = 0; k < K; ++k) stages_[k].resume(e[k]);
    }

    // Current value of stage k (0 is fed the input).
    double operator[](std::size_t k) const { return stages_[k].value(); }
    std::size_t length() const { return stages_[0].length(); }

private:
    std::array<double, K> current() const {
        std::array<double, K> e;
        for (std::size_t k = 0; k < K; ++k) e[k] = stages_[k].value();
        return e;
    }

    template <std::size_t... I>
    static std::array<ExponentialAverage, K> make(std::size_t n, std::index_sequence<I...>) {
        return {((void)I, ExponentialAverage(n))...};
    }

    std::array<ExponentialAverage, K> stages_;
};

}  // namespace plenko
