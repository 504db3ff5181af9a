/*
 * Passes one profile line between its owner and the input field; the row keeps no copy, so
 * CollectContent returns whatever the field holds now.
 */
#include "app/character_editor/UI_ArchiveItem.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace app {

void UI_ArchiveItem::UpdateItem(const std::string& title, const std::string& content) {
    UpdateContent(content);
    Title->SetText(title);
}

void UI_ArchiveItem::UpdateContent(const std::string& content) { InputText->SetText(content); }

std::string UI_ArchiveItem::CollectContent() const { return InputText->text(); }

void UI_ArchiveItem::Clear() { InputText->SetText(""); }

}  // namespace app
