// The keypad's raw child windows: creation, the replaced key and display
// procedures that route releases into the calculator, teardown, display text.
#include "keypad/controls.h"
#include "keypad/controls_state.h"

#include <array>
#include <string>

namespace tembrix::keypad::controls {

namespace {

ControlsState moduleState;

constexpr int32_t kBlue = 0xFF0000;   // 0x00BBGGRR
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kSigKey0 = 9000;
constexpr int32_t kSigKey1 = 9001;

struct KeyRow {
    const char* caption;
    int32_t keyCode;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t colour;
};

// Creation order; the last two are the signature buttons.
constexpr std::array<KeyRow, 28> kKeys{{
    {"0", 48, 220, 182, 32, 32, kBlue},   {"+/-", 115, 256, 182, 32, 32, kRed},
    {".", 46, 292, 182, 32, 32, kRed},    {"+", 43, 328, 182, 32, 32, kRed},
    {"=", 61, 364, 182, 32, 32, kRed},    {"sqr", 113, 400, 182, 32, 32, kRed},
    {"1", 49, 220, 146, 32, 32, kBlue},   {"2", 50, 256, 146, 32, 32, kBlue},
    {"3", 51, 292, 146, 32, 32, kBlue},   {"-", 45, 328, 146, 32, 32, kRed},
    {"ss", 35, 364, 146, 32, 32, kRed},   {"btw", 98, 400, 146, 32, 32, kRed},
    {"4", 52, 220, 110, 32, 32, kBlue},   {"5", 53, 256, 110, 32, 32, kBlue},
    {"6", 54, 292, 110, 32, 32, kBlue},   {"*", 42, 328, 110, 32, 32, kRed},
    {"rnd", 114, 364, 110, 32, 32, kRed}, {"x^y", 112, 400, 110, 32, 32, kRed},
    {"7", 55, 220, 74, 32, 32, kBlue},    {"8", 56, 256, 74, 32, 32, kBlue},
    {"9", 57, 292, 74, 32, 32, kBlue},    {"/", 47, 328, 74, 32, 32, kRed},
    {"\\", 92, 364, 74, 32, 32, kRed},    {"int", 105, 400, 74, 32, 32, kRed},
    {"backspace", 8, 292, 34, 68, 32, kRed}, {"cls", 7, 364, 34, 68, 32, kRed},
    {"v", kSigKey0, 88, 80, 17, 17, kRed}, {"v", kSigKey1, 176, 80, 17, 17, kRed},
}};

// What a screen reader says for each key: its name (a digit is its own
// caption) and what it does. A caption spelt out ("x caret y") tells a
// listener nothing.
struct KeyName {
    int32_t keyCode;
    const char* name;
    const char* description;
};

constexpr std::array<KeyName, 18> kKeyNames{{
    {43, "Plus", "Adds the next number"},
    {45, "Minus", "Subtracts the next number"},
    {42, "Times", "Multiplies by the next number"},
    {47, "Divide", "Divides by the next number"},
    {92, "Integer divide", "Divides by the next number in whole numbers"},
    {61, "Equals", "Gives the result"},
    {46, "Point", "Starts the decimals"},
    {115, "Change sign", "Makes the number negative or positive"},
    {113, "Square root", "Square root of the number"},
    {105, "Integer part", "The whole number at or below the number"},
    {114, "Round", "Rounds the number to the places set in Defaults, or to the next number of places"},
    {112, "Power", "Raises the number to the power of the next number"},
    {98, "Mean", "Halfway between the number and the next number"},
    {35, "Semitone shift", "Moves the number as a frequency by the next number of semitones"},
    {8, "Backspace", "Deletes the last digit typed"},
    {7, "Clear", "Clears the calculation"},
    {kSigKey0, "Choose number of bars", "Opens the list of bar signatures for the number of bars"},
    {kSigKey1, "Choose beats per bar", "Opens the list of bar signatures for the beats per bar"},
}};

// Tab walks the calculator keys as they are read: the wide row, then the
// grid row by row from the top. The signature buttons belong with their
// boxes, which the window places them beside.
constexpr std::array<int32_t, 26> kReadingOrder{
    8, 7, 55, 56, 57, 47, 92, 105, 52, 53, 54, 42, 114, 112,
    49, 50, 51, 45, 35, 98, 48, 115, 46, 43, 61, 113,
};

// Keys are tab stops, so that the keyboard reaches every key.
constexpr w32::DWORD kKeyStyle = w32::WS_CHILD | w32::WS_VISIBLE | w32::WS_TABSTOP | w32::BS_OWNERDRAW;
// The display is a tab stop too, so that the number can be read on demand.
constexpr w32::DWORD kDisplayStyle = w32::WS_CHILD | w32::WS_VISIBLE | w32::WS_TABSTOP | w32::SS_OWNERDRAW;

// The key's row of kKeyNames; nullptr for a digit.
const KeyName* KeyNameOf(int32_t keyCode) {
    for (const KeyName& k : kKeyNames) {
        if (k.keyCode == keyCode) return &k;
    }
    return nullptr;
}

// The key of the keypad whose first key has list index `first`.
w32::HWND KeyOf(int32_t keyCode, int32_t first) {
    for (int32_t i = first; i < moduleState.KeyCount(); ++i) {
        const w32::HWND key = moduleState.m_KeyHandles[static_cast<size_t>(i)];
        if (w32::IsWindow(key) && w32::GetWindowLongA(key, w32::GWL_ID) == keyCode) return key;
    }
    return nullptr;
}

void PutKeysInReadingOrder(int32_t first) {
    w32::HWND previous = KeyOf(kReadingOrder.front(), first);
    for (size_t i = 1; i < kReadingOrder.size(); ++i) {
        const w32::HWND key = KeyOf(kReadingOrder[i], first);
        w32::SetWindowPos(key, previous, 0, 0, 0, 0, w32::SWP_NOMOVE | w32::SWP_NOSIZE);
        previous = key;
    }
}

w32::HMENU ControlId(int32_t id) {
    return reinterpret_cast<w32::HMENU>(static_cast<intptr_t>(id));
}

// A key release goes in as the character that its press typed, never as
// MapVirtualKeyA(wParam) or the bare virtual-key code: Delete's virtual-key
// code 46 is the "." key code, so the Clear shortcut would also enter a
// point, and Shift may be let go before the key, which would turn the main
// keyboard's "+" (43) into "=" (61). A key that typed nothing gives no call.
// Space is no calculator key: on a focused key it clicks the key.
void ExecuteKeyRelease(w32::HWND hwnd) {
    const w32::UINT typed = w32::GetKeyUpChar(hwnd);
    if (typed != 0 && typed != ' ' && moduleState.m_KeypadHost != nullptr)
        moduleState.m_KeypadHost->OnKeyExecute(static_cast<int16_t>(typed));
}

void ExecuteClick(w32::HWND hwnd, w32::LPARAM lParam) {
    // Unsigned halves: a release left of or above the key lands far outside it.
    const w32::POINT point{static_cast<w32::LONG>(lParam & 0xFFFF),
                           static_cast<w32::LONG>((lParam >> 16) & 0xFFFF)};
    if (w32::ChildWindowFromPoint(hwnd, point) != hwnd) return;
    const auto keyCode = static_cast<int32_t>(w32::GetWindowLongA(hwnd, w32::GWL_ID));
    const auto parent = reinterpret_cast<w32::HWND>(w32::GetWindowLongA(hwnd, w32::GWL_HWNDPARENT));
    if (keyCode == kSigKey0) {
        ShowSignatureMenu(parent, hwnd, 0);
    } else if (keyCode == kSigKey1) {
        ShowSignatureMenu(parent, hwnd, 1);
    } else if (moduleState.m_KeypadHost != nullptr) {
        moduleState.m_KeypadHost->OnKeyExecute(static_cast<int16_t>(keyCode));
    }
}

}  // namespace

const ControlsState& State() { return moduleState; }

ControlsState& WritableState() { return moduleState; }

w32::WNDPROC ReplacePrevKeyProc(w32::WNDPROC proc) {
    const w32::WNDPROC replaced = moduleState.m_PrevKeyProc;
    moduleState.m_PrevKeyProc = proc;
    return replaced;
}

void CreateKeypad(w32::HWND parent, int32_t originX, int32_t originY, KeypadHost& host) {
    moduleState.m_KeypadHost = &host;
    const int32_t first = moduleState.KeyCount();
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const KeyRow& row = kKeys[i];
        const w32::HWND key = CreateKey(parent, originX + row.x, originY + row.y, row.width,
                                        row.height, row.caption, row.keyCode, row.colour);
        if (row.keyCode == kSigKey0) moduleState.g_SigButton0 = key;
        if (row.keyCode == kSigKey1) moduleState.g_SigButton1 = key;
    }
    PutKeysInReadingOrder(first);
}

