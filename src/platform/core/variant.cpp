// Variant, Array and Dictionary: value semantics over shared, copy-on-write storage.
#include "platform/core/variant.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "platform/core/log.h"

namespace {

// Shared fallbacks that the readers below return by const reference when a type differs, an index
// is out of range or a key is missing. One object serves every caller, so they have to stay const.
const String EMPTY_STRING;
const Array EMPTY_ARRAY;
const Dictionary EMPTY_DICTIONARY;
const PackedInt32Array EMPTY_INT32;
const PackedByteArray EMPTY_BYTES;
const Variant NIL_VARIANT;

// Both Variant::hash() for strings and Dictionary::find(string_view) come here. The two must
// agree, or a key stored as a Variant could not be found by its bare text.
size_t hash_string(std::string_view s) {
    return std::hash<std::string_view>()(s);
}
// The product wraps in unsigned arithmetic, which is well defined.
size_t hash_int(int64_t v) {
    return std::hash<int64_t>()(v) * 0x9E3779B97F4A7C15ull;
}

// Remembers keys by text alone, so the same key with another wrong type, or in another dictionary,
// stays silent after its first warning. The lock is needed because const readers on several
// threads can arrive here together.
void warn_wrong_type_once(std::string_view key, Variant::Type got, Variant::Type want) {
    static std::mutex mutex;
    static std::unordered_set<String> warned;
    std::lock_guard<std::mutex> lock(mutex);
    // The size test comes before the insert, so the set stops growing at 4097 keys; from then on
    // no key is logged, not even a new one.
    if (warned.size() > 4096 || !warned.insert(String(key)).second) return;
    log_warning("Variant", str_format("Key \"%.*s\" holds %s where %s was expected; using the default.",
                                      static_cast<int>(key.size()), key.data(), Variant::type_name(got),
                                      Variant::type_name(want)));
}

// Writes up to 15 significant digits and keeps a real recognisable as one: 3.0 prints as "3" and
// gains ".0", while 1e+20 already has an "e" and is left alone. NaN and infinity return early,
// since "inf" has neither mark and would become "inf.0".
String format_real(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    String s = buf;
    if (s.find_first_of(".e") == String::npos) s += ".0";
    return s;
}

}  // namespace

// The four container types are boxed in a shared_ptr, so copying a Variant copies a pointer and
// not the elements. array_mut() and dict_mut() do the separating when a holder wants to write.
Variant::Variant(Array v) : _v(std::make_shared<Array>(std::move(v))) {}
Variant::Variant(Dictionary v) : _v(std::make_shared<Dictionary>(std::move(v))) {}
Variant::Variant(PackedInt32Array v) : _v(std::make_shared<PackedInt32Array>(std::move(v))) {}
Variant::Variant(PackedByteArray v) : _v(std::make_shared<PackedByteArray>(std::move(v))) {}

