// Image sizes for content code, answered from the texture cache: an image that is absent or
// cannot be decoded has no size.
#pragma once

#include "shared/image_size_source.h"

class TextureImageSizes : public ImageSizeSource {
public:
    std::optional<Vector2i> image_size(std::string_view path) const override;
};