w32::HWND CreateKey(w32::HWND parent, int32_t x, int32_t y, int32_t width, int32_t height,
                    std::string_view caption, int32_t keyCode, int32_t captionColour) {
    const w32::HINSTANCE instance = w32::GetModuleHandleA(nullptr);
    const std::string text(caption);
    const w32::HWND key = w32::CreateWindowExA(0, "BUTTON", text.c_str(), kKeyStyle, x, y, width,
                                               height, parent, ControlId(keyCode), instance, nullptr);
    moduleState.m_KeyHandles.push_back(key);
    // Every key is a button made the same way, so each overwrite stores the
    // same standard button procedure.
    moduleState.m_PrevKeyProc = reinterpret_cast<w32::WNDPROC>(
        w32::SetWindowLongA(key, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(&KeyWindowProc)));
    w32::SetWindowLongA(key, w32::GWL_USERDATA, captionColour);
    if (const KeyName* named = KeyNameOf(keyCode)) {
        w32::SetAccessibleName(key, named->name);
        w32::SetAccessibleDescription(key, named->description);
    }
    return key;
}

void CreateDisplay(w32::HWND parent, int32_t originX, int32_t originY) {
    CreateDisplayWindow(parent, originX + 8, originY + 4, 425, 25, "0", 0);
}