const char* Variant::type_name(Type t) {
    switch (t) {
        case Type::NIL:
            return "nil";
        case Type::BOOL:
            return "bool";
        case Type::INT:
            return "int";
        case Type::FLOAT:
            return "float";
        case Type::STRING:
            return "String";
        case Type::ARRAY:
            return "Array";
        case Type::DICTIONARY:
            return "Dictionary";
        case Type::PACKED_INT32_ARRAY:
            return "PackedInt32Array";
        case Type::PACKED_BYTE_ARRAY:
            return "PackedByteArray";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// No conversion from numbers: an int 1 gives the default, not true.
bool Variant::as_bool(bool def) const {
    return is_bool() ? std::get<bool>(_v) : def;
}

int64_t Variant::as_int(int64_t def) const {
    if (is_int()) return std::get<int64_t>(_v);
    if (is_float()) {
        const double d = std::get<double>(_v);
        // NaN must go first: it fails both range tests below and would reach the cast, which is
        // undefined for it.
        if (std::isnan(d)) return def;
        // The literal is 2^63 as a double, one more than the largest int64, so the test has to be
        // >= to keep 2^63 itself away from the cast.
        if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    return def;
}

// An int beyond 2^53 in magnitude may be rounded to the nearest double.
double Variant::as_float(double def) const {
    if (is_float()) return std::get<double>(_v);
    if (is_int()) return static_cast<double>(std::get<int64_t>(_v));
    return def;
}

const String& Variant::as_string() const {
    return is_string() ? std::get<String>(_v) : EMPTY_STRING;
}
const Array& Variant::as_array() const {
    return is_array() ? *std::get<std::shared_ptr<Array>>(_v) : EMPTY_ARRAY;
}
const Dictionary& Variant::as_dict() const {
    return is_dict() ? *std::get<std::shared_ptr<Dictionary>>(_v) : EMPTY_DICTIONARY;
}
const PackedInt32Array& Variant::as_int32_array() const {
    return is_int32_array() ? *std::get<std::shared_ptr<PackedInt32Array>>(_v) : EMPTY_INT32;
}
const PackedByteArray& Variant::as_bytes() const {
    return is_bytes() ? *std::get<std::shared_ptr<PackedByteArray>>(_v) : EMPTY_BYTES;
}

// A value of another type is discarded and replaced by an empty array. Fetch the reference again
// after copying the Variant: the copy shares this storage, and a write through the old reference
// would show in both.
Array& Variant::array_mut() {
    if (!is_array()) {
        _v = std::make_shared<Array>();
    }
    auto& p = std::get<std::shared_ptr<Array>>(_v);
    // With a = [1, 2] and b = a the count is 2, so b gets its own array here and a keeps the old
    // one. The clone is one level deep; nested containers stay shared until they are written
    // through their own Variant.
    if (p.use_count() > 1) p = std::make_shared<Array>(*p);
    return *p;
}

// Follows the same rules as array_mut(). The clone takes the lookup index along with the entries,
// so it needs no rebuild.
Dictionary& Variant::dict_mut() {
    if (!is_dict()) {
        _v = std::make_shared<Dictionary>();
    }
    auto& p = std::get<std::shared_ptr<Dictionary>>(_v);
    if (p.use_count() > 1) p = std::make_shared<Dictionary>(*p);
    return *p;
}

// Types must match before values are compared, so int 1 and float 1.0 differ and can be two
// separate dictionary keys. Containers compare by content, recursing through their elements.
bool Variant::operator==(const Variant& o) const {
    if (type() != o.type()) return false;
    switch (type()) {
        case Type::NIL:
            return true;
        case Type::BOOL:
            return std::get<bool>(_v) == std::get<bool>(o._v);
        case Type::INT:
            return std::get<int64_t>(_v) == std::get<int64_t>(o._v);
        case Type::FLOAT:
            return std::get<double>(_v) == std::get<double>(o._v);
        case Type::STRING:
            return std::get<String>(_v) == std::get<String>(o._v);
        case Type::ARRAY:
            return as_array() == o.as_array();
        case Type::DICTIONARY:
            return as_dict() == o.as_dict();
        case Type::PACKED_INT32_ARRAY:
            return as_int32_array() == o.as_int32_array();
        case Type::PACKED_BYTE_ARRAY:
            return as_bytes() == o.as_bytes();
    }
    return false;
}

// Must stay consistent with operator==: equal values have to hash alike, or an indexed Dictionary
// would miss keys it holds. Containers hash their whole content, so the cost grows with their
// size.
size_t Variant::hash() const {
    switch (type()) {
        case Type::NIL:
            return 0;
        case Type::BOOL:
            return std::get<bool>(_v) ? 1 : 2;
        case Type::INT:
            return hash_int(std::get<int64_t>(_v));
        case Type::FLOAT:
            return std::hash<double>()(std::get<double>(_v)) ^ 0x5555;
        case Type::STRING:
            return hash_string(std::get<String>(_v));
        case Type::ARRAY: {
            size_t h = 0xA11A;
            for (const auto& v : as_array()) h = h * 31 + v.hash();
            return h;
        }
        case Type::DICTIONARY: {
            size_t h = 0xD1C7;
            // The running multiply makes the result depend on entry order, which fits equality,
            // where order counts too.
            for (const auto& [k, v] : as_dict()) h = h * 31 + k.hash() * 7 + v.hash();
            return h;
        }
        case Type::PACKED_INT32_ARRAY: {
            size_t h = 0x1327;
            // The cast keeps a negative element from being sign-extended: -1 adds 4294967295
            // whatever the width of size_t.
            for (int32_t v : as_int32_array()) h = h * 31 + static_cast<uint32_t>(v);
            return h;
        }
        case Type::PACKED_BYTE_ARRAY: {
            const auto& b = as_bytes();
            // The bytes are hashed as text; the XOR sets the result apart from that of a String
            // with the same content.
            return hash_string(std::string_view(reinterpret_cast<const char*>(b.data()), b.size())) ^ 0xB17E;
        }
    }
    return 0;
}

String Variant::to_string() const {
    String out;
    append_text(out, false);
    return out;
}

// Appends to one buffer through the whole recursion instead of joining temporary strings. Nested
// values always pass true, so an array of the string a and the real 1 reads ["a", 1.0]. Quotes
// inside a string are written as they are.
void Variant::append_text(String& out, bool quote_strings) const {
    switch (type()) {
        case Type::NIL:
            out += "<null>";
            break;
        case Type::BOOL:
            out += std::get<bool>(_v) ? "true" : "false";
            break;
        case Type::INT:
            out += std::to_string(std::get<int64_t>(_v));
            break;
        case Type::FLOAT:
            out += format_real(std::get<double>(_v));
            break;
        case Type::STRING:
            if (quote_strings) out += '"';
            out += std::get<String>(_v);
            if (quote_strings) out += '"';
            break;
        case Type::ARRAY: {
            out += '[';
            bool first = true;
            for (const auto& v : as_array()) {
                if (!first) out += ", ";
                first = false;
                v.append_text(out, true);
            }
            out += ']';
            break;
        }
        case Type::DICTIONARY: {
            out += '{';
            bool first = true;
            for (const auto& [k, v] : as_dict()) {
                if (!first) out += ", ";
                first = false;
                k.append_text(out, true);
                out += ": ";
                v.append_text(out, true);
            }
            out += '}';
            break;
        }
        case Type::PACKED_INT32_ARRAY: {
            out += '[';
            bool first = true;
            for (int32_t v : as_int32_array()) {
                if (!first) out += ", ";
                first = false;
                out += std::to_string(v);
            }
            out += ']';
            break;
        }
        case Type::PACKED_BYTE_ARRAY:
            // Only the length is written, so a large buffer does not flood the line.
            out += str_format("<%zu bytes>", as_bytes().size());
            break;
    }
}

// ---- Array ----

bool Array::has(const Variant& v) const {
    // Linear scan with Variant equality, so looking for int 1 does not match a stored 1.0.
    for (const auto& item : _items)
        if (item == v) return true;
    return false;
}

// The typed getters below build on this: past the end they see nil, which reads as the default.
// Unlike the Dictionary getters, they log nothing on a wrong type.
const Variant& Array::at(size_t i) const {
    return i < _items.size() ? _items[i] : NIL_VARIANT;
}
int64_t Array::get_int(size_t i, int64_t def) const {
    return at(i).as_int(def);
}
double Array::get_float(size_t i, double def) const {
    return at(i).as_float(def);
}
String Array::get_string(size_t i, const String& def) const {
    const Variant& v = at(i);
    // The type is tested here because as_string() would give an empty string, not def, on a
    // mismatch.
    return v.is_string() ? v.as_string() : def;
}
const Dictionary& Array::get_dict(size_t i) const {
    return at(i).as_dict();
}

// ---- Dictionary ----

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    _entries.reserve(entries.size());
    // Going through set() merges duplicate keys: a:1, b:2, a:3 ends as a:3, b:2, with a in its
    // first place.
    for (const auto& e : entries) set(e.first, e.second);
}

Dictionary& Dictionary::operator=(const Dictionary& o) {
    if (this != &o) {
        // The index stores positions, not pointers, so it stays valid beside the copied entries.
        _entries = o._entries;
        _index = o._index;
    }
    return *this;
}

void Dictionary::clear() {
    _entries.clear();
    // Must be emptied with the entries; a leftover slot would send probe() past the end of them.
    _index.clear();
}

// Builds the index afresh from _entries. Below INDEX_FROM it is left empty, which tells find() to
// scan instead.
void Dictionary::rebuild_index() {
    if (_entries.size() < INDEX_FROM) {
        _index.clear();
        return;
    }
    // A power of two lets a mask replace the modulo, and at least twice the entry count keeps half
    // the slots free. For 9 entries the loop goes 16, 32; for 17 it reaches 64.
    size_t cap = 16;
    while (cap < _entries.size() * 2) cap <<= 1;
    _index.assign(cap, 0);
    for (size_t i = 0; i < _entries.size(); ++i) {
        // Keys in _entries are unique, so a taken slot is simply stepped over without comparing
        // keys.
        size_t slot = _entries[i].first.hash() & (cap - 1);
        while (_index[slot] != 0) slot = (slot + 1) & (cap - 1);
        _index[slot] = static_cast<uint32_t>(i + 1);
    }
}

// One search loop for both key forms: with by_string only skey is used and vkey may be null,
// otherwise only vkey is. The index must not be empty, and the free slots that rebuild_index() and
// operator[] preserve are what end the loop on a missing key.
int64_t Dictionary::probe(size_t h, const Variant* vkey, std::string_view skey, bool by_string) const {
    const size_t mask = _index.size() - 1;
    size_t slot = h & mask;
    while (_index[slot] != 0) {
        const Entry& e = _entries[_index[slot] - 1];
        if (by_string ? (e.first.is_string() && e.first.as_string() == skey) : (e.first == *vkey))
            return _index[slot] - 1;
        slot = (slot + 1) & mask;
    }
    return -1;
}

int64_t Dictionary::find(const Variant& key) const {
    // String keys take the text path, which hashes them the same way as Variant::hash().
    if (key.is_string()) return find(std::string_view(key.as_string()));
    if (!_index.empty()) return probe(key.hash(), &key, {}, false);
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].first == key) return static_cast<int64_t>(i);
    return -1;
}

