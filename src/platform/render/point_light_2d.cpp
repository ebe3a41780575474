// The generated falloff image of point lights.
#include "platform/render/point_light_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/render/image.h"

// Decides whether a lamp can show at all, and builds the soft white disc that can serve as its
// texture.
bool PointLight2D::is_visible_light() const {
    if (!enabled || !texture) return false;
    // White at alpha 1 and energy 0.003 peaks at 0.003, under 1/255 (about 0.0039), so it is
    // skipped.
    const double peak = std::max({color.r, color.g, color.b}) * static_cast<double>(color.a) * energy;
    return peak >= VISIBLE_CONTRIBUTION;
}

Image PointLight2D::make_radial_image(int size) {
    size = std::clamp(size, 1, 4096);
    Image img(size, size);
    const double r = size * 0.5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measured from pixel centres: at size 4, pixel (1, 1) is 0.71 from the centre and
            // gets alpha 0.42.
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            const double a = std::clamp(1.0 - d / r, 0.0, 1.0);
            img.set_pixel(x, y, Color(1, 1, 1, static_cast<float>(a * a)));
        }
    return img;
}
