#pragma once
// One-bar changes of a pair: dx = x − previous x and dy = y − previous y,
// both from the previous accepted pair; the first pair only records them.

#include <optional>

namespace plenko::pair {

class OneBarChanges {
public:
    struct Change {
        double dx;
        double dy;
    };

    std::optional<Change> push(double x, double y) {
        const bool first = !has_previous_;
        const Change c{x - previous_x_, y - previous_y_};
        previous_x_ = x;
        previous_y_ = y;
        has_previous_ = true;
        if (first) return std::nullopt;
        return c;
    }

private:
    double previous_x_ = 0.0;
    double previous_y_ = 0.0;
    bool has_previous_ = false;
};

}  // namespace plenko::pair
