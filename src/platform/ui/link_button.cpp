// Addresses go to the system's URL handler unless a test installed its own opener.
#include "platform/ui/link_button.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/system_shell.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/theme.h"

namespace {
// Draws underlined text and, on activation, sends a non-empty uri through open_address(). That
// method checks is_openable() before it picks the installed opener or the system shell, so both
// get only addresses that passed. The opener is a single static shared by all link buttons.
LinkButton::Opener& opener() {
    static LinkButton::Opener o;
    return o;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}
}  // namespace

LinkButton::LinkButton(String name, String text) : BaseButton(std::move(name)), _text(std::move(text)) {}

void LinkButton::set_text(String text) {
    _text = std::move(text);
    update_minimum_size();
}

bool LinkButton::is_openable(std::string_view address) {
    std::string_view rest;
    if (starts_with_nocase(address, "https://"))
        rest = address.substr(8);
    else if (starts_with_nocase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;
    // The bytes must be unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // fail the test for spaces and controls.
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

void LinkButton::set_opener(Opener o) {
    opener() = std::move(o);
}

bool LinkButton::open_address(const String& address) {
    if (!is_openable(address)) {
        log_warning("LinkButton", str_format("Refused to open the address: %s", address.c_str()));
        return false;
    }
    // An empty function tests false, so set_opener({}) brings the system handler back.
    if (opener()) return opener()(address);
    String error;
    if (!SystemShell::open_url(address, error)) {
        log_warning("LinkButton", str_format("Could not open the address: %s", error.c_str()));
        return false;
    }
    return true;
}

void LinkButton::_activate() {
    BaseButton::_activate();
    if (!uri.empty()) open_address(uri);
}

Vector2 LinkButton::_get_minimum_size() const {
    const int size = Theme::get().font_size;
    // The extra 2.0 makes room for the underline, drawn one unit thick just below the text line.
    return {TextMetrics::get().text_width(_text, size), TextMetrics::get().line_height(size) + 2.0};
}

void LinkButton::_draw(Canvas& canvas) {
    const Theme& t = Theme::get();
    const Color c = is_disabled() ? t.font_disabled_color : (is_hovered() ? t.font_hover_color : t.link);
    const int size = t.font_size;
    const double w = TextMetrics::get().text_width(_text, size), h = TextMetrics::get().line_height(size);
    canvas.draw_string({0.0, 0.0}, _text, size, c);
    canvas.draw_rect(Rect2(0.0, h, w, 1.0), c);
}
