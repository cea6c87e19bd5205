// The candlestick family: single-candle shapes, multi-candle reversal and
// continuation patterns, three candle-shape measures and the Heikin-Ashi
// transforms. Pattern members yield +1, -1 or 0 on every candle after their
// span; the measures and Heikin-Ashi members yield values.

#include "indicators/core/indicator_row.hpp"

namespace plenko {

// Each member's source file makes its row; this list is the family's order
// in the factory table.
IndicatorRow doji_row();
// Each declaration must match, by name and return type, a *_row function defined in a member's
// file, such as long_legged_doji_row in long_legged_doji.cpp.
IndicatorRow dragonfly_doji_row();
IndicatorRow gravestone_doji_row();
// The single-candle shapes shown, such as LongLeggedDoji, Marubozu and OpeningMarubozu, use a
// one-bar span and warmup "1".
IndicatorRow long_legged_doji_row();
IndicatorRow rickshaw_man_row();
IndicatorRow hammer_row();
IndicatorRow hanging_man_row();
IndicatorRow inverted_hammer_row();
IndicatorRow shooting_star_row();
IndicatorRow takuri_row();
IndicatorRow belt_hold_row();
IndicatorRow marubozu_row();
IndicatorRow closing_marubozu_row();
IndicatorRow opening_marubozu_row();
// LongLine sits among the single-candle shapes but spans five bars and has warmup "5", because it
// compares the current body with the mean of the last five bodies.
IndicatorRow long_line_row();
IndicatorRow short_line_row();
IndicatorRow spinning_top_row();
IndicatorRow high_wave_row();
IndicatorRow harami_row();
IndicatorRow harami_cross_row();
IndicatorRow engulfing_row();
// The two-bar patterns shown (PiercingDarkCloud, Kicking, KickingByLength, SeparatingLines,
// MatchingLow, HomingPigeon, InNeck, OnNeck) all have warmup "2".
IndicatorRow piercing_dark_cloud_row();
IndicatorRow counterattack_row();
IndicatorRow kicking_row();
IndicatorRow kicking_by_length_row();
IndicatorRow separating_lines_row();
IndicatorRow matching_low_row();
IndicatorRow homing_pigeon_row();
IndicatorRow tweezer_row();
IndicatorRow doji_star_row();
IndicatorRow in_neck_row();
IndicatorRow on_neck_row();
IndicatorRow thrusting_row();
// MorningEveningStar, MorningDojiStar and IdenticalThreeCrows span three bars with warmup "3".
IndicatorRow morning_evening_star_row();
IndicatorRow morning_doji_star_row();
IndicatorRow evening_doji_star_row();
IndicatorRow abandoned_baby_row();
IndicatorRow tristar_row();
IndicatorRow three_inside_row();
IndicatorRow three_outside_row();
IndicatorRow three_soldiers_or_crows_row();
IndicatorRow identical_three_crows_row();
IndicatorRow advance_block_row();
IndicatorRow stalled_pattern_row();
IndicatorRow two_crows_row();
IndicatorRow upside_gap_two_crows_row();
IndicatorRow three_stars_in_south_row();
IndicatorRow unique_three_river_row();
IndicatorRow stick_sandwich_row();
IndicatorRow tasuki_gap_row();
IndicatorRow gap_side_by_side_white_row();
IndicatorRow upside_gap_three_methods_row();
IndicatorRow downside_gap_three_methods_row();
IndicatorRow hikkake_row();
IndicatorRow hikkake_modified_row();
IndicatorRow three_line_strike_row();
IndicatorRow concealing_baby_swallow_row();
IndicatorRow breakaway_row();
// LadderBottom, MatHold and RisingThreeMethods span five bars with warmup "5".
IndicatorRow ladder_bottom_row();
IndicatorRow mat_hold_row();
IndicatorRow rising_three_methods_row();
IndicatorRow falling_three_methods_row();
IndicatorRow body_size_pct_row();
IndicatorRow close_vs_open_row();
IndicatorRow wick_ratio_row();
IndicatorRow heikin_ashi_row();
IndicatorRow smoothed_heikin_ashi_row();
IndicatorRow heikin_ashi_oscillator_row();

// Calls each declared *_row function exactly once, in declaration order, so a new member needs
// both a declaration above and a rows.add call here.
void register_candlestick(FamilyRows& rows) {
    rows.add(doji_row());
    rows.add(dragonfly_doji_row());
    rows.add(gravestone_doji_row());
    rows.add(long_legged_doji_row());
    rows.add(rickshaw_man_row());
    rows.add(hammer_row());
    rows.add(hanging_man_row());
    rows.add(inverted_hammer_row());
    rows.add(shooting_star_row());
    rows.add(takuri_row());
    rows.add(belt_hold_row());
    // Marubozu needs both shadows to be exactly 0, while OpeningMarubozu needs body >= 0.7 range
    // and only the opening shadow within 0.05 of the range, so one candle can set both rows.
    rows.add(marubozu_row());
    rows.add(closing_marubozu_row());
    rows.add(opening_marubozu_row());
    rows.add(long_line_row());
    rows.add(short_line_row());
    rows.add(spinning_top_row());
    rows.add(high_wave_row());
    rows.add(harami_row());
    rows.add(harami_cross_row());
    rows.add(engulfing_row());
    rows.add(piercing_dark_cloud_row());
    rows.add(counterattack_row());
    // Kicking and KickingByLength judge the same near-marubozu pair differently: Kicking signs by
    // the direction of the pair, KickingByLength by the colour of the longer body, so a
    // black-then-white kick with a longer black body gives +1 from Kicking and -1 from
    // KickingByLength.
    rows.add(kicking_row());
    rows.add(kicking_by_length_row());
    rows.add(separating_lines_row());
    rows.add(matching_low_row());
    rows.add(homing_pigeon_row());
    rows.add(tweezer_row());
    rows.add(doji_star_row());
    // InNeck and OnNeck share neck_setup and differ only in where the white close must land, near
    // the black close or near the black low.
    rows.add(in_neck_row());
    rows.add(on_neck_row());
    rows.add(thrusting_row());
    rows.add(morning_evening_star_row());
    rows.add(morning_doji_star_row());
    rows.add(evening_doji_star_row());
    rows.add(abandoned_baby_row());
    rows.add(tristar_row());
    rows.add(three_inside_row());
    rows.add(three_outside_row());
    rows.add(three_soldiers_or_crows_row());
    rows.add(identical_three_crows_row());
    rows.add(advance_block_row());
    rows.add(stalled_pattern_row());
    rows.add(two_crows_row());
    rows.add(upside_gap_two_crows_row());
    rows.add(three_stars_in_south_row());
    rows.add(unique_three_river_row());
    rows.add(stick_sandwich_row());
    rows.add(tasuki_gap_row());
    rows.add(gap_side_by_side_white_row());
    rows.add(upside_gap_three_methods_row());
    rows.add(downside_gap_three_methods_row());
    rows.add(hikkake_row());
    rows.add(hikkake_modified_row());
    rows.add(three_line_strike_row());
    rows.add(concealing_baby_swallow_row());
    rows.add(breakaway_row());
    rows.add(ladder_bottom_row());
    rows.add(mat_hold_row());
    rows.add(rising_three_methods_row());
    rows.add(falling_three_methods_row());
    rows.add(body_size_pct_row());
    rows.add(close_vs_open_row());
    rows.add(wick_ratio_row());
    rows.add(heikin_ashi_row());
    rows.add(smoothed_heikin_ashi_row());
    rows.add(heikin_ashi_oscillator_row());
}

}  // namespace plenko
