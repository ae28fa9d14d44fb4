/*
 * Turns JSON text into scene objects in two passes. The text is checked for NUL bytes and deep
 * nesting before it is parsed. buildObject then makes the tree of objects and components, pulling
 * in included files, and queues each component's JSON in a pending list. Once the roots are in
 * place, setFields fills the component fields, so a field may refer to an object that comes later
 * in the file. A SceneContext carries the limits, the included documents and the first failure
 * through both passes; a null or false return means that the failure is already recorded there,
 * and the load gives back an error instead of objects.
 */
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/describe.h"
#include "platform/engine/durable_file.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace engine {

namespace {

// Where the text first nests deeper than `limit`, or npos. Brackets inside strings do not count.
std::size_t tooDeepAt(std::string_view text, int limit) {
    // The scan keeps only a counter and does not recurse, so the depth of the text costs it
    // nothing. With a limit of 2, "[[[" gives offset 2, the bracket that goes too far. Unmatched
    // closing brackets leave the depth at 0; the parser reports those.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // A backslash covers just the one character after it, so an escaped quote does not end
            // the string, while a quote after an escaped backslash does.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return std::string_view::npos;
}

std::string placeOf(std::string_view text, std::size_t offset) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else
            ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

namespace {

// `where` is put straight in front of each message, so it has to bring its own separator. The
// checks run in order: the file, NUL bytes, nesting, then the parser.
Result<Json> parseJsonFile(const std::filesystem::path& file, const std::string& where) {
    FileText read = readRegularFile(file, kMaxSceneFileBytes);
    if (read.status == FileText::Status::Missing) return Error{where + "cannot open the file"};
    if (read.status == FileText::Status::NotAFile) return Error{where + "is " + read.reason + ", not a file"};
    if (read.status != FileText::Status::Read)
        return Error{where + "cannot read the file (" + read.reason + ")"};
    const std::string& text = read.text;
    // The JSON reader would take a NUL for the end of the text and drop whatever follows.
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        return Error{where + placeOf(text, nul) + ": a NUL byte"};
    if (const auto deep = tooDeepAt(text, kMaxJsonDepth); deep != std::string_view::npos)
        return Error{where + placeOf(text, deep) + ": nested deeper than " + std::to_string(kMaxJsonDepth)};
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // The library's messages open with a bracketed exception id; only the text after it is
        // kept.
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        return Error{where + what};
    }
}

}  // namespace

Result<Json> readJsonFile(const std::filesystem::path& file) {
    return parseJsonFile(file, "scene: " + file.string() + ": ");
}

// Gives the same checks as readJsonFile without the "scene: " prefix, and a shared document that
// its holders cannot change.
Result<std::shared_ptr<const Json>> readJsonData(const std::filesystem::path& file) {
    auto doc = parseJsonFile(file, file.string() + ": ");
    if (!doc) return Error{doc.error()};
    return std::make_shared<const Json>(std::move(*doc));
}

namespace {

// A component whose fields are still to be set. `json` points into the scene's document or an
// included one, so both must stay alive and unmoved until setFields is done. `path` keeps the
// place where the component stood, so that a late error can still name it.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* json;
    std::vector<std::string> path;
};

/// Resolves "Root/Child" paths among the roots being loaded.
class SceneContext : public LoadContext {
  public:
    // The list of roots is held by reference: roots the loader adds after this are found too, and
    // the list must outlive the context.
    SceneContext(World& world, const std::vector<std::shared_ptr<SceneObject>>& roots)
        : LoadContext(world.registry()), world_(world), roots_(roots) {}

    SceneObject* resolveObject(std::string_view ref) override {
        while (!ref.empty() && ref.front() == '/') ref.remove_prefix(1);
        // "/Hud/Panel/Button" splits into "Hud" and "Panel/Button". Without a slash the whole text
        // is the root's name, and "Hud/" means the root itself.
        const auto slash = ref.find('/');
        const std::string_view first = ref.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : ref.substr(slash + 1);
        for (const auto& r : roots_) {
            if (r->name() != first) continue;
            if (rest.empty()) return r.get();
            // Roots may share a name, so a root without the child does not end the search; the
            // next one of that name is tried.
            if (SceneObject* o = r->findChild(rest)) return o;
        }
        return nullptr;
    }
    bool assetExists(std::string_view kind, std::string_view name) override {
        return world_.assets().exists(kind, name);
    }
    /// An included file, read once per load however often it is included; it lives as long as the
    /// load, since pending fields point into it.
    Result<const Json*> included(const std::filesystem::path& file) {
        if (auto it = included_.find(file.string()); it != included_.end()) return it->second.get();
        auto doc = readJsonFile(file);
        if (!doc) return Error{doc.error()};
        auto& kept = included_[file.string()];
        // Entries are not removed or replaced during the load, so the pointer handed out stays
        // good while more files are added.
        kept = std::make_unique<Json>(std::move(*doc));
        return kept.get();
    }
    // The two depths go up and down with the recursion. `objects` only grows, across included
    // files too, so a small file included many times still meets the limit on objects.
    int includeDepth = 0;
    int objectDepth = 0;
    int objects = 0;

