// A report's screenshot from frames of several sizes: scaled to at most 960 px wide, encoded
// as a JPEG that decodes back to that size and picture, encoded again when too large.
#include "client/feedback_screenshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/render/image.h"
#include "platform/render/jpeg_encoder.h"
#include "render/render_fixture.h"
#include "shared/constants.h"

namespace {

// Left half red, right half blue: easy to find again after scaling and compression.
Image halves(int width, int height) {
    Image img(width, height, Color(1, 0, 0, 1));
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) img.set_pixel(x, y, Color(0, 0, 1, 1));
    return img;
}

Image decoded(const PackedByteArray& jpeg) {
    return Image::decode(std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
}

}  // namespace

TEST(FeedbackScreenshot, FramesAreScaledToAtMostTheReportWidth) {
    struct Case {
        Vector2i frame;
        Vector2i shot;
    };
    const Case cases[] = {
        {{640, 360}, {640, 360}},    // narrower: as it is
        {{960, 600}, {960, 600}},    // exactly the width
        {{1920, 1080}, {960, 540}},  // twice as wide: half the height
        {{1366, 768}, {960, 539}},   // 539.7 rows: cut, not rounded
        {{4000, 3}, {960, 1}},       // never less than a row
    };
    for (const Case& c : cases) {
        const Image frame = halves(c.frame.x, c.frame.y);
        EXPECT_EQ(FeedbackScreenshot::fit_width(frame).get_size(), c.shot) << c.frame.x << "x" << c.frame.y;
        const Image back = decoded(FeedbackScreenshot::encode(frame));
        ASSERT_EQ(back.get_size(), c.shot) << c.frame.x << "x" << c.frame.y;
        if (c.shot.y < 8) continue;
        EXPECT_TRUE(near_color(back.get_pixel(c.shot.x / 4, c.shot.y / 2), Color(1, 0, 0, 1), 24));
        EXPECT_TRUE(near_color(back.get_pixel(c.shot.x * 3 / 4, c.shot.y / 2), Color(0, 0, 1, 1), 24));
    }
}

TEST(FeedbackScreenshot, ScalingBlendsRatherThanPicksPixels) {
    // One-pixel stripes squeezed to half: bilinear filtering gives their mean, not one of them.
    Image stripes(1920, 4);
    for (int x = 0; x < 1920; ++x)
        for (int y = 0; y < 4; ++y) stripes.set_pixel(x, y, x % 2 ? Color(1, 1, 1, 1) : Color(0, 0, 0, 1));
    const Image fitted = FeedbackScreenshot::fit_width(stripes);
    ASSERT_EQ(fitted.get_size(), Vector2i(960, 2));
    EXPECT_TRUE(near_color(fitted.get_pixel(480, 1), Color(0.5f, 0.5f, 0.5f, 1), 4));
}

TEST(FeedbackScreenshot, AFirstEncodingOverTheLimitIsEncodedAgainAtLowerQuality) {
    // Noise barely compresses: at the first quality it is well over the limit.
    Image noise(960, 1080);
    std::mt19937 rng(7);
    for (uint8_t& byte : noise.data()) byte = static_cast<uint8_t>(rng());
    const PackedByteArray first = JpegEncoder::encode(noise, FeedbackScreenshot::FIRST_QUALITY);
    ASSERT_GT(first.size(), static_cast<size_t>(Constants::FEEDBACK_SHOT_MAX_BYTES));

    const PackedByteArray shot = FeedbackScreenshot::encode(noise);
    EXPECT_EQ(shot, JpegEncoder::encode(noise, FeedbackScreenshot::SECOND_QUALITY));
    EXPECT_LT(shot.size(), first.size());
    EXPECT_EQ(decoded(shot).get_size(), Vector2i(960, 1080));

    // A plain frame stays at the first quality.
    const Image plain = halves(960, 540);
    EXPECT_EQ(FeedbackScreenshot::encode(plain),
              JpegEncoder::encode(plain, FeedbackScreenshot::FIRST_QUALITY));
}

TEST(FeedbackScreenshot, AnEmptyFrameGivesNoScreenshot) {
    EXPECT_TRUE(FeedbackScreenshot::encode(Image()).empty());
    EXPECT_TRUE(FeedbackScreenshot::encode(Image(0, 10)).empty());
}
