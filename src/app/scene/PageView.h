#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace app {

// A full-screen main window between the top status bar and the navigation bar: its
// background, a "TitleBar" with the "Title" text and an empty "Content" area. Hidden pages
// start at alpha 0 without input; the caller adds the window component.
engine::GameObject& BuildPage(engine::Transform& parent, std::string name, const std::string& title, bool visible);

// A hidden sheet over the windows: a dim "Backdrop" and a rounded "Sheet" rising from the
// bottom. For the panels whose content arrives later.
engine::GameObject& BuildSheet(engine::Transform& parent, std::string name);

}  // namespace app
