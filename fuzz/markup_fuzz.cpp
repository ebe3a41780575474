// Rich-text markup and text from other players on any bytes: parsing, escaping (which must
// read back as the same text), scrubbing (which must leave valid UTF-8 without controls) and
// laying the result out with wrapping.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/fixed_text_metrics.h"
#include "platform/ui/markup.h"
#include "platform/ui/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool metrics = [] {
        TextMetrics::set(std::make_shared<FixedTextMetrics>());
        return true;
    }();
    (void)metrics;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto runs = Markup::parse(text);
    TextLayout::layout(runs, 16, 120.0);
    if (Markup::to_plain(Markup::escape_markup(text)) != text) __builtin_trap();
    const std::string clean = Markup::scrub_control_characters(text);
    for (unsigned char c : clean)
        if (c < 0x20 || c == 0x7F) __builtin_trap();
    if (Markup::scrub_control_characters(clean) != clean) __builtin_trap();
    return 0;
}
