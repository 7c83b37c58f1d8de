/*
 * Turns JSON documents into object hierarchies and back, for scenes, templates and copies of
 * existing objects. ReadObject first builds a detached tree, the caller then sets resolvePath on
 * the context, and RunFixups runs the work that had to wait for the whole tree. Only after that do
 * objects go live: Build and CopyOf finish through Attach, scene roots through
 * CommitDocumentObjects. A copy is a WriteObject pass whose result is read back the same way.
 * Structural errors throw out of ReadObject, while errors recorded in the context are logged and
 * the build goes on.
 */
#include "engine/core/SceneDocument.h"

#include "engine/core/ComponentHost.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/data/Log.h"

#include <stdexcept>

namespace engine {
namespace {

// Touches only the keys that are present. For an entry based on a template this runs twice on the
// same object, first with the template's root and then with the entry, so each key the entry
// leaves out keeps the template's value. A name or tag that is not a string is skipped without an
// error.
void ApplyObjectKeys(GameObject& object, const Json& j, ReadContext& ctx) {
    if (auto it = j.find("name"); it != j.end() && it->is_string()) {
        object.SetName(it->get<std::string>());
    }
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) {
        object.SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        // Takes an index from 0 to 31 or a known name, so with the built-in names 5 and "UI" give
        // the same layer. Anything else records an error and leaves the layer as it was.
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < Layers::kCount) {
            object.SetLayer(it->get<int>());
        } else if (it->is_string() && Layers::NameToLayer(it->get<std::string>()) >= 0) {
            object.SetLayer(Layers::NameToLayer(it->get<std::string>()));
        } else {
            ctx.Error("object '" + object.Name() + "' has an unknown layer " + detail::Describe(*it));
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        bool active = true;
        ReadValue(*it, active, ctx, object.Name() + ".active");
        object.SetActive(active);
    }
    Transform& t = object.GetTransform();
    if (auto it = j.find("position"); it != j.end()) {
        // Starts from the current value, so a read that leaves p untouched changes nothing;
        // rotation and scale work the same way.
        glm::vec3 p = t.LocalPosition();
        ReadValue(*it, p, ctx, object.Name() + ".position");
        t.SetLocalPosition(p);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        glm::quat q = t.LocalRotation();
        ReadValue(*it, q, ctx, object.Name() + ".rotation");
        t.SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        glm::vec3 s = t.LocalScale();
        ReadValue(*it, s, ctx, object.Name() + ".scale");
        t.SetLocalScale(s);
    }
}

GameObject* FindUnder(GameObject& root, const std::string& path) {
    Transform* t = root.GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

// Climbs from the object to the root, collecting the objects on the way, then joins their names in
// reverse. For Button inside Panel inside the root, the chain is Button, Panel and the result is
// "Panel/Button". The root itself gives ".", and a null object or one outside the root gives
// nullopt.
std::optional<std::string> PathBelow(const GameObject& root, const GameObject* object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = object; o; o = o->Parent()) {
        if (o == &root) {
            std::string path;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (!path.empty()) {
                    path += '/';
                }
                path += (*it)->Name();
            }
            return path.empty() ? std::string(".") : path;
        }
        chain.push_back(o);
    }
    return std::nullopt;
}

void ReportErrors(const ReadContext& ctx, const std::string& where) {
    for (const auto& e : ctx.errors) {
        Debug::LogError("{0}: {1}", where, e);
    }
}

}  // namespace

std::unique_ptr<GameObject> DocumentReader::Detached(std::string name) {
    auto object = GameObject::MakeDetached(std::move(name));
    // Holds back the activation callbacks while components are added and fields are read;
    // MarkConstructed sets the flag again once the tree is complete.
    object->constructed_ = false;
    return object;
}

