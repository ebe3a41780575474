// The bar reads the player's setting each frame, so turning it off in the settings panel
// shows every bar at once.
#include "client/vfx/combat_bar.h"

#include <algorithm>

#include "platform/render/canvas.h"
#include "services/settings_manager.h"

namespace {

// The owner calls advance() each frame and learns when the bar must appear or vanish, while the
// static draw() paints hit points without touching that state.
constexpr Color FRAME(0.05f, 0.04f, 0.03f, 1.0f);
constexpr Color BACK(0.8f, 0.0f, 0.0f, 1.0f);
constexpr Color GREEN(0.0f, 0.8f, 0.0f, 1.0f);

}  // namespace

bool CombatBar::is_wanted() const {
    const SettingsManager* settings = SettingsManager::get();
    // Without a settings manager the bar behaves as combat-only.
    const bool combat_only = settings ? settings->hp_bar_combat_only : true;
    return !combat_only || _timer > 0.0;
}

bool CombatBar::advance(double delta) {
    if (_timer > 0.0) _timer = std::max(0.0, _timer - delta);
    const bool wanted = is_wanted();
    // _shown starts false, so a bar that is always wanted reports a change on the first call.
    if (wanted == _shown) return false;
    _shown = wanted;
    return true;
}

double CombatBar::green_width(int current, int maximum) {
    if (maximum <= 0) return 0.0;
    // 25 of 100 gives 8 px; anything above the maximum stays at 32.
    return WIDTH * std::clamp(static_cast<double>(current) / maximum, 0.0, 1.0);
}

void CombatBar::draw(Canvas& canvas, double top_y, int current, int maximum) {
    if (maximum <= 0) return;
    // Painted back to front: the frame reaches one pixel beyond the bar on each side, then red,
    // then green over it.
    canvas.draw_rect(Rect2(-WIDTH / 2.0 - 1.0, top_y - 1.0, WIDTH + 2.0, HEIGHT + 2.0), FRAME);
    canvas.draw_rect(Rect2(-WIDTH / 2.0, top_y, WIDTH, HEIGHT), BACK);
    const double green = green_width(current, maximum);
    if (green > 0.0) canvas.draw_rect(Rect2(-WIDTH / 2.0, top_y, green, HEIGHT), GREEN);
}
