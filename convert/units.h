// The unit table: the index is the OptConv button index and the value kept in
// g_SumConversion. The window builds its option buttons from this table.
#pragma once

#include <array>
#include <string_view>

namespace tembrix::convert {

enum class UnitKind { Tempo, Duration, Frequency, Decibel, Linear };

struct Unit {
    int index;
    std::string_view caption;
    std::string_view tooltip;  // empty for the Musical units
    UnitKind kind;
};

inline constexpr std::array<Unit, 11> kUnits{{
    {0, "Bpm", "", UnitKind::Tempo},
    {1, "Seconds", "", UnitKind::Duration},
    {2, "Hz", "", UnitKind::Frequency},
    {3, "dBspl", "dB units", UnitKind::Decibel},
    {4, "Pa", "Pascal units", UnitKind::Linear},
    {5, "dBm", "dB units", UnitKind::Decibel},
    {6, "Watts", "Milliwatt units", UnitKind::Linear},
    {7, "dBu", "dB units", UnitKind::Decibel},
    {8, "Vu", "Voltage units", UnitKind::Linear},
    {9, "dBV", "dB units", UnitKind::Decibel},
    {10, "V", "Voltage units", UnitKind::Linear},
}};

}  // namespace tembrix::convert
