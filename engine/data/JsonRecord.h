/*
 * Converts records to and from JSON with templates that pick a branch by member type at compile
 * time. The macros give a record a tuple of references to its members and a list of names cut from
 * the macro's own text; index i in one belongs to index i in the other. Reading runs from FromJson
 * through ParseJson and FromJsonValue to Read, which hands records to ReadRecord, which calls Read
 * again for each member. The first error ends the reading and travels up with the path built on
 * the way down. Write recurses in the same manner but has no error result.
 */
#pragma once

#include "engine/data/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Declares the members of a record that are read and written as JSON, by their own names:
//
//     struct Player {
//         std::string serialId;
//         int money = 0;
//         ENGINE_JSON_FIELDS(serialId, money)
//     };
//
// A record derived from another record lists only its own members after the base:
//     ENGINE_JSON_FIELDS_WITH_BASE(ReponseBase, token, serialId)
// A derived record that adds no members needs no declaration.
//
// Members may be bool, integers, floating point, enums (as integers), std::string,
// std::optional, std::vector, nlohmann::json (kept as it is) and other records.
#define ENGINE_JSON_FIELDS(...)                              \
    auto JsonFields() {                                       \
        return std::tie(__VA_ARGS__);                         \
    }                                                         \
    auto JsonFields() const {                                 \
        return std::tie(__VA_ARGS__);                         \
    }                                                         \
    static const std::vector<std::string>& JsonFieldNames() { \
        static const std::vector<std::string> names =         \
            ::engine::json_detail::SplitNames(#__VA_ARGS__);  \
        return names;                                         \
    }

// The base's members come first in both the tuple and the name list. The two orders must agree, or
// values would land in the wrong members. Base needs a field declaration of its own, direct or
// inherited.
#define ENGINE_JSON_FIELDS_WITH_BASE(Base, ...)                                    \
    auto JsonFields() {                                                             \
        return std::tuple_cat(Base::JsonFields(), std::tie(__VA_ARGS__));           \
    }                                                                               \
    auto JsonFields() const {                                                       \
        return std::tuple_cat(Base::JsonFields(), std::tie(__VA_ARGS__));           \
    }                                                                               \
    static const std::vector<std::string>& JsonFieldNames() {                       \
        static const std::vector<std::string> names =                               \
            ::engine::json_detail::JoinNames(Base::JsonFieldNames(), #__VA_ARGS__); \
        return names;                                                               \
    }

namespace engine {
namespace json_detail {

std::vector<std::string> SplitNames(std::string_view list);
std::vector<std::string> JoinNames(const std::vector<std::string>& base, std::string_view list);
std::string MemberPath(const std::string& parent, std::string_view member);
JsonError Mismatch(const std::string& path, std::string_view expected, const nlohmann::json& got);

// Inherited members satisfy this too, which is how a derived record without a declaration still
// qualifies.
template <class T>
concept Record = requires(T& t) {
    t.JsonFields();
    T::JsonFieldNames();
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Calls `f` with each index and field in declaration order and stops at the first false. The fold
// over && gives that order and the early stop, so `index++` is well defined; an empty tuple gives
// true.
template <class Tuple, class F>
bool ForEachField(Tuple&& fields, F&& f) {
    return std::apply(
        [&](auto&... field) {
            std::size_t index = 0;
            return (... && f(index++, field));
        },
        fields);
}

// Declared ahead because ReadRecord and Read call each other.
template <class T>
std::optional<JsonError> Read(const nlohmann::json& j, T& out, const std::string& path);

// Fills `out` in place, so members read before an error keep their new values. FromJsonValue hides
// this by reading into a local record that it drops on error.
template <Record T>
std::optional<JsonError> ReadRecord(const nlohmann::json& j, T& out, const std::string& path) {
    if (!j.is_object())
        return Mismatch(path, "an object", j);
    const auto& names = T::JsonFieldNames();
    auto fields = out.JsonFields();
    // Names are split at commas, so an entry with a comma of its own, such as f(a, b), would be
    // one reference but two names, and every later index would be off by one.
    if (names.size() != std::tuple_size_v<decltype(fields)>)
        return JsonError{path, "the record's member list does not name plain members"};
    std::optional<JsonError> error;
    ForEachField(fields, [&](std::size_t i, auto& field) {
        auto it = j.find(names[i]);
        // Absent and null members keep the record's default.
        if (it == j.end() || it->is_null())
            return true;
        error = Read(*it, field, MemberPath(path, names[i]));
        // False ends ForEachField, so the first error is not overwritten by a later member.
        return !error;
    });
    return error;
}

template <class T>
std::optional<JsonError> Read(const nlohmann::json& j, T& out, const std::string& path) {
    // The order of the branches matters: bool also counts as an integral type, so it has to be
    // handled before the integer branch, where std::in_range does not accept it.
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        out = j;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean())
            return Mismatch(path, "a boolean", j);
        out = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        // Goes through the underlying integer type and its range check. A number that matches no
        // enumerator is still accepted.
        std::underlying_type_t<T> raw{};
        if (auto e = Read(j, raw, path))
            return e;
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // is fetched in its own 64-bit type and no large value wraps. std::in_range compares by
        // value: 300 for a uint8_t and -1 for an unsigned member are both refused. A number
        // written as 3.0 is floating point and counts as a mismatch.
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (!std::in_range<T>(v))
                return JsonError{path, "integer out of range"};
            out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if (!std::in_range<T>(v))
                return JsonError{path, "integer out of range"};
            out = static_cast<T>(v);
        } else {
            return Mismatch(path, "an integer", j);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number())
            return Mismatch(path, "a number", j);
        const double v = j.get<double>();
        // A finite number beyond the type's largest, such as 1e300 for a float, is refused because
        // the cast would have no defined result. NaN and infinities already held in the value pass
        // through.
        if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            return JsonError{path, "number out of range"};
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string())
            return Mismatch(path, "a string", j);
        out = j.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        // ReadRecord skips null members before they get here, so a null member keeps the
        // optional's default. This reset serves a null passed in directly, as with
        // FromJsonValue<std::optional<int>>.
        if (j.is_null()) {
            out.reset();
            return std::nullopt;
        }
        typename T::value_type value{};
        if (auto e = Read(j, value, path))
            return e;
        out = std::move(value);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array())
            return Mismatch(path, "an array", j);
        // Collected apart and moved in at the end, so an error leaves `out` as it was and success
        // replaces any default elements instead of adding to them.
        T values;
        values.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type value{};
            // A null element keeps its place as a default value: [1, null, 3] read as integers
            // gives 1, 0, 3.
            if (!j[i].is_null())
                if (auto e = Read(j[i], value, path + "[" + std::to_string(i) + "]"))
                    return e;
            values.push_back(std::move(value));
        }
        out = std::move(values);
    } else if constexpr (Record<T>) {
        return ReadRecord(j, out, path);
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated, that is,
        // for an unsupported member type.
        static_assert(Record<T>, "this member type cannot be read from JSON");
    }
    return std::nullopt;
}

