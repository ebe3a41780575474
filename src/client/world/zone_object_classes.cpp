// Class lookup and the conversion of Tiled property values to typed field values.
#include "client/world/zone_object_classes.h"

#include <charconv>

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts the text only if the whole of it is one number: for an int, "3.5" stops at the dot and
// fails. Overflow fails through `ec`.
template <typename N>
bool parse_number(std::string_view text, N& out) {
    // `std::from_chars` skips neither leading spaces nor a plus sign, so both are removed first.
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "x,y" with both numbers of type N.
template <typename N>
bool parse_pair(std::string_view text, N& x, N& y) {
    // Splits at the first comma, so "1,2,3" fails on its second half "2,3". `x` may already be
    // written when the result is false, so callers use the pair only on true.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    return parse_number(text.substr(0, comma), x) && parse_number(text.substr(comma + 1), y);
}

// A class-typed value {"x": .., "y": ..}, as Tiled writes a custom class property.
bool read_xy(const Variant& value, double& x, double& y) {
    if (!value.is_dict()) return false;
    const Dictionary& d = value.as_dict();
    const Variant& vx = d.get("x");
    const Variant& vy = d.get("y");
    // JSON may hold a whole number as an int, so either kind is accepted for each axis; a missing
    // or non-numeric axis fails the pair.
    if (!(vx.is_int() || vx.is_float()) || !(vy.is_int() || vy.is_float())) return false;
    x = vx.as_float();
    y = vy.as_float();
    return true;
}

// Spaces and semicolons both end a pair, so "3,4;5,6" gives two tiles, while "1, 2" fails because
// its first piece is just "1,". One bad pair rejects the whole list; an empty text gives an empty
// list, not a failure.
std::optional<std::vector<Vector2i>> parse_tile_list(std::string_view text) {
    std::vector<Vector2i> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (is_space(text[i]) || text[i] == ';')) ++i;
        if (i >= text.size()) break;
        size_t j = i;
        while (j < text.size() && !is_space(text[j]) && text[j] != ';') ++j;
        Vector2i tile;
        if (!parse_pair(text.substr(i, j - i), tile.x, tile.y)) return std::nullopt;
        out.push_back(tile);
        i = j;
    }
    return out;
}

// Tiled writes colours as "#aarrggbb" (or "#rrggbb"); "" means unset.
std::optional<Color> parse_tiled_color(std::string_view text) {
    if (text.size() == 9 && text[0] == '#') {
        // Moves alpha from the front to the back, the order in which it is handed to `from_html`:
        // "#80ff0000" becomes "#ff000080".
        const std::string rgba =
            std::string("#") + std::string(text.substr(3)) + std::string(text.substr(1, 2));
        // Passed as the fallback colour. Hex digits cannot produce negative channels, so getting
        // the marker back means the text was not a colour.
        const Color marker(-1, -1, -1, -1);
        const Color c = Color::from_html(rgba, marker);
        if (c == marker) return std::nullopt;
        return c;
    }
    if (text.size() == 7 && text[0] == '#') {
        const Color marker(-1, -1, -1, -1);
        const Color c = Color::from_html(text, marker);
        if (c == marker) return std::nullopt;
        return c;
    }
    return std::nullopt;
}

}  // namespace

