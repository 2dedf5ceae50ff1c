// The Samples window on its own: lengths in ms and samples at a sample
// rate, and a buffer's latency.
#include <QComboBox>
#include <QLineEdit>

#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/samples_window.h"

namespace tembrix::testing {
namespace {

// At the rate the calculator starts with, handing a rate chosen here and a
// tempo used nowhere.
class SamplesWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ShowWithKeys(samples)); }
    tool_windows::SamplesWindow samples{48000, nullptr, [](const engine::Decimal&) { return true; }};
};

TEST_F(SamplesWindow, LengthsFollowWhicheverBoxWasTyped) {
    Retype(Named<QLineEdit>(samples, "Length in ms"), "500");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "24000.00");
    Retype(Named<QLineEdit>(samples, "Length in samples"), "441");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in ms")->text(), "9.188");  // 441000 / 48000 = 9.1875
    QComboBox* const rate = Named<QComboBox>(samples, "Sample rate");
    rate->setCurrentIndex(rate->findText("44.1 kHz"));
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in ms")->text(), "10.000");  // the samples stay as typed
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "441");

    Retype(Named<QLineEdit>(samples, "Length in ms"), "ten");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "");
    EXPECT_EQ(ShownIn(samples, "Length message"), "The length in ms is not a number.");
    Retype(Named<QLineEdit>(samples, "Length in ms"), "10");
    EXPECT_EQ(Named<QLineEdit>(samples, "Length in samples")->text(), "441.00");
    EXPECT_EQ(ShownIn(samples, "Length message"), "");
}

TEST_F(SamplesWindow, BufferLatencyFromAPresetOrATypedSize) {
    EXPECT_EQ(ShownIn(samples, "Latency"), "5.333 ms one way, 10.667 ms round trip");  // 256 at 48 kHz
    QComboBox* buffer = Named<QComboBox>(samples, "Buffer size in samples");
    ASSERT_EQ(buffer->count(), 8);
    EXPECT_EQ(buffer->itemText(0), "32");
    EXPECT_EQ(buffer->itemText(7), "4096");
    buffer->setCurrentIndex(7);
    EXPECT_EQ(ShownIn(samples, "Latency"), "85.333 ms one way, 170.667 ms round trip");
    buffer->lineEdit()->selectAll();
    QTest::keyClicks(buffer->lineEdit(), "100");
    EXPECT_EQ(ShownIn(samples, "Latency"), "2.083 ms one way, 4.167 ms round trip");
    buffer->lineEdit()->selectAll();
    QTest::keyClicks(buffer->lineEdit(), "0");
    EXPECT_EQ(ShownIn(samples, "Latency"), "The buffer size must be greater than 0.");
}

}  // namespace
}  // namespace tembrix::testing
