/*
 * Turns a material document into a shader name and five maps of properties, and answers lookups in
 * them by name. FromResource checks the head of the document, then EachEntry walks one section at
 * a time and hands its entries to a lambda that checks and stores the value. Bad values throw, and
 * the one catch in FromResource logs the message and gives null, so a caller gets a complete
 * material or none.
 */
#include "engine/render/Material.h"

#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Texture2D.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace engine {
namespace {

// `fallback` takes no part in template deduction, so the texture lookup can pass a plain nullptr.
// The result is a copy, and a missing name is not added to the map.
template <class Map>
auto Lookup(const Map& map, const std::string& key, typename Map::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

// The fourth component starts at 1, so three numbers make an opaque colour: [1, 0.5, 0.5] becomes
// (1, 0.5, 0.5, 1). A three-number vector gets w = 1 the same way.
glm::vec4 ReadVec4(const nlohmann::json& j, const std::string& what) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) {
        throw std::invalid_argument(what + " must be 3 or 4 numbers");
    }
    glm::vec4 v(0, 0, 0, 1);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            throw std::invalid_argument(what + " must be 3 or 4 numbers");
        }
        v[static_cast<int>(i)] = j[i].get<float>();
    }
    return v;
}

template <class F>
void EachEntry(const nlohmann::json& doc, const char* section, F&& f) {
    auto it = doc.find(section);
    // A section may be left out, but one that is present with another type rejects the document.
    if (it == doc.end()) {
        return;
    }
    if (!it->is_object()) {
        throw std::invalid_argument(std::string("\"") + section + "\" must be an object");
    }
    for (auto e = it->begin(); e != it->end(); ++e) {
        f(e.key(), e.value());
    }
}

}  // namespace

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {}

std::shared_ptr<Material> Material::FromResource(const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) {
        return nullptr;
    }
    try {
        const auto doc = nlohmann::json::parse(*text);
        // The order of these tests matters: value() throws on anything but an object, and indexing
        // a const document needs the key to exist.
        if (!doc.is_object() || doc.value("kind", "") != "material" || !doc.contains("shader") ||
            !doc["shader"].is_string()) {
            throw std::invalid_argument("not a material document (kind \"material\", shader)");
        }
        auto material = std::make_shared<Material>(doc["shader"].get<std::string>());
        material->path_ = path;
        // Without a slash, npos + 1 wraps to 0 and the whole path is the name; "Materials/Body"
        // gives "Body".
        material->name = path.substr(path.rfind('/') + 1);
        EachEntry(doc, "ints", [&](const std::string& k, const nlohmann::json& v) {
            // Refuses 1.0, which the parser keeps as a floating-point number; the floats section
            // accepts both 1 and 1.0.
            if (!v.is_number_integer()) {
                throw std::invalid_argument("int '" + k + "' must be an integer");
            }
            material->SetInt(k, v.get<int>());
        });
        EachEntry(doc, "floats", [&](const std::string& k, const nlohmann::json& v) {
            if (!v.is_number()) {
                throw std::invalid_argument("float '" + k + "' must be a number");
            }
            material->SetFloat(k, v.get<float>());
        });
        EachEntry(doc, "colors", [&](const std::string& k, const nlohmann::json& v) {
            material->SetColor(k, ReadVec4(v, "colour '" + k + "'"));
        });
        EachEntry(doc, "vectors", [&](const std::string& k, const nlohmann::json& v) {
            material->SetVector(k, ReadVec4(v, "vector '" + k + "'"));
        });
        EachEntry(doc, "textures", [&](const std::string& k, const nlohmann::json& v) {
            auto texture =
                v.is_string() ? Resources::Load<Texture2D>(v.get<std::string>()) : nullptr;
            // Reached both for a value that is not a string and for a picture that does not load.
            if (!texture) {
                throw std::invalid_argument("texture '" + k + "' names no picture");
            }
            material->SetTexture(k, texture);
        });
        return material;
    } catch (const std::exception& e) {
        Debug::LogError("Material {0} is unreadable: {1}", path, e.what());
        return nullptr;
    }
}

int Material::GetInt(const std::string& property) const {
    return Lookup(ints_, property, 0);
}

float Material::GetFloat(const std::string& property) const {
    return Lookup(floats_, property, 0.0f);
}

glm::vec4 Material::GetColor(const std::string& property) const {
    return Lookup(colors_, property, glm::vec4(0.0f));
}

glm::vec4 Material::GetVector(const std::string& property) const {
    return Lookup(vectors_, property, glm::vec4(0.0f));
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
    return Lookup(textures_, property, nullptr);
}

// A texture set to null still counts as set, although GetTexture then gives the same null as for
// an unknown name.
bool Material::HasProperty(const std::string& property) const {
    return ints_.contains(property) || floats_.contains(property) || colors_.contains(property) ||
           vectors_.contains(property) || textures_.contains(property);
}

}  // namespace engine
