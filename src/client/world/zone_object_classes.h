// The node classes a zone file's objects may name: for each class a factory and its typed
// fields, so the zone loader can build any registered class without knowing it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/node_2d.h"
#include "platform/core/variant.h"
#include "platform/core/vector2.h"
#include "platform/core/vector2i.h"

// What a field holds, and so which property values a zone file may give it.
enum class ZoneFieldType {
    BOOL,       // bool
    INT,        // int
    FLOAT,      // float or int
    STRING,     // string (several lines allowed)
    ASSET,      // string or file: a path below the content root
    TILE,       // string "x,y" of integers, or a class value {x, y}
    POINT,      // string "x,y" of reals, or a class value {x, y}
    TILE_LIST,  // string of "x,y" pairs separated by spaces or ";" ("" for none)
    COLOR,      // color "#aarrggbb" (Tiled's order) or "#rrggbb"
};

using ZoneValue =
    std::variant<bool, int64_t, double, String, Vector2i, Vector2, std::vector<Vector2i>, Color>;

struct ZoneField {
    String name;
    ZoneFieldType type = ZoneFieldType::STRING;
    // Gets a value already converted to the field's type.
    std::function<void(Node2D&, const ZoneValue&)> apply;
};

struct ZoneObjectClass {
    String name;
    std::function<std::unique_ptr<Node2D>()> create;
    std::vector<ZoneField> fields;

    const ZoneField* find_field(std::string_view field) const;
};

// Built once, before any worker loads a zone, and only read afterwards: lookups are const and
// touch no shared state, so any number of loader threads may use one set at once.
class ZoneObjectClasses {
public:
    // A later class of the same name replaces the earlier one.
    void add(ZoneObjectClass cls);
    const ZoneObjectClass* find(std::string_view name) const;
    const std::vector<ZoneObjectClass>& all() const { return _classes; }

    // Converts a Tiled property (its "type" text and "value") to the field type; nothing when
    // the property cannot hold that type.
    static std::optional<ZoneValue> convert(ZoneFieldType type, std::string_view tiled_type,
                                            const Variant& value);
    static const char* type_name(ZoneFieldType type);

private:
    std::vector<ZoneObjectClass> _classes;
};

// Describes one class with member pointers or setters:
//   ZoneClassBuilder<Decor>("Decor").field("flat", &Decor::flat).asset("texture", &Decor::set_texture)
//       .add_to(classes);
template <typename T>
class ZoneClassBuilder {
public:
    explicit ZoneClassBuilder(String name) {
        _cls.name = std::move(name);
        _cls.create = [] { return std::make_unique<T>(); };
    }
    // A factory of its own, for classes whose constructor takes arguments.
    ZoneClassBuilder& factory(std::function<std::unique_ptr<Node2D>()> make) {
        _cls.create = std::move(make);
        return *this;
    }

    // Members and setters may belong to a base class of T.
    template <typename M, typename C>
    ZoneClassBuilder& field(String name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return add<M>(std::move(name), type_of<M>(), [member](T& node, const M& v) { node.*member = v; });
    }
    template <typename M, typename C>
    ZoneClassBuilder& field(String name, void (C::*setter)(M)) {
        static_assert(std::is_base_of_v<C, T>);
        using V = std::remove_cvref_t<M>;
        return add<V>(std::move(name), type_of<V>(), [setter](T& node, const V& v) { (node.*setter)(v); });
    }
    // A string field that names a file below the content root.
    template <typename C>
    ZoneClassBuilder& asset(String name, String C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        return add<String>(std::move(name), ZoneFieldType::ASSET,
                           [member](T& node, const String& v) { node.*member = v; });
    }
    template <typename C>
    ZoneClassBuilder& asset(String name, void (C::*setter)(const String&)) {
        static_assert(std::is_base_of_v<C, T>);
        return add<String>(std::move(name), ZoneFieldType::ASSET,
                           [setter](T& node, const String& v) { (node.*setter)(v); });
    }

    void add_to(ZoneObjectClasses& classes) { classes.add(std::move(_cls)); }

private:
    template <typename M>
    static constexpr ZoneFieldType type_of() {
        if constexpr (std::is_same_v<M, bool>)
            return ZoneFieldType::BOOL;
        else if constexpr (std::is_integral_v<M>)
            return ZoneFieldType::INT;
        else if constexpr (std::is_floating_point_v<M>)
            return ZoneFieldType::FLOAT;
        else if constexpr (std::is_same_v<M, String>)
            return ZoneFieldType::STRING;
        else if constexpr (std::is_same_v<M, Vector2i>)
            return ZoneFieldType::TILE;
        else if constexpr (std::is_same_v<M, Vector2>)
            return ZoneFieldType::POINT;
        else if constexpr (std::is_same_v<M, std::vector<Vector2i>>)
            return ZoneFieldType::TILE_LIST;
        else if constexpr (std::is_same_v<M, Color>)
            return ZoneFieldType::COLOR;
        else
            static_assert(sizeof(M) == 0, "no zone field type for this member");
    }

    template <typename M, typename Fn>
    ZoneClassBuilder& add(String name, ZoneFieldType type, Fn fn) {
        _cls.fields.push_back({std::move(name), type, [fn](Node2D& node, const ZoneValue& value) {
                                   auto* typed = dynamic_cast<T*>(&node);
                                   if (!typed) return;
                                   fn(*typed, value_as<M>(value));
                               }});
        return *this;
    }
    template <typename M>
    static M value_as(const ZoneValue& value) {
        if constexpr (std::is_same_v<M, bool>)
            return std::get<bool>(value);
        else if constexpr (std::is_integral_v<M>)
            return static_cast<M>(std::get<int64_t>(value));
        else if constexpr (std::is_floating_point_v<M>)
            return static_cast<M>(std::get<double>(value));
        else
            return std::get<M>(value);
    }

    ZoneObjectClass _cls;
};