  private:
    std::map<std::string, std::unique_ptr<Json>> included_;
    World& world_;
    const std::vector<std::shared_ptr<SceneObject>>& roots_;
};

const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                   "rotation", "scale", "components", "children"};

// A generated file names the script that wrote it in "generator", first in the file: at the top of
// a scene, of a scene part and of a template. The loader only checks it is a name.
const char* const kGeneratorKey = "generator";

bool generatorNamed(const Json& doc, LoadContext& ctx) {
    // A missing key passes, and so does a document that is not an object: the caller's own check
    // of the shape reports that.
    if (!doc.is_object() || !doc.contains(kGeneratorKey)) return true;
    if (doc[kGeneratorKey].is_string()) return true;
    LoadContext::Scope s(ctx, kGeneratorKey);
    ctx.fail("expected the name of the generator");
    return false;
}

bool readVec3(const Json& j, Vec3& out, LoadContext& ctx) {
    FieldCodec<Vec3>::read(j, out, ctx);
    return !ctx.failed();
}

/// `fileTop`: the object is the whole of its file, so it may name its generator.
std::shared_ptr<SceneObject> buildObject(World& world, const Json& j, SceneContext& ctx,
                                         std::vector<PendingComponent>& pending, bool fileTop = false);

// This is what stops a file that includes itself: a bare include adds neither to the object count
// nor to the object depth. The eighth nested include is still read, the ninth fails.
constexpr int kMaxIncludeDepth = 8;

// {"include": "GamePlay/Level1.json", "active": false} stands for the one object that file under
// content/scenes/ holds, so that a large scene can be kept in parts.
std::shared_ptr<SceneObject> buildIncluded(World& world, const Json& j, SceneContext& ctx,
                                           std::vector<PendingComponent>& pending) {
    // Other keys are refused rather than ignored, so nobody can expect a "position" beside an
    // include to move the object.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "include" && it.key() != "active") {
            LoadContext::Scope s(ctx, it.key());
            ctx.fail("an include takes only \"include\" and \"active\"");
            return nullptr;
        }
    LoadContext::Scope s(ctx, "include");
    const Json& name = j["include"];
    // Joining an absolute path would discard the content/scenes part, and ".." could climb out of
    // it. The test looks at the text alone, so a name such as "a..b.json" is refused as well.
    if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().front() == '/' ||
        name.get<std::string>().find("..") != std::string::npos ||
        !name.get<std::string>().ends_with(".json")) {
        ctx.fail("expected a .json file below content/scenes");
        return nullptr;
    }
    if (ctx.includeDepth >= kMaxIncludeDepth) {
        ctx.fail("includes nest deeper than " + std::to_string(kMaxIncludeDepth));
        return nullptr;
    }
    auto doc = ctx.included(world.assets().contentDir() / "scenes" / name.get<std::string>());
    if (!doc) {
        ctx.fail(doc.error());
        return nullptr;
    }
    const Json& kept = **doc;
    LoadContext::Scope inFile(ctx, "<" + name.get<std::string>() + ">");
    ++ctx.includeDepth;
    // The object depth is not reset here, so objects in the included file count from the depth of
    // the include. The included object is the top of its own file and may name a generator.
    auto o = generatorNamed(kept, ctx) ? buildObject(world, kept, ctx, pending, true) : nullptr;
    --ctx.includeDepth;
    // Applied after the object is built, so the include's "active" wins over the one in the file:
    // a part saved as active can be switched off where it is included.
    if (o && j.contains("active")) {
        bool active = true;
        FieldCodec<bool>::read(j["active"], active, ctx);
        if (ctx.failed()) return nullptr;
        o->setActive(active);
    }
    return o;
}

