#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEnumNames.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {

// Clear of the clip rect by more than rounding: the clipper would leave nothing of it.
bool OutsideClip(const Rect& r, const Rect& clip) {
    constexpr float kMargin = 0.5f;  // pixels
    return r.XMax() < clip.XMin() - kMargin || r.XMin() > clip.XMax() + kMargin ||
           r.YMax() < clip.YMin() - kMargin || r.YMin() > clip.YMax() + kMargin;
}

}  // namespace

void RegisterUiComponents(World& world) {
    ComponentRegistry& registry = world.Components();
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<UiImage>();
    registry.Register<Text>();
    registry.Register<TextEffect>();
    registry.Register<Mask>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<ScrollRect>();
    registry.Register<HorizontalLayoutGroup>();
    registry.Register<VerticalLayoutGroup>();
}

UiSystem::UiSystem(World& world) : WorldModule(world) {
    RegisterUiComponents(world);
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
        } else if (auto font = LoadFont(family, style)) {
            entry.font = std::move(font).Value();
        } else {
            entry.error = font.ErrorMessage();
        }
        found = _fonts.emplace(std::move(key), std::move(entry)).first;
    }
    if (!found->second.font) return Error{found->second.error};
    return found->second.font.get();
}

// A canvas coming or going may make another one a root or a nested one: all build again.
void UiSystem::ChangeAllCanvases() {
    for (const Ref<Canvas>& c : _canvases)
        if (c) c->MarkChanged();
    _drawListStale = true;
}

Result<std::unique_ptr<Font>> UiSystem::LoadFont(std::string_view family, FontStyle style) {
    // A font shipped with the assets comes first: a phone has no fontconfig to ask.
    if (const auto* assets = GetWorld().FindModule<AssetDatabase>()) {
        const AssetStorage& storage = assets->Storage();
        const std::string file =
            "fonts/" + std::string(family) + "-" + std::string(EnumToString(style)) + ".ttf";
        if (storage.Contains(file)) {
            auto bytes = storage.ReadAll(file);
            if (!bytes) return bytes.GetError();
            return _fontLibrary->LoadFontBytes(std::move(bytes).Value(), storage.Where(file));
        }
    }
    return _fontLibrary->LoadSystemFont(family, style);
}

void UiSystem::AddCanvas(Canvas& canvas) {
    for (const Ref<Canvas>& c : _canvases) {
        if (c.Get() == &canvas) return;
    }
    _canvases.emplace_back(&canvas);
    SortCanvases();
    ChangeAllCanvases();
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    ChangeAllCanvases();
}

void UiSystem::SortCanvases() {
    _drawListStale = true;
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    std::stable_sort(
        _canvases.begin(), _canvases.end(),
        [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->SortOrder() < b->SortOrder(); });
}

void UiSystem::RunLayoutGroups(Transform& t) {
    SceneObject& object = t.Owner();
    if (!object.ActiveInHierarchy()) return;
    if (LayoutGroup* group = _parts.Find(object).layout; group && group->IsActiveAndEnabled()) {
        group->Apply();
    }
    for (Transform* child : t.Children()) RunLayoutGroups(*child);
}

void UiSystem::UpdateLayout() {
    if (const Graphics* graphics = GetWorld().FindModule<Graphics>()) {
        _screen = graphics->ScreenSize();
    }
    const Vec2 screen{static_cast<float>(_screen.x), static_cast<float>(_screen.y)};
    for (const Ref<Canvas>& canvas : _canvases) {
        if (!canvas || !canvas->IsRoot()) continue;
        RectTransform* rect = canvas->GetRectTransform();
        if (!rect) continue;
        canvas->FitToScreen(screen);
        if (!canvas->Changed()) continue;
        ++canvas->_layoutPasses;
        rect->SyncLayout();
        RunLayoutGroups(*rect);
    }
}

