/*
 * Builds the factory's list of indicator rows by running each family's registration function in a
 * fixed order. Each call gets a FamilyRows built over the shared `rows` vector and tagged with the
 * family's name, so rows land in `rows` family by family, in the order of the blocks below.
 */
#include "factory/families.hpp"

namespace plenko {

// Each family folder under indicators/ provides one registration function.
// Add a line here (declaration and call) when a family lands.
void register_statistics(FamilyRows& rows);
void register_moving_averages(FamilyRows& rows);
void register_volatility(FamilyRows& rows);
void register_cycles(FamilyRows& rows);
void register_market_profile(FamilyRows& rows);
void register_candlestick(FamilyRows& rows);
void register_volume(FamilyRows& rows);
void register_demark(FamilyRows& rows);
void register_trend(FamilyRows& rows);
void register_momentum(FamilyRows& rows);
void register_pivots(FamilyRows& rows);
void register_chart_patterns(FamilyRows& rows);
void register_pair(FamilyRows& rows);
void register_microstructure(FamilyRows& rows);

// Each family sits in its own block, so its FamilyRows is destroyed before the next family's is
// constructed. Whatever that wrapper does on destruction finishes for one family before the next
// family starts. Moving a call outside its block, or sharing one wrapper between families, would
// change that order.
void register_families(std::vector<IndicatorRow>& rows) {
    {
        // The string is the family name the wrapper is built with.
        FamilyRows family(rows, "statistics");
        register_statistics(family);
    }
    {
        FamilyRows family(rows, "moving_averages");
        register_moving_averages(family);
    }
    {
        FamilyRows family(rows, "volatility");
        register_volatility(family);
    }
    {
        FamilyRows family(rows, "cycles");
        register_cycles(family);
    }
    {
        FamilyRows family(rows, "market_profile");
        register_market_profile(family);
    }
    {
        FamilyRows family(rows, "candlestick");
        register_candlestick(family);
    }
    {
        FamilyRows family(rows, "volume");
        register_volume(family);
    }
    {
        FamilyRows family(rows, "demark");
        register_demark(family);
    }
    {
        FamilyRows family(rows, "trend");
        register_trend(family);
    }
    {
        FamilyRows family(rows, "momentum");
        register_momentum(family);
    }
    {
        FamilyRows family(rows, "pivots");
        register_pivots(family);
    }
    {
        FamilyRows family(rows, "chart_patterns");
        register_chart_patterns(family);
    }
    {
        FamilyRows family(rows, "pair");
        register_pair(family);
    }
    {
        FamilyRows family(rows, "microstructure");
        register_microstructure(family);
    }
}

}  // namespace plenko
