/*
 * Turns asset names into live objects: finds the file in storage, parses it, builds a tree or runs
 * a registered loader, and keeps templates and assets for later requests. Reading is recursive, as
 * a file being read can ask for others through the AssetSource methods, with _loading as the stack
 * that catches cycles. Background scene loads wait in _sceneLoads: their files are parsed, usually
 * on a worker, then OnUpdate has Advance build a slice per frame on the main thread. Inline assets
 * are held beside whatever needed them, and a scene's are released when another scene is
 * activated.
 */
#include "engine/serial/AssetDatabase.h"

#include <algorithm>
#include <cassert>
#include <set>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/serial/AssetName.h"
#include "engine/serial/AssetPrefetch.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/ReadingWorker.h"
#include "engine/serial/ReferenceResolver.h"
#include "engine/serial/SerialError.h"
#include "engine/serial/TemplateFiles.h"
#include "engine/serial/TreeBuilder.h"

namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Gives a storage even when nothing can be opened at the path, so constructing the database
// doesn't fail here; a missing root shows up when something is loaded from it.
std::shared_ptr<const AssetStorage> StorageAt(const fs::path& given) {
    const fs::path root = given.lexically_normal();
    if (auto opened = OpenAssetStorage(root)) return std::move(opened).Value();
    return std::make_shared<FolderStorage>(root);
}

std::string Leaf(std::string_view name) {
    const size_t slash = name.rfind('/');
    return std::string(slash == name.npos ? name : name.substr(slash + 1));
}

// Ends the mark that a file is being read.
struct PopOnExit {
    // Must be made only after EnterFile succeeded: on a failure nothing was pushed, and popping
    // would remove the mark of an outer file.
    std::vector<std::string>& files;
    ~PopOnExit() { files.pop_back(); }
};

}  // namespace

Result<json> AssetFile::ReadJson() const {
    return ReadJsonFile(*storage, file);
}

AssetDatabase::AssetDatabase(World& world, const fs::path& root)
    : AssetDatabase(world, StorageAt(root)) {}

AssetDatabase::AssetDatabase(World& world, std::shared_ptr<const AssetStorage> storage)
    : WorldModule(world), _storage(std::move(storage)) {
    // The listener captures `this`, so the destructor has to remove it.
    _activatedListener =
        world.OnSceneActivated().Add([this](Scene& active) { ReleaseSceneAssets(active); });
}

AssetDatabase::~AssetDatabase() {
    GetWorld().OnSceneActivated().Remove(_activatedListener);
    // A worker writes into its operation through a plain reference, so it must end before the
    // database lets go of the operation.
    for (auto& load : _sceneLoads) load->_worker.Wait();
    if (_prefetchedScene) _prefetchedScene->_worker.Wait();
}

// Registration.

void AssetDatabase::AddLoader(std::string extension, std::type_index type, AnyLoader load) {
    // Loaders of one type are tried in the order they were registered.
    assert(extension.size() > 1 && extension[0] == '.' && "an extension starts with its dot");
    _loaders.push_back({std::move(extension), type, std::move(load)});
}

void AssetDatabase::AddMaker(std::type_index type, std::string kind, AnyMaker make) {
    // A second maker of the same type and kind replaces the first, whereas loaders add up.
    _makers[type][std::move(kind)] = std::move(make);
}

// Files being read, for cycles.

Result<void> AssetDatabase::EnterFile(const std::string& file, std::string_view what) {
    // Marks a file as being read, or fails if it already is. Templates are marked by bare name and
    // assets by name with extension, so the two don't clash.
    if (std::find(_loading.begin(), _loading.end(), file) == _loading.end()) {
        _loading.push_back(file);
        return {};
    }
    std::string chain;
    // Starts at the first mention of the file, leaving out the outer files that only led to the
    // cycle. With X, A, B being read and A asked for again, the chain is "A -> B -> A".
    for (auto it = std::find(_loading.begin(), _loading.end(), file); it != _loading.end(); ++it)
        chain += *it + " -> ";
    return Result<void>::Fail(std::string(what) + " '" + file + "' includes itself: " + chain +
                              file);
}