// Makes one object with its components and, by recursion, its children. The result has no parent
// yet; the caller attaches it or keeps it as a root. Component fields are only queued in
// `pending`, since the objects they refer to may not exist yet.
std::shared_ptr<SceneObject> buildObject(World& world, const Json& j, SceneContext& ctx,
                                         std::vector<PendingComponent>& pending, bool fileTop) {
    if (!j.is_object()) {
        ctx.fail("expected an object");
        return nullptr;
    }
    if (ctx.objectDepth >= kMaxObjectDepth) {
        ctx.fail("objects nest deeper than " + std::to_string(kMaxObjectDepth));
        return nullptr;
    }
    // Comes before the count, as the included object is counted when buildObject runs for it;
    // counting here as well would charge it twice.
    if (j.contains("include")) return buildIncluded(world, j, ctx, pending);
    if (++ctx.objects > kMaxSceneObjects) {
        ctx.fail("the file makes more than " + std::to_string(kMaxSceneObjects) + " objects");
        return nullptr;
    }
    // A misspelt key is an error instead of a setting silently lost. "generator" is known only at
    // the top of a file, so a child object that has it is refused.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = fileTop && it.key() == kGeneratorKey;
        for (const char* k : kObjectKeys) known = known || it.key() == k;
        if (!known) {
            LoadContext::Scope s(ctx, it.key());
            ctx.fail("unknown key '" + it.key() + "'");
            return nullptr;
        }
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
        LoadContext::Scope s(ctx, "name");
        ctx.fail("every object needs a name");
        return nullptr;
    }
    auto o = std::make_shared<SceneObject>(world, j["name"].get<std::string>());
    if (j.contains("tag")) {
        LoadContext::Scope s(ctx, "tag");
        if (!j["tag"].is_string()) {
            ctx.fail("expected a string");
            return nullptr;
        }
        o->setTag(j["tag"].get<std::string>());
    }
    if (j.contains("layer")) {
        LoadContext::Scope s(ctx, "layer");
        const Json& l = j["layer"];
        // -1 stands for "not a layer" and is what a value of another kind leaves here, a fraction
        // such as 3.0 included. Unsigned numbers are compared with 31 before they become signed,
        // so a huge one cannot wrap round into the range.
        long long layer = -1;
        if (l.is_string())
            layer = layerByName(l.get<std::string>());
        else if (l.is_number_unsigned())
            layer = l.get<unsigned long long>() > 31 ? -1 : l.get<long long>();
        else if (l.is_number_integer())
            layer = l.get<long long>();
        if (layer < 0 || layer > 31) {
            ctx.fail("expected a layer number 0-31 or a layer name");
            return nullptr;
        }
        o->setLayer(static_cast<int>(layer));
    }
    if (j.contains("active")) {
        LoadContext::Scope s(ctx, "active");
        bool active = true;
        FieldCodec<bool>::read(j["active"], active, ctx);
        if (ctx.failed()) return nullptr;
        o->setActive(active);
    }
    // Each part of the transform is set only when its key is there; otherwise the new object's own
    // value stays.
    Vec3 v;
    if (j.contains("position")) {
        LoadContext::Scope s(ctx, "position");
        if (!readVec3(j["position"], v, ctx)) return nullptr;
        o->transform().setLocalPosition(v);
    }
    if (j.contains("rotation")) {
        LoadContext::Scope s(ctx, "rotation");
        if (!readVec3(j["rotation"], v, ctx)) return nullptr;
        o->transform().setLocalEulerAngles(v);
    }
    if (j.contains("scale")) {
        LoadContext::Scope s(ctx, "scale");
        if (!readVec3(j["scale"], v, ctx)) return nullptr;
        o->transform().setLocalScale(v);
    }
    if (j.contains("components")) {
        LoadContext::Scope s(ctx, "components");
        const Json& comps = j["components"];
        if (!comps.is_array()) {
            ctx.fail("expected an array");
            return nullptr;
        }
        for (std::size_t i = 0; i < comps.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            const Json& c = comps[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                ctx.fail("a component needs a \"type\"");
                return nullptr;
            }
            const std::string type = c["type"].get<std::string>();
            const TypeInfo* info = world.registry().find(type);
            if (!info) {
                LoadContext::Scope st(ctx, "type");
                ctx.fail("unknown component type '" + type + "'");
                return nullptr;
            }
            // A type can be registered without a factory; it is then known by name, but a scene
            // cannot make one.
            if (!info->create) {
                LoadContext::Scope st(ctx, "type");
                ctx.fail("type '" + type + "' cannot be created from a scene");
                return nullptr;
            }
            auto comp = info->create();
            // "enabled" is read now and not with the other fields, so the component already has
            // that state when it joins the object.
            if (c.contains("enabled")) {
                LoadContext::Scope se(ctx, "enabled");
                bool enabled = true;
                FieldCodec<bool>::read(c["enabled"], enabled, ctx);
                if (ctx.failed()) return nullptr;
                comp->setEnabled(enabled);
            }
            Component* raw = o->addComponent(std::move(comp));
            // The path saved here ends in this component's index, which setFields needs because
            // the scopes are long closed by then.
            pending.push_back(PendingComponent{raw, info, &c, ctx.segments()});
        }
    }
    if (j.contains("children")) {
        LoadContext::Scope s(ctx, "children");
        const Json& ch = j["children"];
        if (!ch.is_array()) {
            ctx.fail("expected an array");
            return nullptr;
        }
        for (std::size_t i = 0; i < ch.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            // Raised only around the recursion, so siblings do not add up. A root is at depth 0,
            // which allows kMaxObjectDepth levels with the root as the first.
            ++ctx.objectDepth;
            auto child = buildObject(world, ch[i], ctx, pending);
            --ctx.objectDepth;
            if (!child) return nullptr;
            child->setParent(o.get(), false);
        }
    }
    return o;
}

