#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/bt/BehaviorTreeError.h"

namespace engine {

// The variables a tree shares with the code it drives. Each variable keeps the type it was
// first given; reading or writing it as another type is an error, not a conversion.
class Blackboard {
public:
    using Value = std::variant<bool, int, float, std::string, glm::vec3>;

    template <class T>
    void Set(std::string_view name, T value) {
        SetValue(name, Value(std::in_place_type<T>, std::move(value)));
    }
    void Set(std::string_view name, const char* value) { Set(name, std::string(value)); }
    void SetValue(std::string_view name, Value value);

    template <class T>
    const T& Get(std::string_view name) const {
        const Value& value = GetValue(name);
        if (const T* typed = std::get_if<T>(&value)) {
            return *typed;
        }
        ThrowWrongType(name);
    }
    const Value& GetValue(std::string_view name) const;

    bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }

private:
    [[noreturn]] static void ThrowWrongType(std::string_view name);

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
