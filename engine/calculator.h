// The calculator: the state of one calculation and the keys that edit it.
// The display text is the number being entered; there is no other copy.
// Qt-free: the window owns a Calculator and forwards OnKeyExecute to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/value.h"

namespace tembrix::engine {

// The display window, seen from the engine.
struct Display {
    virtual ~Display() = default;
    virtual std::string GetDisplayText() const = 0;  // at most 32 characters
    virtual void SetDisplayText(std::string_view text) = 0;
    virtual void Beep() = 0;
};

// The clipboard in its plain-text format.
struct Clipboard {
    virtual ~Clipboard() = default;
    virtual std::string GetText() const = 0;  // "" when it holds no text
    virtual void SetText(std::string_view text) = 0;
    virtual void Empty() = 0;
};

// Fields of the main window that the whole program shares. Names and initial
// values are those every part of the program refers to.
struct CalculatorState {
    std::array<Value, 2> m_Operands{};  // both empty
    uint8_t m_OperandIndex = 0;         // slot the next operand goes to
    int32_t m_Operator = 0;             // key code of the pending operation
    bool m_HasPoint = false;
    bool m_NewEntry = false;
    bool m_ErrorLock = false;
    int32_t m_NoteType = 0;             // 0 normal, 1 double, 2 triplet
    int16_t m_RoundDigits = 3;          // 0 manual, 1..6 places
    int16_t m_EqualsMode = 0;           // 0 normal, 1 "Auto Round"
    int16_t m_AutoCheck = 2;            // 0 manual, 1 daily, 2 weekly, 3 monthly
    double m_LastAutoCheck = 0.0;       // date-time, days since 1899-12-30 00:00 local
    int32_t g_SumConversion = 0;        // unit index of the displayed value
    int16_t g_TextSig = 0;              // TxtValue box the signature pop-up fills
};

class Calculator {
public:
    explicit Calculator(Display& display);

    // Every calculator key ends here. Never fails toward its caller.
    void OnKeyExecute(int16_t key);

    // Shows the description of a failure, locks the keypad, starts a new entry.
    void ShowError(Status failure);

    // The Edit commands (Clear and the hot keys go through OnKeyExecute).
    void Copy(Clipboard& clipboard);
    void Paste(const Clipboard& clipboard);

    // A reference constant chosen from a menu: its value text goes into the
    // current operand and onto the display; flags, lock and operator stay.
    void LoadConstant(std::string_view valueText);

    CalculatorState& state() { return m_State; }
    const CalculatorState& state() const { return m_State; }
    Display& display() { return m_Display; }

private:
    void ResetEntry();
    void EnterOperator(int32_t op);
    void Evaluate();

    // The display text as the engine sees it: at most its first 32 characters.
    std::string ReadDisplay() const;
    void ShowValue(const Value& v);
    bool StoreOperand(const DecimalResult& converted);

    // The key handlers: a failure is returned for OnKeyExecute to show.
    Status Dispatch(int16_t key, const std::string& text);
    Status DigitEntry(char digit, const std::string& text);
    Status ChangeSign(const std::string& text);
    Status DecimalPoint(const std::string& text);
    Status Backspace(const std::string& text);
    void Clear();
    Status ImmediateFunction(int16_t key, const std::string& text);
    Status Equals(const std::string& text);

    Display& m_Display;
    CalculatorState m_State;
};

}  // namespace tembrix::engine
