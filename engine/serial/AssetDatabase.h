#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldModule.h"
#include "engine/serial/AssetSource.h"
#include "engine/serial/AssetStorage.h"
#include "engine/serial/FieldWriter.h"
#include "engine/serial/MakeParams.h"
#include "engine/serial/NearNames.h"
#include "engine/serial/ResourceRequest.h"
#include "engine/serial/SceneLoadOperation.h"

namespace engine {

class AssetDatabase;
class Scene;
class TreeBuilder;

// The file an asset loader reads, from the database's storage (a folder or an archive).
struct AssetFile {
    std::string name;                             // "materials/Wood"
    std::string file;                             // "materials/Wood.mat.json"
    std::shared_ptr<const AssetStorage> storage;  // where its bytes are
    AssetDatabase& database;                      // for the assets this one names

    // How messages name the file: "assets/materials/Wood.mat.json".
    std::string Where() const { return storage->Where(file); }
    Result<std::string> Read() const { return storage->ReadAll(file); }
    Result<nlohmann::json> ReadJson() const;
};

// Everything loaded by name from the assets folder: templates ("templates/Block" is
// templates/Block.json), scenes ("Game" is scenes/Game.json) and assets of the kinds modules
// register (a loader per C++ type and file extension). Each template and asset is loaded once
// and held here: two loads of one name give the same object. Reach it as
// world.Module<AssetDatabase>().
class AssetDatabase final : public WorldModule, public ObjectNamer, private AssetSource {
public:
    template <class T>
    using Loader = std::function<Result<std::unique_ptr<T>>(const AssetFile&)>;
    template <class T>
    using Maker = std::function<Result<std::unique_ptr<T>>(MakeParams&)>;

    // The root is a folder or an archive file (AssetArchive.h); one that opens as neither is
    // read as a folder. Where it is comes from the program (its command line or settings).
    AssetDatabase(World& world, const std::filesystem::path& root);
    AssetDatabase(World& world, std::shared_ptr<const AssetStorage> storage);
    ~AssetDatabase() override;

    // The folder or archive the assets come from.
    const std::filesystem::path& Root() const { return _storage->Location(); }
    const AssetStorage& Storage() const { return *_storage; }

    // Kinds of asset. The extension includes its dot and may have several parts (".mat.json").
    template <class T>
    void RegisterLoader(std::string extension, Loader<T> load);
    // A JSON file of T's reflected fields, read like a component's in a scene file.
    template <class T>
    void RegisterReflectedAsset(std::string extension);
    // The same, with a check of the whole once its fields are read. The check's fault starts
    // with the JSON pointer it concerns ("/keys/2/time: ..."); the load reports it with the file.
    template <class T>
    void RegisterReflectedAsset(std::string extension, std::function<Result<void>(T&)> check);
    // Makers of inline assets for reference fields of type Ref<T>: {"make": kind, params...}.
    template <class T>
    void RegisterMaker(std::string kind, Maker<T> make);

    // At once. A template is the root of a stored tree, to instantiate; T may be SceneObject or
    // a component type (the template's root component of that type) as well as an asset type.
    Result<Ref<SceneObject>> LoadTemplate(std::string_view name);
    template <class T>
    Result<Ref<T>> Load(std::string_view name);
    // Builds a scene without activating it.
    Result<std::unique_ptr<Scene>> BuildScene(std::string_view name);
    // Builds now; the world activates it at the end of this frame. Cancels background loads.
    Result<void> LoadScene(std::string_view name);

    // In the background; a later scene load of either kind cancels this one.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Reads and parses a scene's file, and the templates it includes, on a worker from now on,
    // for a LoadSceneAsync of that scene later: other start-up work goes on meanwhile. The load
    // then behaves as it would have (a repeatable run's waits for the parse in the frame it is
    // asked for). A load of another scene drops it.
    void PrefetchScene(std::string_view name);
    template <class T>
    std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name);
    // How many objects a background load builds per frame.
    void SetObjectsPerFrame(size_t count) { _objectsPerFrame = count > 0 ? count : 1; }
    size_t ObjectsPerFrame() const { return _objectsPerFrame; }
    // Repeatable runs (fixed frames): a background load parses its file at once, on the calling
    // thread, so it completes in the same frame on every run and machine.
    void SetRepeatable(bool repeatable) { _repeatable = repeatable; }

