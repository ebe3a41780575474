// Where content code learns an image's pixel size without loading it for drawing; the
// render layer answers from its texture cache, tests from a fixed list.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/vector2i.h"

class ImageSizeSource {
public:
    virtual ~ImageSizeSource() = default;
    // Width and height of the image at a path below the content root; nothing when absent.
    virtual std::optional<Vector2i> image_size(std::string_view path) const = 0;
};