const UiDrawList& UiSystem::BuildDrawList() {
    bool rebuilt = false;
    for (const Ref<Canvas>& canvas : _canvases) {
        if (!canvas || !canvas->Changed() || !canvas->IsRoot() || !canvas->GetRectTransform())
            continue;
        BuildCanvas(*canvas);
        rebuilt = true;
    }
    if (!rebuilt && !_drawListStale) return _drawList;
    _drawList.Clear();
    for (const Ref<Canvas>& canvas : _canvases)
        if (canvas && canvas->IsRoot() && canvas->GetRectTransform())
            _drawList.Append(canvas->_drawList);
    _drawListStale = false;
    return _drawList;
}

void UiSystem::BuildCanvas(Canvas& canvas) {
    // Controls tint their graphics first, wherever those sit in the tree; what they change is
    // drawn now, not again next frame.
    auto tint = [](SceneObject&, const UiParts& parts, const UiNodeState& state) {
        if (parts.selectable) parts.selectable->UpdateVisual(state.interactable);
    };
    WalkCanvas(canvas, tint);
    // A change made while it builds (by a graphic as it populates) marks it for next frame.
    canvas._changed = false;
    ++canvas._drawListBuilds;
    canvas._drawList.Clear();
    _sink.SetList(canvas._drawList);
    auto visit = [this](SceneObject& object, const UiParts& parts, const UiNodeState& state) {
        Graphic* graphic = parts.graphic;
        if (!graphic || !graphic->IsActiveAndEnabled() || state.alpha <= 0) return;
        if (parts.mask && parts.mask->Enabled() && !parts.mask->ShowMaskGraphic()) return;
        // A long strip scrolled in a small viewport: the pieces out of view would only be cut
        // to nothing.
        if (state.clipped && graphic->DrawsWithinRect())
            if (RectTransform* rect = graphic->GetRectTransform();
                rect && OutsideClip(rect->WorldRect(), state.clip))
                return;
        const Transform& t = object.GetTransform();
        // Graphics populate in white; colour, tint and fade come in here, so a colour tween
        // never lays text out again.
        const Color c = graphic->GetColor(), tint = graphic->Tint();
        _sink.Begin(t.LocalToWorldMatrix(),
                    {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * state.alpha},
                    state.clipped, state.clip);
        // Text is rasterised at the canvas's scale, not at its own: a label that grows or
        // pulses is scaled as a picture instead of filling the atlas with a size per frame.
        if (Magnitude(t.TransformVector(vec3::Right)) > 0)
            graphic->Populate(_sink, state.canvasScale);
    };
    WalkCanvas(canvas, visit);
}

void UiSystem::OnRender() {
    BuildDrawList();
    Graphics* graphics = GetWorld().FindModule<Graphics>();
    // A context opened when first needed must be there for a frame with canvases to draw.
    if (graphics && !_drawList.Empty()) graphics->RequestScreen();
    if (_listening) return;
    if (graphics) {
        std::weak_ptr<UiSystem*> self = _self;
        graphics->OnScreenDrawn().Add([self](Renderer& renderer) {
            if (auto alive = self.lock()) (*alive)->DrawOver(renderer);
        });
        _listening = true;
    }
}

void UiSystem::DrawOver(Renderer& renderer) {
    if (!_uiRenderer) _uiRenderer = std::make_unique<UiRenderer>();
    Result<void> drawn = _uiRenderer->Draw(renderer, _drawList);
    // A failure that repeats every frame is told once, until it changes.
    const std::string error = drawn ? std::string() : drawn.ErrorMessage();
    if (!error.empty() && error != _lastDrawError) {
        GetWorld().Log().Error("UI: drawing the canvases failed: " + error);
    }
    _lastDrawError = error;
}

Graphic* UiSystem::Raycast(const Vec2& screenPoint) {
    Graphic* top = nullptr;
    Walk([&](SceneObject&, const UiParts& parts, const UiNodeState& state) {
        if (!state.blocksRaycasts) return;
        if (state.clipped &&
            !(screenPoint.x >= state.clip.XMin() && screenPoint.x <= state.clip.XMax() &&
              screenPoint.y >= state.clip.YMin() && screenPoint.y <= state.clip.YMax())) {
            return;
        }
        Graphic* graphic = parts.graphic;
        if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) return;
        RectTransform* rect = graphic->GetRectTransform();
        if (rect && rect->ContainsWorldPoint(screenPoint)) top = graphic;
    });
    return top;
}

}  // namespace engine
