/*
 * Holds the GLSL sources and builds the programs from them once, in the constructor, so a source
 * that fails to compile or link stops construction with an exception. The mesh and sprite programs
 * read vertex attributes, while the others share one vertex stage that makes its triangle from
 * gl_VertexID and needs no buffers. Uniform names in the sources are the keys the C++ side passes
 * to GlProgram::Set, so a rename on one side alone silently turns the setting into a no-op.
 */
#include "engine/window/GlShaders.h"

#include <string>

namespace engine {
namespace {

// The normal has its own matrix because uModel may scale unevenly, which would tilt normals. Its
// length is not corrected here: interpolation changes it anyway, so the fragment stage normalises.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// One light from above and in front, strong ambient: shapes read clearly and colours stay
// close to the material's own.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int uHasTexture;
uniform int uLit;
uniform vec3 uLightDirection;
out vec4 oColor;
void main() {
    vec4 c = _Color;
    if (uHasTexture == 1) c *= texture(_MainTex, vUv);
    if (uLit == 1) {
        float d = max(dot(normalize(vNormal), uLightDirection), 0.0);
        c.rgb *= 0.6 + 0.4 * d;
    }
    oColor = c;
}
)";

// The attribute locations must match the ones GlQuadBatch sets up: position 0, texture coordinate
// 1, colour 2. There is no model matrix, so positions arrive already in the space uViewProjection
// expects.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The vertex colour multiplies the texture, alpha included, so white leaves the picture unchanged.
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D _MainTex;
out vec4 oColor;
void main() { oColor = texture(_MainTex, vUv) * vColor; }
)";

// A triangle that covers the whole target, made from the vertex index alone.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Runs on the full-screen triangle. Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), thus
// clip corners (-1,-1), (3,-1) and (-1,3); the part inside the target sees vUv run from 0 to 1.
constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 oColor;
void main() { oColor = texture(_MainTex, vUv); }
)";

// Edges darken the picture (or a background colour, faded in by _BgFade). Passes 0 to 3 find
// them from the depth buffer when the source has one (steps in linear depth, scaled by the
// depth sensitivity), pass 4 from the luminance of the colours (Sobel, over _Threshold);
// without a depth buffer every pass uses the colours.
constexpr const char* kEdgeDetectFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D _CameraDepthTexture;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _ZBufferParams;
uniform int uHasDepth;
uniform int uPass;
uniform vec4 _Sensitivity;
uniform float _BgFade;
uniform float _SampleDistance;
uniform float _Exponent;
uniform vec4 _BgColor;
uniform float _Threshold;
uniform float _SobelFactor;
out vec4 oColor;

float Luminance(vec2 uv) { return dot(texture(_MainTex, uv).rgb, vec3(0.22, 0.707, 0.071)); }
float LinearDepth(vec2 uv) {
    float z = texture(_CameraDepthTexture, uv).r;
    return 1.0 / (_ZBufferParams.z * z + _ZBufferParams.w);
}
float SobelOf(int kind, vec2 uv, vec2 step) {
    float s[9];
    int k = 0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            vec2 at = uv + vec2(x, y) * step;
            s[k++] = kind == 0 ? LinearDepth(at) : Luminance(at);
        }
    float gx = (s[2] + 2.0 * s[5] + s[8]) - (s[0] + 2.0 * s[3] + s[6]);
    float gy = (s[6] + 2.0 * s[7] + s[8]) - (s[0] + 2.0 * s[1] + s[2]);
    float g = sqrt(gx * gx + gy * gy);
    return kind == 0 ? g / max(s[4], 1e-4) : g;
}
void main() {
    vec4 original = texture(_MainTex, vUv);
    vec2 step = _MainTex_TexelSize.xy * max(_SampleDistance, 0.0);
    float edge;
    if (uPass < 4 && uHasDepth == 1) {
        edge = SobelOf(0, vUv, step) * _Sensitivity.x * _SobelFactor;
        edge = edge > 0.1 ? 1.0 : 0.0;
    } else {
        edge = SobelOf(1, vUv, step) * _SobelFactor;
        edge = edge > _Threshold ? pow(clamp(edge, 0.0, 1.0), max(_Exponent, 0.01) * 0.25) : 0.0;
    }
    vec4 background = mix(original, _BgColor, clamp(_BgFade, 0.0, 1.0));
    oColor = vec4(background.rgb * (1.0 - clamp(edge, 0.0, 1.0)), original.a);
}
)";

// Blocks of _PixelateX × _PixelateY pixels take the colour at their centre.
constexpr const char* kPixelateFragmentBody = R"(
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform PIXEL_TYPE _PixelateX;
uniform PIXEL_TYPE _PixelateY;
out vec4 oColor;
void main() {
    vec2 block = max(vec2(float(_PixelateX), float(_PixelateY)), vec2(1.0));
    vec2 pixel = floor(vUv * _MainTex_TexelSize.zw / block) * block + block * 0.5;
    oColor = texture(_MainTex, min(pixel, _MainTex_TexelSize.zw - 0.5) * _MainTex_TexelSize.xy);
}
)";

std::string Pixelate(const char* type) {
    return std::string("#version 330 core\n#define PIXEL_TYPE ") + type + "\n" +
           kPixelateFragmentBody;
}

}  // namespace

// The names given to the last three programs are more than labels for error messages: ForBlit
// compares them with the material's shader name. The strings from Pixelate are temporaries that
// live until their make_unique call returns, which is long enough because GL copies the source.
GlShaders::GlShaders()
    : mesh_(std::make_unique<GlProgram>("mesh", kMeshVertex, kMeshFragment)),
      sprite_(std::make_unique<GlProgram>("sprite", kSpriteVertex, kSpriteFragment)),
      copy_(std::make_unique<GlProgram>("copy", kFullScreenVertex, kCopyFragment)),
      edgeDetect_(std::make_unique<GlProgram>("Hidden/EdgeDetect-PostProcess", kFullScreenVertex,
                                              kEdgeDetectFragment)),
      pixelateFloat_(std::make_unique<GlProgram>("Hidden/PixelatePostProcessing", kFullScreenVertex,
                                                 Pixelate("float").c_str())),
      pixelateInt_(std::make_unique<GlProgram>("Custom/Pixelate", kFullScreenVertex,
                                               Pixelate("int").c_str())) {}

// Matches the full name, case included, and falls back to the plain copy. Mesh and sprite are left
// out of the search because a blit supplies no vertex attributes.
GlProgram& GlShaders::ForBlit(const std::string& shaderName) {
    for (GlProgram* p : {edgeDetect_.get(), pixelateFloat_.get(), pixelateInt_.get()}) {
        if (p->Name() == shaderName) {
            return *p;
        }
    }
    return *copy_;
}

// Matches anywhere in the name but minds case: "Unlit/Color" counts, "unlit/color" does not.
bool GlShaders::IsUnlit(const std::string& shaderName) {
    return shaderName.find("Unlit") != std::string::npos;
}

}  // namespace engine
