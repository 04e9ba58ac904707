// Per-class tables of methods callable by name: delayed calls (Invoke), button bindings and
// animation events from scene data. A component class lists its methods in a static
// `Methods(engine::MethodTable&)`; the engine finds the table when the component is added.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class Component;

// The optional argument of a bound call.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;

class MethodTable {
public:
    using Fn = std::function<void(Component&, const MethodArg&)>;

    template <class T>
    void add(std::string name, void (T::*m)()) {
        put(std::move(name), [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); });
    }
    template <class T>
    void add(std::string name, void (T::*m)(int)) {
        put(std::move(name), [m](Component& c, const MethodArg& a) { (static_cast<T&>(c).*m)(AsInt(a)); });
    }
    template <class T>
    void add(std::string name, void (T::*m)(float)) {
        put(std::move(name), [m](Component& c, const MethodArg& a) { (static_cast<T&>(c).*m)(AsFloat(a)); });
    }
    template <class T>
    void add(std::string name, void (T::*m)(bool)) {
        put(std::move(name), [m](Component& c, const MethodArg& a) { (static_cast<T&>(c).*m)(AsBool(a)); });
    }
    template <class T>
    void add(std::string name, void (T::*m)(const std::string&)) {
        put(std::move(name), [m](Component& c, const MethodArg& a) { (static_cast<T&>(c).*m)(AsString(a)); });
    }
    template <class T>
    void add(std::string name, void (T::*m)(std::string)) {
        put(std::move(name), [m](Component& c, const MethodArg& a) { (static_cast<T&>(c).*m)(AsString(a)); });
    }
    // Any other callable, e.g. a method that starts a routine.
    void addFn(std::string name, Fn fn) { put(std::move(name), std::move(fn)); }

    const Fn* find(std::string_view name) const {
        auto it = methods_.find(std::string(name));
        return it == methods_.end() ? nullptr : &it->second;
    }
    bool has(std::string_view name) const { return find(name) != nullptr; }

    static int AsInt(const MethodArg& a);
    static float AsFloat(const MethodArg& a);
    static bool AsBool(const MethodArg& a);
    static std::string AsString(const MethodArg& a);

private:
    void put(std::string name, Fn fn) { methods_[std::move(name)] = std::move(fn); }
    std::unordered_map<std::string, Fn> methods_;
};

template <class T>
concept HasMethodTable = requires(MethodTable& m) { T::Methods(m); };

// The table of class T, built once on first use.
template <class T>
const MethodTable* MethodTableOf() {
    if constexpr (HasMethodTable<T>) {
        static const MethodTable table = [] {
            MethodTable m;
            T::Methods(m);
            return m;
        }();
        return &table;
    } else {
        return nullptr;
    }
}

}  // namespace engine
