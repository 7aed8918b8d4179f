/*
 * These numbers name the grading scales, and stored data and the scale table meet through them, so
 * an existing number must keep its meaning.
 */
#pragma once

namespace vellora {

// The grading scales, stored and written as their numbers; Unknown stands for no scale.
enum class GradingSystemEnum
{
    Unknown = 0,
    // From here the numbers run on without a gap, because the table in gradingsystemextensions.cpp
    // finds a scale at its number minus one and stops the program when a row is out of order.
    Germany1To6 = 1,
    Germany1To6Tendency = 2,
    Germany1To6QuarterGrades = 3,
    Germany15Points = 4,
    GermanyTertiary = 5,
    GermanyDecimal = 6,
    Germany1To8Decimal = 7,
    GermanyHalf1To6 = 8,
    GermanyHamburg = 9,
    GermanyHamburgTendency = 10,
    Germany1To10HalfGrades = 11,
    Austria1To5 = 12,
    Austria1To5Tendency = 13,
    Austria1To5QuarterGrades = 14,
    Austria1vTo5gTendency = 15,
    Austria1vTo5gQuarterGrades = 16,
    Switzerland6To1 = 17,
    Switzerland6To1HalfGrades = 18,
    Switzerland6To1QuarterGrades = 19,
    Switzerland6To1Decimal = 20,
    Percent = 21,
    Germany0To20 = 22,
    Germany0To15HalfGrades = 23,
    Germany1To5Tendency = 24,
    Germany1To7Tendency = 25,
    Germany1To8Tendency = 26,
    Germany1To8 = 27,
    GermanyVToN = 28,
    UsaAToF = 29,
    UsaAToFTendency = 30,
    GreatBritainAToU = 31,
    Netherlands10To1 = 32,
    Bulgaria6To1 = 33,
    Denmark12ToMinus3 = 34,
    Estoria5To1 = 35,
    France20To0 = 36,
    Austria4To0 = 37,
};

} // namespace vellora