// The pointer leads into `fields` and is good only until that vector changes. With repeated names
// the first field is found.
const ZoneField* ZoneObjectClass::find_field(std::string_view field) const {
    for (const ZoneField& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

// A replacement keeps the old position in the list. Both paths can invalidate what earlier `find`
// calls led to, the append by moving the elements and the replacement by overwriting one, so
// adding has to be over before lookups begin.
void ZoneObjectClasses::add(ZoneObjectClass cls) {
    for (ZoneObjectClass& existing : _classes) {
        if (existing.name == cls.name) {
            existing = std::move(cls);
            return;
        }
    }
    _classes.push_back(std::move(cls));
}

const ZoneObjectClass* ZoneObjectClasses::find(std::string_view name) const {
    for (const ZoneObjectClass& cls : _classes) {
        if (cls.name == name) return &cls;
    }
    return nullptr;
}

std::optional<ZoneValue> ZoneObjectClasses::convert(ZoneFieldType type, std::string_view tiled_type,
                                                    const Variant& value) {
    // Tiled leaves "type" out for strings in some versions.
    const bool stringy = (tiled_type.empty() || tiled_type == "string") && value.is_string();
    switch (type) {
        case ZoneFieldType::BOOL:
            if (tiled_type == "bool" && value.is_bool()) return ZoneValue(value.as_bool());
            return std::nullopt;
        case ZoneFieldType::INT:
            // Strict on both sides: the property must be declared int and its value must be one,
            // so a float is not rounded to fit.
            if (tiled_type == "int" && value.is_int()) return ZoneValue(value.as_int());
            return std::nullopt;
        case ZoneFieldType::FLOAT:
            // A property declared float can arrive as the JSON integer 3, so the value's own kind
            // may be either.
            if ((tiled_type == "float" || tiled_type == "int") && (value.is_int() || value.is_float()))
                return ZoneValue(value.as_float());
            return std::nullopt;
        case ZoneFieldType::STRING:
            if (stringy) return ZoneValue(value.as_string());
            return std::nullopt;
        case ZoneFieldType::ASSET:
            // The path is passed on as written; nothing here checks that the file exists.
            if (stringy || (tiled_type == "file" && value.is_string())) return ZoneValue(value.as_string());
            return std::nullopt;
        case ZoneFieldType::TILE: {
            Vector2i tile;
            if (stringy && parse_pair(value.as_string(), tile.x, tile.y)) return ZoneValue(tile);
            double x = 0, y = 0;
            // The class form carries doubles, so each axis is compared with its truncated self:
            // 2.0 is taken as tile 2, 2.5 is refused.
            if (tiled_type == "class" && read_xy(value, x, y) && x == static_cast<int>(x) &&
                y == static_cast<int>(y))
                return ZoneValue(Vector2i(static_cast<int>(x), static_cast<int>(y)));
            return std::nullopt;
        }
        case ZoneFieldType::POINT: {
            Vector2 p;
            if (stringy && parse_pair(value.as_string(), p.x, p.y)) return ZoneValue(p);
            if (tiled_type == "class" && read_xy(value, p.x, p.y)) return ZoneValue(p);
            return std::nullopt;
        }
        case ZoneFieldType::TILE_LIST: {
            if (!stringy) return std::nullopt;
            auto list = parse_tile_list(value.as_string());
            // Tells a malformed list from an empty one: an empty list is a value and reaches the
            // field.
            if (!list) return std::nullopt;
            return ZoneValue(std::move(*list));
        }
        case ZoneFieldType::COLOR: {
            if (tiled_type != "color" || !value.is_string()) return std::nullopt;
            auto c = parse_tiled_color(value.as_string());
            // An empty text, Tiled's unset colour, ends here too and yields no value.
            if (!c) return std::nullopt;
            return ZoneValue(*c);
        }
    }
    // Each case above returns, so this is reached only for a value outside the enum.
    return std::nullopt;
}

// The tile, point and list texts show the string form that `convert` accepts, so they can be shown
// as the expected input. A new field type needs a case here and in `convert`.
const char* ZoneObjectClasses::type_name(ZoneFieldType type) {
    switch (type) {
        case ZoneFieldType::BOOL:
            return "bool";
        case ZoneFieldType::INT:
            return "int";
        case ZoneFieldType::FLOAT:
            return "float";
        case ZoneFieldType::STRING:
            return "string";
        case ZoneFieldType::ASSET:
            return "file path";
        case ZoneFieldType::TILE:
            return "tile \"x,y\"";
        case ZoneFieldType::POINT:
            return "point \"x,y\"";
        case ZoneFieldType::TILE_LIST:
            return "tile list \"x,y x,y\"";
        case ZoneFieldType::COLOR:
            return "color";
    }
    return "?";
}
