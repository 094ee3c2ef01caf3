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

#include "line_reader.h"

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