// Builds the message for a missing file, with similar names from the same folder. Names are cut at
// their first dot, so "Wood.mat.json" is compared as "Wood", and a name with several extensions
// counts once.
std::string AssetDatabase::Missing(const std::string& file) const {
    std::vector<std::string> stems;
    const size_t slash = file.rfind('/');
    const std::string folder = slash == file.npos ? "" : file.substr(0, slash);
    for (std::string stem : _storage->List(folder)) stems.push_back(stem.substr(0, stem.find('.')));
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    // These views point into `stems`, which must not change from here on.
    std::vector<std::string_view> names(stems.begin(), stems.end());
    std::string wanted = slash == file.npos ? file : file.substr(slash + 1);
    return _storage->Where(file) + " does not exist" +
           NearNames(wanted.substr(0, wanted.find('.')), names);
}

// Templates.

Result<SceneObject*> AssetDatabase::StoredTemplateOf(std::string_view rawName) {
    auto name = CheckAssetName(rawName);
    if (!name) return name.GetError();
    if (auto it = _templates.find(name.Value()); it != _templates.end()) return it->second.root;
    // The template may be half built by the prefetch. Finishing that build can store it, hence the
    // second lookup; building it again here would give two trees for one name.
    FinishPrefetchBuildOf(name.Value());
    if (auto it = _templates.find(name.Value()); it != _templates.end()) return it->second.root;
    auto entered = EnterFile(name.Value(), "template");
    if (!entered) return entered.GetError();
    const PopOnExit leave{_loading};

    const std::string file = name.Value() + ".json";
    std::optional<Result<json>> document;
    // Set only while Advance runs a builder step, so templates included by a background scene come
    // from the worker's parse instead of a read in this frame.
    if (_preparsed)
        if (auto it = _preparsed->find(name.Value()); it != _preparsed->end())
            document.emplace(std::move(it->second));  // read once: the built tree is kept
    if (!document) {
        if (!_storage->Contains(file))
            return Result<SceneObject*>::Fail("no template '" + name.Value() +
                                              "': " + Missing(file));
        document.emplace(ReadJsonFile(*_storage, file));
    }
    if (!document->Ok()) return document->GetError();

    // Declared before the builder, which refers to its scene and so must be destroyed first. If
    // the build fails, both go and nothing is stored, so a later request tries again.
    StoredTemplate stored;
    stored.scene = std::make_unique<Scene>("Template " + name.Value());
    // Must be asked before the document is moved into the builder.
    const bool named = document->Value().is_object() && document->Value().contains("name");
    TreeBuilder builder(GetWorld(), *this, *stored.scene, _storage->Where(file),
                        std::move(*document).Value(), TreeBuilder::Shape::Template);
    auto built = builder.Build();
    if (!built) return built.GetError();
    return StoreTemplate(name.Value(), std::move(stored), builder, named);
}

// The last step of a template build. The root pointer stays valid when `stored` moves into the
// map, because the scene that holds the tree is itself held by pointer.
SceneObject* AssetDatabase::StoreTemplate(const std::string& name, StoredTemplate stored,
                                          TreeBuilder& builder, bool named) {
    stored.root = builder.Root();
    // A file without a "name" gives its root the last part of the path: "templates/Block" becomes
    // "Block".
    if (!named) stored.root->SetName(Leaf(name));
    KeepMade(builder.TakeMadeAssets(), stored.made);
    SceneObject* root = stored.root;
    _templateNames[root] = name;
    _templates.emplace(name, std::move(stored));
    return root;
}

Result<Ref<SceneObject>> AssetDatabase::LoadTemplate(std::string_view name) {
    auto root = StoredTemplateOf(name);
    if (!root) return root.GetError();
    return Ref<SceneObject>(root.Value());
}

