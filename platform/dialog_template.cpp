// Dialog templates, one declaration a line, UTF-8:
//
//   dialog ID X Y WIDTH HEIGHT "CAPTION" [FLAG ...]
//   font POINTS "FACE"
//   KIND ID X Y WIDTH HEIGHT "TEXT" [FLAG ...]
//
// The dialog line comes first; font is optional (8-point "MS Shell Dlg").
// Positions and sizes are dialog units; ID -1 is a control without an id.
// KIND is one of label, edit, button, checkbox, radio, group, combo, list,
// listview. FLAGs are lowercase words read by the window that builds the
// dialog (child, popup, caption, hidden, readonly, border, hscroll, tabstop,
// ...). Texts take the escapes \" \\ \r \n \t of the string table. Lines
// starting with # are comments; empty lines are skipped.

#include "dialog_template.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace vellantorium {

namespace {

// Far beyond any screen, small enough that no conversion to pixels overflows.
constexpr int kMaxUnits = 10000;

constexpr std::array<std::pair<std::string_view, ControlKind>, 9> kKinds{{
    {"label", ControlKind::Label},
    {"edit", ControlKind::Edit},
    {"button", ControlKind::Button},
    {"checkbox", ControlKind::CheckBox},
    {"radio", ControlKind::RadioButton},
    {"group", ControlKind::GroupBox},
    {"combo", ControlKind::ComboBox},
    {"list", ControlKind::ListBox},
    {"listview", ControlKind::ListView},
}};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

class LineReader {
public:
    explicit LineReader(std::string_view line) : rest_(line) {}

    std::optional<std::string_view> Word() {
        SkipBlanks();
        if (rest_.empty() || rest_.front() == '"') return std::nullopt;
        std::size_t end = 0;
        while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
        const std::string_view word = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return word;
    }

    std::optional<int> Number(int low, int high) {
        const auto word = Word();
        if (!word) return std::nullopt;
        int value = 0;
        const auto result = std::from_chars(word->data(), word->data() + word->size(), value);
        if (result.ec != std::errc() || result.ptr != word->data() + word->size()) return std::nullopt;
        if (value < low || value > high) return std::nullopt;
        return value;
    }

    std::optional<std::string> Quoted() {
        SkipBlanks();
        if (rest_.empty() || rest_.front() != '"') return std::nullopt;
        std::string text;
        for (std::size_t i = 1; i < rest_.size(); ++i) {
            const char c = rest_[i];
            if (c == '"') {
                rest_.remove_prefix(i + 1);
                return text;
            }
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++i == rest_.size()) return std::nullopt;
            switch (rest_[i]) {
                case '"':
                    text += '"';
                    break;
                case '\\':
                    text += '\\';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;  // no closing quote
    }

    // The remaining words; a quote among them makes the line malformed.
    std::optional<std::vector<std::string>> Flags() {
        std::vector<std::string> flags;
        for (;;) {
            SkipBlanks();
            if (rest_.empty()) return flags;
            const auto word = Word();
            if (!word) return std::nullopt;
            flags.emplace_back(*word);
        }
    }

private:
    void SkipBlanks() {
        while (!rest_.empty() && IsBlank(rest_.front())) rest_.remove_prefix(1);
    }

    std::string_view rest_;
};

struct Box {
    int id, x, y, width, height;
};

std::optional<Box> ReadBox(LineReader& reader) {
    const auto id = reader.Number(-1, 65535);
    const auto x = reader.Number(-kMaxUnits, kMaxUnits);
    const auto y = reader.Number(-kMaxUnits, kMaxUnits);
    const auto width = reader.Number(0, kMaxUnits);
    const auto height = reader.Number(0, kMaxUnits);
    if (!id || !x || !y || !width || !height) return std::nullopt;
    return Box{*id, *x, *y, *width, *height};
}

std::optional<ControlKind> KindOf(std::string_view word) {
    for (const auto& [name, kind] : kKinds) {
        if (name == word) return kind;
    }
    return std::nullopt;
}

bool Contains(const std::vector<std::string>& flags, std::string_view flag) {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

}  // namespace

bool DialogControl::Has(std::string_view flag) const {
    return Contains(flags, flag);
}

bool DialogTemplate::Has(std::string_view flag) const {
    return Contains(flags, flag);
}

const DialogControl* DialogTemplate::Find(int controlId) const {
    for (const DialogControl& control : controls) {
        if (control.id == controlId) return &control;
    }
    return nullptr;
}

std::optional<DialogTemplate> ParseDialogTemplate(std::string_view source) {
    std::optional<DialogTemplate> dialog;
    int skipped = 0;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        const std::string_view line = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);

        LineReader reader(line);
        const auto keyword = reader.Word();
        if (!keyword) {
            if (line.find_first_not_of(" \t\r") != std::string_view::npos) ++skipped;
            continue;
        }
        if (keyword->front() == '#') continue;

        bool ok = false;
        if (*keyword == "dialog" && !dialog) {
            const auto b = ReadBox(reader);
            auto caption = reader.Quoted();
            auto flags = reader.Flags();
            if (b && b->id >= 0 && caption && flags) {
                dialog.emplace();
                dialog->id = b->id;
                dialog->x = b->x;
                dialog->y = b->y;
                dialog->width = b->width;
                dialog->height = b->height;
                dialog->caption = std::move(*caption);
                dialog->flags = std::move(*flags);
                ok = true;
            }
        } else if (*keyword == "font" && dialog) {
            const auto points = reader.Number(1, 72);
            auto face = reader.Quoted();
            const auto rest = reader.Flags();
            if (points && face && rest && rest->empty()) {
                dialog->fontPoints = *points;
                dialog->fontFace = std::move(*face);
                ok = true;
            }
        } else if (const auto kind = KindOf(*keyword); kind && dialog) {
            const auto b = ReadBox(reader);
            auto text = reader.Quoted();
            auto flags = reader.Flags();
            if (b && text && flags) {
                dialog->controls.push_back(
                    {*kind, b->id, b->x, b->y, b->width, b->height, std::move(*text), std::move(*flags)});
                ok = true;
            }
        }
        if (!ok) ++skipped;
    }
    if (dialog) dialog->skippedLines = skipped;
    return dialog;
}

}  // namespace vellantorium
