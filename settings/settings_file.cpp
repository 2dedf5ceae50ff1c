#include "settings/settings_file.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace tembrix::settings {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A line's blanks: "\r\n" line ends leave a "\r" at its end.
std::string_view Trim(std::string_view s) { return TrimBlanks(s, " \t\r"); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Key and section names keep any character but "%XX", which is that byte.
std::string PercentDecoded(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must lie inside the text, so a "%" or "%2" at the end stays as written. In
        // "Round%20Function" the digits 2 and 0 give 2 * 16 + 0 = 32, a space.
        const int high = s[i] == '%' && i + 2 < s.size() ? HexDigit(s[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(s[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string PercentEncoded(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : s) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        }
    }
    return out;
}

char EscapedChar(char c) {
    switch (c) {
        case 'a': return '\a';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        default: return c;  // \\ \" \' \? and anything else: the character itself
    }
}

// A value as one text: quotes group, a backslash escapes. Nullopt for what is
// not one text: a list (a comma outside quotes), an "@Variant(...)" or
// "@ByteArray(...)" form, an unclosed quote.
std::optional<std::string> ValueText(std::string_view raw) {
    if (!raw.empty() && raw.front() == '@') return std::nullopt;
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '\\' && i + 1 < raw.size()) {
            // Taking the next character here keeps an escaped quote from toggling the grouping and
            // an escaped comma from ending the value as a list. A lone backslash at the end has
            // nothing to escape and is kept.
            out += EscapedChar(raw[++i]);
        } else if (c == ',' && !quoted) {
            return std::nullopt;
        } else {
            out += c;
        }
    }
    if (quoted) return std::nullopt;
    return out;
}

class Parser {
public:
    explicit Parser(const FileLayout& layout) : m_Layout(layout), m_Seen(layout.keys.size(), false) {
        m_Content.values.resize(layout.keys.size());
    }
    void Line(std::string_view line) {
        line = Trim(line);
        if (line.empty()) return;
        if (line.front() == '[') {
            // The test for "]" comes first: a line holding just "[" fails it, so the length size -
            // 2 is not computed for a single character, where it would wrap around.
            m_InSection = line.back() == ']' && PercentDecoded(line.substr(1, line.size() - 2)) == m_Layout.section;
            m_Content.foreign |= !m_InSection;
            return;
        }
        const auto equals = line.find('=');
        const auto key = equals == std::string_view::npos ? std::nullopt : KeyNamed(PercentDecoded(Trim(line.substr(0, equals))));
        if (!m_InSection || !key || m_Seen[*key]) {
            m_Content.foreign = true;
            return;
        }
        // Marked before the value is judged, so the first line of a key decides even when its
        // value is unusable; a later repeat only makes the file foreign.
        m_Seen[*key] = true;
        const auto text = ValueText(Trim(line.substr(equals + 1)));
        m_Content.values[*key] = text ? m_Layout.keys[*key].usable(*text) : std::nullopt;
        m_Content.foreign |= !m_Content.values[*key];
    }
    SettingsFileContent Content() const { return m_Content; }

private:
    std::optional<std::size_t> KeyNamed(std::string_view name) const {
        for (std::size_t i = 0; i < m_Layout.keys.size(); ++i)
            if (name == m_Layout.keys[i].name) return i;
        return std::nullopt;
    }

    const FileLayout& m_Layout;
    SettingsFileContent m_Content;
    std::vector<bool> m_Seen;
    bool m_InSection = false;  // lines before any section belong to none of ours
};

}  // namespace

std::string_view TrimBlanks(std::string_view s, std::string_view blanks) {
    const auto first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

SettingsFileContent ParseSettingsFile(const FileLayout& layout, std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    Parser parser(layout);
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        parser.Line(bytes.substr(0, end));
        // A last line without a newline is still parsed: find gives npos, substr takes the rest,
        // and the whole remainder is removed, which ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return parser.Content();
}

// The values are the program's own texts (digits, a minus, a point, the
// date-time text), none of which needs quotes or escapes. The keys go by
// name, as QSettings sorted them.
std::string SettingsFileText(const FileLayout& layout, const ValueTexts& values) {
    // Sorts indices, not the keys, because values are matched to keys by layout position. The four
    // default keys, listed as Equals, Round, Auto, Last, come out in the order 2, 0, 3, 1. The
    // output must stay the same for the same values: WriteSettingsFile skips the write when it
    // equals the stored bytes.
    std::vector<std::size_t> order(layout.keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return layout.keys[a].name < layout.keys[b].name; });
    std::string text = "[" + PercentEncoded(layout.section) + "]\n";
    for (const std::size_t i : order) text += PercentEncoded(layout.keys[i].name) + "=" + values[i] + "\n";
    return text;
}

}  // namespace tembrix::settings
