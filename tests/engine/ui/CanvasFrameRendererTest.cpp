/*
 * Checks that a renderer which skips drawing while the scene is unchanged still shows the right
 * picture. The fixture builds one window with groups, a clip, images, text and a mask, and its
 * render hook sends the frames of the engine through the member frames. Tests change something,
 * step, and look at how far the drawn and skipped counters moved and whether the pixels in backend
 * equal those of Fresh(). The step must come before the pixels are read, since the drawing happens
 * in the hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "UIFixture.h"
#include "engine/media/Sprite.h"
#include "engine/ui/CanvasFrameRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

// Frames go through a CanvasFrameRenderer; Fresh() draws the same scene on a
// second backend the plain way, as the reference the kept frame must equal.
class FrameRendererFixture : public UIFixture {
public:
    // The change cases reach the scene through these.
    Image& Box() { return *box; }
    RawImage& Photo() { return *photo; }
    Texture2D& PhotoTexture() { return *photoTexture; }
    CanvasGroup& Group() { return *group; }
    RectTransform& Clipped() { return *clipped; }
    Text& Label() { return *label; }
    GameObject& Add(const std::string& name, Rect pixels) { return Ui(name, pixels); }

protected:
    // The two steps at the end draw the scene, so each test starts with a finished picture that is
    // kept as long as nothing changes.
    FrameRendererFixture() {
        engine.SetRenderHook([this] { frames.DrawFrame(scene()); });
        UseFont();
        BuildScene();
        Step(2);
    }

    void BuildScene() {
        GameObject& window = Ui("Window", {0, 0, 240, 400});
        group = &window.AddComponent<CanvasGroup>();
        group->alpha = 0.9f;
        GameObject& list = Ui("List", {10, 10, 220, 380}, &window.transform());
        // A second group inside the first, so the images and the text are drawn under two nested
        // alphas.
        list.AddComponent<CanvasGroup>().alpha = 0.8f;
        list.AddComponent<RectMask2D>();
        clipped = list.rectTransform();

        box = &Ui("Box", {0, 0, 60, 60}, &list.transform()).AddComponent<Image>();
        box->SetColor(Color::Red());
        // The fixture keeps its own reference, so a change case can rewrite the pixels of the very
        // texture the photo shows.
        photoTexture = std::make_shared<Texture2D>(4, 4);
        photoTexture->Fill(Color32{0, 200, 0, 255});
        photoTexture->Apply();
        photo = &Ui("Photo", {80, 0, 60, 60}, &list.transform()).AddComponent<RawImage>();
        photo->SetTexture(photoTexture);

        label = &Ui("Label", {0, 100, 220, 60}, &list.transform()).AddComponent<Text>();
        label->SetFontSize(28);
        label->SetText("<color=#FFD040>提醒</color> 明天");

        GameObject& masked = Ui("Masked", {0, 200, 120, 120}, &list.transform());
        auto maskTexture = std::make_shared<Texture2D>(2, 2);
        maskTexture->Fill(Color32{255, 255, 255, 255});
        // One of the four mask pixels is fully transparent, so the mask isn't uniform and can't be
        // mistaken for a plain rectangle.
        maskTexture->SetPixel32(0, 0, Color32{0, 0, 0, 0});
        maskTexture->Apply();
        masked.AddComponent<Mask>().maskTexture = maskTexture;
        Image& inside = Ui("Inside", {0, 0, 120, 120}, &masked.transform()).AddComponent<Image>();
        inside.SetColor(Color::Blue());
    }

    // Draws on its own backend, so the frame kept in backend and the counters of frames stay as
    // they were.
    Texture2D Fresh() {
        fresh.BeginFrame(Background);
        CanvasRenderer::RenderScene(scene(), fresh);
        fresh.EndFrame();
        return fresh.ReadPixels();
    }

    static bool SamePixels(const Texture2D& a, const Texture2D& b) {
        // The sizes are compared first because std::equal takes its length from a and would read
        // past the end of a smaller b.
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.rawData().begin(), a.rawData().end(), b.rawData().begin());
    }

    CanvasFrameRenderer frames{backend, Background};
    SoftwareRenderBackend fresh{ScreenWidth, ScreenHeight};
    CanvasGroup* group = nullptr;
    RectTransform* clipped = nullptr;
    Image* box = nullptr;
    RawImage* photo = nullptr;
    std::shared_ptr<Texture2D> photoTexture;
    Text* label = nullptr;
};

TEST_F(FrameRendererFixture, UnchangedFrameIsKeptWithTheSamePixels) {
    // The constructor has already drawn, so the tests compare against counts taken at the start
    // instead of fixed numbers.
    const std::uint64_t drawn = frames.drawnFrames();
    const std::uint64_t skipped = frames.skippedFrames();
    const Texture2D before = backend.ReadPixels();
    Step(3);
    EXPECT_EQ(frames.drawnFrames(), drawn);
    EXPECT_EQ(frames.skippedFrames(), skipped + 3);
    EXPECT_TRUE(SamePixels(backend.ReadPixels(), before));
    EXPECT_TRUE(SamePixels(backend.ReadPixels(), Fresh()));
}

TEST_F(FrameRendererFixture, CachedTextLooksLikeTextFromAnEmptyShaper) {
    const Texture2D cached = backend.ReadPixels();
    TextShaper empty(*font);
    // A shaper with nothing in its cache has to lay the text out again, and the result must match
    // the picture drawn before.
    label->SetShaper(&empty);
    Step();
    EXPECT_TRUE(SamePixels(backend.ReadPixels(), cached));
    // empty is a local and goes before the label does, so the label must not keep its address.
    label->SetShaper(nullptr);
}

TEST_F(FrameRendererFixture, ChangedTextAfterCachingShowsTheNewText) {
    const Texture2D before = backend.ReadPixels();
    const std::uint64_t drawn = frames.drawnFrames();
    label->SetText("<color=#FFD040>提醒</color> 后天");
    Step();
    EXPECT_EQ(frames.drawnFrames(), drawn + 1);
    EXPECT_FALSE(SamePixels(backend.ReadPixels(), before));
    EXPECT_TRUE(SamePixels(backend.ReadPixels(), Fresh()));

    // Back to the first text: the shaper's cached layout, and the first frame's pixels.
    label->SetText("<color=#FFD040>提醒</color> 明天");
    Step();
    EXPECT_TRUE(SamePixels(backend.ReadPixels(), before));
}

struct ChangeCase {
    const char* name;
    std::function<void(FrameRendererFixture&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class FrameChanges : public FrameRendererFixture, public testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameChanges, AreDrawnAsAFreshRenderWould) {
    const Texture2D before = backend.ReadPixels();
    const std::uint64_t drawn = frames.drawnFrames();
    GetParam().change(*this);
    Step();
    EXPECT_EQ(frames.drawnFrames(), drawn + 1);
    // Proves that the change is visible; otherwise a renderer that ignored it would pass the
    // comparison with Fresh() too.
    EXPECT_FALSE(SamePixels(backend.ReadPixels(), before));
    EXPECT_TRUE(SamePixels(backend.ReadPixels(), Fresh()));
    Step();
    EXPECT_EQ(frames.drawnFrames(), drawn + 1) << "the changed frame is kept once drawn";
}

// Each case changes one thing the picture depends on. Its name becomes part of the test name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, FrameChanges,
    testing::Values(
        ChangeCase{"Colour", [](FrameRendererFixture& f) { f.Box().SetColor(Color::Green()); }},
        ChangeCase{"Moved", [](FrameRendererFixture& f) { f.Box().rectTransform()->anchoredPosition = Vector2{5, 3}; }},
        ChangeCase{"GroupAlpha", [](FrameRendererFixture& f) { f.Group().alpha = 0.5f; }},
        ChangeCase{"TexturePixels",
                   [](FrameRendererFixture& f) {
                       // The texture object stays the same and just its pixels change, so
                       // comparing texture pointers would not notice this case.
                       f.PhotoTexture().Fill(Color32{200, 0, 200, 255});
                       f.PhotoTexture().Apply();
                   }},
        ChangeCase{"OtherTexture",
                   [](FrameRendererFixture& f) {
                       // Same size as the first texture, so only the object and its pixels differ.
                       auto other = std::make_shared<Texture2D>(4, 4);
                       other->Fill(Color32{255, 255, 0, 255});
                       other->Apply();
                       f.Photo().SetTexture(other);
                   }},
        ChangeCase{"Sprite",
                   [](FrameRendererFixture& f) {
                       auto texture = std::make_shared<Texture2D>(2, 2);
                       texture->Fill(Color32{0, 255, 255, 255});
                       texture->Apply();
                       f.Box().SetSprite(std::make_shared<Sprite>(texture));
                   }},
        ChangeCase{"GraphicDisabled", [](FrameRendererFixture& f) { f.Box().SetEnabled(false); }},
        ChangeCase{"ObjectHidden", [](FrameRendererFixture& f) { f.Label().gameObject().SetActive(false); }},
        ChangeCase{"ObjectAdded",
                   [](FrameRendererFixture& f) { f.Add("Late", {200, 300, 30, 30}).AddComponent<Image>().SetColor(Color::White()); }},
        ChangeCase{"ClipShrunk", [](FrameRendererFixture& f) { f.Clipped().sizeDelta = Vector2{100, 380}; }},
        ChangeCase{"Italic", [](FrameRendererFixture& f) { f.Label().SetItalic(true); }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(FrameRendererFixture, InvalidateDrawsTheNextFrameAnyway) {
    const std::uint64_t drawn = frames.drawnFrames();
    backend.BeginFrame(Color::White());  // someone else drew over the frame
    backend.EndFrame();
    // The scene itself hasn't changed, so without this call the step would keep the frame and the
    // white picture would stay.
    frames.Invalidate();
    Step();
    EXPECT_EQ(frames.drawnFrames(), drawn + 1);
    EXPECT_TRUE(SamePixels(backend.ReadPixels(), Fresh()));
}

}  // namespace
}  // namespace engine
