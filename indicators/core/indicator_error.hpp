/*
 * An error is a Kind plus a borrowed message view. Only the invalid_period, invalid_candle and
 * invalid_parameter factories set a message; the others leave it empty. text() builds the readable
 * sentence when it is asked for, prefixing the message with a fixed label for those three kinds.
 * All the allocation happens in text(), so constructing and comparing errors stay constexpr.
 */
#pragma once
// The indicator library's error value. Messages carried by the variants are
// fixed texts with static storage (string literals), so building an error
// never allocates.

#include <string>
#include <string_view>

namespace plenko {

class IndicatorError {
public:
    enum class Kind {
        ZeroPeriod,
        InvalidPeriod,
        NonFiniteInput,
        InvalidCandle,
        ZeroMultiplier,
        InvalidParameter,
    };

    // Equal to zero_period(): ZeroPeriod with an empty message. It is also the value
    // Expected<void, IndicatorError> holds when nothing failed.
    IndicatorError() = default;

    static constexpr IndicatorError zero_period() { return {Kind::ZeroPeriod, {}}; }
    static constexpr IndicatorError invalid_period(std::string_view m) { return {Kind::InvalidPeriod, m}; }
    static constexpr IndicatorError non_finite_input() { return {Kind::NonFiniteInput, {}}; }
    static constexpr IndicatorError invalid_candle(std::string_view m) { return {Kind::InvalidCandle, m}; }
    static constexpr IndicatorError zero_multiplier() { return {Kind::ZeroMultiplier, {}}; }
    static constexpr IndicatorError invalid_parameter(std::string_view m) { return {Kind::InvalidParameter, m}; }

    constexpr Kind kind() const { return kind_; }
    // The view borrows its characters, so the message text must outlive the error.
    constexpr std::string_view message() const { return message_; }

    std::string text() const {
        switch (kind_) {
            case Kind::ZeroPeriod:
                return "period must be greater than zero";
            case Kind::InvalidPeriod:
                return "invalid period: " + std::string(message_);
            case Kind::NonFiniteInput:
                return "input value must be finite (got NaN or infinity)";
            case Kind::InvalidCandle:
                return "invalid candle: " + std::string(message_);
            case Kind::ZeroMultiplier:
                return "multiplier must be greater than zero";
            case Kind::InvalidParameter:
                return "invalid parameter: " + std::string(message_);
        }
        // Reached only for a Kind outside the listed enumerators, for example one produced by a
        // cast.
        return std::string(message_);
    }

    friend constexpr bool operator==(const IndicatorError& a, const IndicatorError& b) {
        // string_view equality compares characters, so two equal texts from different literals
        // give equal errors.
        return a.kind_ == b.kind_ && a.message_ == b.message_;
    }

private:
    // Private, so only the named factories decide which kinds carry a message.
    constexpr IndicatorError(Kind k, std::string_view m) : kind_(k), message_(m) {}

    Kind kind_ = Kind::ZeroPeriod;
    std::string_view message_{};
};

}  // namespace plenko
