// A quarter note at T Bpm lasts 60000 / T ms; a 1/n note lasts four
// quarters divided by n. Every step is one decimal operation.
#include "convert/delay_table.h"

#include <charconv>

#include "convert/dispatcher.h"
#include "convert/fixed_places.h"
#include "convert/units.h"

namespace tembrix::convert {

namespace {

constexpr int kBpm = 0, kSeconds = 1, kHz = 2;
constexpr int kPlaces = 3;

const engine::Decimal kMsPerMinute = engine::Decimal::FromInt(60000);
const engine::Decimal kMsPerSecond = engine::Decimal::FromInt(1000);

// a * m / d, rounded after each step.
engine::DecimalResult Scaled(const engine::Decimal& a, int64_t m, int64_t d) {
    engine::DecimalResult product = Multiply(a, engine::Decimal::FromInt(m));
    if (!product.ok()) return product;
    return Divide(product.value, engine::Decimal::FromInt(d));
}

engine::Status FillRow(const engine::Decimal& quarterMs, DelayRow& row) {
    engine::DecimalResult straight = Scaled(quarterMs, 4, row.noteValue);
    if (!straight.ok()) return straight.status;
    const engine::DecimalResult lengths[] = {straight, Scaled(straight.value, 3, 2), Scaled(straight.value, 2, 3)};
    for (size_t i = 0; i < row.ms.size(); ++i) {
        if (!lengths[i].ok()) return lengths[i].status;
        engine::DecimalResult rate = Divide(kMsPerSecond, lengths[i].value);
        if (!rate.ok()) return rate.status;
        row.ms[i] = lengths[i].value;
        row.hz[i] = rate.value;
    }
    return engine::Status::Ok;
}

DelayTable Reason(std::string reason) { return {{}, {}, std::move(reason)}; }

// The displayed value in Bpm, converted as the Bpm button converts it.
engine::Result<engine::Decimal> TempoOf(const ConversionInputs& in, int32_t unit) {
    engine::ValueResult bpm = unit == kBpm ? engine::ValueResult{in.value} : ConvertUnits(unit, kBpm, in);
    if (!bpm.ok()) return {{}, bpm.status};
    return ToDecimal(bpm.value);
}

}  // namespace

DelayTable DelayTableForBpm(const engine::Decimal& bpm) {
    if (Compare(bpm, engine::Decimal{}) <= 0) return Reason("A tempo must be greater than 0 Bpm.");
    engine::DecimalResult quarterMs = Divide(kMsPerMinute, bpm);
    if (!quarterMs.ok()) return Reason("The tempo is out of range: " + std::string(engine::FailureText(quarterMs.status)));
    DelayTable table{bpm, {}, ""};
    for (int noteValue : kDelayNoteValues) {
        DelayRow row;
        row.noteValue = noteValue;
        if (engine::Status s = FillRow(quarterMs.value, row); s != engine::Status::Ok)
            return Reason("The tempo is out of range: " + std::string(engine::FailureText(s)));
        table.rows.push_back(row);
    }
    return table;
}

DelayTable DelayTableFor(const DelaySource& source) {
    if (!engine::ParseDecimal(source.displayText).ok()) return Reason("The display does not show a number.");
    if (source.unit != kBpm && source.unit != kSeconds && source.unit != kHz) {
        const std::string_view unit =
            source.unit >= 0 && source.unit < static_cast<int32_t>(kUnits.size()) ? kUnits[source.unit].caption : "?";
        return Reason("The display shows a value in " + std::string(unit) + ", not a tempo.");
    }
    engine::Result<ConversionInputs> in =
        ReadConversionInputs(source.displayText, source.barsText, source.beatsText, source.noteType);
    if (!in.ok()) return Reason("The number of bars or the beats per bar is not a number.");
    engine::Result<engine::Decimal> bpm = TempoOf(in.value, source.unit);
    if (!bpm.ok()) return Reason("The tempo is out of range: " + std::string(engine::FailureText(bpm.status)));
    return DelayTableForBpm(bpm.value);
}

std::array<std::string, 7> DelayRowCells(const DelayRow& row) {
    std::array<std::string, 7> cells;
    char digits[12];
    cells[0] = "1/" + std::string(digits, std::to_chars(digits, digits + sizeof digits, row.noteValue).ptr);
    for (size_t i = 0; i < 3; ++i) {
        cells[1 + i] = FixedPlacesText(row.ms[i], kPlaces);
        cells[4 + i] = FixedPlacesText(row.hz[i], kPlaces);
    }
    return cells;
}

std::string DelayTableText(const DelayTable& table, bool header) {
    std::string text;
    auto line = [&text](const auto& cells) {
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i) text += '\t';
            text += cells[i];
        }
        text += '\n';
    };
    if (header) line(kDelayColumns);
    for (const DelayRow& row : table.rows) line(DelayRowCells(row));
    return text;
}

}  // namespace tembrix::convert
