// What the game camera keeps in view on phones and tablets of every shape, over every shipped
// level: while a block swings, the block, the crane's hook and the top of the house lie between
// the top bar and the blocks queue, and the level's footprint is on screen whole and above the
// queue; once won, the whole turntable is between the win page's title and its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNames.h"
#include "game/core/BlockContainer.h"
#include "game/core/BuildBlock.h"
#include "game/core/Crane.h"
#include "game/core/GameplayController.h"
#include "game/core/Level.h"

namespace e2e {
namespace {

using game::Enums::GameStateType;

class CameraFraming : public ProgramFixture {
protected:
    // The screen rect of the first active UI object at this path under the game's canvas.
    engine::Rect UiRect(const std::string& path) {
        std::vector<engine::RectTransform*> rects;
        run->world->FindComponents(rects);
        for (engine::RectTransform* rect : rects)
            if (rect->Owner().ActiveInHierarchy() && engine::ObjectPath(rect->Owner()) == path)
                return rect->WorldRect();
        ADD_FAILURE() << "no " << path;
        return {};
    }

    // Fails naming the point when it is not on screen between the heights `low` and `high`.
    void ExpectBetween(const char* what, const engine::Vec3& point, float low, float high) {
        engine::Camera* camera = engine::Camera::Main(*run->world);
        ASSERT_NE(camera, nullptr);
        const engine::Vec3 screen = camera->WorldToScreenPoint(point);
        const float width = static_cast<float>(camera->PixelWidth());
        EXPECT_TRUE(screen.z > 0 && screen.x >= 0 && screen.x <= width && screen.y >= low &&
                    screen.y <= high)
            << what << " at (" << point.x << ", " << point.y << ", " << point.z
            << ") is on screen at " << screen.x << ", " << screen.y << "; wanted 0.." << width
            << " x " << low << ".." << high << " (frame " << frame << ")";
    }

    // The turntable's rim, front, back and sides, `inset` inside it.
    static std::vector<engine::Vec3> Rim(game::Level& level, float inset) {
        engine::Transform* platform = level.RotationPlatform();
        const auto* filter =
            platform ? platform->Owner().GetComponent<engine::MeshFilter>() : nullptr;
        EXPECT_TRUE(filter && filter->SharedMesh()) << "a level without a turntable";
        if (!filter || !filter->SharedMesh()) return {};
        const float r = filter->SharedMesh()->GetBounds().extents.x - inset;
        const engine::Vec3 c = platform->Position();
        return {c + engine::Vec3(r, 0, 0), c + engine::Vec3(-r, 0, 0), c + engine::Vec3(0, 0, r),
                c + engine::Vec3(0, 0, -r)};
    }

    void CheckPlay(game::Level& level) {
        game::Crane* crane = Game().GameplayController()->Crane();
        ASSERT_NE(crane, nullptr);
        const float top = UiRect("UI/GameplayPage/Safe/ProgressBar").YMin();
        const float queue = UiRect("UI/GameplayPage/Safe/BlocksQueue").YMax();
        if (engine::Transform* hook = crane->BuildBlockHeader())
            ExpectBetween("the hook", hook->Position(), queue, top);
        if (game::BlockContainer* held = crane->CurrentBlockContainer(); held && held->Block)
            ExpectBetween("the swinging block", held->Block->GetTransform().Position(), queue, top);
        const game::BuildBlock* highest = nullptr;
        for (const engine::Ref<game::BuildBlock>& block : crane->SettedBlocks())
            if (block && (!highest || block->GetTransform().Position().y >
                                          highest->GetTransform().Position().y))
                highest = block.Get();
        if (highest)
            ExpectBetween("the top of the house", highest->GetTransform().Position(), queue, top);
        // The house and its garden stand well inside the rim.
        for (const engine::Vec3& p : Rim(level, 0.5f))
            ExpectBetween("the footprint", p, queue, static_cast<float>(1e9));
    }

    void CheckWin(game::Level& level) {
        const float title = UiRect("UI/WinPage/Safe/TitlePlate").YMin();
        const float button = UiRect("UI/WinPage/Safe/Button").YMax();
        for (const engine::Vec3& p : Rim(level, 0))
            ExpectBetween("the turntable", p, button, title);
    }

    int frame = 0;
};

struct Screen {
    const char* window;
    const char* safeArea;
};

TEST_F(CameraFraming, EveryLevelStaysInViewOnEveryScreenShape) {
    const Screen screens[] = {{"540x960", "0,0"}, {"1080x2400", "200,150"}, {"1536x2048", "0,0"}};
    Launch({"--frames", "600"});
    ReachTapToStart();
    const int levels = static_cast<int>(Game().WorldManager()->Levels().size());
    ASSERT_GT(levels, 0);
    for (const Screen& screen : screens) {
        for (int level = 0; level < levels; ++level) {
            SCOPED_TRACE(std::string(screen.window) + ", level " + std::to_string(level));
            gametest::DataFolder fresh;
            run.reset();
            run = std::make_unique<InProcessProgram>(
                fresh.Path(),
                std::vector<std::string>{"--autoplay", "--level", std::to_string(level), "--window",
                                         screen.window, "--safe-area", screen.safeArea, "--ads",
                                         "off", "--seed", "7", "--frames", "100000"});
            ASSERT_TRUE(run->Ready()) << run->Error();
            ReachTapToStart();
            ASSERT_TRUE(RunUntil("state_entered", "state", "Gameplay", 10));
            const auto won = run->Until("page_shown", "page", "Win");
            for (frame = 0; frame < 60 * 300 && !won(); ++frame) {
                run->Frame();
                game::Level* current = Game().WorldManager()->CurrentLevel();
                game::Crane* crane = Game().GameplayController()->Crane();
                // Every few frames while a block swings, once the camera has settled after a
                // structure's rise.
                if (frame % 6 == 0 && current && crane && crane->IsCanThrowBlock() &&
                    Game().CurrentGameState() == GameStateType::Gameplay)
                    CheckPlay(*current);
                if (HasFailure()) return;
            }
            ASSERT_TRUE(won()) << "the level was not won";
            RunSeconds(0.5f);
            CheckWin(*Game().WorldManager()->CurrentLevel());
            if (HasFailure()) return;
        }
    }
}

}  // namespace
}  // namespace e2e
