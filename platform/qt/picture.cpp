/*
 * Keeps pictures as runs of equal pixels over a small colour table and expands them only when
 * painted. FromRuns checks the whole data once and notes where each line starts; ExpandLine then
 * relies on that and checks nothing. Draw expands the visible part a strip at a time, copying a
 * line that equals the one above, and ToImage paints through Draw. EncodeRuns writes the format
 * that FromRuns reads.
 */
#include "picture.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <unordered_map>

namespace vellantorium {

namespace {

constexpr char kRunsMagic[4] = {'V', 'T', 'R', 'L'};
// The magic, then width, height and colour count, four bytes each.
constexpr qsizetype kRunsHeader = 16;
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint32_t kMaxColours = 256;
// Two bytes of length, low byte first, and one byte of colour index.
constexpr qsizetype kRunBytes = 3;
constexpr int kMaxRun = 0xffff;
// Lines expanded at once: a strip of a few kilobytes, painted as one image.
constexpr int kStripLines = 8;
// Pixels a line may be written past its end.
constexpr int kSlack = 8;

// Built byte by byte, so neither the alignment of the data nor the machine's byte order matters:
// 00 01 00 00 is 256.
std::uint32_t LittleEndian32(const uchar* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

void AppendLittleEndian(QByteArray& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

// Returns nothing unless the data is exactly one well-formed picture. With lasting set, the
// pixels' runs are not copied, so the data must outlive the picture.
std::optional<Picture> Picture::FromRuns(const char* data, qsizetype size, bool lasting) {
    const auto* bytes = reinterpret_cast<const uchar*>(data);
    if (bytes == nullptr || size < kRunsHeader || std::memcmp(bytes, kRunsMagic, 4) != 0) return std::nullopt;
    const std::uint32_t width = LittleEndian32(bytes + 4);
    const std::uint32_t height = LittleEndian32(bytes + 8);
    const std::uint32_t colours = LittleEndian32(bytes + 12);
    // The sides are bounded before anything is reserved by them. The table must fit in what
    // follows the header: 256 colours need 1024 bytes.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || colours == 0 || colours > kMaxColours ||
        size - kRunsHeader < qsizetype{colours} * 4) {
        return std::nullopt;
    }
    Picture picture;
    picture.width_ = static_cast<int>(width);
    picture.colours_.reserve(colours);
    for (std::uint32_t i = 0; i < colours; ++i) {
        // The stored top byte is overruled, so each colour is opaque: 0x00112233 becomes
        // 0xff112233.
        picture.colours_.push_back(0xff000000u | LittleEndian32(bytes + kRunsHeader + 4 * i));
    }
    const qsizetype first = kRunsHeader + qsizetype{colours} * 4;
    const qsizetype runsSize = size - first;
    const uchar* runs = bytes + first;
    picture.lineStarts_.reserve(height);
    qsizetype at = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        // 32 bits are enough: 8192 by 8192 pixels in runs of one take 201326592 bytes.
        picture.lineStarts_.push_back(static_cast<std::uint32_t>(at));
        std::uint32_t filled = 0;
        while (filled < width) {
            if (runsSize - at < kRunBytes) return std::nullopt;
            const std::uint32_t length = std::uint32_t{runs[at]} | std::uint32_t{runs[at + 1]} << 8;
            // Runs never cross a line's end and never have length 0. In a line of 5, a run of 3
            // may be followed by 2 but not by 3. The index check lets ExpandLine look colours up
            // directly.
            if (length == 0 || length > width - filled || runs[at + 2] >= colours) return std::nullopt;
            filled += length;
            at += kRunBytes;
        }
    }
    // Bytes left after the last line are refused too.
    if (at != runsSize) return std::nullopt;
    picture.repeatsAbove_.assign(height, false);
    for (std::uint32_t y = 1; y < height; ++y) {
        const std::uint32_t above = picture.lineStarts_[y - 1];
        const std::uint32_t start = picture.lineStarts_[y];
        const std::uint32_t end = y + 1 < height ? picture.lineStarts_[y + 1] : static_cast<std::uint32_t>(runsSize);
        // Compares the encoded bytes, so equal pixels split into different runs count as
        // different. That costs only a second expansion.
        picture.repeatsAbove_[y] =
            end - start == start - above && std::memcmp(runs + above, runs + start, end - start) == 0;
    }
    const char* start = reinterpret_cast<const char*>(runs);
    picture.runs_ = lasting ? QByteArray::fromRawData(start, runsSize) : QByteArray(start, runsSize);
    return picture;
}

// Returns nothing for a null image, a side over 8192 or more than 256 colours. Transparency is not
// kept.
std::optional<QByteArray> Picture::EncodeRuns(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() > static_cast<int>(kMaxSide) || image.height() > static_cast<int>(kMaxSide)) {
        return std::nullopt;
    }
    std::vector<QRgb> colours;
    std::unordered_map<QRgb, int> indexOf;
    QByteArray runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const QRgb colour = line[x] & 0xffffff;
            int length = 1;
            while (x + length < image.width() && length < kMaxRun && (line[x + length] & 0xffffff) == colour) ++length;
            // Colours are numbered as they first appear. Three pixels of a first colour and two of
            // a second give 03 00 00 02 00 01.
            auto found = indexOf.find(colour);
            if (found == indexOf.end()) {
                // The 257th colour ends the attempt, as an index must fit in one byte.
                if (colours.size() == kMaxColours) return std::nullopt;
                found = indexOf.emplace(colour, static_cast<int>(colours.size())).first;
                colours.push_back(colour);
            }
            AppendLittleEndian(runs, static_cast<std::uint32_t>(length), 2);
            runs.append(static_cast<char>(found->second));
            x += length;
        }
    }
    QByteArray bytes(kRunsMagic, 4);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(image.width()), 4);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(image.height()), 4);
    AppendLittleEndian(bytes, static_cast<std::uint32_t>(colours.size()), 4);
    for (const QRgb colour : colours) AppendLittleEndian(bytes, colour, 4);
    bytes.append(runs);
    return bytes;
}

