// Ulcer index of a level series: from the n-th close on, the percentage
// drawdown of the close from the highest of the last n closes is squared; the
// value is the root of the mean of the last n squares, first at close 2n − 1.

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "indicators/blocks/window_length.hpp"
#include "indicators/core/checked.hpp"
#include "indicators/core/expected.hpp"
#include "indicators/core/indicator_error.hpp"
#include "indicators/core/indicator_row.hpp"
#include "indicators/statistics/cores/resummed_sum.hpp"

namespace plenko {

// Highest of the last n values over a monotonic deque (values strictly
// decreasing from front to back), O(1) amortised per value. Its storage
// grows with the values seen and never beyond n entries.
class RollingHigh {
public:
    explicit RollingHigh(std::size_t n) : n_(n) {}

    // Admits x and returns the highest of the last n values.
    double push(double x);
    // True once n values have been admitted.
    bool full() const { return seen_ >= n_; }

private:
    struct Entry {
        std::size_t seq;
        double value;
    };
    Entry& at(std::size_t i) { return buf_[(head_ + i) % buf_.size()]; }
    void grow();

    std::size_t n_;
    std::size_t seen_ = 0;
    std::vector<Entry> buf_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

class UlcerIndex {
public:
    static Expected<UlcerIndex, IndicatorError> create(std::size_t period);
    std::optional<double> update(double close);
    std::size_t warmup_period() const;

private:
    explicit UlcerIndex(std::size_t n);
    std::size_t n_;
    RollingHigh high_;
    ResummedSum squares_;
};

void RollingHigh::grow() {
    // Doubling from 8, capped at n; the full n is reserved once n values have
    // been seen, so nothing is allocated after that.
    std::size_t want = buf_.empty() ? 8 : buf_.size() * 2;
    if (full() || want > n_) want = n_;
    if (want <= buf_.size()) return;
    std::vector<Entry> next;
    next.reserve(want);
    for (std::size_t i = 0; i < size_; ++i) next.push_back(at(i));
    next.resize(want);
    buf_.swap(next);
    head_ = 0;
}

double RollingHigh::push(double x) {
    const std::size_t seq = seen_++;
    // The front leaves when it is n values old.
    if (size_ > 0 && at(0).seq + n_ <= seq) {
        head_ = (head_ + 1) % buf_.size();
        --size_;
    }
    while (size_ > 0 && at(size_ - 1).value <= x) --size_;
    if (size_ == buf_.size() || (full() && buf_.size() < n_)) grow();
    at(size_) = Entry{seq, x};
    ++size_;
    return at(0).value;
}

UlcerIndex::UlcerIndex(std::size_t n) : n_(n), high_(n), squares_(n) {}

Expected<UlcerIndex, IndicatorError> UlcerIndex::create(std::size_t period) {
    if (auto ok = check_period(period); !ok) return unexpected(ok.error());
    return UlcerIndex(period);
}

std::size_t UlcerIndex::warmup_period() const { return sat_sub(sat_add(n_, n_), 1); }

std::optional<double> UlcerIndex::update(double close) {
    const double high = high_.push(close);
    if (!high_.full()) return std::nullopt;
    const double percent = high == 0.0 ? 0.0 : 100.0 * (close - high) / high;
    squares_.push(percent * percent);
    if (!squares_.full()) return std::nullopt;
    return std::sqrt(squares_.sum() / static_cast<double>(n_));
}

IndicatorRow ulcer_index_row() {
    return make_row<UlcerIndex, InputKind::Close, ParamKind::Usize>(
        "UlcerIndex", {14},
        "root mean square percentage drawdown from the n-bar high over the last n closes")
        .with_params({window_param("period", "n")})
        .with_warmup("2n − 1");
}

}  // namespace plenko
