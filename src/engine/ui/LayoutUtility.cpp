/*
 * Decides which children a layout counts and how much room an object asks for. The first enabled
 * source among group, text and image gives the content size, and an enabled LayoutElement then
 * replaces it axis by axis.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHierarchy.h"

namespace engine {

bool LayoutUtility::TakesPart(Transform& child) {
    if (!child.gameObject().activeSelf() || !RectOf(child)) return false;
    LayoutElement* element = child.gameObject().GetComponent<LayoutElement>();
    // A disabled LayoutElement cannot take its object out of the layout.
    return !(element && IsEnabled(*element) && element->ignoreLayout);
}

Vector2 LayoutUtility::GetPreferredSize(RectTransform& rect) {
    GameObject& object = rect.gameObject();
    // Nothing to measure asks for nothing: reading the current size instead would
    // feed each layout's result back into the next.
    Vector2 size{0, 0};
    // A group comes first, so an object that also carries an image is measured by its children.
    if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && IsEnabled(*group)) {
        size = group->PreferredSize();
    } else if (Text* text = object.GetComponent<Text>(); text && IsEnabled(*text)) {
        size = text->PreferredSize();
    } else if (Image* image = object.GetComponent<Image>(); image && IsEnabled(*image) && image->sprite()) {
        size = image->PreferredSize();
    }
    if (LayoutElement* element = object.GetComponent<LayoutElement>(); element && IsEnabled(*element)) {
        // Zero counts as an override. Text of 120 by 30 with preferredWidth 200 and
        // preferredHeight -1 asks for 200 by 30.
        if (element->preferredWidth >= 0) size.x = element->preferredWidth;
        if (element->preferredHeight >= 0) size.y = element->preferredHeight;
    }
    return size;
}

}  // namespace engine
