/*
 * Tests how a folder of pictures is listed and which folder is the default one. The listing tests
 * build real files with chosen ages and compare the order and the reported state. The default
 * folder depends on environment variables, so that test replaces them through a scoped guard and
 * points them into the temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../app/storage/TempFolder.h"
#include "platform/GalleryFolder.h"

namespace platform {
namespace {

using app::testing::TempFolder;
using namespace std::chrono_literals;

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    // An empty value unsets the variable. The old text is copied before setenv runs, because the
    // pointer from getenv may not stay valid after a change.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class GalleryFolderTest : public ::testing::Test {
protected:
    std::string Touch(const std::string& name, std::chrono::minutes age) {
        const std::filesystem::path file = folder / name;
        std::ofstream(file) << "x";
        // Set after the stream has closed, since a later write would bring the time back to now.
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
        return file.string();
    }

    TempFolder folder;
};

TEST_F(GalleryFolderTest, ListsImagesNewestFirstThenByName) {
    const std::string old = Touch("old.png", 30min);
    const std::string b = Touch("b.JPG", 10min);
    const std::string a = Touch("a.jpeg", 10min);
    const std::string fresh = Touch("fresh.Jpg", 1min);
    Touch("notes.txt", 0min);
    Touch("noextension", 0min);
    // A folder with an image's name must not be listed, nor the image inside it.
    std::filesystem::create_directory(folder / "sub.png");
    std::ofstream(folder / "sub.png" / "inside.png") << "x";

    const GalleryFolder::Listing listing = GalleryFolder::List(folder.Path());
    EXPECT_EQ(listing.state, GalleryFolder::State::Listed);
    // The order is by age first: 1 minute, 10, 10, 30. The tie at 10 minutes is settled by name,
    // so a.jpeg comes before b.JPG.
    EXPECT_EQ(listing.files, (std::vector<std::string>{fresh, a, b, old}));
}

TEST_F(GalleryFolderTest, EmptyMissingAndUnreadableFoldersSayWhich) {
    Touch("notes.txt", 0min);
    EXPECT_EQ(GalleryFolder::List(folder.Path()).state, GalleryFolder::State::Empty);
    EXPECT_EQ(GalleryFolder::List(folder / "absent").state, GalleryFolder::State::Missing);
    // A file where the folder should be is no folder.
    EXPECT_EQ(GalleryFolder::List(folder / "notes.txt").state, GalleryFolder::State::Missing);

    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    std::ofstream(locked / "a.png") << "x";
    ::chmod(locked.c_str(), 0);
    // Listed while the mode is 0 and checked later, so the access is back before an expectation
    // can fail and the folder can be emptied again.
    const GalleryFolder::Listing listing = GalleryFolder::List(locked);
    ::chmod(locked.c_str(), 0700);
    // Root reads any folder.
    if (::geteuid() != 0) {
        EXPECT_EQ(listing.state, GalleryFolder::State::Unreadable);
        EXPECT_TRUE(listing.files.empty());
    } else {
        EXPECT_EQ(listing.state, GalleryFolder::State::Listed);
    }
}

TEST_F(GalleryFolderTest, DefaultIsTheXdgPicturesFolderElseHomePictures) {
    const ScopedEnv home("HOME", folder.Path().string());
    const ScopedEnv config("XDG_CONFIG_HOME", (folder / "config").string());
    // Neither the config folder nor Pictures exists yet: the fallback is a plain path under HOME,
    // given without the folder being there.
    EXPECT_EQ(GalleryFolder::DefaultPicturesFolder(), folder / "Pictures");

    std::filesystem::create_directory(folder / "config");
    std::ofstream(folder / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                           "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                           "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // The comment and the desktop entry are passed over, and $HOME in the value becomes the HOME
    // set above.
    EXPECT_EQ(GalleryFolder::DefaultPicturesFolder(), folder / "Bilder");

    // Opening the stream again truncates the file, so this absolute path is its only entry and is
    // taken as it stands.
    std::ofstream(folder / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    EXPECT_EQ(GalleryFolder::DefaultPicturesFolder(), std::filesystem::path("/srv/photos"));
}

}  // namespace
}  // namespace platform