// Searches by text without building a Variant. Keys that are not strings are passed over.
int64_t Dictionary::find(std::string_view key) const {
    if (!_index.empty()) return probe(hash_string(key), nullptr, key, true);
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Variant& k = _entries[i].first;
        if (k.is_string() && k.as_string() == key) return static_cast<int64_t>(i);
    }
    return -1;
}

// A stored nil and a missing key look the same here; has() tells them apart. The reference points
// into the entry list, so adding or erasing keys may invalidate it.
const Variant& Dictionary::get(const Variant& key) const {
    const int64_t i = find(key);
    return i >= 0 ? _entries[static_cast<size_t>(i)].second : NIL_VARIANT;
}

const Variant& Dictionary::get(std::string_view key) const {
    const int64_t i = find(key);
    return i >= 0 ? _entries[static_cast<size_t>(i)].second : NIL_VARIANT;
}

// The default stands in only for a missing key; a stored value is returned whatever its type, nil
// included.
Variant Dictionary::get_or(const Variant& key, const Variant& def) const {
    const int64_t i = find(key);
    return i >= 0 ? _entries[static_cast<size_t>(i)].second : def;
}

// Overwriting an existing key keeps its place in the order.
void Dictionary::set(Variant key, Variant value) {
    (*this)[key] = std::move(value);
}