void CreateDisplayWindow(w32::HWND parent, int32_t x, int32_t y, int32_t width, int32_t height,
                         std::string_view text, int32_t controlId) {
    const w32::HINSTANCE instance = w32::GetModuleHandleA(nullptr);
    const std::string initial(text);
    const w32::HWND display = w32::CreateWindowExA(0, "STATIC", initial.c_str(), kDisplayStyle, x, y,
                                                   width, height, parent, ControlId(controlId),
                                                   instance, nullptr);
    const w32::LONG_PTR previous = w32::SetWindowLongA(
        display, w32::GWL_WNDPROC, reinterpret_cast<w32::LONG_PTR>(&DisplayWindowProc));
    moduleState.m_DisplayHandle = display;
    moduleState.m_PrevDisplayProc = reinterpret_cast<w32::WNDPROC>(previous);
    // Read out as "Calculation", the label it shows, with the number as its text.
    w32::SetAccessibleName(display, "Calculation");
}

w32::LRESULT KeyWindowProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                           w32::LPARAM lParam) {
    if (message == w32::WM_KEYUP) ExecuteKeyRelease(hwnd);
    if (message == w32::WM_LBUTTONUP) ExecuteClick(hwnd, lParam);
    // The key's action runs before the button procedure ends the capture and
    // paints the key at rest.
    return w32::CallWindowProcA(moduleState.m_PrevKeyProc, hwnd, message, wParam, lParam);
}

w32::LRESULT DisplayWindowProc(w32::HWND hwnd, w32::UINT message, w32::WPARAM wParam,
                               w32::LPARAM lParam) {
    if (message == w32::WM_KEYUP) ExecuteKeyRelease(hwnd);
    return w32::CallWindowProcA(moduleState.m_PrevDisplayProc, hwnd, message, wParam, lParam);
}

void DestroyKeys() {
    // Destroying a key ends its subclassing; the dead handles leave the list.
    for (const w32::HWND key : moduleState.m_KeyHandles) w32::DestroyWindow(key);
    moduleState.m_KeyHandles.clear();
}

void DestroyDisplay() {
    w32::SetWindowLongA(moduleState.m_DisplayHandle, w32::GWL_WNDPROC,
                        reinterpret_cast<w32::LONG_PTR>(moduleState.m_PrevDisplayProc));
    w32::DestroyWindow(moduleState.m_DisplayHandle);
}

std::string GetDisplayText() {
    constexpr int kMaxChars = 32;
    char buffer[kMaxChars + 1] = {};
    const int n = w32::GetWindowTextA(moduleState.m_DisplayHandle, buffer, kMaxChars + 1);
    return std::string(buffer, static_cast<size_t>(n));
}

void SetDisplayText(std::string_view text) {
    const std::string copy(text);
    w32::SetWindowTextA(moduleState.m_DisplayHandle, copy.c_str());
}

}  // namespace tembrix::keypad::controls
