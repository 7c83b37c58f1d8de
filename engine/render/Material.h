#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// What a renderer draws with: a shader by name and its properties by name. Reading a property
// that was never set gives its type's zero (0, transparent black, none), as shaders see it.
// A document under the resources ("Materials/Body"):
//   {"kind": "material", "shader": "Standard", "ints": {"_Mode": 1}, "floats": {"_Glossiness":
//   0.5},
//    "colors": {"_Color": [1, 0.5, 0.5, 1]}, "vectors": {...}, "textures": {"_MainTex":
//    "Textures/Body"}}
class Material {
public:
    explicit Material(std::string shaderName);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // None when absent or malformed (logged).
    static std::shared_ptr<Material> FromResource(const std::string& path);

    const std::string& ResourcePath() const { return path_; }
    const std::string& ShaderName() const { return shader_; }
    void SetShaderName(std::string shader) { shader_ = std::move(shader); }
    std::string name;

    void SetInt(const std::string& property, int value) { ints_[property] = value; }
    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    void SetColor(const std::string& property, const glm::vec4& value) {
        colors_[property] = value;
    }
    void SetVector(const std::string& property, const glm::vec4& value) {
        vectors_[property] = value;
    }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> value) {
        textures_[property] = std::move(value);
    }

    int GetInt(const std::string& property) const;
    float GetFloat(const std::string& property) const;
    glm::vec4 GetColor(const std::string& property) const;
    glm::vec4 GetVector(const std::string& property) const;
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    // Whether any property of that name was set.
    bool HasProperty(const std::string& property) const;

    // The main colour and texture ("_Color", "_MainTex").
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(const glm::vec4& value) { SetColor("_Color", value); }

    const std::map<std::string, int>& Ints() const { return ints_; }
    const std::map<std::string, float>& Floats() const { return floats_; }
    const std::map<std::string, glm::vec4>& Colors() const { return colors_; }
    const std::map<std::string, glm::vec4>& Vectors() const { return vectors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& Textures() const { return textures_; }

private:
    std::string shader_;
    std::string path_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, glm::vec4> vectors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