// The returned reference lasts only until the next insertion or erase, since the entry vector may
// move its elements.
Variant& Dictionary::operator[](const Variant& key) {
    const int64_t i = find(key);
    if (i >= 0) return _entries[static_cast<size_t>(i)].second;
    _entries.emplace_back(key, Variant());
    // Tested with the new entry already counted. A 32-slot index takes entries up to the 16th in
    // place; the 17th needs 34 and forces a rebuild. The 9th entry finds no index yet and creates
    // it through the other branch.
    if (!_index.empty() && _entries.size() * 2 <= _index.size()) {
        const size_t mask = _index.size() - 1;
        size_t slot = key.hash() & mask;
        while (_index[slot] != 0) slot = (slot + 1) & mask;
        // The size after the append is the new position plus one, just the form the index stores.
        _index[slot] = static_cast<uint32_t>(_entries.size());
    } else if (_entries.size() >= INDEX_FROM) {
        rebuild_index();
    }
    return _entries.back().second;
}

bool Dictionary::erase(const Variant& key) {
    const int64_t i = find(key);
    if (i < 0) return false;
    _entries.erase(_entries.begin() + i);
    // Removing an entry shifts all later ones down, so their stored positions are stale.
    // Rebuilding also drops the index when the count falls from 9 to 8.
    rebuild_index();
    return true;
}

