// The value that payloads, data files and content rows cross the game code as.
// Arrays and dictionaries have value semantics; copies share storage until one is written.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

using String = std::string;
using PackedInt32Array = std::vector<int32_t>;
using PackedByteArray = std::vector<uint8_t>;

class Array;
class Dictionary;

class Variant {
public:
    enum class Type {
        NIL,
        BOOL,
        INT,
        FLOAT,
        STRING,
        ARRAY,
        DICTIONARY,
        PACKED_INT32_ARRAY,
        PACKED_BYTE_ARRAY
    };

    Variant() = default;
    Variant(std::nullptr_t) {}
    Variant(bool v) : _v(v) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Variant(T v) : _v(static_cast<int64_t>(v)) {}
    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    Variant(T v) : _v(static_cast<double>(v)) {}
    Variant(const char* v) : _v(String(v ? v : "")) {}
    Variant(std::string_view v) : _v(String(v)) {}
    Variant(String v) : _v(std::move(v)) {}
    Variant(Array v);
    Variant(Dictionary v);
    Variant(PackedInt32Array v);
    Variant(PackedByteArray v);

    Type type() const { return static_cast<Type>(_v.index()); }
    static const char* type_name(Type t);
    bool is_nil() const { return type() == Type::NIL; }
    bool is_bool() const { return type() == Type::BOOL; }
    bool is_int() const { return type() == Type::INT; }
    bool is_float() const { return type() == Type::FLOAT; }
    bool is_number() const { return is_int() || is_float(); }
    bool is_string() const { return type() == Type::STRING; }
    bool is_array() const { return type() == Type::ARRAY; }
    bool is_dict() const { return type() == Type::DICTIONARY; }
    bool is_int32_array() const { return type() == Type::PACKED_INT32_ARRAY; }
    bool is_bytes() const { return type() == Type::PACKED_BYTE_ARRAY; }

    // Typed access. A number reads as either int or real (a real is truncated toward zero and
    // clamped to the int64 range; NaN gives the default); any other mismatch gives the default.
    bool as_bool(bool def = false) const;
    int64_t as_int(int64_t def = 0) const;
    double as_float(double def = 0.0) const;
    // References to the held value, or to a shared empty one when the type differs.
    const String& as_string() const;
    const Array& as_array() const;
    const Dictionary& as_dict() const;
    const PackedInt32Array& as_int32_array() const;
    const PackedByteArray& as_bytes() const;

    // Write access; turns a shared container into an own copy first. Retypes a non-container.
    Array& array_mut();
    Dictionary& dict_mut();

    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }
    size_t hash() const;

    // Text form for log lines: strings bare at top level, quoted inside containers.
    String to_string() const;

private:
    friend class Dictionary;
    void append_text(String& out, bool quote_strings) const;

    std::variant<std::monostate, bool, int64_t, double, String, std::shared_ptr<Array>,
                 std::shared_ptr<Dictionary>, std::shared_ptr<PackedInt32Array>,
                 std::shared_ptr<PackedByteArray>>
        _v;
};

class Array {
public:
    Array() = default;
    Array(std::initializer_list<Variant> items) : _items(items) {}
    explicit Array(std::vector<Variant> items) : _items(std::move(items)) {}

    size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    void push_back(Variant v) { _items.push_back(std::move(v)); }
    void append(Variant v) { _items.push_back(std::move(v)); }
    void clear() { _items.clear(); }
    void reserve(size_t n) { _items.reserve(n); }
    void resize(size_t n) { _items.resize(n); }
    void erase_at(size_t i) {
        if (i < _items.size()) _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
    }
    bool has(const Variant& v) const;

    // Unchecked access, as with a vector.
    Variant& operator[](size_t i) { return _items[i]; }
    const Variant& operator[](size_t i) const { return _items[i]; }
    // Checked access: nil past the end.
    const Variant& at(size_t i) const;

    int64_t get_int(size_t i, int64_t def = 0) const;
    double get_float(size_t i, double def = 0.0) const;
    String get_string(size_t i, const String& def = "") const;
    const Dictionary& get_dict(size_t i) const;

    auto begin() { return _items.begin(); }
    auto end() { return _items.end(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    bool operator==(const Array& o) const { return _items == o._items; }
    const std::vector<Variant>& items() const { return _items; }

private:
    std::vector<Variant> _items;
};

// Keeps insertion order; keys are any Variant (payload keys are strings).
class Dictionary {
public:
    using Entry = std::pair<Variant, Variant>;

    Dictionary() = default;
    Dictionary(std::initializer_list<Entry> entries);
    Dictionary(const Dictionary& o) = default;
    Dictionary(Dictionary&& o) noexcept = default;
    Dictionary& operator=(const Dictionary& o);
    Dictionary& operator=(Dictionary&& o) noexcept = default;

    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear();

    bool has(const Variant& key) const { return find(key) >= 0; }
    bool has(std::string_view key) const { return find(key) >= 0; }
    bool has(const char* key) const { return find(std::string_view(key)) >= 0; }
    bool has(const String& key) const { return find(std::string_view(key)) >= 0; }
    // The stored value, or a shared nil when missing.
    const Variant& get(const Variant& key) const;
    const Variant& get(std::string_view key) const;
    const Variant& get(const char* key) const { return get(std::string_view(key)); }
    const Variant& get(const String& key) const { return get(std::string_view(key)); }
    Variant get_or(const Variant& key, const Variant& def) const;
    void set(Variant key, Variant value);
    // Inserts nil for a missing key, like a map.
    Variant& operator[](const Variant& key);
    Variant& operator[](std::string_view key) { return (*this)[Variant(key)]; }
    Variant& operator[](const char* key) { return (*this)[Variant(key)]; }
    Variant& operator[](const String& key) { return (*this)[Variant(key)]; }
    bool erase(const Variant& key);

    // Defaulted readers. A wrong-typed value logs one warning per key and gives the default.
    bool get_bool(std::string_view key, bool def = false) const;
    int64_t get_int(std::string_view key, int64_t def = 0) const;
    double get_float(std::string_view key, double def = 0.0) const;
    String get_string(std::string_view key, const String& def = "") const;
    const Array& get_array(std::string_view key) const;
    const Dictionary& get_dict(std::string_view key) const;
    const PackedInt32Array& get_int32_array(std::string_view key) const;
    const PackedByteArray& get_bytes(std::string_view key) const;

    Array keys() const;
    Array values() const;
    const std::vector<Entry>& entries() const { return _entries; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    // Order matters for equality, as it does on the wire.
    bool operator==(const Dictionary& o) const { return _entries == o._entries; }

    int64_t find(const Variant& key) const;
    int64_t find(std::string_view key) const;
    int64_t find(const char* key) const { return find(std::string_view(key)); }
    int64_t find(const String& key) const { return find(std::string_view(key)); }

private:
    static constexpr size_t INDEX_FROM = 9;
    void rebuild_index();
    int64_t probe(size_t h, const Variant* vkey, std::string_view skey, bool by_string) const;
    const Variant* typed(std::string_view key, Variant::Type want, bool numeric_ok) const;

    std::vector<Entry> _entries;
    // Open-addressing index of entry positions (+1; 0 = empty), present exactly while the map
    // holds INDEX_FROM keys or more. Every write keeps it current, so lookups only read and
    // any number of threads may read one map at once.
    std::vector<uint32_t> _index;
};
