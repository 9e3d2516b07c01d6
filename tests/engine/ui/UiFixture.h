#pragma once
// A world with a 1080 x 1920 screen and helpers to build canvases and drive the pointer.
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldFixture.h"

namespace enginetest {

class UiFixture : public WorldFixture {
protected:
    static constexpr engine::Vec2 kScreen{1080, 1920};

    UiFixture() { Ui().SetScreenSize({1080, 1920}); }

    engine::UiSystem& Ui() { return world.Module<engine::UiSystem>(); }
    engine::Input& Pointer() { return world.Module<engine::Input>(); }

    // A canvas whose reference resolution is the screen: one canvas unit is one pixel.
    engine::Canvas& MakeCanvas(const char* name, int sortOrder = 0) {
        engine::SceneObject& object = Make(name);
        object.AddComponent<engine::RectTransform>();
        engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
        EXPECT_TRUE(canvas.Scaler().SetReferenceResolution(kScreen));
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    // A rect `size` big whose bottom-left corner sits at `at` in its parent's rect (measured
    // from the parent's bottom-left corner).
    engine::RectTransform& MakeRect(const char* name, engine::Transform& parent,
                                    const engine::Vec2& at, const engine::Vec2& size) {
        engine::SceneObject& object = Make(name, &parent);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.SetAnchors({{0, 0}, {0, 0}, {0, 0}, at, size});
        return rect;
    }
    template <class T>
    T& MakeWith(const char* name, engine::Transform& parent, const engine::Vec2& at,
                const engine::Vec2& size) {
        return MakeRect(name, parent, at, size).Owner().template AddComponent<T>();
    }

    void Press(const engine::Vec2& p) {
        Pointer().InjectPointer(true, p);
        Frames(1);
    }
    void MoveTo(const engine::Vec2& p) {
        Pointer().InjectPointerMove(p);
        Frames(1);
    }
    void Release(const engine::Vec2& p) {
        Pointer().InjectPointer(false, p);
        Frames(1);
    }
    void Tap(const engine::Vec2& p) {
        Press(p);
        Release(p);
    }
};

}  // namespace enginetest
