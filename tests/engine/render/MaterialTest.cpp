/*
 * Tests materials as property stores, as JSON documents loaded through Resources, and as slots on
 * renderers, along with the built-in meshes. The document tests write files into a temporary
 * resource root and load them by path without an extension; a document that cannot be used gives
 * null and a log entry naming it. The renderer test follows one shared material through a prefab
 * into two instances and shows when a private copy replaces it.
 */
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

TEST(MaterialTest, PropertiesByNameWithZeroForTheUnset) {
    Material m("Hidden/EdgeDetect-PostProcess");
    m.SetFloat("_Threshold", 0.2f);
    m.SetInt("_PixelateX", 32);
    m.SetVector("_Sensitivity", {1, 1, 1, 1});
    m.SetColor("_BgColor", {1, 1, 1, 1});
    auto texture = std::make_shared<Texture2D>(2, 2);
    m.SetTexture("_MainTex", texture);

    EXPECT_EQ(m.ShaderName(), "Hidden/EdgeDetect-PostProcess");
    EXPECT_FLOAT_EQ(m.GetFloat("_Threshold"), 0.2f);
    EXPECT_EQ(m.GetInt("_PixelateX"), 32);
    EXPECT_EQ(m.GetVector("_Sensitivity"), glm::vec4(1));
    EXPECT_EQ(m.GetColor("_BgColor"), glm::vec4(1));
    EXPECT_EQ(m.GetTexture("_MainTex"), texture);
    EXPECT_TRUE(m.HasProperty("_Threshold"));

    EXPECT_FALSE(m.HasProperty("Vector1_47CCBCA7"));
    // A getter for an unset name gives the zero of its type, so HasProperty is what tells a
    // missing value from a stored zero.
    EXPECT_EQ(m.GetFloat("Vector1_47CCBCA7"), 0.0f);
    EXPECT_EQ(m.GetColor("_Missing"), glm::vec4(0));
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);

    Material copy(m);  // copies are independent
    copy.SetFloat("_Threshold", 0.9f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Threshold"), 0.2f);
}

class MaterialDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time from
        // writing over or deleting each other's files.
        root_ = std::filesystem::temp_directory_path() /
                ("ringout-materials-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Materials");
        std::filesystem::create_directories(root_ / "Textures");
        // A real 4 by 4 image, so that the document test can tell from the width that its texture
        // was loaded from this file.
        WriteAllBytes(root_ / "Textures/Skin.png", Texture2D(4, 4).EncodeToPNG());
        Resources::SetRoot(root_);
        // Refused documents are logged on purpose here, so console output is off during the test
        // and restored in TearDown.
        Debug::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Debug::SetConsoleEnabled(true);
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a following Load reads it.
        std::ofstream(root_ / "Materials" / (name + ".json")) << text;
    }
    std::filesystem::path root_;
};

