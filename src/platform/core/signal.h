// Signals over libsigc++: slots run in connection order, a slot bound to a node (any
// sigc::trackable) drops itself when the node is freed, and emitting survives a slot that
// frees the sender or the receiver.
#pragma once

#include <sigc++/sigc++.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using Connection = sigc::connection;

template <typename... Args>
class Signal {
public:
    using Slot = sigc::slot<void(Args...)>;

    // A plain callable; it lives as long as the signal.
    template <typename F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) Connection connect(F&& f) {
        return _signal.connect(Slot(std::forward<F>(f)));
    }

    // A member function of a trackable object: dropped when the object is destroyed. Only
    // trackable receivers compile, since any other would leave a slot calling a dead object.
    template <typename T, typename R, typename... A>
    requires std::is_base_of_v<sigc::trackable, T> Connection connect(T* obj, R (T::*method)(A...)) {
        return _signal.connect(sigc::mem_fun(*obj, method));
    }

    // A callable whose life is bound to `owner`: dropped when the owner is destroyed.
    template <typename O, typename F>
    requires(std::is_base_of_v<sigc::trackable, O> &&
             !std::is_member_function_pointer_v<std::decay_t<F>>) Connection connect(O* owner, F&& f) {
        return _signal.connect(sigc::track_object(Slot(std::forward<F>(f)), *owner));
    }

    // Connects a member function only if that same object and method are not already connected.
    template <typename T, typename R, typename... A>
    requires std::is_base_of_v<sigc::trackable, T> Connection connect_unique(T* obj, R (T::*method)(A...)) {
        const std::string key = make_key(obj, method);
        for (auto it = _keyed.begin(); it != _keyed.end();) {
            if (!it->second.connected()) {
                it = _keyed.erase(it);
                continue;
            }
            if (it->first == key) return it->second;
            ++it;
        }
        Connection c = connect(obj, method);
        _keyed.emplace_back(key, c);
        return c;
    }

    template <typename T, typename R, typename... A>
    bool is_connected(T* obj, R (T::*method)(A...)) const {
        const std::string key = make_key(obj, method);
        for (const auto& [k, c] : _keyed)
            if (k == key && c.connected()) return true;
        return false;
    }

    // Runs at most once, then disconnects itself.
    template <typename F>
    Connection connect_oneshot(F&& f) {
        auto holder = std::make_shared<Connection>();
        auto fn = std::make_shared<std::decay_t<F>>(std::forward<F>(f));
        *holder = _signal.connect(Slot([holder, fn](Args... args) {
            holder->disconnect();
            (*fn)(args...);
        }));
        return *holder;
    }

    void emit(Args... args) const { _signal.emit(args...); }
    void operator()(Args... args) const { _signal.emit(args...); }

    size_t slot_count() const { return _signal.size(); }
    bool empty() const { return _signal.empty(); }
    void disconnect_all() {
        _signal.clear();
        _keyed.clear();
    }

private:
    template <typename T, typename M>
    static std::string make_key(T* obj, M method) {
        std::string key(sizeof(obj) + sizeof(method), '\0');
        std::memcpy(key.data(), &obj, sizeof(obj));
        std::memcpy(key.data() + sizeof(obj), &method, sizeof(method));
        return key;
    }

    mutable sigc::signal<void(Args...)> _signal;
    std::vector<std::pair<std::string, Connection>> _keyed;
};
