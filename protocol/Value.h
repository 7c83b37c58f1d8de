#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace protocol {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

// One typed value carried by calls, object data and channel data. Arrays nest, so a list of
// plain records travels as an array of arrays.
class Value {
public:
    using Array = std::vector<Value>;
    using Storage = std::variant<bool, std::int32_t, float, std::string, Vec3, Bytes, Array>;

    Value() : storage_(false) {}
    Value(bool v) : storage_(v) {}
    Value(std::int32_t v) : storage_(v) {}
    Value(float v) : storage_(v) {}
    Value(std::string v) : storage_(std::move(v)) {}
    Value(const char* v) : storage_(std::string(v)) {}
    Value(Vec3 v) : storage_(v) {}
    Value(Bytes v) : storage_(std::move(v)) {}
    Value(Array v) : storage_(std::move(v)) {}

    bool IsBool() const { return std::holds_alternative<bool>(storage_); }
    bool IsInt() const { return std::holds_alternative<std::int32_t>(storage_); }
    bool IsFloat() const { return std::holds_alternative<float>(storage_); }
    bool IsString() const { return std::holds_alternative<std::string>(storage_); }
    bool IsVec3() const { return std::holds_alternative<Vec3>(storage_); }
    bool IsBytes() const { return std::holds_alternative<Bytes>(storage_); }
    bool IsArray() const { return std::holds_alternative<Array>(storage_); }

    // Typed reads; a value of another type gives the fallback, so a reader of a missing or
    // mistyped entry gets a plain default instead of an exception.
    bool AsBool(bool fallback = false) const;
    std::int32_t AsInt(std::int32_t fallback = 0) const;
    float AsFloat(float fallback = 0) const;
    std::string AsString(const std::string& fallback = {}) const;
    Vec3 AsVec3(Vec3 fallback = {}) const;
    const Bytes& AsBytes() const;
    const Array& AsArray() const;

    const Storage& Raw() const { return storage_; }
    bool operator==(const Value&) const = default;

private:
    Storage storage_;
};

using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

std::string ToString(const Value& value);

}  // namespace protocol
