#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellantorium {

enum class ControlKind {
    Label,
    Edit,
    Button,
    CheckBox,
    RadioButton,
    GroupBox,
    ComboBox,
    ListBox,
    ListView,
};

// One control of a dialog; positions and sizes in dialog units.
struct DialogControl {
    ControlKind kind = ControlKind::Label;
    int id = -1;  // -1: no id
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string text;  // UTF-8
    std::vector<std::string> flags;

    bool Has(std::string_view flag) const;
};

struct DialogTemplate {
    int id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string caption;
    std::string fontFace = "MS Shell Dlg";
    int fontPoints = 8;
    std::vector<std::string> flags;
    std::vector<DialogControl> controls;
    int skippedLines = 0;

    bool Has(std::string_view flag) const;
    // Null when no control has the id.
    const DialogControl* Find(int id) const;
};

// Reads the dialog template format described in dialog_template.cpp. A
// template of the English pack is outside input: a malformed line is skipped
// and counted; without a valid dialog line there is no template.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view source);

}  // namespace vellantorium
