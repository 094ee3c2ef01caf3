#pragma once

namespace vellantorium {

// Dialog units of the 8-point dialog font at 96 dots per inch: a horizontal
// unit is a quarter of 6 pixels, a vertical one an eighth of 13.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;

struct DialogRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// a × b / c rounded half away from zero, in 64 bits so no product overflows.
constexpr int MulDivRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

constexpr int DialogUnitsToPixelsX(int units) {
    return MulDivRounded(units, kDialogBaseUnitX, 4);
}
constexpr int DialogUnitsToPixelsY(int units) {
    return MulDivRounded(units, kDialogBaseUnitY, 8);
}

// Each edge converted on its own, as a rectangle in dialog units maps to pixels.
constexpr DialogRect MapDialogRect(DialogRect units) {
    return {DialogUnitsToPixelsX(units.left), DialogUnitsToPixelsY(units.top), DialogUnitsToPixelsX(units.right),
            DialogUnitsToPixelsY(units.bottom)};
}

}  // namespace vellantorium