std::unique_ptr<GameObject> DocumentReader::ReadObject(const Json& j, ReadContext& ctx,
                                                       int depth) {
    // Template steps count towards the depth as well as children do, so a template that includes
    // itself ends in this exception instead of endless recursion. Depth 64 is still accepted and
    // 65 throws.
    if (depth > kMaxDepth) {
        throw std::runtime_error("objects nest deeper than " + std::to_string(kMaxDepth));
    }
    if (!j.is_object()) {
        throw std::runtime_error("an object entry must be a JSON object, got " +
                                 detail::Describe(j));
    }
    std::unique_ptr<GameObject> object;
    if (auto it = j.find("prefab"); it != j.end()) {
        if (!it->is_string()) {
            throw std::runtime_error("\"prefab\" must name a template path");
        }
        auto prefab = Resources::Load<Prefab>(it->get<std::string>());
        if (!prefab) {
            throw std::runtime_error("no template '" + it->get<std::string>() + "'");
        }
        // The template's own references resolve inside the template.
        ReadContext inner;
        // The template's root may name another template, so the innermost one is built first and
        // each outer level is applied over it.
        object = ReadObject(prefab->Root(), inner, depth + 1);
        GameObject* root = object.get();
        inner.resolvePath = [root](const std::string& path) { return FindUnder(*root, path); };
        // Must run before the entry below adds its own children, so that the template's paths can
        // only find objects the template made.
        RunFixups(inner);
        for (auto& e : inner.errors) {
            // The inner context ends with this block, so its errors move to the caller's context
            // to be reported there.
            ctx.Error(std::move(e));
        }
    } else {
        object = Detached(j.value("name", std::string("GameObject")));
    }
    ApplyObjectKeys(*object, j, ctx);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            throw std::runtime_error("\"components\" of '" + object->Name() + "' must be an array");
        }
        for (const auto& entry : *it) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                throw std::runtime_error("a component of '" + object->Name() +
                                         "' has no \"type\"");
            }
            const std::string type = entry["type"].get<std::string>();
            const auto* info = ComponentRegistry::Find(type);
            if (!info) {
                throw std::runtime_error("unknown component type '" + type + "' on '" +
                                         object->Name() + "'");
            }
            Component* c = object->AddComponent(info->create(), info->callbacks);
            if (auto e = entry.find("enabled"); e != entry.end() && e->is_boolean()) {
                c->SetEnabled(e->get<bool>());
            }
            // Fixups queued here go into the caller's context and run only after the whole tree
            // exists, so a component can refer to an object that appears later in the document.
            info->read(*c, entry, ctx);
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            throw std::runtime_error("\"children\" of '" + object->Name() + "' must be an array");
        }
        // Children are appended, so an entry based on a template adds to the template's children
        // and does not replace them.
        for (const auto& childJson : *it) {
            auto child = ReadObject(childJson, ctx, depth + 1);
            GameObject* raw = child.get();
            // The parent link does not own; children_ does. The parent sits on the heap, so this
            // address stays valid when its unique_ptr is returned and moved.
            raw->parent_ = object.get();
            object->children_.push_back(std::move(child));
        }
    }
    return object;
}

Json DocumentReader::WriteObject(const GameObject& object, WriteContext& ctx) {
    Json j = Json::object();
    j["name"] = object.Name();
    j["active"] = object.ActiveSelf();
    j["tag"] = object.Tag();
    // Written as an index, not a name, so a layer without a name also survives the round trip.
    j["layer"] = object.Layer();
    const Transform& t = object.GetTransform();
    // The pose is local, so a copy placed under another parent keeps its offset from that parent
    // unless a pose is given.
    j["position"] = WriteValue(t.LocalPosition(), ctx);
    j["rotation"] = WriteValue(t.LocalRotation(), ctx);
    j["scale"] = WriteValue(t.LocalScale(), ctx);
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        const auto* info = ComponentRegistry::Find(typeid(*c));
        if (!info) {
            Debug::LogError("'{0}' has a component of an unregistered type ({1}); the copy lacks it",
                            object.Name(), typeid(*c).name());
            continue;
        }
        Json entry = Json::object();
        entry["type"] = info->name;
        entry["enabled"] = c->Enabled();
        info->write(*c, entry, ctx);
        components.push_back(std::move(entry));
    }
    j["components"] = std::move(components);
    Json children = Json::array();
    for (const auto& child : object.Children()) {
        children.push_back(WriteObject(*child, ctx));
    }
    j["children"] = std::move(children);
    return j;
}

