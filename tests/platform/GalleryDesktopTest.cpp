/*
 * Exercises the desktop gallery over a temporary folder: the permission answers, the pick handed
 * over by a picker host, and the loading of image files. The fixture writes real PNG files for the
 * loader and captures the log. Picks are asynchronous in shape: the gallery passes a callback to
 * the host, and the test decides when it fires.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "../app/storage/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/media/ImageLoader.h"
#include "engine/media/Texture2D.h"
#include "platform/GalleryDesktop.h"

namespace platform {
namespace {

using app::testing::TempFolder;

class RecordingHost : public GalleryPickerHost {
public:
    void OpenPicker(const std::string& folder, Gallery::PickCallback onPicked) override {
        opened = folder;
        // Kept instead of called, so the test can look at the state between opening and picking.
        pending = std::move(onPicked);
    }
    std::string opened;
    Gallery::PickCallback pending;
};

class GalleryDesktopTest : public ::testing::Test {
protected:
    std::string WritePng(const std::string& name, int width, int height) {
        const std::vector<std::uint8_t> bytes = engine::Texture2D(width, height).EncodeToPNG();
        const std::filesystem::path file = folder / name;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

    TempFolder folder;
    // Built from folder, so it must stay declared after it.
    GalleryDesktop gallery{folder.Path().string()};
    engine::LogCapture log;
};

TEST_F(GalleryDesktopTest, PermissionIsGranted) {
    EXPECT_EQ(gallery.CheckPermission(), MediaPermission::Granted);
    EXPECT_TRUE(gallery.RequestPermission());
}

TEST_F(GalleryDesktopTest, PickerOpensOverItsFolderAndHandsBackThePick) {
    RecordingHost host;
    gallery.SetPickerHost(&host);
    // The outer optional tells whether the callback ran, the inner one whether it brought a path;
    // a cancelled pick is a set outer with an empty inner.
    std::optional<std::optional<std::string>> result;
    gallery.GetImageFromGallery([&](std::optional<std::string> path) { result = std::move(path); }, "",
                                "image/*");
    EXPECT_EQ(host.opened, folder.Path().string());
    ASSERT_TRUE(host.pending);
    EXPECT_FALSE(result);
    host.pending("/pictures/a.png");
    EXPECT_EQ(result, std::optional<std::string>("/pictures/a.png"));
}

TEST_F(GalleryDesktopTest, WithoutAPickerThePickIsCancelled) {
    std::optional<std::optional<std::string>> result;
    gallery.GetImageFromGallery([&](std::optional<std::string> path) { result = std::move(path); }, "",
                                "image/*");
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
}

TEST_F(GalleryDesktopTest, LoadsImagesWithinTheSideLimitOnly) {
    // A height of 1 keeps the picture small while its width sits exactly on the limit.
    const auto fits = gallery.LoadImageAtPath(WritePng("fits.png", engine::ImageLoader::MaxSide, 1));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->width(), 16384);

    EXPECT_FALSE(gallery.LoadImageAtPath(WritePng("wide.png", engine::ImageLoader::MaxSide + 1, 1)));
    EXPECT_TRUE(log.Contains("16384"));

    const std::string truncated = WritePng("cut.png", 64, 64);
    // Thirty bytes keep the PNG signature (8) and the header chunk's length, type and data (21),
    // so the size is still there, but the chunk's checksum is cut and the pixels are gone.
    std::filesystem::resize_file(truncated, 30);
    EXPECT_FALSE(gallery.LoadImageAtPath(truncated));
    std::ofstream(folder / "text.png") << "hello";
    EXPECT_FALSE(gallery.LoadImageAtPath((folder / "text.png").string()));
    EXPECT_FALSE(gallery.LoadImageAtPath((folder / "absent.png").string()));
}

}  // namespace
}  // namespace platform
