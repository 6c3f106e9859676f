#pragma once

#include <cstdint>
#include <vector>

// Reduction of a true-colour picture to a palette of at most 256 colours, for GIF files.
// A picture of few colours (a chart) keeps them exactly; others get a median-cut palette
// refined by a few rounds of k-means, and error diffusion so that soft gradients (the
// mascot's shading) do not break into bands.

struct QuantizedPicture
{
    std::vector<std::uint32_t> palette;  // 0xRRGGBB
    std::vector<std::uint8_t> indices;   // one per pixel, row by row
};

// pixels: width x height values 0xRRGGBB (higher bits ignored), row by row.
QuantizedPicture QuantizeColors(const std::vector<std::uint32_t> &pixels, int width, int height,
                                int maxColors = 256);
