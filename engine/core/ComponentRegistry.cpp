/*
 * Holds the registered types in two maps: one from name to entry, one from type to name. Lookup by
 * type goes through the name, so both ways reach the same entry.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {

struct Registry {
    std::map<std::string, ComponentRegistry::TypeInfo, std::less<>> byName;
    std::map<std::type_index, std::string> nameOf;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void ComponentRegistry::Add(TypeInfo info) {
    auto& r = TheRegistry();
    r.nameOf[info.type] = info.name;
    r.byName[info.name] = std::move(info);
}

// Map nodes do not move, so the returned pointer survives later registrations; registering the
// same name again overwrites the entry in place.
const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.nameOf.find(type);
    return it == r.nameOf.end() ? nullptr : Find(it->second);
}

namespace detail {

std::string Describe(const Json& j) {
    std::string text = j.dump();
    // Text of up to 40 bytes stays whole; 41 bytes become 37 plus three dots.
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

}  // namespace detail

}  // namespace engine