TEST_F(MaterialDocumentTest, DocumentsSetEveryKindOfPropertyAndBadOnesAreRefused) {
    Write("Body", R"({"kind": "material", "shader": "Standard", "ints": {"_Mode": 2},
        "floats": {"_Glossiness": 0.25}, "colors": {"_Color": [1, 0.5, 0]},
        "vectors": {"_Tiling": [2, 2, 0, 0]}, "textures": {"_MainTex": "Textures/Skin"}})");
    auto body = Resources::Load<Material>("Materials/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetInt("_Mode"), 2);
    EXPECT_FLOAT_EQ(body->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(body->Color(), glm::vec4(1, 0.5f, 0, 1));  // alpha defaults to opaque
    EXPECT_EQ(body->GetVector("_Tiling"), glm::vec4(2, 2, 0, 0));
    ASSERT_NE(body->GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(body->GetTexture("_MainTex")->Width(), 4);

    // Each entry breaks one thing: a missing shader, another kind, a fraction where an integer
    // belongs, a colour with one component, a texture that does not exist, and text that is not
    // JSON. The key is also the file name looked for in the log.
    const std::pair<const char*, const char*> bad[] = {
        {"NoShader", R"({"kind": "material"})"},
        {"WrongKind", R"({"kind": "prefab", "shader": "x"})"},
        {"BadInt", R"({"kind": "material", "shader": "x", "ints": {"_A": 0.5}})"},
        {"BadColour", R"({"kind": "material", "shader": "x", "colors": {"_C": [1]}})"},
        {"NoTexture", R"({"kind": "material", "shader": "x", "textures": {"_T": "Textures/No"}})"},
        {"NotJson", "{kind: material"},
    };
    LogCapture log;
    for (auto [name, text] : bad) {
        Write(name, text);
        EXPECT_EQ(Resources::Load<Material>(std::string("Materials/") + name), nullptr) << name;
        EXPECT_TRUE(log.Contains(name)) << name;
    }
}

TEST_F(MaterialDocumentTest, RendererOwnMaterialLeavesTheSharedOneAlone) {
    Write("Shared",
          R"({"kind": "material", "shader": "Standard", "colors": {"_Color": [1, 1, 1, 1]}})");
    // The prefab refers to its components by type name, so the types are registered before it is
    // read and instantiated.
    RegisterRenderComponents();
    Engine engine;
    auto prefab = Prefab::FromJson(nlohmann::json::parse(R"({"kind": "prefab", "root": {
        "name": "Ring", "components": [
            {"type": "MeshFilter", "mesh": "Primitives/Cylinder"},
            {"type": "MeshRenderer", "materials": ["Materials/Shared", "Materials/Shared"]}]}})"));
    // The prefab lists the same material in both slots, and both instances start out sharing it.
    GameObject* a = Instantiate(*prefab);
    GameObject* b = Instantiate(*prefab);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto* rb = b->GetComponent<MeshRenderer>();
    ASSERT_EQ(ra->materials.size(), 2u);
    ASSERT_NE(ra->GetMesh(), nullptr);
    EXPECT_EQ(ra->GetMesh()->name, "Cylinder");
    EXPECT_EQ(ra->SharedMaterial(), rb->SharedMaterial());

    // Asking for the renderer's own material replaces slot 0 of this renderer with a copy, and the
    // colour goes to that copy. The other instance stays white, and slot 1 here still holds the
    // shared material.
    ra->GetMaterial()->SetColor({1, 0, 0, 1});
    EXPECT_EQ(ra->GetMaterial(), ra->GetMaterial());  // one copy, made once
    EXPECT_EQ(rb->SharedMaterial()->Color(), glm::vec4(1));
    EXPECT_EQ(ra->materials[1], rb->materials[1]);

    EXPECT_EQ(std::count(Renderer::All().begin(), Renderer::All().end(), ra), 1);
    ra->SetEnabled(false);
    // Disabling takes the renderer out of the global list at once, with no frame stepped in
    // between.
    EXPECT_EQ(std::count(Renderer::All().begin(), Renderer::All().end(), ra), 0);
}

TEST(MeshTest, PrimitivesHaveTheirDocumentedSizes) {
    struct Case {
        const char* name;
        glm::vec3 min;
        glm::vec3 max;
    };
    // Sizes are in local units: the cylinder is 2 high and 1 across, the plane is 10 by 10, and
    // the flat shapes have no extent along their normal.
    const Case cases[] = {
        {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Plane", {-5, 0, -5}, {5, 0, 5}},
        {"Disc", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const auto& c : cases) {
        auto mesh = Mesh::FromResource(std::string("Primitives/") + c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mesh->Bounds().min[i], c.min[i], 1e-5f) << c.name;
            EXPECT_NEAR(mesh->Bounds().max[i], c.max[i], 1e-5f) << c.name;
        }
        // Normals and texture coordinates run parallel to the vertices, one entry for each, so a
        // single index addresses all three arrays.
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size()) << c.name;
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size()) << c.name;
        // Indices come in threes, one triple for each triangle, and must stay below the vertex
        // count.
        ASSERT_EQ(mesh->triangles.size() % 3, 0u) << c.name;
        for (auto index : mesh->triangles) {
            ASSERT_LT(index, mesh->vertices.size()) << c.name;
        }
    }
    // An unknown shape and a known shape without the "Primitives/" prefix both give null.
    EXPECT_EQ(Mesh::FromResource("Primitives/Torus"), nullptr);
    EXPECT_EQ(Mesh::FromResource("Cube"), nullptr);
}

}  // namespace
}  // namespace engine
