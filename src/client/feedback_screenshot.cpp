// Scaling and the two JPEG attempts of a report's screenshot.
#include "client/feedback_screenshot.h"

#include <algorithm>

#include "platform/render/image.h"
#include "platform/render/jpeg_encoder.h"
#include "shared/constants.h"

// Shrinks a screen capture to the report's width and encodes it as a JPEG, encoding the same
// shrunken image a second time at lower quality if the first result is over the byte limit.
Image FeedbackScreenshot::fit_width(const Image& screen) {
    constexpr int width = Constants::FEEDBACK_SHOT_WIDTH;
    if (screen.get_width() <= width) return screen;
    const int64_t height = static_cast<int64_t>(screen.get_height()) * width / screen.get_width();
    // A 1920x1 image at width 960 gives 1 * 960 / 1920 = 0, so the height is held at one row.
    return screen.scaled(width, std::max<int>(1, static_cast<int>(height)));
}

PackedByteArray FeedbackScreenshot::encode(const Image& screen) {
    if (screen.is_empty()) return {};
    const Image fitted = fit_width(screen);
    PackedByteArray bytes = JpegEncoder::encode(fitted, FIRST_QUALITY);
    if (bytes.size() > static_cast<size_t>(Constants::FEEDBACK_SHOT_MAX_BYTES))
        bytes = JpegEncoder::encode(fitted, SECOND_QUALITY);
    return bytes;
}
