// The screenshot a feedback report carries: the screen at most 960 px wide, as a JPEG small
// enough to send.
#pragma once

#include "platform/core/variant.h"

class Image;

class FeedbackScreenshot {
public:
    static constexpr int FIRST_QUALITY = 72;
    // Used, whatever its size, when the first encoding is over the byte limit.
    static constexpr int SECOND_QUALITY = 45;

    // Wider than the limit: scaled to it with bilinear filtering, the height by the same factor
    // and cut to a whole number. Otherwise the image as it is.
    static Image fit_width(const Image& screen);
    // Empty for an empty image.
    static PackedByteArray encode(const Image& screen);
};
