/*
 * Ties a component type to a name together with functions that create, read and write it without
 * knowing the type. Register stores the entry at once and returns a Builder, through which the
 * caller then adds fields to the list that the entry shares.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

// Component types that documents can name, with their serialized fields. Each module
// registers its types once at start-up (its Register...Components function); registering a
// name again replaces the entry.
class ComponentRegistry {
public:
    struct TypeInfo {
        std::string name;
        std::type_index type = typeid(void);
        std::uint8_t callbacks = kNoCallbacks;
        std::function<std::unique_ptr<Component>()> create;
        std::function<void(Component&, const Json&, ReadContext&)> read;
        std::function<void(const Component&, Json&, WriteContext&)> write;
    };

    template <class T>
    class Builder {
    public:
        explicit Builder(std::shared_ptr<FieldList<T>> fields) : fields_(std::move(fields)) {}
        template <class V, class Owner>
        Builder& Field(std::string name, V Owner::*member) {
            static_assert(std::is_base_of_v<Owner, T>);
            // A member inherited from a base has a pointer type naming that base, so it is
            // converted to one of T for the list.
            fields_->Field(std::move(name), static_cast<V T::*>(member));
            return *this;
        }

    private:
        std::shared_ptr<FieldList<T>> fields_;
    };

    template <class T>
    static Builder<T> Register(std::string name) {
        auto fields = std::make_shared<FieldList<T>>();
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        info.callbacks = CallbackMaskOf<T>();
        info.create = [] { return std::make_unique<T>(); };
        // Both lambdas share ownership of the list with the Builder, so fields added after
        // Register returns are seen too. The cast is unchecked: the component passed in must
        // really be a T.
        info.read = [fields](Component& c, const Json& j, ReadContext& ctx) {
            fields->Read(static_cast<T&>(c), j, ctx);
        };
        info.write = [fields](const Component& c, Json& j, WriteContext& ctx) {
            fields->Write(static_cast<const T&>(c), j, ctx);
        };
        Add(std::move(info));
        return Builder<T>(fields);
    }

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);

private:
    static void Add(TypeInfo info);
};

}  // namespace engine
