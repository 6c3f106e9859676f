/*
 * Turns a true-colour picture into a palette and one palette index per pixel. A picture with few
 * enough colours goes through Exact; otherwise its pixels are gathered in histogram cells, boxes
 * of cells are split into palette entries, k-means moves those entries, and error diffusion
 * assigns the pixels. Boxes hold only pointers to the cells of the grid, so the grid must keep its
 * size and outlive them. The palette is rounded before the diffusion, which measures its errors
 * against the colours really written.
 */
#include "wellog/output/color_quantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

int Red(std::uint32_t c)
{
    return int((c >> 16) & 0xff);
}
int Green(std::uint32_t c)
{
    return int((c >> 8) & 0xff);
}
int Blue(std::uint32_t c)
{
    return int(c & 0xff);
}

// The colours of one cell of a 64 x 64 x 64 grid, with their pixel count.
struct Bin
{
    // A double, so that the divisions in Mean and ErrorOf keep their fractions.
    double count = 0;
    std::array<double, 3> sum{};
    std::array<double, 3> squares{};

    // Needs a count above 0; QuantizeColors passes on only cells that hold pixels and tests its
    // accumulators first.
    double Mean(int axis) const { return sum[std::size_t(axis)] / count; }
};

struct Box
{
    std::vector<const Bin *> bins;
    double error = 0;  // the sum of squared distances from the box's mean
};

// Gets the squared distances from the mean without visiting the pixels again: squares minus sum
// squared over count, added over the channels. For the values 10 and 20 that is 500 - 900 / 2 =
// 50, the same as 25 + 25.
double ErrorOf(double count, const std::array<double, 3> &sum, const std::array<double, 3> &squares)
{
    if (count <= 0)
        return 0;
    double e = 0;
    for (int a = 0; a < 3; ++a)
        e += squares[std::size_t(a)] - sum[std::size_t(a)] * sum[std::size_t(a)] / count;
    return e;
}

double ErrorOf(const std::vector<const Bin *> &bins)
{
    double count = 0;
    std::array<double, 3> sum{}, squares{};
    for (const Bin *b : bins) {
        count += b->count;
        for (std::size_t a = 0; a < 3; ++a) {
            sum[a] += b->sum[a];
            squares[a] += b->squares[a];
        }
    }
    return ErrorOf(count, sum, squares);
}

// Splits a box where the two halves' summed error is least, along the axis that gives the
// least; false when it holds a single bin.
bool Split(Box &box, Box &other)
{
    if (box.bins.size() < 2)
        return false;
    double best = std::numeric_limits<double>::max();
    int bestAxis = 0;
    std::size_t bestAt = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Candidates for a cut are positions in this order, so the bins are sorted anew for each
        // axis.
        std::sort(box.bins.begin(), box.bins.end(),
                  [axis](const Bin *l, const Bin *r) { return l->Mean(axis) < r->Mean(axis); });
        double totalCount = 0;
        std::array<double, 3> totalSum{}, totalSquares{};
        for (const Bin *b : box.bins) {
            totalCount += b->count;
            for (std::size_t a = 0; a < 3; ++a) {
                totalSum[a] += b->sum[a];
                totalSquares[a] += b->squares[a];
            }
        }
        double count = 0;
        std::array<double, 3> sum{}, squares{};
        // Stops one bin early so that both halves hold at least one.
        for (std::size_t i = 0; i + 1 < box.bins.size(); ++i) {
            const Bin *b = box.bins[i];
            count += b->count;
            std::array<double, 3> restSum{}, restSquares{};
            for (std::size_t a = 0; a < 3; ++a) {
                sum[a] += b->sum[a];
                squares[a] += b->squares[a];
                // The right half comes from subtraction, so a candidate costs the same few steps
                // however many bins the box has.
                restSum[a] = totalSum[a] - sum[a];
                restSquares[a] = totalSquares[a] - squares[a];
            }
            const double e = ErrorOf(count, sum, squares) + ErrorOf(totalCount - count, restSum, restSquares);
            if (e < best) {
                best = e;
                bestAxis = axis;
                // The number of bins in the left half: a cut after the first bin gives 1.
                bestAt = i + 1;
            }
        }
    }
    // The loop leaves the bins sorted along the last axis, while bestAt counts positions along
    // bestAxis, so that order is restored before the cut.
    std::sort(box.bins.begin(), box.bins.end(),
              [bestAxis](const Bin *l, const Bin *r) { return l->Mean(bestAxis) < r->Mean(bestAxis); });
    // The tail is copied out before the resize drops it.
    other.bins.assign(box.bins.begin() + std::ptrdiff_t(bestAt), box.bins.end());
    box.bins.resize(bestAt);
    // The caller chooses the next box to split by these errors, so both must be renewed.
    box.error = ErrorOf(box.bins);
    other.error = ErrorOf(other.bins);
    return true;
}

