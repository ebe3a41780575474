// The feedback form from the client's side: the screenshot and context it opens with, and
// sending the report it hands back.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "client/client.h"
#include "client/feedback_screenshot.h"
#include "client/network_handler.h"
#include "client/ui/feedback_panel.h"
#include "client/world/day_night.h"
#include "platform/core/log.h"
#include "platform/render/screen_source.h"
#include "services/service_startup.h"
#include "shared/constants.h"

// Only what describes the machine and the moment: no session, account or server.
Dictionary Client::feedback_context() const {
    const ScreenSource* screen = ScreenSource::get();
    String platform(ServiceStartup::system_name());
    std::transform(platform.begin(), platform.end(), platform.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const Vector2i size = screen ? screen->get_screen_size() : Vector2i(0, 0);
    const double fps = screen ? screen->get_frames_per_second() : 0.0;
    const auto* day_night = dynamic_cast<const DayNight*>(_overlays.day_night.get());
    return Dictionary{
        {"version", String(Constants::GAME_VERSION)},
        {"platform", platform},
        {"screen", str_format("%dx%d", size.x, size.y)},
        {"fps", str_format("%d", static_cast<int>(std::lround(std::max(0.0, fps))))},
        {"time of day", str_format("%.2f", day_night ? day_night->day_time() : -1.0)},
        {"renderer", screen ? String(screen->get_renderer_name()) : String("headless")},
    };
}

void Client::open_feedback(const String& text) {
    FeedbackPanel* form = _panels.feedback_panel.get();
    if (!form) return;
    ScreenSource* screen = ScreenSource::get();
    const PackedByteArray shot =
        screen ? FeedbackScreenshot::encode(screen->capture_screen()) : PackedByteArray{};
    form->open(shot, feedback_context(), text);
}

void Client::_on_feedback_send_requested(const Dictionary& report) {
    if (_network_handler->send_feedback(report)) {
        post_game_message("Sending your report…");
        return;
    }
    // Not connected, or the connection would not take it now: the form comes back as it was.
    constexpr const char* FAILED = "Your report could not be sent. Check your connection and try again.";
    if (FeedbackPanel* form = _panels.feedback_panel.get()) {
        form->show_send_failure(FAILED);
    } else {
        post_game_message(FAILED);
    }
}
