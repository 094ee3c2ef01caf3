#pragma once

#include <QRect>
#include <QSize>

#include "dialog_template.h"
#include "dialog_units.h"

namespace vellantorium {

// A control's place in pixels, each edge converted on its own.
inline QRect ControlPixels(const DialogControl& control) {
    const DialogRect pixels =
        MapDialogRect({control.x, control.y, control.x + control.width, control.y + control.height});
    return QRect(pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top);
}

// A dialog's client size in pixels.
inline QSize DialogPixels(const DialogTemplate& dialog) {
    return QSize(DialogUnitsToPixelsX(dialog.width), DialogUnitsToPixelsY(dialog.height));
}

}  // namespace vellantorium