// Shared lookup of the typed getters: null means "use the default". A missing key is silent, while
// a wrong type, a stored nil included, is reported. numeric_ok lets int and float stand in for
// each other.
const Variant* Dictionary::typed(std::string_view key, Variant::Type want, bool numeric_ok) const {
    const int64_t i = find(key);
    if (i < 0) return nullptr;
    const Variant& v = _entries[static_cast<size_t>(i)].second;
    if (v.type() == want || (numeric_ok && v.is_number())) return &v;
    warn_wrong_type_once(key, v.type(), want);
    return nullptr;
}

bool Dictionary::get_bool(std::string_view key, bool def) const {
    const Variant* v = typed(key, Variant::Type::BOOL, false);
    return v ? v->as_bool(def) : def;
}
// A stored 2.9 is accepted and reads as 2; a stored NaN passes typed() but still gives def.
int64_t Dictionary::get_int(std::string_view key, int64_t def) const {
    const Variant* v = typed(key, Variant::Type::INT, true);
    return v ? v->as_int(def) : def;
}
double Dictionary::get_float(std::string_view key, double def) const {
    const Variant* v = typed(key, Variant::Type::FLOAT, true);
    return v ? v->as_float(def) : def;
}
String Dictionary::get_string(std::string_view key, const String& def) const {
    const Variant* v = typed(key, Variant::Type::STRING, false);
    return v ? v->as_string() : def;
}
// The container getters return references into this dictionary, or to the shared empty object, so
// nothing is copied.
const Array& Dictionary::get_array(std::string_view key) const {
    const Variant* v = typed(key, Variant::Type::ARRAY, false);
    return v ? v->as_array() : EMPTY_ARRAY;
}
const Dictionary& Dictionary::get_dict(std::string_view key) const {
    const Variant* v = typed(key, Variant::Type::DICTIONARY, false);
    return v ? v->as_dict() : EMPTY_DICTIONARY;
}
const PackedInt32Array& Dictionary::get_int32_array(std::string_view key) const {
    const Variant* v = typed(key, Variant::Type::PACKED_INT32_ARRAY, false);
    return v ? v->as_int32_array() : EMPTY_INT32;
}
const PackedByteArray& Dictionary::get_bytes(std::string_view key) const {
    const Variant* v = typed(key, Variant::Type::PACKED_BYTE_ARRAY, false);
    return v ? v->as_bytes() : EMPTY_BYTES;
}

// Follows insertion order, as values() does, so the same position in both results belongs to one
// entry.
Array Dictionary::keys() const {
    Array out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) out.push_back(e.first);
    return out;
}

Array Dictionary::values() const {
    Array out;
    out.reserve(_entries.size());
    for (const auto& e : _entries) out.push_back(e.second);
    return out;
}
