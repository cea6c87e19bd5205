#pragma once
// The Hilbert-transform cycle engine behind the dominant-cycle, phase,
// phasor, trend-mode and MESA members. Per accepted close:
//  1. once 4 closes are held, smooth = (4x + 3x1 + 2x2 + x3)/10 enters a ring
//     of 7 and a ring of 50;
//  2. band factor b = 0.075·clamp(P, 6, 50) + 0.54 with the previous bar's P;
//     T(r) = (0.0962·r0 + 0.5769·r2 − 0.5769·r4 − 0.0962·r6)·b, r0 newest;
//  3. once 7 smoothed prices are held, detrender = T(smooth); once 7
//     detrender values are held, Q1 = T(detrender) and I1 = the detrender
//     value 3 bars ago;
//  4. once 7 values each of Q1 and I1 are held, jI = T(I1), jQ = T(Q1), and
//     the smoothed I2, Q2 and the phasor products Re, Im move on;
//  5. on every bar, from the first: the period p = 2π/atan2(Im, Re) when
//     both |Re| and |Im| exceed the double epsilon, else the previous P;
//     limited to [0.67P, 1.5P] and [6, 50]; P = 0.2p + 0.8P and the smoothed
//     period SP = 0.33P + 0.67SP. With Re = Im = 0 before step 4 first runs
//     (bar 22), P climbs toward 6 from 0;
//  6. from the first smoothed price, the DC phase over the last
//     K = ⌊SP + 0.5⌋ smoothed prices (at least 1, at most the number held).

#include <array>
#include <cmath>
#include <cstddef>

#include "indicators/blocks/true_range.hpp"

namespace plenko {

inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kDoubleEpsilon = 2.220446049250313e-16;

// The last N values, newest at age 0. Each value is written twice, N slots
// apart, so the last N values always lie contiguously behind the newest:
// reading them needs no wrap-around test.
template <std::size_t N>
class RecentValues {
public:
    void push(double x) {
        head_ = head_ + 1 == N ? 0 : head_ + 1;
        buf_[head_] = x;
        buf_[head_ + N] = x;
        if (count_ < N) ++count_;
    }
    // newest()[-age] is the value `age` pushes back, for age < size().
    const double* newest() const { return buf_.data() + head_ + N; }
    double operator[](std::size_t age) const { return buf_[head_ + N - age]; }
    std::size_t size() const { return count_; }
    bool full() const { return count_ == N; }

private:
    std::array<double, 2 * N> buf_{};
    std::size_t head_ = N - 1;
    std::size_t count_ = 0;
};

// sin(2πj/K) and cos(2πj/K) for every K from 1 to 50 and j < K, the angle
// formed as (2π·j)/K. Built once per process on first use (a function-local
// static, so concurrent first uses are safe) and shared read-only.
class DcPhaseTables {
public:
    static constexpr std::size_t kMaxLength = 50;

    static const DcPhaseTables& get() {
        static const DcPhaseTables tables;
        return tables;
    }
    const double* sines(std::size_t k) const { return sin_.data() + offset(k); }
    const double* cosines(std::size_t k) const { return cos_.data() + offset(k); }

private:
    static constexpr std::size_t offset(std::size_t k) { return k * (k - 1) / 2; }

    DcPhaseTables() {
        for (std::size_t k = 1; k <= kMaxLength; ++k) {
            for (std::size_t j = 0; j < k; ++j) {
                // Read through a volatile so the library's sin and cos run
                // here, at run time, and the compiler cannot fold them.
                volatile double angle = 6.283185307179586 * static_cast<double>(j) / static_cast<double>(k);
                sin_[offset(k) + j] = std::sin(angle);
                cos_[offset(k) + j] = std::cos(angle);
            }
        }
    }

    std::array<double, kMaxLength*(kMaxLength + 1) / 2> sin_{};
    std::array<double, kMaxLength*(kMaxLength + 1) / 2> cos_{};
};

class HilbertCycle {
public:
    // with_phase: run step 6 (the members that report no phase skip it; it
    // feeds nothing back into the engine).
    explicit HilbertCycle(bool with_phase)
        : with_phase_(with_phase), tables_(with_phase ? &DcPhaseTables::get() : nullptr) {}