Result<const SceneObject*> AssetDatabase::Template(std::string_view name) {
    auto root = StoredTemplateOf(name);
    if (!root) return root.GetError();
    return static_cast<const SceneObject*>(root.Value());
}

// Assets.

Result<Object*> AssetDatabase::LoadAssetFile(const std::string& name, const LoaderEntry& loader) {
    // The cache key includes the extension, so files of one name with different extensions are
    // separate assets.
    const std::string key = name + loader.extension;
    if (auto it = _assets.find(key); it != _assets.end()) return it->second.get();
    auto entered = EnterFile(key, "asset");
    if (!entered) return entered.GetError();
    // The loader may load other assets through file.database, so the mark has to last until it
    // returns.
    const PopOnExit leave{_loading};
    const AssetFile file{name, key, _storage, *this};
    auto loaded = loader.load(file);
    if (!loaded)
        return Result<Object*>::Fail("asset '" + name +
                                     "' could not be loaded: " + loaded.ErrorMessage());
    std::unique_ptr<Object> object = std::move(loaded).Value();
    if (!object)
        return Result<Object*>::Fail("asset '" + name + "': the loader for " + loader.extension +
                                     " gave nothing");
    if (object->Name().empty()) object->SetName(Leaf(name));
    Object* raw = object.get();
    // Stored only after success: a failed load leaves no entry and is tried again next time.
    _assetNames[raw] = name;
    _assets.emplace(key, std::move(object));
    return raw;
}

// The first candidate whose file exists decides: if it fails to load, its error is returned and no
// other kind is tried. `orTemplate` lets a template answer as well; Load<T> passes false because
// it handles templates by itself.
Result<Object*> AssetDatabase::LoadAsset(std::string_view rawName, const std::type_info& type,
                                         bool orTemplate) {
    auto checked = CheckAssetName(rawName);
    if (!checked) return checked.GetError();
    const std::string& name = checked.Value();
    // Loaders of the wanted type first, then a template, then any other kind whose file is
    // there (the field may hold a base class).
    std::vector<const LoaderEntry*> order;
    for (const auto& l : _loaders)
        if (l.type == type) order.push_back(&l);
    const size_t exact = order.size();
    for (const auto& l : _loaders)
        if (l.type != type) order.push_back(&l);
    // Runs one step past the end so that the template gets its turn even when every loader is of
    // the wanted type. With 2 matching loaders out of 5, the template is tried at i = 2, just
    // before the third loader. With 5 out of 5 it is tried at i = 5, and the loop then stops.
    for (size_t i = 0; i <= order.size(); ++i) {
        if (i == exact && orTemplate) {
            if (_templates.count(name) || _storage->Contains(name + ".json")) {
                auto root = StoredTemplateOf(name);
                if (!root) return root.GetError();
                return static_cast<Object*>(root.Value());
            }
        }
        if (i == order.size()) break;
        const std::string key = name + order[i]->extension;
        // An asset already loaded is found without asking the storage.
        if (_assets.count(key) || _storage->Contains(key)) return LoadAssetFile(name, *order[i]);
    }
    std::string looked;
    for (size_t i = 0; i < exact; ++i) looked += (i ? ", " : "") + order[i]->extension;
    if (orTemplate) looked += std::string(looked.empty() ? "" : ", ") + ".json";
    // Reached when no loader matches the type and templates weren't allowed, so there is no
    // extension to report.
    if (looked.empty())
        return Result<Object*>::Fail("no asset '" + name + "': no loader is registered for " +
                                     TypeLabel(type));
    return Result<Object*>::Fail("no asset '" + name + "' for a " + TypeLabel(type) + " (" +
                                 looked + "): " + Missing(name + order.front()->extension));
}

// The object found may be of another type than `target`, since loaders of other types are tried
// too.
Result<Object*> AssetDatabase::FindAsset(std::string_view name, const std::type_info& target) {
    return LoadAsset(name, target, true);
}

