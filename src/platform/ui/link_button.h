// Underlined link text that opens a web address with the system's handler. Only http and
// https addresses are opened; anything else is refused and logged.
#pragma once

#include <functional>

#include "platform/ui/base_button.h"

class LinkButton : public BaseButton {
public:
    explicit LinkButton(String name = "LinkButton", String text = "");

    void set_text(String text);
    const String& get_text() const { return _text; }
    String uri;

    // Whether the address may be handed to the system (http or https, no spaces or controls).
    static bool is_openable(std::string_view address);
    // Replaces what opens addresses (tests; the default asks the window system).
    using Opener = std::function<bool(const String&)>;
    static void set_opener(Opener opener);
    // Opens the address if allowed; false when refused or the system failed.
    static bool open_address(const String& address);

    void _draw(Canvas& canvas) override;

protected:
    void _activate() override;
    Vector2 _get_minimum_size() const override;

private:
    String _text;
};
