// A table picture as runs, as a language pack may hold it: what the reader
// takes is then painted, a part of it and at an offset, as the window would.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture =
        vellantorium::Picture::FromRuns(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size), false);
    if (!picture) return 0;
    // A small target keeps each run short; the part painted crosses the
    // picture's edges where the picture is small enough.
    QImage target(96, 64, QImage::Format_RGB32);
    target.fill(0);
    QPainter painter(&target);
    const int left = std::max(0, picture->width() - 90);
    const int top = std::max(0, picture->height() - 60);
    picture->Draw(painter, QPoint(3, 2), QRect(left, top, 100, 70));
    picture->Draw(painter, QPoint(-5, -7), QRect(0, 0, 40, 30));
    return 0;
}
