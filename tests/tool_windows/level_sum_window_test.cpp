// The Level Sum window on its own: its list of levels pasted, edited and
// removed, and the sum of equal sources.
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>

#include <vector>

#include "tests/tool_windows/tool_window_support.h"
#include "tool_windows/level_sum_window.h"

namespace tembrix::testing {
namespace {

class LevelSumWindow : public ::testing::Test {
protected:
    void SetUp() override { levels.show(); }
    tool_windows::LevelSumWindow levels{[](double) { return true; }};
};

TEST_F(LevelSumWindow, LevelRowsPasteEditAndRemove) {
    PasteColumn(levels, "90\n90\nabc\n\n80\t1\n");
    EXPECT_EQ(ShownIn(levels, "Message"), "Pasted 3 levels. 1 line was not a level and was left out.");
    ASSERT_EQ(Named<QListWidget>(levels, "Levels")->count(), 3);
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->item(2)->text(), "80 dB");
    EXPECT_EQ(ShownIn(levels, "Uncorrelated sum"), "93.22 dB");  // 10 log10(2e9 + 1e8) = 93.2222

    // An edit that is no level gives the row its last level back.
    Named<QListWidget>(levels, "Levels")->item(2)->setText("quiet");
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->item(2)->text(), "80 dB");
    EXPECT_EQ(ShownIn(levels, "Message"), "\"quiet\" is not a level in dB.");
    Named<QListWidget>(levels, "Levels")->item(2)->setText("-3.5db");
    EXPECT_EQ(Named<QListWidget>(levels, "Levels")->item(2)->text(), "-3.5 dB");
    EXPECT_EQ(ShownIn(levels, "Uncorrelated sum"), "93.01 dB");  // -3.5 dB adds 0.0000000019

    ASSERT_TRUE(ShowWithKeys(levels));
    Named<QListWidget>(levels, "Levels")->setFocus();
    Named<QListWidget>(levels, "Levels")->setCurrentRow(0);
    QTest::keyClick(Named<QListWidget>(levels, "Levels"), Qt::Key_Delete);
    EXPECT_EQ(Rows(levels), (QStringList{"90 dB", "-3.5 dB"}));
    QGuiApplication::clipboard()->setText("70\n");
    QTest::keyClick(Named<QListWidget>(levels, "Levels"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Rows(levels), (QStringList{"90 dB", "-3.5 dB", "70 dB"}));
    Click(levels, "Clear the list");
    EXPECT_EQ(ShownIn(levels, "Uncorrelated sum"), "- dB");
    PasteColumn(levels, "none here");
    EXPECT_EQ(ShownIn(levels, "Message"), "The clipboard holds no levels. 1 line was not a level and was left out.");
}

TEST_F(LevelSumWindow, EqualSourcesAddTenLogOfTheCount) {
    EXPECT_EQ(ShownIn(levels, "Sum of the equal sources"), "93.01 dB");  // 90 dB twice
    Retype(Named<QLineEdit>(levels, "Number of sources"), "10");
    EXPECT_EQ(ShownIn(levels, "Sum of the equal sources"), "100.00 dB");
    Retype(Named<QLineEdit>(levels, "Number of sources"), "0");
    EXPECT_EQ(ShownIn(levels, "Sum of the equal sources"), "The number of sources must be a whole number from 1 to 1000000000.");
}

}  // namespace
}  // namespace tembrix::testing
