/*
 * Turns C++ values into JSON and back, choosing the conversion for each type at compile time. A
 * record names its members in a static Describe, RecordFields builds that list once, and FieldList
 * passes each listed member to ReadValue or WriteValue, which recurse through vectors, string maps
 * and nested records. One ReadContext or WriteContext travels through the whole recursion and
 * gathers errors and references to outside objects. A reference given as a path is only queued
 * while reading, so ctx.fixups must be run once the objects exist, with the values and the context
 * still at the same addresses.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// What a document read needs beyond the values: the objects of the document by path, objects
// outside it (when copying a live hierarchy) by index, and work that must wait until every
// object of the document exists (references).
class ReadContext {
public:
    // May be left empty; a path reference then ends as an error when its fixup runs.
    std::function<GameObject*(const std::string&)> resolvePath;
    // Documents refer to these two lists by position, so they must hold their entries in the order
    // in which a WriteContext gathered them.
    std::vector<Ref<GameObject>> externObjects;
    std::vector<Ref<Component>> externComponents;
    // Entries for references keep the address of their target value and of this context, so
    // neither may move or be freed before they run.
    std::vector<std::function<void()>> fixups;
    std::vector<std::string> errors;

    // Collects instead of throwing, so one bad field does not keep the others from being read.
    void Error(std::string message) { errors.push_back(std::move(message)); }
};

class WriteContext {
public:
    // The path of an object inside the hierarchy being written, none when outside it.
    std::function<std::optional<std::string>(const GameObject*)> pathOf;
    // Filled while writing. An entry's index goes into the document, so the order must stay as it
    // is until the document is read back. A target referenced twice takes two entries.
    std::vector<Ref<GameObject>> externObjects;
    std::vector<Ref<Component>> externComponents;
};

// Declared early because the DescribedRecord concept names it before its definition.
template <class T>
class FieldList;

// FromResource must return exactly shared_ptr<R>, so a subclass that merely inherits its base's
// version does not qualify.
template <class R>
concept LoadableResource = requires(const std::string& path, const R& r) {
    { R::FromResource(path) } -> std::same_as<std::shared_ptr<R>>;
    { r.ResourcePath() } -> std::convertible_to<std::string>;
};

template <class R>
concept DescribedRecord = requires(FieldList<R>& fields) { R::Describe(fields); };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <class T>
constexpr bool kIsResourcePtr = false;
// A shared_ptr to a type that is not a LoadableResource stays false, and a field of that type then
// stops the build at the static_assert in ReadValue or WriteValue.
template <class R>
constexpr bool kIsResourcePtr<std::shared_ptr<R>> = LoadableResource<R>;
template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {
    using Element = T;
};

// FieldList's closures call these two templates, and the templates in turn use FieldList for
// nested records, so one side has to be declared first.
template <class V>
void ReadValue(const Json& j, V& value, ReadContext& ctx, const std::string& where);
template <class V>
Json WriteValue(const V& value, WriteContext& ctx);

// The serialized fields of a record or component type T, by member name.
template <class T>
class FieldList {
public:
    // Access to one member with its type hidden: only the two closures know V, which lets members
    // of different types share one list.
    struct Entry {
        std::string name;
        std::function<void(T&, const Json&, ReadContext&)> read;
        std::function<void(const T&, Json&, WriteContext&)> write;
    };

    // The name serves both as the JSON key and as the label in error messages. Returning the list
    // lets Describe chain its calls.
    template <class V>
    FieldList& Field(std::string name, V T::*member) {
        fields_.push_back({name,
                           [member, name](T& target, const Json& j, ReadContext& ctx) {
                               ReadValue(j, target.*member, ctx, name);
                           },
                           [member, name](const T& source, Json& out, WriteContext& ctx) {
                               out[name] = WriteValue(source.*member, ctx);
                           }});
        return *this;
    }

    // Members missing from the document keep their defaults; unknown ones are skipped.
    void Read(T& target, const Json& object, ReadContext& ctx) const {
        for (const auto& f : fields_) {
            if (auto it = object.find(f.name); it != object.end()) {
                f.read(target, *it, ctx);
            }
        }
    }

    // Replaces keys that `object` already has under these names and leaves its other keys alone.
    void Write(const T& source, Json& object, WriteContext& ctx) const {
        for (const auto& f : fields_) {
            f.write(source, object, ctx);
        }
    }

    const std::vector<Entry>& Fields() const { return fields_; }

private:
    std::vector<Entry> fields_;
};

template <class R>
const FieldList<R>& RecordFields() {
    // Built on first use and kept for the rest of the program, so Describe runs once per type and
    // later changes to what it would list have no effect.
    static const FieldList<R> fields = [] {
        FieldList<R> f;
        R::Describe(f);
        return f;
    }();
    return fields;
}

namespace detail {

// True only for an array of exactly N numbers. A failure midway leaves earlier elements written:
// with N = 3, [1, 2, "x"] fills two floats and then returns false. Callers therefore read into a
// scratch array and copy it only on success.
template <int N>
bool ReadFloats(const Json& j, float (&out)[N]) {
    if (!j.is_array() || j.size() != N) {
        return false;
    }
    for (int i = 0; i < N; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) {
            return false;
        }
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

std::string Describe(const Json& j);

}  // namespace detail

// JSON of the wrong kind records an error and leaves `value` as it was. `where` labels the
// message: a bad third element of "path" is reported as "path[2]", while members of a nested
// record start again from their own name.
template <class V>
void ReadValue(const Json& j, V& value, ReadContext& ctx, const std::string& where) {
    auto mismatch = [&](const char* expected) {
        ctx.Error("field '" + where + "' wants " + expected + ", got " + detail::Describe(j));
    };
    // Tested before the integral branch because bool counts as integral; there, true would be
    // refused and 1 accepted.
    if constexpr (std::is_same_v<V, bool>) {
        if (j.is_boolean()) {
            value = j.get<bool>();
        } else {
            mismatch("a bool");
        }
    } else if constexpr (std::is_enum_v<V>) {
        // A number written with a decimal point, such as 2.0, parses as floating point and is
        // refused here and in the integral branch below.
        if (j.is_number_integer()) {
            value = static_cast<V>(j.get<int>());
        } else {
            mismatch("an integer");
        }
    } else if constexpr (std::is_integral_v<V>) {
        if (j.is_number_integer()) {
            value = j.get<V>();
        } else {
            mismatch("an integer");
        }
    } else if constexpr (std::is_floating_point_v<V>) {
        // Integers pass too, so 3 is a valid value for a float field.
        if (j.is_number()) {
            value = j.get<V>();
        } else {
            mismatch("a number");
        }
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (j.is_string()) {
            value = j.get<std::string>();
        } else {
            mismatch("a string");
        }
    } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                         std::is_same_v<V, glm::vec4>) {
        constexpr int n = V::length();
        float f[n];
        if (detail::ReadFloats<n>(j, f)) {
            for (int i = 0; i < n; ++i) {
                value[i] = f[i];
            }
        } else {
            mismatch("an array of numbers");
        }
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        float f[4];
        float e[3];
        // The array length picks the form: four numbers are x, y, z, w and three are Euler angles.
        // The constructor call puts w first, so [0, 0, 0, 1] becomes quat(1, 0, 0, 0), the
        // identity.
        if (detail::ReadFloats<4>(j, f)) {
            value = glm::quat(f[3], f[0], f[1], f[2]);
        } else if (detail::ReadFloats<3>(j, e)) {
            value = QuaternionFromEuler({e[0], e[1], e[2]});
        } else {
            mismatch("euler angles or a quaternion");
        }
    } else if constexpr (IsRef<V>::value) {
        using Target = typename IsRef<V>::Target;
        if (j.is_null()) {
            value = V{};
        } else if (j.is_string()) {
            const std::string path = j.get<std::string>();
            // The named object may come later in the document, so the lookup waits. `path` and
            // `where` are copied because the originals are gone by then; `value` is held by
            // reference so the result lands in the real field.
            ctx.fixups.push_back([&value, &ctx, path, where] {
                GameObject* object = ctx.resolvePath ? ctx.resolvePath(path) : nullptr;
                if (!object) {
                    ctx.Error("field '" + where + "' names no object at '" + path + "'");
                    return;
                }
                if constexpr (std::is_same_v<Target, GameObject>) {
                    value = Ref<GameObject>(object);
                } else {
                    Target* c = object->GetComponent<Target>();
                    if (!c) {
                        ctx.Error("field '" + where + "': '" + path + "' has no such component");
                    }
                    // An unknown path leaves the field untouched, but a missing component is
                    // reported and then replaces the field with a ref made from null.
                    value = Ref<Target>(c);
                }
            });
        } else if (j.is_object() && j.contains("extern") && j["extern"].is_number_integer()) {
            // {"extern": 1} picks the second entry of the list that matches the ref's kind. An
            // index past the end leaves the field as it was.
            const auto index = j["extern"].get<std::size_t>();
            if constexpr (std::is_same_v<Target, GameObject>) {
                if (index < ctx.externObjects.size()) {
                    value = ctx.externObjects[index];
                }
            } else {
                if (index < ctx.externComponents.size()) {
                    // The list holds plain Component refs, so the cast yields null when the entry
                    // is of another type.
                    value = Ref<Target>(dynamic_cast<Target*>(ctx.externComponents[index].Get()));
                }
            }
        } else {
            mismatch("an object path");
        }
    } else if constexpr (kIsResourcePtr<V>) {
        using R = typename IsSharedPtr<V>::Element;
        // Null and the empty string both mean "no resource": nothing is loaded and no error is
        // recorded.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            value = nullptr;
        } else if (j.is_string()) {
            value = Resources::Load<R>(j.get<std::string>());
            if (!value) {
                ctx.Error("field '" + where + "': no resource '" + j.get<std::string>() + "'");
            }
        } else {
            mismatch("a resource path");
        }
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) {
            mismatch("an array");
            return;
        }
        value.clear();
        value.reserve(j.size());
        // All elements are created before the first is read. Fixups keep the addresses of refs
        // inside them, and growing the vector between reads could move those refs.
        for (std::size_t i = 0; i < j.size(); ++i) {
            value.emplace_back();
        }
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadValue(j[i], value[i], ctx, where + "[" + std::to_string(i) + "]");
        }
    } else if constexpr (IsStringMap<V>::value) {
        if (!j.is_object()) {
            mismatch("an object");
            return;
        }
        value.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Map nodes stay put as more keys are inserted, so fixups may point into them without
            // the two passes a vector needs.
            ReadValue(it.value(), value[it.key()], ctx, where + "." + it.key());
        }
    } else if constexpr (DescribedRecord<V>) {
        if (!j.is_object()) {
            mismatch("an object");
            return;
        }
        RecordFields<V>().Read(value, j, ctx);
    } else {
        // The condition depends on V, so it fails only when this branch is really instantiated for
        // a type.
        static_assert(sizeof(V) == 0, "this field type cannot be serialized");
    }
}

// Mirrors ReadValue: a value is written in the form the matching branch there accepts.
template <class V>
Json WriteValue(const V& value, WriteContext& ctx) {
    if constexpr (std::is_enum_v<V>) {
        return static_cast<int>(value);
    } else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> ||
                         std::is_same_v<V, glm::vec4>) {
        Json out = Json::array();
        for (int i = 0; i < V::length(); ++i) {
            out.push_back(value[i]);
        }
        return out;
    } else if constexpr (std::is_same_v<V, glm::quat>) {
        return Json::array({value.x, value.y, value.z, value.w});
    } else if constexpr (IsRef<V>::value) {
        using Target = typename IsRef<V>::Target;
        auto* target = value.Get();
        if (!target) {
            return nullptr;
        }
        const GameObject* object = nullptr;
        if constexpr (std::is_same_v<Target, GameObject>) {
            object = target;
        } else {
            object = &target->GetGameObject();
        }
        // Paths are tried first, so a reference within the hierarchy resolves to the object at
        // that path in whatever is read back. For a component only its owner's path is stored, and
        // reading takes the first component of the target type found there.
        if (auto path = ctx.pathOf ? ctx.pathOf(object) : std::nullopt) {
            return *path;
        }
        if constexpr (std::is_same_v<Target, GameObject>) {
            // Appended before the size is taken, so the first outside object becomes {"extern": 0}
            // and the next {"extern": 1}. Components are numbered separately in their own list.
            ctx.externObjects.push_back(value);
            return Json{{"extern", ctx.externObjects.size() - 1}};
        } else {
            ctx.externComponents.push_back(Ref<Component>(target));
            return Json{{"extern", ctx.externComponents.size() - 1}};
        }
    } else if constexpr (kIsResourcePtr<V>) {
        return value ? Json(value->ResourcePath()) : Json(nullptr);
    } else if constexpr (IsVector<V>::value) {
        Json out = Json::array();
        for (const auto& e : value) {
            out.push_back(WriteValue(e, ctx));
        }
        return out;
    } else if constexpr (IsStringMap<V>::value) {
        Json out = Json::object();
        for (const auto& [k, v] : value) {
            out[k] = WriteValue(v, ctx);
        }
        return out;
    } else if constexpr (DescribedRecord<V>) {
        Json out = Json::object();
        RecordFields<V>().Write(value, out, ctx);
        return out;
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be serialized");
    }
}

}  // namespace engine
