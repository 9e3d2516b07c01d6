#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEnumNames.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Mask>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<ScrollRect>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
}

UiSystem::UiSystem(World& world) : WorldModule(world) {
    RegisterUiComponents(world.Components());
    world.Module<EventSystem>();  // canvases are of no use without the pointer
}

UiSystem::~UiSystem() = default;

Result<void> UiSystem::SetSafeAreaInsets(int top, int bottom) {
    if (top < 0 || bottom < 0) {
        return Result<void>::Fail("UI: safe area insets " + std::to_string(top) + "," +
                                  std::to_string(bottom) + " must not be negative");
    }
    _safeTop = top;
    _safeBottom = bottom;
    return {};
}

Rect UiSystem::SafeArea() const {
    const float width = static_cast<float>(_screen.x), height = static_cast<float>(_screen.y);
    // Insets larger than the screen leave an empty strip rather than a negative one.
    const float bottom = std::min(static_cast<float>(_safeBottom), height);
    const float top = std::min(static_cast<float>(_safeTop), height - bottom);
    return {0, bottom, width, height - bottom - top};
}

Result<Font*> UiSystem::GetFont(std::string_view family, FontStyle style) {
    std::string key(family);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    key += '/';
    key += EnumToString(style);
    auto found = _fonts.find(key);
    if (found == _fonts.end()) {
        FontEntry entry;
        if (!_fontLibrary && _fontLibraryError.empty()) {
            auto library = FontLibrary::Create();
            if (library) {
                _fontLibrary = std::move(library).Value();
            } else {
                _fontLibraryError = library.ErrorMessage();
            }
        }
        if (!_fontLibrary) {
            entry.error = _fontLibraryError;
        } else if (auto font = _fontLibrary->LoadSystemFont(family, style)) {
            entry.font = std::move(font).Value();
        } else {
            entry.error = font.ErrorMessage();
        }
        found = _fonts.emplace(std::move(key), std::move(entry)).first;
    }
    if (!found->second.font) return Error{found->second.error};
    return found->second.font.get();
}

void UiSystem::AddCanvas(Canvas& canvas) {
    for (const Ref<Canvas>& c : _canvases) {
        if (c.Get() == &canvas) return;
    }
    _canvases.emplace_back(&canvas);
    SortCanvases();
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UiSystem::SortCanvases() {
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    std::stable_sort(
        _canvases.begin(), _canvases.end(),
        [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->SortOrder() < b->SortOrder(); });
}

void UiSystem::RunLayoutGroups(Transform& t) {
    SceneObject& object = t.Owner();
    if (!object.ActiveInHierarchy()) return;
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        group->Apply();
    }
    for (Transform* child : t.Children()) RunLayoutGroups(*child);
}

void UiSystem::UpdateLayout() {
    const Vec2 screen{static_cast<float>(_screen.x), static_cast<float>(_screen.y)};
    for (const Ref<Canvas>& canvas : _canvases) {
        if (!canvas || !canvas->IsRoot()) continue;
        RectTransform* rect = canvas->GetRectTransform();
        if (!rect) continue;
        canvas->FitToScreen(screen);
        rect->SyncLayout();
        RunLayoutGroups(*rect);
    }
}

const UiDrawList& UiSystem::BuildDrawList() {
    _drawList.Clear();
    Walk([this](SceneObject& object, const UiNodeState& state) {
        if (auto* selectable = object.GetComponent<Selectable>()) {
            selectable->UpdateVisual(state.interactable);
        }
        auto* graphic = object.GetComponent<Graphic>();
        if (!graphic || !graphic->IsActiveAndEnabled() || state.alpha <= 0) return;
        if (const Mask* mask = object.GetComponent<Mask>();
            mask && mask->Enabled() && !mask->ShowMaskGraphic()) {
            return;
        }
        const Transform& t = object.GetTransform();
        // Graphics populate in white; colour, tint and fade come in here, so a colour tween
        // never lays text out again.
        const Color c = graphic->GetColor(), tint = graphic->Tint();
        _sink.Begin(t.LocalToWorldMatrix(),
                    {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * state.alpha},
                    state.clipped, state.clip);
        // World units are screen pixels under a canvas: the x axis's length is the scale.
        const float pixelsPerUnit = Magnitude(t.TransformVector(vec3::Right));
        if (pixelsPerUnit > 0) graphic->Populate(_sink, pixelsPerUnit);
    });
    return _drawList;
}

Graphic* UiSystem::Raycast(const Vec2& screenPoint) {
    Graphic* top = nullptr;
    Walk([&](SceneObject& object, const UiNodeState& state) {
        if (!state.blocksRaycasts) return;
        if (state.clipped &&
            !(screenPoint.x >= state.clip.XMin() && screenPoint.x <= state.clip.XMax() &&
              screenPoint.y >= state.clip.YMin() && screenPoint.y <= state.clip.YMax())) {
            return;
        }
        auto* graphic = object.GetComponent<Graphic>();
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) return;
        RectTransform* rect = graphic->GetRectTransform();
        if (rect && rect->ContainsWorldPoint(screenPoint)) top = graphic;
    });
    return top;
}

}  // namespace engine