    // Templates to have built before they are asked for, in this order (TemplateRef.h): from the
    // next frame on, so the asking frame is not slowed, the files (and the templates they
    // include) are parsed on a worker and built a few objects per frame. A template asked for
    // meanwhile is built at once. A file that fails is logged, naming it and the fault, and
    // raised on OnPrefetchFailed; the others go on. A second call queues its names after these.
    void PrefetchTemplates(const std::vector<std::string>& names);
    // Whether prefetched templates are still to be built.
    bool Prefetching() const { return _prefetch != nullptr; }
    // Background loads whose parsed files are still held (see _finishedBuilds).
    size_t FinishedBuildsHeld() const { return _finishedBuilds.size(); }
    // Whether a template is built and held, without building it.
    bool IsTemplateBuilt(std::string_view name) const { return _templates.count(name) != 0; }
    Event<const Error&>& OnPrefetchFailed() { return _prefetchFailed; }

    // Dumps: how a file names one of the database's objects ({"asset"}, or the {"make"} recipe of
    // an inline asset); {"external": name} for any other object.
    nlohmann::ordered_json Name(const Object& object) const override;

    void OnUpdate() override;

private:
    using AnyLoader = std::function<Result<std::unique_ptr<Object>>(const AssetFile&)>;
    using AnyMaker = std::function<Result<std::unique_ptr<Object>>(MakeParams&)>;
    struct LoaderEntry {
        std::string extension;
        std::type_index type;
        AnyLoader load;
    };
    struct StoredTemplate {
        std::unique_ptr<Scene> scene;
        SceneObject* root = nullptr;
        std::vector<MadeAsset> made;
    };
    struct SceneAssets {
        const Scene* scene;
        std::vector<MadeAsset> made;
    };

    void AddLoader(std::string extension, std::type_index type, AnyLoader load);
    void AddMaker(std::type_index type, std::string kind, AnyMaker make);
    Result<Object*> LoadAsset(std::string_view name, const std::type_info& type, bool orTemplate);
    Result<Object*> LoadAssetFile(const std::string& name, const LoaderEntry& loader);
    Result<void> ReadReflectedFile(const AssetFile& file, const FieldList& fields,
                                   std::string_view owner);
    Result<SceneObject*> StoredTemplateOf(std::string_view name);
    Result<void> EnterFile(const std::string& file, std::string_view what);
    void KeepMade(std::vector<MadeAsset> made, std::vector<MadeAsset>& into);
    void CancelSceneLoads();
    void StartParsing(SceneLoadOperation& operation, bool onWorker);
    std::shared_ptr<SceneLoadOperation> TakePrefetchedScene(std::string_view name);
    void Advance(SceneLoadOperation& operation);
    void ReleaseSceneAssets(const Scene& active);
    SceneObject* StoreTemplate(const std::string& name, StoredTemplate stored, TreeBuilder& builder,
                               bool named);
    // Prefetching (AssetPrefetch.cpp).
    struct Prefetch;
    void AdvancePrefetch();
    Result<bool> StepPrefetchBuild(size_t budget);
    void FinishPrefetchBuildOf(const std::string& name);
    // Logs why a template built ahead failed, naming it, and raises OnPrefetchFailed.
    void ReportPrefetchFailure(const std::string& name, const Error& error);
    std::string Missing(const std::string& file) const;

    // AssetSource, for the files being read.
    Result<const SceneObject*> Template(std::string_view name) override;
    Result<Object*> FindAsset(std::string_view name, const std::type_info& target) override;
    Result<std::unique_ptr<Object>> MakeAsset(const std::type_info& target,
                                              MakeParams& params) override;

    std::shared_ptr<const AssetStorage> _storage;
    std::vector<LoaderEntry> _loaders;
    std::map<std::type_index, std::map<std::string, AnyMaker, std::less<>>> _makers;

    std::map<std::string, std::unique_ptr<Object>, std::less<>> _assets;  // by file, "a/B.mat.json"
    std::unordered_map<const Object*, std::string> _assetNames;
    std::map<std::string, StoredTemplate, std::less<>> _templates;
    std::unordered_map<const Object*, std::string> _templateNames;
    std::vector<MadeAsset> _madeByAssets;  // inline assets inside asset files: kept with them
    std::vector<SceneAssets> _sceneAssets;
    std::unordered_map<const Object*, nlohmann::json> _madeRecipes;

