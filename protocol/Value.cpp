/*
 * Reads a Value as one expected type and prints a Value as text. The readers ask the variant for
 * exactly that type and otherwise hand back a default, while ToString visits whichever type is
 * held.
 */
#include "protocol/Value.h"

#include <fmt/format.h>

namespace protocol {

// Nothing is converted between types: a Value holding the int 1 gives the fallback here, not true.
bool Value::AsBool(bool fallback) const {
    auto* v = std::get_if<bool>(&storage_);
    return v ? *v : fallback;
}

std::int32_t Value::AsInt(std::int32_t fallback) const {
    auto* v = std::get_if<std::int32_t>(&storage_);
    return v ? *v : fallback;
}

float Value::AsFloat(float fallback) const {
    auto* v = std::get_if<float>(&storage_);
    return v ? *v : fallback;
}

std::string Value::AsString(const std::string& fallback) const {
    auto* v = std::get_if<std::string>(&storage_);
    return v ? *v : fallback;
}

Vec3 Value::AsVec3(Vec3 fallback) const {
    auto* v = std::get_if<Vec3>(&storage_);
    return v ? *v : fallback;
}

// Returns a reference, so a mismatch needs an object that outlives the call; the static empty one
// serves all callers. A reference to held bytes lasts only while this Value keeps them.
const Bytes& Value::AsBytes() const {
    static const Bytes empty;
    auto* v = std::get_if<Bytes>(&storage_);
    return v ? *v : empty;
}

const Value::Array& Value::AsArray() const {
    static const Array empty;
    auto* v = std::get_if<Array>(&storage_);
    return v ? *v : empty;
}

std::string ToString(const Value& value) {
    struct Visitor {
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return fmt::format("{}", v); }
        // Text goes out without quotes or escapes, so the string "true" and the bool true print
        // alike. The result can't be parsed back.
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Vec3& v) const {
            return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
        }
        std::string operator()(const Bytes& v) const { return fmt::format("<{} bytes>", v.size()); }
        std::string operator()(const Value::Array& v) const {
            std::string out = "[";
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i > 0)
                    out += ", ";
                // Nested arrays recurse: an array of 1 and an array of true and 2 prints as [1,
                // [true, 2]].
                out += ToString(v[i]);
            }
            return out + "]";
        }
    };
    return std::visit(Visitor{}, value.Raw());
}

}  // namespace protocol
