// A main window stand-in with the keypad and display made on it, and a host
// that records what the keypad asks of the window.
#pragma once

#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keypad/controls.h"
#include "platform/win32/form_qt.h"
#include "tests/support/qt_events.h"

namespace keypad_testing {

namespace controls = tembrix::keypad::controls;

// Each callback appends one entry, so comparing calls with a list checks the requests and their
// order together.
struct FakeHost : tembrix::keypad::KeypadHost {
    std::vector<std::string> calls;
    // Runs inside the pop-up's own event loop, as a modal menu would.
    std::function<void()> whilePopupOpen;

    void OnKeyExecute(int16_t key) override { calls.push_back("key " + std::to_string(key)); }
    void SetTextSig(int16_t index) override { calls.push_back("sig " + std::to_string(index)); }
    void PopupSignatureMenu(int x, int y) override {
        calls.push_back("popup " + std::to_string(x) + " " + std::to_string(y));
        // With no callback set the pop-up returns at once and no nested loop runs.
        if (!whilePopupOpen) return;
        QEventLoop loop;
        // The timer can fire only once loop.exec() runs, so the callback works inside the nested
        // loop, and quit() then ends the pop-up. Capturing loop by reference holds because exec()
        // does not return before that.
        QTimer::singleShot(0, &loop, [this, &loop] {
            whilePopupOpen();
            loop.quit();
        });
        loop.exec();
    }
    void FocusCurrentUnit() override { calls.push_back("focus"); }
};

class KeypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<QWidget>();
        form->resize(441, 248);
        form->show();
        hwnd = w32::AttachForm(form.get());
        // Must be read before HookForm replaces the procedure; the teardown test compares against
        // it.
        formOwnProc = w32::GetWindowLongA(hwnd, w32::GWL_WNDPROC);
        controls::HookForm(hwnd);
        controls::CreateKeypad(hwnd, 0, 0, host);
        controls::CreateDisplay(hwnd, 0, 0);
    }
    // The form goes last, since its handle is needed to unhook it. One test has already made the
    // first three calls itself, so they must bear being repeated.
    void TearDown() override {
        controls::DestroyKeys();
        controls::DestroyDisplay();
        controls::UnhookForm(hwnd);
        form.reset();
    }

    // Returns the first match in creation order. A missing code is recorded as a non-fatal
    // failure, so the caller carries on with nullptr.
    w32::HWND KeyWindow(int32_t keyCode) const {
        for (w32::HWND key : controls::State().m_KeyHandles) {
            if (w32::GetWindowLongA(key, w32::GWL_ID) == keyCode) return key;
        }
        ADD_FAILURE() << "no key " << keyCode;
        return nullptr;
    }
    static QWidget* Widget(w32::HWND hwnd) { return w32::WidgetOf(hwnd); }
    // releaseAt is relative to the pressed key and may lie outside it, as when the mouse is
    // dragged off before letting go.
    static void Click(w32::HWND key, QPoint releaseAt = {5, 5}) {
        testing_events::Press(Widget(key), {5, 5});
        testing_events::Release(Widget(key), releaseAt);
    }
    static QImage Grab(w32::HWND hwnd) { return Widget(hwnd)->grab().toImage(); }

    std::unique_ptr<QWidget> form;
    w32::HWND hwnd = nullptr;
    w32::LONG_PTR formOwnProc = 0;
    FakeHost host;
};

}  // namespace keypad_testing
