#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace proof {

// One page's pixels, row after row, `channels` bytes a pixel: 1 gray, 3 RGB, 4 CMYK (ink
// amounts, 255 full ink).
struct PageRaster {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;

    bool empty() const { return width == 0 || height == 0; }
    const std::uint8_t* pixel(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                                   static_cast<std::size_t>(channels);
    }
};

// Reads a netpbm file as Ghostscript writes it (P5 gray, P6 RGB, P7 with DEPTH 1, 3 or 4, all
// with MAXVAL 255). Empty with the reason in `error` when the file is not one.
PageRaster readNetpbm(const std::string& path, std::string& error);

// One plate of a CMYK page (0 C, 1 M, 2 Y, 3 K) as a gray picture: ink is dark, no ink white,
// as a plate looks when it is printed in black.
PageRaster plate(const PageRaster& cmyk, int index);

// Writes a gray or RGB raster as PNG; the error text, empty when written.
std::string writePng(const std::string& path, const PageRaster& raster);

}  // namespace proof
