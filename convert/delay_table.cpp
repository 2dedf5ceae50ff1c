// Each cell is one exact fraction of the tempo, rounded once as it is shown.
#include "convert/delay_table.h"

#include <charconv>

#include "convert/samples.h"

namespace tembrix::convert {

namespace {

constexpr int kPlaces = 3;

// A whole note at T Bpm lasts 240000 / T ms; the dotted note is 3/2 of the
// straight one and the triplet 2/3: the length is 240000 x up / (T n down).
struct Share {
    int64_t up, down;
};
constexpr std::array<Share, 3> kShares{{{1, 1}, {3, 2}, {2, 3}}};

bool FillRow(const engine::Decimal& bpm, int32_t sampleRateHz, DelayRow& row) {
    const ExactRatio tempo = ExactRatio::Of(bpm);
    for (size_t i = 0; i < kShares.size(); ++i) {
        const ExactRatio beats = tempo.Times(ExactRatio::Whole(row.noteValue * kShares[i].down));
        const ExactRatio ms = ExactRatio::Whole(240000 * kShares[i].up).Over(beats);
        row.ms[i] = ms;
        row.hz[i] = beats.Over(ExactRatio::Whole(240 * kShares[i].up));
        if (!ms.FitsDecimal() || !row.hz[i].FitsDecimal()) return false;
        if (sampleRateHz <= 0) continue;
        row.samples[i] = ms.Times(ExactRatio::Whole(sampleRateHz)).Over(ExactRatio::Whole(1000));
        if (!row.samples[i].FitsDecimal()) return false;
    }
    return true;
}

DelayTable Reason(std::string reason) { return {{}, 0, {}, std::move(reason), ""}; }

}  // namespace

DelayTable DelayTableForBpm(const engine::Decimal& bpm, int32_t sampleRateHz) {
    if (Compare(bpm, engine::Decimal{}) <= 0) return Reason("A tempo must be greater than 0 Bpm.");
    DelayTable table{bpm, sampleRateHz, {}, "", ""};
    for (int noteValue : kDelayNoteValues) {
        DelayRow row;
        row.noteValue = noteValue;
        if (!FillRow(bpm, sampleRateHz, row))
            return Reason("The tempo is out of range: " + std::string(engine::FailureText(engine::Status::Overflow)));
        table.rows.push_back(row);
    }
    return table;
}

DelayTable DelayTableFor(const DelaySource& source) {
    const DisplayReading tempo = ReadTempo(source);
    if (!tempo.reason.empty()) return Reason(tempo.reason);
    DelayTable table = DelayTableForBpm(tempo.value, source.sampleRateHz);
    table.read = tempo.read;
    return table;
}

std::array<std::string, 7> DelayRowCells(const DelayRow& row) {
    std::array<std::string, 7> cells;
    char digits[12];
    cells[0] = "1/" + std::string(digits, std::to_chars(digits, digits + sizeof digits, row.noteValue).ptr);
    for (size_t i = 0; i < 3; ++i) {
        cells[1 + i] = HalfAwayText(row.ms[i], kPlaces);
        cells[4 + i] = HalfAwayText(row.hz[i], kPlaces);
    }
    return cells;
}

std::array<std::string, 3> DelaySampleCells(const DelayRow& row) {
    std::array<std::string, 3> cells;
    for (size_t i = 0; i < 3; ++i) cells[i] = HalfAwayText(row.samples[i], kSamplePlaces);
    return cells;
}

// A table that holds only a reason has no rows, so the text is empty or just the captions, and the
// reason itself is not written.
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

}  // namespace tembrix::convert
