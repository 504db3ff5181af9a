/*
 * Renders the shipped character twice, once plain and once with a record that colours one
 * drawable, and compares the pixels. The area to compare is worked out from the model's vertices
 * in the live scene, so it follows the character's placement. One area must turn clearly bluer
 * while another, away from the character, must stay identical. Both pictures are also written to a
 * folder in the build tree for viewing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "Live2dControllerFixture.h"
#include "app/character/Live2dSyncData.h"
#include "charmodel/Model.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/media/Texture2D.h"

namespace app::charactertest {
namespace {

// A screen rectangle, in pixels from the bottom-left.
struct Area {
    int left;
    int bottom;
    // Right and top are exclusive: left 8 and right 40 cover 32 columns, 8 to 39.
    int right;
    int top;
};

struct Mean {
    float r = 0;
    float g = 0;
    float b = 0;
};

// Screenshots are stored top row first.
Mean MeanColour(const engine::Texture2D& shot, const Area& area) {
    Mean mean;
    int count = 0;
    for (int y = area.bottom; y < area.top; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            // Area counts rows from the bottom, so the row is flipped: y = 0 reads the last stored
            // row, height - 1.
            const engine::Color c = shot.GetPixel(x, shot.height() - 1 - y);
            mean.r += c.r;
            mean.g += c.g;
            mean.b += c.b;
            ++count;
        }
    }
    // An empty or inverted area gives black instead of a division by zero.
    if (count == 0) return mean;
    return Mean{mean.r / count, mean.g / count, mean.b / count};
}

// Compares exact pixel values with no tolerance, and flips rows by each picture's own height. An
// empty area counts as the same.
bool SameArea(const engine::Texture2D& a, const engine::Texture2D& b, const Area& area) {
    for (int y = area.bottom; y < area.top; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!(a.GetPixel32(x, a.height() - 1 - y) == b.GetPixel32(x, b.height() - 1 - y))) return false;
        }
    }
    return true;
}

class CharacterScreenshots : public Live2dControllerFixture {
protected:
    charmodel::Model& ShippedModel() { return *Controller().Live2dTrans->gameObject().GetComponent<charmodel::Model>(); }

    // The middle half of the drawable's rest rectangle as it shows on the screen.
    Area AreaOf(const std::string& drawable) {
        charmodel::Model& model = ShippedModel();
        const int index = model.DrawableIndex(drawable);
        // This check reports an unknown name but does not stop; the index -1 then makes at() below
        // throw.
        EXPECT_GE(index, 0) << drawable;
        const auto& vertices = model.drawables().at(static_cast<std::size_t>(index)).vertices;
        // Starts the bounds inside out, so the first vertex replaces both.
        engine::Vector2 low{1e9f, 1e9f};
        engine::Vector2 high{-1e9f, -1e9f};
        for (const engine::Vector2& vertex : vertices) {
            const engine::Vector2 screen = ScreenOf(vertex);
            low = engine::Vector2{std::min(low.x, screen.x), std::min(low.y, screen.y)};
            high = engine::Vector2{std::max(high.x, screen.x), std::max(high.y, screen.y)};
        }
        // Cutting a quarter off each side keeps clear of edges and neighbours: a span from 100 to
        // 300 becomes 150 to 250.
        const engine::Vector2 quarter{(high.x - low.x) / 4, (high.y - low.y) / 4};
        return Area{static_cast<int>(low.x + quarter.x), static_cast<int>(low.y + quarter.y),
                    static_cast<int>(high.x - quarter.x), static_cast<int>(high.y - quarter.y)};
    }

    // Launches a new scene each time, so references into the earlier model end here. The picture
    // is returned by value and outlives its scene.
    engine::Texture2D Shoot(const std::shared_ptr<Live2dSyncData>& record, const std::string& name) {
        LaunchShipped();
        if (record) Controller().LoadSyncLive2dDataAndApply(record);
        // Gives the record's queued changes frames in which to reach the model before the picture
        // is taken.
        tester().StepFrames(3);
        const std::filesystem::path folder = std::filesystem::path(TOBRIN_BINARY_DIR) / "artefacts";
        std::filesystem::create_directories(folder);
        tester().SaveScreenshot(folder / ("character-" + name + ".png"));
        return tester().Screenshot();
    }
};

TEST_F(CharacterScreenshots, TwoRecordsShowTheCharacterDifferentlyWhereTheyDiffer) {
    const engine::Texture2D plain = Shoot(nullptr, "default");
    // Measured while the first scene is still running, since it needs the live model and camera.
    const Area top = AreaOf("Top01");
    const Area margin{8, 700, 40, 760};

    auto record = std::make_shared<Live2dSyncData>();
    record->RendererDataGroups = std::make_shared<Live2dSyncData::ParamList>();
    // The index is read from the plain scene's model and used in the next one; both load the same
    // shipped character.
    record->RendererDataGroups->Add(
        Live2dSyncData::GetRendererData(ShippedModel().DrawableIndex("Top01"), engine::Color{0.2f, 0.45f, 0.95f, 1}));
    const engine::Texture2D tinted = Shoot(record, "blue-top");
    // If the character had moved between the launches, the same rectangle would cover different
    // parts and the colours could not be compared.
    ASSERT_EQ(AreaOf("Top01").left, top.left);

    // Comparing blue minus red before and after cancels the drawable's own tint: from a difference
    // of 0.1, the new one must exceed 0.3.
    const Mean before = MeanColour(plain, top);
    const Mean after = MeanColour(tinted, top);
    // The top turned blue: its blue now clearly leads its red.
    EXPECT_GT(after.b - after.r, before.b - before.r + 0.2f);
    // Away from the character nothing changed.
    EXPECT_TRUE(SameArea(plain, tinted, margin));
}

}  // namespace
}  // namespace app::charactertest