// The second pass, to be run once the root list is complete. It goes through the components in the
// order they were made and stops at the first failure; fields set before that stay set, so the
// caller has to drop the objects.
bool setFields(const std::vector<PendingComponent>& pending, SceneContext& ctx) {
    for (const auto& p : pending) {
        // Puts back the component's place in the file, so that an error in a field is reported
        // there and not where the first pass ended.
        ctx.setSegments(p.path);
        for (auto it = p.json->begin(); it != p.json->end(); ++it) {
            // buildObject has already used these two; they are not fields of the component type
            // and would fail the lookup below.
            if (it.key() == "type" || it.key() == "enabled") continue;
            LoadContext::Scope s(ctx, it.key());
            const FieldInfo* f = p.type->field(it.key());
            if (!f) {
                ctx.fail("unknown field '" + it.key() + "' of " + p.type->name);
                return false;
            }
            f->read(p.component, it.value(), ctx);
            if (ctx.failed()) return false;
        }
    }
    return true;
}

Error describeError(const std::string& file, const LoadContext& ctx) {
    return Error{"scene: " + file + ": " + ctx.errorPath() + ": " + ctx.error()};
}

}  // namespace

Result<std::vector<std::shared_ptr<SceneObject>>> SceneLoader::loadScene(const Json& doc,
                                                                         const std::string& file) {
    // Declared before the context, which refers to it. An empty "objects" array is valid and gives
    // an empty list.
    std::vector<std::shared_ptr<SceneObject>> roots;
    SceneContext ctx(world_, roots);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.fail("a scene is {\"objects\": [...]}");
        return describeError(file, ctx);
    }
    if (!generatorNamed(doc, ctx)) return describeError(file, ctx);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != kGeneratorKey) {
            LoadContext::Scope s(ctx, it.key());
            ctx.fail("unknown key '" + it.key() + "'");
            return describeError(file, ctx);
        }
    // Its entries point into `doc` and into files the context holds, so it is used up before
    // either goes away.
    std::vector<PendingComponent> pending;
    {
        LoadContext::Scope s(ctx, "objects");
        const Json& objects = doc["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            LoadContext::Scope si(ctx, std::to_string(i));
            auto root = buildObject(world_, objects[i], ctx, pending);
            if (!root) {
                return describeError(file, ctx);
            }
            roots.push_back(std::move(root));
        }
    }
    // The roots are complete now, so a field in the first one can name an object under the last.
    if (!setFields(pending, ctx)) {
        return describeError(file, ctx);
    }
    return roots;
}

// The document is itself the one object, so it goes to buildObject as the top of a file.
// References in a template resolve only within its own tree, as its root is the only one listed.
Result<std::shared_ptr<SceneObject>> SceneLoader::loadTemplate(const Json& doc, const std::string& file) {
    std::vector<std::shared_ptr<SceneObject>> roots;
    SceneContext ctx(world_, roots);
    std::vector<PendingComponent> pending;
    auto root = generatorNamed(doc, ctx) ? buildObject(world_, doc, ctx, pending, true) : nullptr;
    if (!root) {
        return describeError(file, ctx);
    }
    // Must come before setFields: with an empty list, resolveObject would find nothing, not even
    // the template's own children.
    roots.push_back(root);
    if (!setFields(pending, ctx)) {
        return describeError(file, ctx);
    }
    return root;
}

}  // namespace engine
