#pragma once
#include <cstddef>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Result.h"
#include "engine/serial/AssetDatabase.h"

namespace engine {

// A stored template named in a file and built only when first asked for: a scene that names
// many templates but plays one at a time need not build them all before its first frame. Read
// and written as {"asset": name}, the form of a reference to a stored template. T is
// SceneObject or a component type on the template's root. One built in memory (tests, tools)
// may be held directly; it is not part of the reflected field.
template <class T>
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    TemplateRef(T* built) : _built(built) {}
    TemplateRef(Ref<T> built) : _built(built) {}
    explicit TemplateRef(std::string name) : _name(std::move(name)) {}

    // The asset name; empty for one held directly.
    const std::string& Name() const { return _name; }
    // Whether it names or holds anything.
    explicit operator bool() const { return _built || !_name.empty(); }
    // The template, built from its file by the first holder that asks. One held directly needs
    // no database.
    Result<Ref<T>> Load(AssetDatabase* assets) {
        if (_built) return _built;
        if (_name.empty()) return Result<Ref<T>>::Fail("the entry names no template");
        if (!assets)
            return Result<Ref<T>>::Fail("no asset database to load template '" + _name + "' from");
        auto loaded = assets->Load<T>(_name);
        if (loaded) _built = loaded.Value();
        return loaded;
    }

    void Reflect(FieldVisitor& v) { Field(v, "asset", _name); }

private:
    std::string _name;
    Ref<T> _built;
};

}  // namespace engine
