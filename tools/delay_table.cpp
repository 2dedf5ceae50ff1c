// A quarter note at T Bpm lasts 60000 / T ms; a 1/n note lasts four
// quarters divided by n. Every step is one decimal operation.
#include "tools/delay_table.h"

#include <charconv>

#include "convert/dispatcher.h"
#include "convert/units.h"
#include "tools/fixed_places.h"
#include "tools/samples.h"

namespace tembrix::tools {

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

engine::Status FillRow(const engine::Decimal& quarterMs, int32_t sampleRateHz, DelayRow& row) {
    engine::DecimalResult straight = Scaled(quarterMs, 4, row.noteValue);
    if (!straight.ok()) return straight.status;
    const engine::DecimalResult lengths[] = {straight, Scaled(straight.value, 3, 2), Scaled(straight.value, 2, 3)};
    for (size_t i = 0; i < row.ms.size(); ++i) {
        if (!lengths[i].ok()) return lengths[i].status;
        engine::DecimalResult rate = Divide(kMsPerSecond, lengths[i].value);
        if (!rate.ok()) return rate.status;
        row.ms[i] = lengths[i].value;
        row.hz[i] = rate.value;
        if (sampleRateHz <= 0) continue;
        engine::DecimalResult samples = MsToSamples(lengths[i].value, sampleRateHz);
        if (!samples.ok()) return samples.status;
        row.samples[i] = samples.value;
    }
    return engine::Status::Ok;
}

DelayTable Reason(std::string reason) { return {{}, 0, {}, std::move(reason)}; }

// The displayed value in Bpm, converted as the Bpm button converts it.
engine::Result<engine::Decimal> TempoOf(const convert::ConversionInputs& in, int32_t unit) {
    engine::ValueResult bpm = unit == kBpm ? engine::ValueResult{in.value} : convert::ConvertUnits(unit, kBpm, in);
    if (!bpm.ok()) return {{}, bpm.status};
    return ToDecimal(bpm.value);
}

}  // namespace

DelayTable DelayTableForBpm(const engine::Decimal& bpm, int32_t sampleRateHz) {
    if (Compare(bpm, engine::Decimal{}) <= 0) return Reason("A tempo must be greater than 0 Bpm.");
    engine::DecimalResult quarterMs = Divide(kMsPerMinute, bpm);
    if (!quarterMs.ok()) return Reason("The tempo is out of range: " + std::string(engine::FailureText(quarterMs.status)));
    DelayTable table{bpm, sampleRateHz, {}, ""};
    for (int noteValue : kDelayNoteValues) {
        DelayRow row;
        row.noteValue = noteValue;
        if (engine::Status s = FillRow(quarterMs.value, sampleRateHz, row); s != engine::Status::Ok)
            return Reason("The tempo is out of range: " + std::string(engine::FailureText(s)));
        table.rows.push_back(row);
    }
    return table;
}

DelayTable DelayTableFor(const DelaySource& source) {
    if (!engine::ParseDecimal(source.displayText).ok()) return Reason("The display does not show a number.");
    if (source.unit != kBpm && source.unit != kSeconds && source.unit != kHz) {
        const bool known = source.unit >= 0 && source.unit < static_cast<int32_t>(convert::kUnits.size());
        const std::string_view unit = known ? convert::kUnits[source.unit].caption : "?";
        return Reason("The display shows a value in " + std::string(unit) + ", not a tempo.");
    }
    engine::Result<convert::ConversionInputs> in =
        convert::ReadConversionInputs(source.displayText, source.barsText, source.beatsText, source.noteType);
    if (!in.ok()) return Reason("The number of bars or the beats per bar is not a number.");
    engine::Result<engine::Decimal> bpm = TempoOf(in.value, source.unit);
    if (!bpm.ok()) return Reason("The tempo is out of range: " + std::string(engine::FailureText(bpm.status)));
    return DelayTableForBpm(bpm.value, source.sampleRateHz);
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

std::array<std::string, 3> DelaySampleCells(const DelayRow& row) {
    std::array<std::string, 3> cells;
    for (size_t i = 0; i < 3; ++i) cells[i] = HalfAwayText(row.samples[i], kSamplePlaces);
    return cells;
}

std::string DelayTableText(const DelayTable& table, bool header) {
    std::string text;
    const bool withSamples = table.sampleRateHz > 0;
    auto cells = [&text](const auto& row) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) text += '\t';
            text += row[i];
        }
    };
    auto line = [&](const auto& first, const auto& samples) {
        cells(first);
        if (withSamples) {
            text += '\t';
            cells(samples);
        }
        text += '\n';
    };
    if (header) line(kDelayColumns, kDelaySampleColumns);
    for (const DelayRow& row : table.rows) line(DelayRowCells(row), DelaySampleCells(row));
    return text;
}

}  // namespace tembrix::tools
