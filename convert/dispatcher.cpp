// The unit option buttons. A click converts the displayed value from the
// unit it is expressed in (g_SumConversion) to the chosen unit. Rules are
// tried in a fixed order, and it is the order that decides the odd pairs:
// from any decibel unit to a linear one, the linear unit alone picks the
// formula (dBm to Pa applies the dBspl formula to the dBm number).
#include "convert/dispatcher.h"

#include "convert/math.h"
#include "convert/units.h"

namespace tembrix::convert {

namespace {

using Formula = engine::ValueResult (*)(const engine::Value&);

struct LinearFormulas {
    Formula towardDecibels;
    Formula fromDecibels;
};

constexpr int kBpm = 0, kSeconds = 1, kHz = 2;

bool IsKind(int index, UnitKind kind) {
    return index >= 0 && index < static_cast<int>(kUnits.size()) && kUnits[index].kind == kind;
}
bool IsDecibel(int index) { return IsKind(index, UnitKind::Decibel); }
bool IsLinear(int index) { return IsKind(index, UnitKind::Linear); }

// Only called for a linear unit index (4, 6, 8, 10).
LinearFormulas FormulasOf(int linearIndex) {
    switch (linearIndex) {
        case 4: return {Math::PascalToDbSpl, Math::DbSplToPascal};
        case 6: return {Math::WattsToDbm, Math::DbmToWatts};
        case 8: return {Math::VoltsToDbu, Math::DbuToVolts};
        default: return {Math::VoltsToDbv, Math::DbvToVolts};
    }
}

// The hertz value with the note type taken back out before HzToBpm.
engine::ValueResult ScaledBack(const engine::Value& value, int32_t noteType) {
    engine::Value divisor;
    if (noteType == 2) divisor = int16_t{3};
    else if (noteType == 1) divisor = int16_t{4};
    else return {value};
    engine::ValueResult share = Divide(value, divisor);
    if (!share.ok()) return share;
    return Subtract(value, share.value);
}

using TimingFormula = engine::ValueResult (*)(const engine::Value&, const engine::Value&, const engine::Value&);

engine::ValueResult Timing(TimingFormula formula, const engine::ValueResult& argument, const ConversionInputs& in) {
    if (!argument.ok()) return argument;
    return formula(argument.value, in.bars, in.beats);
}

// The six pairs of distinct musical units; false for any other pair. The
// note-type value is computed only for the pairs that use it, so a value
// that cannot be scaled fails only those.
bool MusicalPair(int current, int chosen, const ConversionInputs& in, engine::ValueResult& out) {
    auto adjusted = [&] { return Math::AdjustNoteType(in.value, in.noteType); };
    if (current == kBpm && chosen == kSeconds) out = Timing(Math::BpmToSeconds, adjusted(), in);
    else if (current == kBpm && chosen == kHz) out = Timing(Math::BpmToHz, adjusted(), in);
    else if (current == kSeconds && chosen == kBpm) out = Timing(Math::SecondsToBpm, adjusted(), in);
    else if (current == kSeconds && chosen == kHz) out = Timing(Math::SecondsToHz, {in.value}, in);
    else if (current == kHz && chosen == kBpm) out = Timing(Math::HzToBpm, ScaledBack(in.value, in.noteType), in);
    else if (current == kHz && chosen == kSeconds) out = Timing(Math::HzToSeconds, {in.value}, in);
    else return false;
    return true;
}

}  // namespace

engine::ValueResult ConvertUnits(int current, int chosen, const ConversionInputs& in) {
    engine::ValueResult out;
    if (MusicalPair(current, chosen, in, out)) return out;
    if (IsDecibel(current)) {
        if (IsLinear(chosen)) return FormulasOf(chosen).fromDecibels(in.value);
        return {in.value};
    }
    if (IsDecibel(chosen)) {
        if (IsLinear(current)) return FormulasOf(current).towardDecibels(in.value);
        return {in.value};
    }
    if (IsLinear(chosen)) {
        // Linear to linear goes through decibels, even to the same unit; from a
        // musical unit the first stage is skipped and the formula sees empty (0).
        engine::ValueResult t;
        if (IsLinear(current)) {
            t = FormulasOf(current).towardDecibels(in.value);
            if (!t.ok()) return t;
        }
        return FormulasOf(chosen).fromDecibels(t.value);
    }
    return {};
}

engine::Result<ConversionInputs> ReadConversionInputs(std::string_view displayText, std::string_view barsText,
                                              std::string_view beatsText, int32_t noteType) {
    engine::DecimalResult value = engine::ParseDecimal(displayText);
    if (!value.ok()) return {{}, value.status};
    engine::DecimalResult bars = engine::ParseDecimal(barsText);
    if (!bars.ok()) return {{}, bars.status};
    engine::DecimalResult beats = engine::ParseDecimal(beatsText);
    if (!beats.ok()) return {{}, beats.status};
    return {{engine::Value{value.value}, engine::Value{bars.value}, engine::Value{beats.value}, noteType}, engine::Status::Ok};
}

void OptConvClick(engine::Calculator& calc, int16_t index, std::string_view barsText, std::string_view beatsText) {
    engine::CalculatorState& state = calc.state();
    // Every input is read for every pair: a box that does not hold a number
    // fails a Sound conversion too.
    engine::Result<ConversionInputs> in =
        ReadConversionInputs(calc.display().GetDisplayText(), barsText, beatsText, state.m_NoteType);
    if (!in.ok()) return calc.ShowError(in.status);

    engine::ValueResult result = ConvertUnits(state.g_SumConversion, index, in.value);
    if (!result.ok()) return calc.ShowError(result.status);
    if (IsEmpty(result.value)) result.value = int16_t{0};

    if (state.m_OperandIndex > 1) return calc.ShowError(engine::Status::InvalidArgument);
    engine::DecimalResult operand = ToDecimal(result.value);
    if (!operand.ok()) return calc.ShowError(operand.status);
    state.m_Operands[state.m_OperandIndex] = operand.value;
    calc.display().SetDisplayText(TextOf(result.value));
    // The next digit extends the shown result rather than starting a new number.
    state.g_SumConversion = index;
    state.m_NewEntry = false;
}

int16_t OptConvKeyPress(engine::Calculator& calc, int16_t /*index*/, int16_t key) {
    calc.OnKeyExecute(key);
    return key;
}

}  // namespace tembrix::convert
