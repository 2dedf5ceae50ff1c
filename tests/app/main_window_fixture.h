// A loaded, shown and active FrmCalculator for every test, closed after it.
#pragma once

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/frm_calculator.h"
#include "app/startup.h"
#include "keypad/controls.h"
#include "platform/win32/form_qt.h"

namespace tembrix::testing {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<FrmCalculator>();
        StartMainWindow(*window);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        if (window) window->close();
        window.reset();
    }

    std::string Display() const { return controls::GetDisplayText(); }
    void Keys(std::string_view keys) {
        for (char k : keys) window->OnKeyExecute(static_cast<int16_t>(k));
    }
    void ClickClient(QPoint point) { QTest::mouseClick(window->ClientArea(), Qt::LeftButton, {}, point); }
    // The key of `row` (0-based, creation order) of this window's keypad; the
    // keypad module keeps the dead handles of earlier windows before them.
    static QWidget* KeyWidget(int row) {
        return w32::WidgetOf(controls::m_KeyHandles.at(static_cast<size_t>(controls::m_KeyCount - 28 + row)));
    }
    CalculatorState& State() { return window->Calc().state(); }

    std::unique_ptr<FrmCalculator> window;
};

}  // namespace tembrix::testing