Result<std::unique_ptr<Object>> AssetDatabase::MakeAsset(const std::type_info& target,
                                                         MakeParams& params) {
    auto kinds = _makers.find(target);
    if (kinds == _makers.end())
        return Result<std::unique_ptr<Object>>::Fail("nothing makes a " + TypeLabel(target) +
                                                     " inline; name an asset instead");
    auto maker = kinds->second.find(params.Kind());
    if (maker == kinds->second.end()) {
        std::vector<std::string_view> names;
        for (const auto& [kind, fn] : kinds->second) names.push_back(kind);
        return Result<std::unique_ptr<Object>>::Fail("no maker '" + params.Kind() + "' for a " +
                                                     TypeLabel(target) +
                                                     NearNames(params.Kind(), names));
    }
    return maker->second(params);
}

// Fills an object's reflected fields from a JSON file. The reader reports faults by throwing
// SerialError; they are caught here and turned into a Result that names the file and the JSON
// pointer.
Result<void> AssetDatabase::ReadReflectedFile(const AssetFile& file, const FieldList& fields,
                                              std::string_view owner) {
    auto document = file.ReadJson();
    if (!document) return document.GetError();
    const json& object = document.Value();
    ReferenceResolver resolver(*this);
    try {
        if (!object.is_object())
            throw SerialError("", "expected an object of " + std::string(owner) + " fields, got " +
                                      Describe(object));
        resolver.Reader().ReadFields(object, fields, owner, "");
    } catch (const SerialError& e) {
        return Result<void>::Fail(file.Where() + ": " + ShowPointer(e.pointer) + ": " + e.text);
    }
    // Reached only when every field was read. These inline assets then live as long as the
    // database, like the asset that refers to them.
    KeepMade(resolver.TakeMadeAssets(), _madeByAssets);
    return {};
}

void AssetDatabase::KeepMade(std::vector<MadeAsset> made, std::vector<MadeAsset>& into) {
    for (auto& m : made) {
        // The recipe is filed under the object's address, so this comes before the move. Name()
        // later uses it to write the inline asset back as its recipe.
        _madeRecipes[m.object.get()] = m.recipe;
        into.push_back(std::move(m));
    }
}

// Scenes.

Result<std::unique_ptr<Scene>> AssetDatabase::BuildScene(std::string_view rawName) {
    auto name = CheckAssetName(rawName);
    if (!name) return name.GetError();
    const std::string file = "scenes/" + name.Value() + ".json";
    if (!_storage->Contains(file))
        return Result<std::unique_ptr<Scene>>::Fail("no scene '" + name.Value() +
                                                    "': " + Missing(file));
    auto document = ReadJsonFile(*_storage, file);
    if (!document) return document.GetError();
    auto scene = std::make_unique<Scene>(name.Value());
    TreeBuilder builder(GetWorld(), *this, *scene, _storage->Where(file),
                        std::move(document).Value(), TreeBuilder::Shape::Scene);
    auto built = builder.Build();
    if (!built) return built.GetError();
    // The scene's address is only a key to match it on activation; the group doesn't own the
    // scene.
    SceneAssets group{scene.get(), {}};
    KeepMade(builder.TakeMadeAssets(), group.made);
    if (!group.made.empty()) _sceneAssets.push_back(std::move(group));
    return scene;
}

Result<void> AssetDatabase::LoadScene(std::string_view name) {
    // Cancelled before the build, so background loads stop even if this scene turns out to be
    // faulty.
    CancelSceneLoads();
    auto scene = BuildScene(name);
    if (!scene) return scene.GetError();
    GetWorld().LoadScene(std::move(scene).Value());
    return {};
}

void AssetDatabase::ReleaseSceneAssets(const Scene& active) {
    // Inline assets of scenes that are gone, or were built and never activated.
    auto& groups = _sceneAssets;
    for (auto it = groups.begin(); it != groups.end();) {
        if (it->scene == &active) {
            ++it;
            continue;
        }
        // Recipes go before their objects: a later object could get the same address and would be
        // dumped with the wrong recipe.
        for (auto& m : it->made) _madeRecipes.erase(m.object.get());
        it = groups.erase(it);
    }
}