    void update(double x) {
        ++bars_;
        closes_.push(x);
        const double b = 0.075 * clamp_period(period_) + 0.54;
        if (closes_.full()) {
            smooth_ = (4.0 * x + 3.0 * closes_[1] + 2.0 * closes_[2] + closes_[3]) / 10.0;
            smooth7_.push(smooth_);
            smooth50_.push(smooth_);
            if (smooth7_.full()) {
                detrender_.push(hilbert_term(smooth7_, b));
                if (detrender_.full()) {
                    q1_ = hilbert_term(detrender_, b);
                    i1_ = detrender_[3];
                    q1s_.push(q1_);
                    i1s_.push(i1_);
                    if (q1s_.full() && i1s_.full()) advance_phasor(b);
                }
            }
        }
        advance_period();
        if (with_phase_ && has_smooth()) advance_phase();
    }

    std::size_t bars() const { return bars_; }
    // Step 1 has run (bar 4 on).
    bool has_smooth() const { return smooth50_.size() > 0; }
    // Step 4 has run (bar 22 on).
    bool has_phasor() const { return has_phasor_; }
    double smooth() const { return smooth_; }
    double in_phase() const { return i1_; }    // I1, 0 before bar 16
    double quadrature() const { return q1_; }  // Q1, 0 before bar 16
    double period() const { return period_; }
    double smooth_period() const { return smooth_period_; }
    // Step 6 (bar 4 on): the DC phase in degrees and the K it used.
    double dc_phase() const { return phase_; }
    std::size_t dc_length() const { return dc_length_; }

private:
    static double clamp_period(double p) { return min_keeping_numbers(max_keeping_numbers(p, 6.0), 50.0); }

    template <std::size_t N>
    static double hilbert_term(const RecentValues<N>& r, double b) {
        return (0.0962 * r[0] + 0.5769 * r[2] - 0.5769 * r[4] - 0.0962 * r[6]) * b;
    }

    void advance_phasor(double b) {
        const double ji = hilbert_term(i1s_, b);
        const double jq = hilbert_term(q1s_, b);
        const double i2 = 0.2 * (i1_ - jq) + 0.8 * i2_;
        const double q2 = 0.2 * (q1_ + ji) + 0.8 * q2_;
        re_ = 0.2 * (i2 * i2_ + q2 * q2_) + 0.8 * re_;
        im_ = 0.2 * (i2 * q2_ - q2 * i2_) + 0.8 * im_;
        i2_ = i2;
        q2_ = q2;
        has_phasor_ = true;
    }

    void advance_period() {
        double p = period_;
        if (std::fabs(re_) > kDoubleEpsilon && std::fabs(im_) > kDoubleEpsilon) {
            p = 6.283185307179586 / std::atan2(im_, re_);
        }
        p = min_keeping_numbers(p, 1.5 * period_);
        p = max_keeping_numbers(p, 0.67 * period_);
        p = clamp_period(p);
        period_ = 0.2 * p + 0.8 * period_;
        smooth_period_ = 0.33 * period_ + 0.67 * smooth_period_;
    }

    void advance_phase() {
        // K in floating point first: SP is finite and positive from bar 1.
        double k = std::floor(smooth_period_ + 0.5);
        k = max_keeping_numbers(k, 1.0);
        k = min_keeping_numbers(k, static_cast<double>(smooth50_.size()));
        const std::size_t len = static_cast<std::size_t>(k);
        const double* sines = tables_->sines(len);
        const double* cosines = tables_->cosines(len);
        const double* smooth = smooth50_.newest();
        double real = 0.0;
        double imag = 0.0;
        for (std::size_t j = 0; j < len; ++j) {
            const double s = *(smooth - j);
            real = real + sines[j] * s;
            imag = imag + cosines[j] * s;
        }
        double phase;
        if (std::fabs(imag) > 0.001) {
            phase = std::atan(real / imag) * kDegreesPerRadian + 90.0;
        } else {
            phase = real < 0.0 ? 0.0 : 180.0;
        }
        phase = phase + 360.0 / smooth_period_;
        if (imag < 0.0) phase = phase + 180.0;
        if (phase > 315.0) phase = phase - 360.0;
        phase_ = phase;
        dc_length_ = len;
    }

    bool with_phase_;
    const DcPhaseTables* tables_;
    std::size_t bars_ = 0;
    RecentValues<4> closes_;
    RecentValues<7> smooth7_;
    RecentValues<50> smooth50_;
    RecentValues<7> detrender_;
    RecentValues<7> q1s_;
    RecentValues<7> i1s_;
    double smooth_ = 0.0;
    double q1_ = 0.0;
    double i1_ = 0.0;
    double i2_ = 0.0;
    double q2_ = 0.0;
    double re_ = 0.0;
    double im_ = 0.0;
    double period_ = 0.0;
    double smooth_period_ = 0.0;
    double phase_ = 0.0;
    std::size_t dc_length_ = 0;
    bool has_phasor_ = false;
};

}  // namespace plenko
