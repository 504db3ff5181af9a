#pragma once

namespace engine {
class Transform;
}

namespace app {

class UI_GalleryPicker;

// The picker over the whole canvas, hidden: a dim backdrop, a rounded card with its title
// ("UIGalleryPicker/TxtTitle"), a scrolling grid of thumbnails ("UIGalleryPicker/Content"),
// the message of an empty or missing folder ("TxtMessage") and the cancel button ("BtnCancel").
UI_GalleryPicker& BuildGalleryPicker(engine::Transform& parent);

}  // namespace app
