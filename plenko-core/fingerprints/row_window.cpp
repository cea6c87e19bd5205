/*
 * Keeps the latest rows in a ring of `window` slots of `width` doubles each. `push` fills free
 * slots first, then overwrites the oldest slot and advances `head_`. The flatten calls read slots
 * starting at `head_`, so the output runs oldest first.
 */
#include "plenko-core/fingerprints/row_window.hpp"

#include <algorithm>

namespace plenko {

RowWindow::RowWindow(std::size_t width, std::size_t window) : width_(width), window_(window) {
    ring_.resize(width_ * window_);
}

void RowWindow::push(std::span<const double> row) {
    if (window_ == 0) return;
    std::size_t slot;
    if (count_ < window_) {
        slot = (head_ + count_) % window_;
        ++count_;
    } else {
        slot = head_;
        head_ = (head_ + 1) % window_;
    }
    // A row longer than `width_` is cut short; a shorter row leaves the rest of its slot holding
    // whatever that slot held before.
    std::copy_n(row.begin(), std::min(row.size(), width_), ring_.begin() + static_cast<std::ptrdiff_t>(slot * width_));
}

void RowWindow::flatten_into(double* out) const {
    flatten_rows(
        width_, window_, [this](std::size_t i) { return ring_.data() + ((head_ + i) % window_) * width_; }, out);
}

Fingerprint RowWindow::flatten(std::int64_t ts) const {
    Fingerprint fp;
    fp.values.resize(width_ * window_);
    flatten_into(fp.values.data());
    fp.ts = ts;
    return fp;
}

}  // namespace plenko