void DocumentReader::RunFixups(ReadContext& ctx) {
    // The list is moved out first, so a fixup that queues another does not change the vector being
    // looped over. Anything queued meanwhile stays in the context and is not run by this call.
    auto fixups = std::move(ctx.fixups);
    ctx.fixups.clear();
    for (auto& f : fixups) {
        f();
    }
}

void DocumentReader::MarkConstructed(GameObject& object) {
    object.constructed_ = true;
    for (const auto& child : object.children_) {
        MarkConstructed(*child);
    }
}

void DocumentReader::Attach(std::unique_ptr<GameObject> object, Transform* parent,
                            const std::function<void()>& beforeCallbacks) {
    // Ownership moves away in the next statement, so the later steps need this raw pointer.
    GameObject* raw = object.get();
    raw->AttachTo(parent ? &parent->GetGameObject() : nullptr, &Engine::Current().ActiveScene(),
                  std::move(object));
    if (beforeCallbacks) {
        beforeCallbacks();
    }
    // The order matters: the object already has its parent and its pose, and the whole tree is
    // marked, before Refresh can run callbacks that look at any of it.
    MarkConstructed(*raw);
    ComponentHost::Refresh(*raw);
}

// Reading is all or nothing: if one entry makes ReadObject throw, the roots already read are freed
// and the caller gets null with the message. Errors recorded in the context only reach the log,
// and the objects are still returned.
std::unique_ptr<SceneDocumentObjects> ReadSceneDocument(const Json& document, std::string& error) {
    if (!document.is_object() || document.value("kind", std::string()) != "scene" ||
        !document.contains("objects") || !document["objects"].is_array()) {
        error = "not a scene document";
        return nullptr;
    }
    auto objects = std::make_unique<SceneDocumentObjects>();
    ReadContext ctx;
    try {
        for (const auto& entry : document["objects"]) {
            objects->roots.push_back(DocumentReader::ReadObject(entry, ctx));
        }
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    auto* roots = &objects->roots;
    // Scene paths begin with the name of a root: "Canvas/Panel/Button" picks root "Canvas" and
    // looks for "Panel/Button" under it, while "Canvas" alone is the root itself. With duplicate
    // root names the first in document order is used, and the others are not tried even if the
    // rest of the path is not found there.
    ctx.resolvePath = [roots](const std::string& path) -> GameObject* {
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (const auto& root : *roots) {
            if (root->Name() == first) {
                return slash == std::string::npos ? root.get()
                                                  : FindUnder(*root, path.substr(slash + 1));
            }
        }
        return nullptr;
    };
    DocumentReader::RunFixups(ctx);
    ReportErrors(ctx, "scene document");
    return objects;
}

std::unique_ptr<SceneDocumentObjects> ReadSceneDocument(const std::string& name,
                                                        std::string& error) {
    auto text = Resources::ReadText("Scenes/" + name, ".json");
    if (!text) {
        error = "no scene document 'Scenes/" + name + "'";
        return nullptr;
    }
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value.
    Json document = Json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        error = "'Scenes/" + name + "' is not valid JSON";
        return nullptr;
    }
    return ReadSceneDocument(document, error);
}

void CommitDocumentObjects(Scene& scene) {
    // All roots are marked before any is refreshed, so a callback in the first root already finds
    // the later ones constructed.
    for (const auto& root : scene.Roots()) {
        DocumentReader::MarkConstructed(*root);
    }
    // Loops by index and reads the size each time because callbacks run inside; a root added by
    // one could reallocate the vector and invalidate an iterator.
    for (std::size_t i = 0; i < scene.Roots().size(); ++i) {
        ComponentHost::Refresh(*scene.Roots()[i]);
    }
}

