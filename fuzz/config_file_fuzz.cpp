// The settings file parser on arbitrary text: it must never crash, and whatever it keeps (all of
// a good file, the lines that parse of a bad one) must write back to text that reads back whole
// to the same sections, keys and values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/config_file.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = [] {
        set_log_sink([](const LogRecord&) {});
        return true;
    }();
    (void)silenced;
    ConfigFile first;
    first.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    ConfigFile second;
    if (!second.parse(first.to_text())) std::abort();
    if (second.get_sections() != first.get_sections()) std::abort();
    for (const auto& section : first.get_sections()) {
        if (second.get_section_keys(section) != first.get_section_keys(section)) std::abort();
        for (const auto& key : first.get_section_keys(section))
            if (!(second.get_value(section, key) == first.get_value(section, key))) std::abort();
    }
    return 0;
}
