// Who the server's ids are (a player's name and look, an enemy's type, their hit points): rows
// arrive apart from the ticks that name the ids, and stay while their ids may come back. The
// table holds a bounded number of rows, the ones used longest ago going first, since enemies
// respawn under new ids and a long session would otherwise keep every one it ever met.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

template <typename Row>
class EntityInfoTable {
public:
    // Far above what any view holds: a row is only dropped long after its id was last seen.
    static constexpr size_t DEFAULT_CAPACITY = 4096;

    explicit EntityInfoTable(size_t capacity = DEFAULT_CAPACITY) : _capacity(capacity > 0 ? capacity : 1) {}

    // Stores or replaces the row; it counts as used now.
    void put(int id, Row row) {
        if (auto it = _rows.find(id); it != _rows.end()) {
            it->second.row = std::move(row);
            _ages.splice(_ages.end(), _ages, it->second.age);
            return;
        }
        if (_rows.size() >= _capacity) {
            _rows.erase(_ages.front());
            _ages.pop_front();
        }
        _ages.push_back(id);
        _rows.emplace(id, Entry{std::move(row), std::prev(_ages.end())});
    }

    // The row of an id a tick names (nullptr when unknown); it counts as used now.
    const Row* use(int id) {
        auto it = _rows.find(id);
        if (it == _rows.end()) return nullptr;
        _ages.splice(_ages.end(), _ages, it->second.age);
        return &it->second.row;
    }

    bool contains(int id) const { return _rows.contains(id); }
    void erase(int id) {
        auto it = _rows.find(id);
        if (it == _rows.end()) return;
        _ages.erase(it->second.age);
        _rows.erase(it);
    }
    void clear() {
        _rows.clear();
        _ages.clear();
    }
    size_t size() const { return _rows.size(); }
    size_t capacity() const { return _capacity; }

private:
    struct Entry {
        Row row;
        std::list<int>::iterator age;
    };
    size_t _capacity;
    std::list<int> _ages;  // least recently used first
    std::unordered_map<int, Entry> _rows;
};