std::shared_ptr<Prefab> Prefab::FromJson(const Json& document, std::string path) {
    if (!document.is_object() || document.value("kind", std::string()) != "prefab" ||
        !document.contains("root") || !document["root"].is_object()) {
        throw std::invalid_argument("'" + path + "' is not a template document");
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->path_ = std::move(path);
    prefab->root_ = document["root"];
    prefab->name_ = prefab->root_.value("name", std::string("GameObject"));
    return prefab;
}

std::shared_ptr<Prefab> Prefab::FromResource(const std::string& path) {
    auto text = Resources::ReadText(path, ".json");
    if (!text) {
        return nullptr;
    }
    Json document = Json::parse(*text, nullptr, false);
    // A file of another kind gives null here, whereas a template whose root is missing or not an
    // object goes on to FromJson and throws.
    if (document.is_discarded() || !document.is_object() ||
        document.value("kind", std::string()) != "prefab") {
        return nullptr;
    }
    return FromJson(document, path);
}

namespace {

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
};

// The pose is set before the callbacks run, so Awake already sees where the object is.
GameObject* Build(const Prefab& prefab, Transform* parent, const std::optional<Pose>& pose) {
    ReadContext ctx;
    std::unique_ptr<GameObject> object;
    try {
        object = DocumentReader::ReadObject(prefab.Root(), ctx);
    } catch (const std::exception& e) {
        // The partly built tree has been freed by now and was never attached, so a failed build
        // leaves nothing in the scene.
        Debug::LogError("could not build '{0}': {1}", prefab.ResourcePath(), e.what());
        return nullptr;
    }
    GameObject* root = object.get();
    // Unlike scene paths, these start below the root and do not include its name.
    ctx.resolvePath = [root](const std::string& path) { return FindUnder(*root, path); };
    DocumentReader::RunFixups(ctx);
    ReportErrors(ctx, prefab.ResourcePath());
    // Capturing locals by reference works because Attach calls the lambda before it returns.
    // Without a pose, the object keeps the local one from its document.
    DocumentReader::Attach(std::move(object), parent, [&] {
        if (pose) {
            root->GetTransform().SetPosition(pose->position);
            root->GetTransform().SetRotation(pose->rotation);
        }
    });
    return root;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Build(prefab, parent, std::nullopt);
}

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Build(prefab, parent, Pose{position, rotation});
}

GameObject* GameObject::CopyOf(const GameObject& source, Transform* parent,
                               const std::optional<std::pair<glm::vec3, glm::quat>>& pose) {
    WriteContext wctx;
    // Objects inside the source get a path, which resolves to their counterpart in the copy. For
    // those outside there is no path to give.
    wctx.pathOf = [&source](const GameObject* o) { return PathBelow(source, o); };
    const Json document = DocumentReader::WriteObject(source, wctx);
    ReadContext ctx;
    // The extern lists filled while writing travel from one context to the other, outside the
    // JSON.
    ctx.externObjects = wctx.externObjects;
    ctx.externComponents = wctx.externComponents;
    auto object = DocumentReader::ReadObject(document, ctx);
    GameObject* root = object.get();
    ctx.resolvePath = [root](const std::string& path) { return FindUnder(*root, path); };
    DocumentReader::RunFixups(ctx);
    ReportErrors(ctx, source.Name());
    // Renamed after the errors are logged under the source's name, but before Attach, so callbacks
    // see the final name: "Dialog" becomes "Dialog(Clone)".
    root->SetName(source.Name() + "(Clone)");
    DocumentReader::Attach(std::move(object), parent, [&] {
        if (pose) {
            root->GetTransform().SetPosition(pose->first);
            root->GetTransform().SetRotation(pose->second);
        }
    });
    return root;
}

GameObject* GameObject::Instantiate(const GameObject& source, Transform* parent) {
    return CopyOf(source, parent, std::nullopt);
}

GameObject* GameObject::Instantiate(const GameObject& source, const glm::vec3& position,
                                    const glm::quat& rotation, Transform* parent) {
    return CopyOf(source, parent, std::make_pair(position, rotation));
}

}  // namespace engine
