#pragma once
// The percent rate of change 100·(x − old)/old, exactly 0 when old is 0, and
// the ring of the last n + 1 closes it reads old from (old is the close n
// bars back, the ring's oldest once it is full). Shared by Roc, Kst and
// Coppock.

#include <cstddef>
#include <optional>

#include "indicators/blocks/ring_window.hpp"

namespace plenko {

inline double percent_change(double x, double old) {
    if (old == 0.0) return 0.0;
    return 100.0 * (x - old) / old;
}

// The close n bars back, once n + 1 closes have been seen.
class LaggedClose {
public:
    explicit LaggedClose(std::size_t n) : closes_(n + 1) {}

    std::optional<double> update(double x) {
        closes_.push(x);
        if (!closes_.full()) return std::nullopt;
        return closes_.oldest();
    }

    std::size_t lag() const { return closes_.length() - 1; }

private:
    RingWindow<double> closes_;
};

}  // namespace plenko