// Only marks the loads. They stay in the list until OnUpdate finds their workers ended.
void AssetDatabase::CancelSceneLoads() {
    for (auto& load : _sceneLoads) load->Cancel();
}

// Returns an operation in every case; a bad name gives one that is already finished with the error
// and is not queued. A prefetched operation for the same scene is taken over together with its
// parse, finished or still running.
std::shared_ptr<SceneLoadOperation> AssetDatabase::LoadSceneAsync(std::string_view rawName) {
    CancelSceneLoads();
    std::shared_ptr<SceneLoadOperation> operation = TakePrefetchedScene(rawName);
    const bool prefetched = operation != nullptr;
    if (!prefetched) operation = std::make_shared<SceneLoadOperation>(std::string(rawName));
    auto name = CheckAssetName(rawName);
    if (!name) {
        operation->Finish(name.GetError());
        return operation;
    }
    operation->_startFrame = GetWorld().GetTime().FrameCount();
    _sceneLoads.push_back(operation);
    if (!prefetched)
        StartParsing(*operation, !_repeatable);
    else if (_repeatable)
        operation->_worker.Wait();
    return operation;
}

void AssetDatabase::PrefetchScene(std::string_view rawName) {
    if (!CheckAssetName(rawName)) return;  // the load names the fault
    // Asking again for the same scene keeps the parse already under way.
    if (_prefetchedScene && _prefetchedScene->SceneName() == rawName) return;
    TakePrefetchedScene(rawName);  // drops one of another scene
    _prefetchedScene = std::make_shared<SceneLoadOperation>(std::string(rawName));
    StartParsing(*_prefetchedScene, true);
}

// Empties _prefetchedScene whatever the outcome and returns the operation only if it is for the
// scene named.
std::shared_ptr<SceneLoadOperation> AssetDatabase::TakePrefetchedScene(std::string_view name) {
    auto prefetched = std::move(_prefetchedScene);
    if (!prefetched || prefetched->SceneName() == name) return prefetched;
    // Another scene: it leaves with the other ended loads once its worker has stopped.
    prefetched->Cancel();
    _sceneLoads.push_back(std::move(prefetched));
    return nullptr;
}

void AssetDatabase::StartParsing(SceneLoadOperation& op, bool onWorker) {
    // A copy of the names, because the main thread may add templates to _templates while the
    // worker runs.
    TemplateNames known;
    for (const auto& [name, stored] : _templates) known.insert(name);
    // Only file reading and JSON parsing happen on the worker; it touches nothing but `op`'s
    // parse results, which are the main thread's once it has ended.
    auto parse = [&op, storage = _storage, known = std::move(known)] {
        const std::string file = "scenes/" + op._sceneName + ".json";
        // Leaves _sceneJson empty, which Advance takes to mean that the scene doesn't exist.
        if (!storage->Contains(file)) return;
        op._sceneJson.emplace(ReadJsonFile(*storage, file));
        if (op._sceneJson->Ok())
            ParseIncludedTemplates(*storage, op._sceneJson->Value(), known, op._templateJson);
    };
    // Repeatable runs parse at once, so the load takes the same frames whatever the machine.
    if (onWorker)
        op._worker = StartReadingWorker(std::move(parse));
    else
        parse();
}

