#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

namespace vellantorium {

// A picture as the table window paints it: either plain pixels, or runs of one
// colour a line, which a paint expands a few lines at a time. The built-in
// table picture is a handful of flat colours: as runs it takes some 30 KB of
// the program instead of 650 KB of pixels, all of them resident once painted.
//
// The runs' layout: "VTRL", then width, height and the number of colours
// (1 to 256) as 32-bit little-endian numbers, the colours (32-bit
// little-endian 0xffRRGGBB), then line after line its runs, each a 16-bit
// little-endian length (at least 1) and a colour's index (one byte); a line's
// runs end exactly at its width.
class Picture {
public:
    Picture() = default;
    // Plain pixels, painted as they are.
    explicit Picture(QImage image) : image_(std::move(image)) {}

    // Null when the bytes are not well-formed runs. The bytes are used where
    // they lie when they last as long as the picture; copied otherwise.
    static std::optional<Picture> FromRuns(const char* bytes, qsizetype size, bool lasting);
    // Null when the image has more than 256 colours or lines too wide.
    static std::optional<QByteArray> EncodeRuns(const QImage& image);

    bool isNull() const { return width() == 0; }
    int width() const { return image_.isNull() ? width_ : image_.width(); }
    int height() const { return image_.isNull() ? static_cast<int>(lineStarts_.size()) : image_.height(); }
    QSize size() const { return {width(), height()}; }

    // Paints source, a part of the picture, with its top-left corner at `at`,
    // pixel for pixel as QPainter::drawImage paints plain pixels.
    void Draw(QPainter& painter, QPoint at, const QRect& source) const;
    // The whole picture as plain RGB32 pixels.
    QImage ToImage() const;

private:
    // Writes the pixels left to left + count - 1 of line y, and may write up
    // to 7 more past them.
    void ExpandLine(int y, int left, int count, QRgb* out) const;

    QImage image_;
    QByteArray runs_;  // the runs of every line, back to back
    std::vector<QRgb> colours_;
    std::vector<std::uint32_t> lineStarts_;  // each line's first run in runs_
    // Whether a line's runs are those of the line above: most of the table's
    // lines are, and copying a line is cheaper than expanding it.
    std::vector<bool> repeatsAbove_;
    int width_ = 0;
};

}  // namespace vellantorium
