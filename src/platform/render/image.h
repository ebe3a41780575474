// A CPU image in RGBA8, decoded anywhere (workers included): pixel reads, bilinear scaling, PNG
// saving. Turning it into a texture is the main thread's job (`Texture::from_image`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vector2i.h"

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color(0, 0, 0, 0));

    // Decodes an encoded file (PNG, JPEG ...) held in memory; empty on failure.
    static Image decode(std::string_view bytes);
    // Reads and decodes a file below the content root; empty (and silent) when missing.
    static Image load(std::string_view rel_path);

    bool is_empty() const { return _width <= 0 || _height <= 0; }
    int get_width() const { return _width; }
    int get_height() const { return _height; }
    Vector2i get_size() const { return {_width, _height}; }
    // Rows top to bottom, four bytes per pixel (R, G, B, A).
    const std::vector<uint8_t>& data() const { return _data; }
    std::vector<uint8_t>& data() { return _data; }

    // Outside the image: transparent black.
    Color get_pixel(int x, int y) const;
    uint8_t get_alpha8(int x, int y) const;
    float get_alpha(int x, int y) const { return get_alpha8(x, y) / 255.0f; }
    void set_pixel(int x, int y, Color c);
    void fill(Color c);

    // Bilinear resample to the given width, the height following the aspect ratio (at least 1).
    Image scaled_to_width(int width) const;
    Image scaled(int width, int height) const;

    // Writes a PNG to a full path chosen by the program; false on failure.
    bool save_png(const std::string& full_path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _data;
};
