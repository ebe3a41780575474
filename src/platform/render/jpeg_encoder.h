// JPEG encoding of CPU images through TurboJPEG (feedback screenshots).
#pragma once

#include "platform/core/variant.h"

class Image;

class JpegEncoder {
public:
    // Quality 1..100 (clamped); empty on failure or for an empty image.
    static PackedByteArray encode(const Image& image, int quality);
};