struct Colour
{
    double r, g, b;
};

// Compares squared distances, which gives the same order as the distances without a root. On a tie
// the lower index wins.
std::size_t Nearest(const std::vector<Colour> &palette, double r, double g, double b)
{
    std::size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const double dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
        const double d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Palette entries are numbered in order of first appearance. The caller ensures at most 256
// colours, so the last index, 255, still fits a byte; colours serves only to reserve space.
QuantizedPicture Exact(const std::vector<std::uint32_t> &pixels, const std::unordered_map<std::uint32_t, int> &colours)
{
    QuantizedPicture out;
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    out.palette.reserve(colours.size());
    out.indices.reserve(pixels.size());
    for (std::uint32_t p : pixels) {
        // Drops the high byte, so that pixels differing only there share one entry.
        const std::uint32_t c = p & 0xffffff;
        auto found = index.find(c);
        if (found == index.end()) {
            found = index.emplace(c, std::uint8_t(out.palette.size())).first;
            out.palette.push_back(c);
        }
        out.indices.push_back(found->second);
    }
    return out;
}

}  // namespace

QuantizedPicture QuantizeColors(const std::vector<std::uint32_t> &pixels, int width, int height, int maxColors)
{
    // Indices are stored as bytes, which rules out more than 256 entries.
    maxColors = std::clamp(maxColors, 2, 256);
    // The product is formed in size_t because it could overflow an int. Bad dimensions or too few
    // pixels give an empty picture.
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height))
        return {};

    // Few colours: kept as they are.
    std::unordered_map<std::uint32_t, int> colours;
    for (std::uint32_t p : pixels) {
        colours.emplace(p & 0xffffff, 0);
        // One colour too many settles the matter, so with 256 allowed the scan ends at the 257th.
        if (int(colours.size()) > maxColors)
            break;
    }
    if (int(colours.size()) <= maxColors)
        return Exact(pixels, colours);

    // The histogram over a 64-level grid per channel, keeping true sums for the means.
    std::vector<Bin> grid(std::size_t(1) << 18);
    for (std::uint32_t p : pixels) {
        const int r = Red(p), g = Green(p), b = Blue(p);
        // The upper six bits of each channel form an 18-bit index. 0xFF8040 gives 63, 32 and 16,
        // hence 63 * 4096 + 32 * 64 + 16 = 260112.
        Bin &bin = grid[std::size_t((r >> 2) << 12 | (g >> 2) << 6 | (b >> 2))];
        bin.count += 1;
        const double v[3] = {double(r), double(g), double(b)};
        for (std::size_t a = 0; a < 3; ++a) {
            bin.sum[a] += v[a];
            bin.squares[a] += v[a] * v[a];
        }
    }
    std::vector<const Bin *> used;
    for (const Bin &bin : grid)
        if (bin.count > 0)
            used.push_back(&bin);

    // Median cut: the box of the largest error is split until there are enough.
    std::vector<Box> boxes(1);
    boxes[0].bins = used;
    boxes[0].error = ErrorOf(used);
    while (int(boxes.size()) < maxColors) {
        std::size_t worst = 0;
        for (std::size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].error > boxes[worst].error)
                worst = i;
        // No box has any error left, so further splits would gain nothing and the palette stays
        // smaller than allowed.
        if (boxes[worst].error <= 0)
            break;
        Box other;
        if (!Split(boxes[worst], other))
            break;
        // Added only after Split is done with its reference into boxes, since growing the vector
        // may move its elements.
        boxes.push_back(std::move(other));
    }
    std::vector<Colour> palette;
    for (const Box &box : boxes) {
        double count = 0;
        Colour c{0, 0, 0};
        // The mean is weighted by pixels: three pixels at 100 and one at 200 give 125, not 150.
        for (const Bin *b : box.bins) {
            count += b->count;
            c.r += b->sum[0];
            c.g += b->sum[1];
            c.b += b->sum[2];
        }
        palette.push_back({c.r / count, c.g / count, c.b / count});
    }

    // A few rounds of k-means over the histogram cells.
    for (int round = 0; round < 3; ++round) {
        std::vector<Bin> acc(palette.size());
        for (const Bin *b : used) {
            // A cell moves as a whole, with all its pixels, to the entry nearest to its mean.
            Bin &a = acc[Nearest(palette, b->Mean(0), b->Mean(1), b->Mean(2))];
            a.count += b->count;
            for (std::size_t x = 0; x < 3; ++x)
                a.sum[x] += b->sum[x];
        }
        // An entry that attracted no cell keeps its colour, which also avoids a division by 0.
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (acc[i].count > 0)
                palette[i] = {acc[i].Mean(0), acc[i].Mean(1), acc[i].Mean(2)};
    }

    QuantizedPicture out;
    for (Colour &c : palette) {
        c = {std::round(std::clamp(c.r, 0.0, 255.0)), std::round(std::clamp(c.g, 0.0, 255.0)),
             std::round(std::clamp(c.b, 0.0, 255.0))};
        out.palette.push_back(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | std::uint32_t(c.b));
    }

    // Error diffusion (Floyd-Steinberg, serpentine, slightly damped so that flat areas stay
    // calm), with the nearest colour of every grid cell remembered.
    std::vector<std::int16_t> nearest(std::size_t(1) << 18, -1);
    std::unordered_map<std::uint32_t, std::size_t> members;
    // Rounding can make two entries equal; emplace then keeps the first index.
    for (std::size_t i = 0; i < out.palette.size(); ++i)
        members.emplace(out.palette[i], i);
    auto lookup = [&](double r, double g, double b) {
        const int ri = std::clamp(int(r + 0.5), 0, 255), gi = std::clamp(int(g + 0.5), 0, 255),
                  bi = std::clamp(int(b + 0.5), 0, 255);
        // Members of the palette always map to themselves.
        const auto member = members.find(std::uint32_t(ri) << 16 | std::uint32_t(gi) << 8 | std::uint32_t(bi));
        if (member != members.end())
            return member->second;
        // Colours of one cell share an answer, and -1 marks a cell not searched yet.
        std::int16_t &cached = nearest[std::size_t((ri >> 2) << 12 | (gi >> 2) << 6 | (bi >> 2))];
        // The search starts from the cell's centre, so the answer does not depend on which pixel
        // asked first: 100 to 103 are all looked up as 101.5.
        if (cached < 0)
            cached = std::int16_t(Nearest(palette, (ri & ~3) + 1.5, (gi & ~3) + 1.5, (bi & ~3) + 1.5));
        return std::size_t(cached);
    };
    constexpr double kDamping = 0.875;
    out.indices.assign(std::size_t(width) * std::size_t(height), 0);
    // One spare column on each side: pixel x uses slot x + 1, so edge pixels can pass error
    // outwards without a bounds check.
    std::vector<std::array<double, 3>> errors(std::size_t(width + 2)), next(std::size_t(width + 2));
    for (int y = 0; y < height; ++y) {
        // After the swap this holds the error of the row just finished, which must not be added
        // again.
        std::fill(next.begin(), next.end(), std::array<double, 3>{});
        const bool forward = y % 2 == 0;
        for (int i = 0; i < width; ++i) {
            const int x = forward ? i : width - 1 - i;
            const int dir = forward ? 1 : -1;
            const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            const std::array<double, 3> &carried = errors[std::size_t(x + 1)];
            // Clamping keeps carried error from pushing the wanted colour out of the channel's
            // range.
            const double want[3] = {std::clamp(Red(p) + carried[0], 0.0, 255.0),
                                    std::clamp(Green(p) + carried[1], 0.0, 255.0),
                                    std::clamp(Blue(p) + carried[2], 0.0, 255.0)};
            const std::size_t chosen = lookup(want[0], want[1], want[2]);
            out.indices[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(chosen);
            const Colour &c = palette[chosen];
            const double got[3] = {c.r, c.g, c.b};
            for (std::size_t a = 0; a < 3; ++a) {
                // The shares add up to 16/16 of the damped error. Wanting 100 and getting 84
                // leaves 16 * 0.875 = 14: 6.125 goes ahead, 2.625 below and behind, 4.375 below,
                // 0.875 below and ahead. Ahead follows dir, so the pattern is mirrored on odd
                // rows.
                const double e = (want[a] - got[a]) * kDamping;
                errors[std::size_t(x + 1 + dir)][a] += e * 7 / 16;
                next[std::size_t(x + 1 - dir)][a] += e * 3 / 16;
                next[std::size_t(x + 1)][a] += e * 5 / 16;
                next[std::size_t(x + 1 + dir)][a] += e * 1 / 16;
            }
        }
        std::swap(errors, next);
    }
    return out;
}