// Takes one load a step further: it waits for the parse, sets up the builder, then builds up to
// _objectsPerFrame objects per call. The first slice is built in the same call that finds the
// parse finished.
void AssetDatabase::Advance(SceneLoadOperation& op) {
    using State = SceneLoadOperation::State;
    if (op._state == State::Parsing) {
        // However fast the worker, a background load ends in a later frame than it started.
        if (!_repeatable && op._startFrame == GetWorld().GetTime().FrameCount()) return;
        if (!op._worker.Ended()) return;
        if (!op._sceneJson) {
            const std::string file = "scenes/" + op._sceneName + ".json";
            op.Finish(Result<void>::Fail("no scene '" + op._sceneName + "': " + Missing(file)));
            return;
        }
        if (!op._sceneJson->Ok()) {
            op.Finish(op._sceneJson->GetError());
            return;
        }
        op._scene = std::make_unique<Scene>(op._sceneName);
        // AssetSource is a private base, so the conversion has to happen here; make_unique could
        // not do it from `*this`.
        AssetSource& source = *this;
        op._builder = std::make_unique<TreeBuilder>(
            GetWorld(), source, *op._scene, _storage->Where("scenes/" + op._sceneName + ".json"),
            std::move(*op._sceneJson).Value(), TreeBuilder::Shape::Scene);
        op._sceneJson.reset();
        op._state = State::Building;
    }
    if (op._state != State::Building) return;
    // Points into `op` just for this step. It is cleared before the result is looked at, so no
    // later template request reads from it.
    _preparsed = &op._templateJson;
    auto done = op._builder->Step(_objectsPerFrame);
    _preparsed = nullptr;
    if (!done) {
        op.Finish(done.GetError());
        return;
    }
    if (!done.Value()) {
        // The first tenth stands for parsing: half the objects built gives 0.1 + 0.9 * 0.5 = 0.55.
        op._progress = 0.1f + 0.9f * op._builder->Fraction();
        return;
    }
    // The group must be filled before the builder and the scene are moved away below.
    SceneAssets group{op._scene.get(), {}};
    KeepMade(op._builder->TakeMadeAssets(), group.made);
    if (!group.made.empty()) _sceneAssets.push_back(std::move(group));
    _finishedBuilds.push_back({GetWorld().GetTime().FrameCount(), std::move(op._builder)});
    GetWorld().LoadScene(std::move(op._scene));
    op.Finish({});
}

void AssetDatabase::OnUpdate() {
    const uint64_t frame = GetWorld().GetTime().FrameCount();
    // A build finished in frame 10 is kept through frame 11 and freed in frame 12.
    std::erase_if(_finishedBuilds, [frame](const Finished& f) { return frame > f.frame + 1; });
    // Loads started by what runs here wait for the next frame.
    const auto requests = std::move(_requests);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _requests.clear();
    for (auto& request : requests) request->Complete();

    // A copy, since finishing a load may run code that starts another and changes _sceneLoads.
    // Such a load is first advanced in the next frame.
    const auto loads = _sceneLoads;
    for (auto& load : loads)
        if (!load->IsDone()) Advance(*load);
    // A finished or cancelled load leaves once its worker has stopped.
    std::erase_if(_sceneLoads, [](const std::shared_ptr<SceneLoadOperation>& load) {
        // Both conditions are needed: a cancelled load counts as done while its worker may still
        // be writing into it.
        return load->IsDone() && load->_worker.Ended();
    });
    // Templates wanted later give way to a scene being loaded.
    if (std::none_of(_sceneLoads.begin(), _sceneLoads.end(),
                     [](const auto& load) { return !load->IsDone(); }))
        AdvancePrefetch();
}

// Dumps.

nlohmann::ordered_json AssetDatabase::Name(const Object& object) const {
    using ordered = nlohmann::ordered_json;
    // Looks objects up by address, from the most direct name to the least: a loaded asset, a
    // template's root, a component on such a root, then an inline asset's recipe. An object found
    // in none of these is written as external, with just its own name.
    if (auto it = _assetNames.find(&object); it != _assetNames.end())
        return ordered{{"asset", it->second}};
    if (auto it = _templateNames.find(&object); it != _templateNames.end())
        return ordered{{"asset", it->second}};
    if (auto* component = dynamic_cast<const Component*>(&object)) {
        if (auto it = _templateNames.find(&component->Owner()); it != _templateNames.end())
            return ordered{{"asset", it->second},
                           {"component", std::string(component->Type().name)}};
    }
    if (auto it = _madeRecipes.find(&object); it != _madeRecipes.end()) return ordered(it->second);
    return ordered{{"external", object.Name()}};
}

}  // namespace engine
