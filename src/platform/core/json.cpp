// JSON through nlohmann: parsed from its events straight into values (objects keep their key
// order, which data files rely on), written through ordered_json.
#include "platform/core/json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace {

using ojson = nlohmann::ordered_json;
// Converts between JSON text and Variant trees. Parsing first scans the raw text for its nesting
// depth, then lets nlohmann's event parser drive VariantBuilder, which keeps the open containers
// on a stack and hands over the finished root through take. Writing copies the Variant recursively
// into an ordered_json and dumps that. The scan and the builder share this limit: 64 open
// containers pass, the 65th fails.
constexpr int MAX_DEPTH = 64;

// Counts brackets outside strings, so "[[[" as string content adds no depth. It checks no syntax:
// a stray "]" just lowers the count, and the parser reports it later.
bool too_deep(std::string_view text) {
    int depth = 0;
    bool in_string = false, escaped = false;
    for (char c : text) {
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > MAX_DEPTH) return true;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

// Builds the Variant tree straight from the parser's events, with no intermediate document: a
// data file's long number lists (a zone's cells) cost three times as much built twice.
class VariantBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Moves the root out, so call it once. Gives nothing after a failure or when no top-level
    // value was completed.
    std::optional<Variant> take() {
        if (_failed || !_done) return std::nullopt;
        return std::move(_root);
    }

    bool null() override { return put(Variant()); }
    bool boolean(bool v) override { return put(Variant(v)); }
    bool number_integer(number_integer_t v) override { return put(Variant(static_cast<int64_t>(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        // nlohmann reports non-negative integers through this event, so a plain 5 comes here too.
        // A value above INT64_MAX becomes a double and may lose its low digits.
        return put(v > static_cast<uint64_t>(INT64_MAX) ? Variant(static_cast<double>(v))
                                                        : Variant(static_cast<int64_t>(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return put(Variant(v)); }
    bool string(string_t& v) override { return put(Variant(std::move(v))); }
    bool binary(binary_t&) override { return put(Variant()); }
    bool start_object(std::size_t) override { return open(Variant(Dictionary())); }
    bool key(string_t& k) override {
        // The key waits in the innermost object's slot until its value arrives; a nested container
        // brings its own slot, so the outer key is still there when it closes.
        _keys.back() = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Variant(Array())); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        _failed = true;
        _error = e.what();
        // Returning false makes the parser stop.
        return false;
    }
    const String& error() const { return _error; }

private:
    bool open(Variant container) {
        if (_stack.size() >= static_cast<size_t>(MAX_DEPTH)) {
            _failed = true;
            _error = "nested deeper than 64 levels";
            return false;
        }
        _stack.push_back(std::move(container));
        // Arrays get a slot too, though they never use it, so that both stacks keep the same
        // length and their backs belong together.
        _keys.emplace_back();
        return true;
    }
    bool close() {
        // A container joins its parent only when finished, and both stacks are popped first so
        // that put sees the parent and its key. For {"a":[1]}, the array closes into the object
        // under "a"; the object then closes onto an empty stack and becomes the root.
        Variant done = std::move(_stack.back());
        _stack.pop_back();
        _keys.pop_back();
        return put(std::move(done));
    }
    bool put(Variant v) {
        if (_stack.empty()) {
            _root = std::move(v);
            _done = true;
            return true;
        }
        Variant& top = _stack.back();
        if (top.is_array())
            top.array_mut().push_back(std::move(v));
        else
            top.dict_mut().set(Variant(_keys.back()), std::move(v));
        return true;
    }

    std::vector<Variant> _stack;
    std::vector<String> _keys;
    Variant _root;
    bool _failed = false;
    bool _done = false;
    String _error;
};

ojson to_json(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::NIL:
            return nullptr;
        case Variant::Type::BOOL:
            return v.as_bool();
        case Variant::Type::INT:
            return v.as_int();
        case Variant::Type::FLOAT: {
            const double d = v.as_float();
            // JSON has no infinity or NaN, so these become null and read back as nil.
            return std::isfinite(d) ? ojson(d) : ojson(nullptr);
        }
        case Variant::Type::STRING:
            return v.as_string();
        case Variant::Type::ARRAY: {
            ojson a = ojson::array();
            for (const auto& e : v.as_array()) a.push_back(to_json(e));
            return a;
        }
        case Variant::Type::DICTIONARY: {
            ojson o = ojson::object();
            // Other keys are written as their text; two keys with the same text end as one entry
            // holding the later value.
            for (const auto& [k, val] : v.as_dict())
                o[k.is_string() ? k.as_string() : k.to_string()] = to_json(val);
            return o;
        }
        case Variant::Type::PACKED_INT32_ARRAY: {
            ojson a = ojson::array();
            // Packed arrays are written as plain number lists, so parsing gives back an ordinary
            // array.
            for (int32_t i : v.as_int32_array()) a.push_back(i);
            return a;
        }
        case Variant::Type::PACKED_BYTE_ARRAY: {
            ojson a = ojson::array();
            for (uint8_t b : v.as_bytes()) a.push_back(b);
            return a;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<Variant> Json::parse(std::string_view text, String* error) {
    auto fail = [error](String why) -> std::optional<Variant> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (too_deep(text)) return fail("nested deeper than 64 levels");
    VariantBuilder builder;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                   /*strict=*/true, /*ignore_comments=*/false))
        return fail(builder.error().empty() ? String("malformed JSON") : builder.error());
    std::optional<Variant> value = builder.take();
    if (!value) return fail(builder.error().empty() ? String("malformed JSON") : builder.error());
    return value;
}

String Json::stringify(const Variant& value, bool pretty) {
    // An indent of -1 puts everything on one line. With the replace handler, invalid UTF-8 becomes
    // the replacement character, where the default would throw.
    return to_json(value).dump(pretty ? 2 : -1, ' ', false, ojson::error_handler_t::replace);
}
