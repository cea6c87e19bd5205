#pragma once
// The engine's input documents: the fingerprint specification with its
// features, and candles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "indicators/core/candle.hpp"

namespace plenko {

inline constexpr std::uint64_t MAX_DIM = 4096;

// Window z-normalizes each feature within each fingerprint; only the
// analog index selects it (the JSON documents name the first three alone).
enum class NormalizeMode : std::uint8_t { None, ZScore, MinMax, Window };
enum class Metric : std::uint8_t { Cosine, Euclid, Dtw };
enum class PriceField : std::uint8_t { Open, High, Low, Close, Volume };
enum class FeatureKind : std::uint8_t { Indicator, Price, Microstructure };

struct Feature {
    FeatureKind kind = FeatureKind::Indicator;
    PriceField price_field = PriceField::Close;  // price features only
    std::string name;                            // indicator and microstructure features
    std::vector<double> params;
    std::optional<std::string> field;
};

struct FingerprintSpec {
    std::vector<Feature> features;
    std::uint64_t window = 1;
    NormalizeMode normalize = NormalizeMode::None;
    Metric metric = Metric::Cosine;
};

}  // namespace plenko
