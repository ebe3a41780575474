// A sectioned key-value settings file of our own:
//   [section]
//   key=value        (true/false, integers, reals with a point, "quoted strings",
//                     and one-level lists of these: ["a", "b"])
// Sections and keys keep their order; saving is atomic (temporary file, flush, rename).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/variant.h"

class ConfigFile {
public:
    // Value of `key` in `section`, or `def` when either is missing.
    Variant get_value(std::string_view section, std::string_view key, const Variant& def = Variant()) const;
    void set_value(const String& section, const String& key, const Variant& value);
    bool has_section(std::string_view section) const;
    bool has_section_key(std::string_view section, std::string_view key) const;
    std::vector<String> get_sections() const;
    std::vector<String> get_section_keys(std::string_view section) const;
    void erase_section(std::string_view section);
    void clear() { _sections.clear(); }

    // Replaces the contents with every line that parses; a line that does not (a bad value, a
    // key outside any section or under a broken header) is logged and skipped. True when every
    // line was taken.
    bool parse(std::string_view text);
    String to_text() const;

    // Absolute paths: the settings file lives in the user data directory, not the content root.
    // False when the file is missing or unreadable (contents then empty) or had lines skipped.
    bool load(const std::string& path);
    // False when the file can't be written (errno says why); the old file then stays as it was.
    bool save(const std::string& path) const;

private:
    struct Section {
        String name;
        std::vector<std::pair<String, Variant>> keys;
    };
    const Section* find_section(std::string_view name) const;
    std::vector<Section> _sections;
};
