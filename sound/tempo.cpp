#include "sound/tempo.h"

#include <numeric>

#include "engine/decimal.h"

namespace tembrix::sound {

std::optional<Tempo> ParseTempo(std::string_view text) {
    const engine::DecimalResult parsed = engine::ParseDecimal(text);
    if (!parsed.ok()) return std::nullopt;
    if (engine::Compare(parsed.value, engine::Decimal::FromInt(kMinTempoBpm)) < 0 ||
        engine::Compare(parsed.value, engine::Decimal::FromInt(kMaxTempoBpm)) > 0)
        return std::nullopt;
    const engine::DecimalResult kept = engine::RoundPlaces(parsed.value, kTempoPlaces);
    if (!kept.ok()) return std::nullopt;
    // At most 400 * 10^9 over 10^9: both fit 64 bits.
    uint64_t denominator = 1;
    for (int i = 0; i < kept.value.scale(); ++i) denominator *= 10;
    const auto numerator = static_cast<uint64_t>(kept.value.coefficient());
    const uint64_t common = std::gcd(numerator, denominator);
    return Tempo{numerator / common, denominator / common};
}

Tempo ClampedTempo(const Tempo& tempo) {
    const uint128 numerator = tempo.numerator;
    const uint128 denominator = tempo.denominator;
    if (denominator == 0 || numerator < denominator * kMinTempoBpm) return Tempo{kMinTempoBpm, 1};
    if (numerator > denominator * kMaxTempoBpm) return Tempo{kMaxTempoBpm, 1};
    return tempo;
}

double TempoBpm(const Tempo& tempo) {
    return static_cast<double>(tempo.numerator) / static_cast<double>(tempo.denominator);
}

uint64_t ClickSample(uint64_t clicks, const Tempo& tempo, uint32_t perBeat, uint32_t rate) {
    // 2 * clicks * 60 * rate * denominator < 2 * 2^59 * 2^6 * 2^32 * 2^30
    // fits 128 bits; the divisor is below 400 * 10^9 * 2^32.
    const uint128 dividend = uint128(clicks) * 60u * rate * tempo.denominator;
    const uint128 divisor = uint128(tempo.numerator) * perBeat;
    return static_cast<uint64_t>((2 * dividend + divisor) / (2 * divisor));
}

}  // namespace tembrix::sound