// Needs a part that lies inside the line, with count above 0, and room for count + kSlack pixels
// at out.
void Picture::ExpandLine(int y, int left, int count, QRgb* out) const {
    const auto* run = reinterpret_cast<const uchar*>(runs_.constData()) + lineStarts_[static_cast<std::size_t>(y)];
    const QRgb* colours = colours_.data();
    // Past the runs wholly left of the part; then the part of the one that
    // holds its first pixel.
    int skip = left;
    int length = run[0] | run[1] << 8;
    while (length <= skip) {
        skip -= length;
        run += kRunBytes;
        length = run[0] | run[1] << 8;
    }
    // What is left of the run that holds the first pixel: with runs of 3 and 5 and left at 4, one
    // pixel of the second is skipped and 4 remain.
    length -= skip;
    QRgb* end = out + count;
    while (true) {
        const QRgb colour = colours[run[2]];
        QRgb* stop = out + std::min<std::ptrdiff_t>(length, end - out);
        // Whole blocks: most runs are short, and a block is one store. What a
        // block writes past the run the next run writes over, or it falls in
        // the line's slack.
        QRgb block[kSlack];
        std::fill(std::begin(block), std::end(block), colour);
        // For runs of 3 and 7, the first block fills pixels 0 to 7 and the second starts at 3 and
        // fills up to 10, one past the end of 10.
        do {
            std::memcpy(out, block, sizeof block);
            out += kSlack;
        } while (out < stop);
        out = stop;
        if (out == end) return;
        run += kRunBytes;
        length = run[0] | run[1] << 8;
    }
}

void Picture::Draw(QPainter& painter, QPoint at, const QRect& source) const {
    if (!image_.isNull()) {
        painter.drawImage(at, image_, source);
        return;
    }
    // As drawImage takes a source of no width or height: to the picture's edge.
    QRect from = source;
    if (from.width() <= 0) from.setWidth(width() - from.x());
    if (from.height() <= 0) from.setHeight(height() - from.y());
    const QRect part = from & QRect(QPoint(0, 0), size());
    if (part.isEmpty()) return;
    // What was clipped off at the left or top shifts the target: a source from x = -5 drawn at 20
    // starts at 25.
    const QPoint to = at + (part.topLeft() - from.topLeft());
    // The extra width gives the strip's last line room for what ExpandLine writes past the end.
    QImage strip(part.width() + kSlack, std::min(kStripLines, part.height()), QImage::Format_RGB32);
    if (strip.isNull()) return;
    const auto lineBytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    const QRgb* previous = nullptr;  // the line above, as expanded last
    for (int y = part.top(); y <= part.bottom(); y += kStripLines) {
        // A part 20 lines high is painted in strips of 8, 8 and 4.
        const int lines = std::min(kStripLines, part.bottom() + 1 - y);
        for (int i = 0; i < lines; ++i) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(i));
            // The first visible line is expanded even if it repeats the one above, which was never
            // expanded here. The first row of a later strip copies from the last row of the strip
            // before, not yet overwritten.
            if (previous != nullptr && repeatsAbove_[static_cast<std::size_t>(y + i)]) {
                // A strip of one line already holds the line above.
                if (line != previous) std::memcpy(line, previous, lineBytes);
            } else {
                ExpandLine(y + i, part.left(), part.width(), line);
            }
            previous = line;
        }
        painter.drawImage(QPoint(to.x(), to.y() + (y - part.top())), strip, QRect(0, 0, part.width(), lines));
    }
}

QImage Picture::ToImage() const {
    if (!image_.isNull() || isNull()) return image_;
    QImage image(size(), QImage::Format_RGB32);
    if (image.isNull()) return image;
    QPainter painter(&image);
    // A new QImage holds undefined pixels; Source mode replaces them instead of blending with
    // them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    Draw(painter, QPoint(0, 0), QRect(QPoint(0, 0), size()));
    return image;
}

}  // namespace vellantorium
