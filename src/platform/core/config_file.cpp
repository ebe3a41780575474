// Settings file text form and atomic save.
#include "platform/core/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

namespace {

// Turns settings text into ordered sections of Variants and back. parse cuts the text into lines,
// remembers the current header and hands what follows the "=" to parse_value, which calls
// parse_list for brackets; to_text goes the other way through format_value. load and save add the
// file access around these two. Lookups are linear scans, and since parse and set_value look for a
// name before adding it, the first match is the sole one.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool parse_value(std::string_view text, Variant& out, bool allow_list = true);

// "[v, v, ...]" of scalar values (one level: a list holds no lists).
bool parse_list(std::string_view inner, Variant& out) {
    Array items;
    inner = trim(inner);
    if (inner.empty()) {
        out = std::move(items);
        return true;
    }
    bool in_quote = false;
    size_t start = 0;
    // Runs one step past the end so that the last item is cut by the same code as those before a
    // comma: "1, 2" gives "1" at i = 1 and " 2" at i = 4.
    for (size_t i = 0; i <= inner.size(); ++i) {
        if (i < inner.size()) {
            const char c = inner[i];
            // Jumps over the escaped character, so an escaped quote does not end the string and a
            // comma after it stays inside the item.
            if (in_quote && c == '\\') {
                ++i;
                continue;
            }
            if (c == '"') in_quote = !in_quote;
            if (in_quote || c != ',') continue;
        } else if (in_quote) {
            return false;
        }
        Variant item;
        // An empty item, as in "1,,2" or after a trailing comma, does not parse and refuses the
        // entire list.
        if (!parse_value(inner.substr(start, i - start), item, false)) return false;
        items.push_back(std::move(item));
        start = i + 1;
    }
    out = std::move(items);
    return true;
}

// Writes `out` only on success. List items come in with `allow_list` false, which refuses nested
// lists and keeps the recursion to one level.
bool parse_value(std::string_view text, Variant& out, bool allow_list) {
    text = trim(text);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        return allow_list && parse_list(text.substr(1, text.size() - 2), out);
    }
    if (text == "true") {
        out = true;
        return true;
    }
    if (text == "false") {
        out = false;
        return true;
    }
    // The size test keeps a lone quote, which is both front and back, from passing as an empty
    // string.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        String s;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            char c = text[i];
            // The bound leaves the closing quote alone: a backslash right before it is kept as a
            // plain character. After any other backslash, n, t and r give their control characters
            // and the rest stand for themselves.
            if (c == '\\' && i + 2 < text.size()) {
                const char n = text[++i];
                s += n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
            } else if (c == '"') {
                // A bare quote inside means more than one string, as in "a" "b", so the value is
                // refused.
                return false;
            } else {
                s += c;
            }
        }
        out = std::move(s);
        return true;
    }
    const char* b = text.data();
    const char* e = b + text.size();
    // Text without a point or exponent has to be an integer; one too large for int64_t is refused,
    // not turned into a real. The p == e test refuses trailing text such as "12px".
    if (text.find_first_of(".eE") == std::string_view::npos) {
        int64_t i = 0;
        auto [p, ec] = std::from_chars(b, e, i);
        if (ec == std::errc() && p == e) {
            out = i;
            return true;
        }
        return false;
    }
    double d = 0.0;
    auto [p, ec] = std::from_chars(b, e, d);
    if (ec == std::errc() && p == e && std::isfinite(d)) {
        out = d;
        return true;
    }
    return false;
}

// A list inside a list, and a type with no case here, falls through to the quoted text at the end
// and so reads back as a string.
String format_value(const Variant& v, bool allow_list = true) {
    switch (v.type()) {
        case Variant::Type::ARRAY:
            if (allow_list) {
                String s = "[";
                for (const Variant& item : v.as_array()) {
                    if (s.size() > 1) s += ", ";
                    s += format_value(item, false);
                }
                return s + "]";
            }
            break;
        case Variant::Type::BOOL:
            return v.as_bool() ? "true" : "false";
        case Variant::Type::INT:
            return std::to_string(v.as_int());
        case Variant::Type::FLOAT: {
            // parse_value takes no infinity or NaN, so these are written as 0 to keep the line
            // readable.
            const double d = std::isfinite(v.as_float()) ? v.as_float() : 0.0;
            char buf[40];
            // Seventeen significant digits are enough for a double to read back exactly.
            std::snprintf(buf, sizeof buf, "%.17g", d);
            String s = buf;
            // %g prints 3.0 as "3", which would read back as an integer; "3.0" stays a real. A
            // form such as "1e+20" is already marked by its exponent.
            if (s.find_first_of(".e") == String::npos) s += ".0";
            return s;
        }
        default:
            break;
    }
    const String raw = v.is_string() ? v.as_string() : v.to_string();
    String s = "\"";
    for (char c : raw) {
        if (c == '"' || c == '\\') {
            s += '\\';
            s += c;
        } else if (c == '\n') {
            // parse cuts at newlines before it looks at quotes, so a raw one would split the entry
            // in two.
            s += "\\n";
        } else if (c == '\t') {
            s += "\\t";
        } else if (c == '\r') {
            s += "\\r";  // a bare one would be trimmed away on reading
        } else {
            s += c;
        }
    }
    return s + "\"";
}

}  // namespace