    std::vector<std::string> _loading;  // files being read, outermost first: cycles
    std::map<std::string, Result<nlohmann::json>, std::less<>>* _preparsed = nullptr;

    std::vector<std::shared_ptr<SceneLoadOperation>> _sceneLoads;
    std::shared_ptr<SceneLoadOperation> _prefetchedScene;
    // A background load's builder and parsed file, freed once the scene it built has run its
    // first frame: that frame is the one a player waits for.
    struct Finished {
        uint64_t frame;
        std::unique_ptr<TreeBuilder> builder;
    };
    std::vector<Finished> _finishedBuilds;
    std::vector<std::shared_ptr<ResourceRequest>> _requests;
    size_t _objectsPerFrame = 64;
    bool _repeatable = false;
    Event<Scene&>::Id _activatedListener = 0;

    std::unique_ptr<Prefetch> _prefetch;
    Event<const Error&> _prefetchFailed;
};

template <class T>
void AssetDatabase::RegisterLoader(std::string extension, Loader<T> load) {
    static_assert(std::is_base_of_v<Object, T>, "assets derive from engine::Object");
    AddLoader(std::move(extension), typeid(T),
              [load = std::move(load)](const AssetFile& file) -> Result<std::unique_ptr<Object>> {
                  auto loaded = load(file);
                  if (!loaded) return loaded.GetError();
                  return std::unique_ptr<Object>(std::move(loaded).Value());
              });
}

template <class T>
void AssetDatabase::RegisterReflectedAsset(std::string extension) {
    RegisterReflectedAsset<T>(std::move(extension), nullptr);
}

template <class T>
void AssetDatabase::RegisterReflectedAsset(std::string extension,
                                           std::function<Result<void>(T&)> check) {
    RegisterLoader<T>(
        std::move(extension),
        [check = std::move(check)](const AssetFile& file) -> Result<std::unique_ptr<T>> {
            auto object = std::make_unique<T>();
            FieldList fields;
            object->Reflect(fields);
            auto read = file.database.ReadReflectedFile(file, fields, TypeLabel(typeid(T)));
            if (!read) return read.GetError();
            if (check)
                if (auto ok = check(*object); !ok)
                    return Result<std::unique_ptr<T>>::Fail(file.Where() + ": " +
                                                            ok.ErrorMessage());
            return object;
        });
}

template <class T>
void AssetDatabase::RegisterMaker(std::string kind, Maker<T> make) {
    static_assert(std::is_base_of_v<Object, T>, "assets derive from engine::Object");
    AddMaker(typeid(T), std::move(kind),
             [make = std::move(make)](MakeParams& params) -> Result<std::unique_ptr<Object>> {
                 auto made = make(params);
                 if (!made) return made.GetError();
                 return std::unique_ptr<Object>(std::move(made).Value());
             });
}

template <class T>
Result<Ref<T>> AssetDatabase::Load(std::string_view name) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return LoadTemplate(name);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        auto root = LoadTemplate(name);
        if (!root) return root.GetError();
        if (T* component = root.Value()->template GetComponent<T>()) return Ref<T>(component);
        return Result<Ref<T>>::Fail("template '" + std::string(name) + "' has no " +
                                    TypeLabel(typeid(T)) + " on its root");
    } else {
        auto found = LoadAsset(name, typeid(T), false);
        if (!found) return found.GetError();
        if (T* typed = dynamic_cast<T*>(found.Value())) return Ref<T>(typed);
        const auto& made = *found.Value();
        return Result<Ref<T>>::Fail("asset '" + std::string(name) + "' is a " +
                                    TypeLabel(typeid(made)) + ", not a " + TypeLabel(typeid(T)));
    }
}

template <class T>
std::shared_ptr<ResourceRequest> AssetDatabase::LoadAsync(std::string_view name) {
    auto request = std::make_shared<ResourceRequest>(
        std::string(name), [this, n = std::string(name)]() -> Result<Ref<Object>> {
            auto loaded = Load<T>(n);
            if (!loaded) return loaded.GetError();
            return Ref<Object>(loaded.Value().Get());
        });
    _requests.push_back(request);
    return request;
}

}  // namespace engine