template <class T>
nlohmann::json Write(const T& value) {
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsOptional<T>::value) {
        // An empty optional is written as null rather than left out, so its name still appears in
        // the object.
        return value ? Write(*value) : nlohmann::json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        // A default json value is null, so the array kind is set explicitly; an empty vector then
        // comes out as [] and can be read back.
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value)
            array.push_back(Write(element));
        return array;
    } else if constexpr (Record<T>) {
        nlohmann::json object = nlohmann::json::object();
        const auto& names = T::JsonFieldNames();
        ForEachField(value.JsonFields(), [&](std::size_t i, const auto& field) {
            // There is no way to report an error here, so a name list shorter than the tuple only
            // limits what is written.
            if (i < names.size())
                object[names[i]] = Write(field);
            return true;
        });
        return object;
    } else {
        static_assert(Record<T>, "this member type cannot be written as JSON");
    }
}

}  // namespace json_detail

// Reads a record from a parsed value by member name: unknown members are skipped, absent or
// null members keep the record's defaults, and a member of the wrong type is an error.
template <class T>
JsonResult<T> FromJsonValue(const nlohmann::json& value) {
    // The type must be default constructible; these defaults are what absent members end up with.
    T record{};
    if (auto error = json_detail::Read(value, record, ""))
        return std::move(*error);
    return record;
}

// Parses text and reads a record from it; see FromJsonValue.
template <class T>
JsonResult<T> FromJson(std::string_view text) {
    // A syntax error carries an empty path, while an error from the second step names the member.
    auto parsed = ParseJson(text);
    if (!parsed)
        return parsed.Error();
    return FromJsonValue<T>(parsed.Value());
}

// Writes every declared member under its name.
template <class T>
nlohmann::json ToJsonValue(const T& record) {
    return json_detail::Write(record);
}

template <class T>
std::string ToJson(const T& record) {
    return DumpJson(ToJsonValue(record));
}

}  // namespace engine
