// nlohmann's ordered_json keeps object order, which data files rely on.
#include "platform/core/json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using ojson = nlohmann::ordered_json;
constexpr int MAX_DEPTH = 64;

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

Variant from_json(const ojson& j) {
    switch (j.type()) {
        case ojson::value_t::null:
            return Variant();
        case ojson::value_t::boolean:
            return Variant(j.get<bool>());
        case ojson::value_t::number_integer:
            return Variant(j.get<int64_t>());
        case ojson::value_t::number_unsigned: {
            const uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT64_MAX)) return Variant(static_cast<double>(u));
            return Variant(static_cast<int64_t>(u));
        }
        case ojson::value_t::number_float:
            return Variant(j.get<double>());
        case ojson::value_t::string:
            return Variant(j.get<std::string>());
        case ojson::value_t::array: {
            Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(from_json(e));
            return Variant(std::move(a));
        }
        case ojson::value_t::object: {
            Dictionary d;
            for (auto it = j.begin(); it != j.end(); ++it) d.set(it.key(), from_json(it.value()));
            return Variant(std::move(d));
        }
        default:
            return Variant();
    }
}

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
            for (const auto& [k, val] : v.as_dict())
                o[k.is_string() ? k.as_string() : k.to_string()] = to_json(val);
            return o;
        }
        case Variant::Type::PACKED_INT32_ARRAY: {
            ojson a = ojson::array();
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

std::optional<Variant> Json::parse(std::string_view text) {
    if (too_deep(text)) return std::nullopt;
    ojson j = ojson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return from_json(j);
}

String Json::stringify(const Variant& value, bool pretty) {
    return to_json(value).dump(pretty ? 2 : -1, ' ', false, ojson::error_handler_t::replace);
}