const ConfigFile::Section* ConfigFile::find_section(std::string_view name) const {
    for (const auto& s : _sections)
        if (s.name == name) return &s;
    return nullptr;
}

Variant ConfigFile::get_value(std::string_view section, std::string_view key, const Variant& def) const {
    if (const Section* s = find_section(section))
        for (const auto& [k, v] : s->keys)
            if (k == key) return v;
    return def;
}

// Overwrites an existing key in place, so it keeps its position; a new key or section goes to the
// end. For a key repeated in a file, the last value wins at the first one's place.
void ConfigFile::set_value(const String& section, const String& key, const Variant& value) {
    // The cast only drops the const that find_section adds; this method is not const and owns the
    // sections.
    Section* target = const_cast<Section*>(find_section(section));
    if (!target) {
        _sections.push_back(Section{section, {}});
        // Taken after push_back, which may move the sections to new memory.
        target = &_sections.back();
    }
    for (auto& [k, v] : target->keys) {
        if (k == key) {
            v = value;
            return;
        }
    }
    target->keys.emplace_back(key, value);
}

bool ConfigFile::has_section(std::string_view section) const {
    return find_section(section) != nullptr;
}

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
    if (const Section* s = find_section(section))
        for (const auto& kv : s->keys)
            if (kv.first == key) return true;
    return false;
}

std::vector<String> ConfigFile::get_sections() const {
    std::vector<String> out;
    for (const auto& s : _sections) out.push_back(s.name);
    return out;
}

std::vector<String> ConfigFile::get_section_keys(std::string_view section) const {
    std::vector<String> out;
    if (const Section* s = find_section(section))
        for (const auto& kv : s->keys) out.push_back(kv.first);
    return out;
}

void ConfigFile::erase_section(std::string_view section) {
    for (auto it = _sections.begin(); it != _sections.end(); ++it) {
        if (it->name == section) {
            _sections.erase(it);
            return;
        }
    }
}

bool ConfigFile::parse(std::string_view text) {
    _sections.clear();
    String current;
    // False before the first header and under one that does not parse: such keys belong to no
    // section we could name, so they go with the header.
    bool in_section = false;
    bool whole = true;
    int line_no = 0;
    const auto skip = [&](std::string_view line) {
        whole = false;
        log_warning("ConfigFile", str_format("Skipping line %d: %s", line_no, log_clip(line).c_str()));
    };
    size_t start = 0;
    // With "<=" the text after the last newline is read too, even when empty; `end` is then
    // text.size(), so the next start lies past it and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++line_no;
        // A comment is recognised only at the start of a line. Comments are not stored, so saving
        // a loaded file drops them.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A missing "]" and an empty "[]" both leave `current` empty, which marks the header
            // as broken.
            current = line.back() == ']' ? String(trim(line.substr(1, line.size() - 2))) : String();
            in_section = !current.empty();
            if (!in_section) {
                skip(line);
                continue;
            }
            // A repeated header reopens the earlier section, and its keys join those already
            // there.
            if (!has_section(current)) _sections.push_back(Section{current, {}});
            continue;
        }
        // The first "=" splits the line, so a quoted value may contain more of them.
        const size_t eq = line.find('=');
        Variant value;
        if (!in_section || eq == std::string_view::npos || trim(line.substr(0, eq)).empty() ||
            !parse_value(line.substr(eq + 1), value)) {
            skip(line);
            continue;
        }
        set_value(current, String(trim(line.substr(0, eq))), value);
    }
    return whole;
}

String ConfigFile::to_text() const {
    String out;
    for (const auto& s : _sections) {
        if (!out.empty()) out += '\n';
        out += '[' + s.name + "]\n";
        for (const auto& [k, v] : s.keys) out += k + '=' + format_value(v) + '\n';
    }
    return out;
}

bool ConfigFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _sections.clear();
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str());
}

bool ConfigFile::save(const std::string& path) const {
    const String text = to_text();
    // A name of its own, so that two programs saving the same file never write into one
    // temporary: each renames a whole file of its own over the old one.
    std::string tmp = path + ".tmp.XXXXXX";
    // The temporary lies beside the target, so the rename stays within one file system and can
    // replace the old file in one step. mkostemp fills in the X characters in place and creates
    // the file readable by its owner alone, hence the fchmod.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd >= 0) ::fchmod(fd, 0644);  // what a plain create gave the file before
    if (fd < 0) {
        // Logging may change errno, which the caller reads after a false.
        const int saved_errno = errno;
        log_error("ConfigFile", str_format("Can't write %s (errno %d)", tmp.c_str(), saved_errno));
        errno = saved_errno;
        return false;
    }
    size_t written = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped; an
    // interrupted call is repeated at the same offset.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        written += static_cast<size_t>(n);
    }
    // The flush has to come before the rename, or a crash could leave the new name on data that
    // never reached the disk.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // rename runs only when `ok` holds, so a failed write leaves the old file untouched.
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        // Callers report errno, so the clean-up must not replace it.
        const int saved_errno = errno;
        log_error("ConfigFile", str_format("Can't save %s (errno %d)", path.c_str(), saved_errno));
        ::unlink(tmp.c_str());
        errno = saved_errno;
        return false;
    }
    return true;
}
