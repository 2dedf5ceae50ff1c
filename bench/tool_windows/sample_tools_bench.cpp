// One update of the Samples and Level Sum windows. Goal: under 1 ms each.
// The Samples window's rate alternates, so all three readouts change each
// time; a Level Sum row's edit sums a list of 32 levels again. A paste of
// 20,000 levels into a Level Sum list whose row is being edited (goal: well
// under the 0.1 s a user notices) ends the edit and adds the rows.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include "tests/support/named_control.h"
#include "tool_windows/level_sum_window.h"
#include "tool_windows/samples_window.h"

namespace {

using namespace tembrix;
using tembrix::testing::Named;

// Pastes `column` as a user does: from the clipboard, with the Paste button.
void Paste(const QWidget& window, const QString& column) {
    QGuiApplication::clipboard()->setText(column);
    Named<QPushButton>(window, "Paste a column of levels")->click();
}

void BM_SamplesWindowRateChange(benchmark::State& state) {
    tool_windows::SamplesWindow window(48000, nullptr, nullptr);
    window.show();
    QLineEdit* const samples = tembrix::testing::Named<QLineEdit>(window, "Length in samples");
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        window.SetSampleRate(odd ? 44100 : 48000);
        benchmark::DoNotOptimize(samples->text());
    }
}
BENCHMARK(BM_SamplesWindowRateChange)->Unit(benchmark::kMicrosecond);

void BM_LevelSumWindowRowEdit(benchmark::State& state) {
    tool_windows::LevelSumWindow window(nullptr);
    QString column;
    for (int i = 0; i < 32; ++i) column += QString::number(60 + i) + "\n";
    Paste(window, column);
    window.show();
    QListWidget* const list = Named<QListWidget>(window, "Levels");
    const QLabel* const sum = Named<QLabel>(window, "Uncorrelated sum");
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        list->item(5)->setText(odd ? "85.5" : "65");
        benchmark::DoNotOptimize(sum->text());
    }
}
BENCHMARK(BM_LevelSumWindowRowEdit)->Unit(benchmark::kMicrosecond);

void BM_LevelSumWindowPasteWhileEditing(benchmark::State& state) {
    QString column;
    for (int i = 0; i < 20000; ++i) column += QString::number(60 + i % 40) + "\n";
    tool_windows::LevelSumWindow window(nullptr);
    window.show();
    QListWidget* const list = Named<QListWidget>(window, "Levels");
    QPushButton* const clear = Named<QPushButton>(window, "Clear the list");
    QPushButton* const paste = Named<QPushButton>(window, "Paste a column of levels");
    const QLabel* const sum = Named<QLabel>(window, "Uncorrelated sum");
    for (auto _ : state) {
        state.PauseTiming();
        clear->click();
        Paste(window, "90\n");
        list->setCurrentRow(0);
        list->editItem(list->item(0));
        QGuiApplication::clipboard()->setText(column);
        state.ResumeTiming();
        paste->click();
        benchmark::DoNotOptimize(sum->text());
    }
}
BENCHMARK(BM_LevelSumWindowPasteWhileEditing)->Unit(benchmark::kMillisecond);

}  // namespace
