/*
 * Manages the slots, texts and two widgets of one design. InitWithData fills the slots,
 * GetAlbumData hands them out, and ResetMode empties them before the next fill. The widgets have a
 * cycle of their own: an Init call creates one or gives it a new file, an Update call places it,
 * and a Reset call clears it but keeps the object.
 */
#include "app/design/AlbumModeGroup.h"

#include <stdexcept>
#include <utility>

namespace app {

namespace {

// Photos starts as an empty list rather than null, so a new slot can be iterated at once.
std::shared_ptr<AlbumModeData> NewSlot() {
    auto slot = std::make_shared<AlbumModeData>();
    slot->Photos = std::make_shared<nrbf::List<std::shared_ptr<PhotoData>>>();
    return slot;
}

// Tests only that the object exists: after a Reset call the widget is still there, so placing it
// does not throw.
template <typename Widget>
Widget& Chosen(const std::shared_ptr<Widget>& widget) {
    if (!widget)
        throw std::logic_error("a widget is placed before it is chosen");
    return *widget;
}

}  // namespace

void AlbumModeGroup::InitWithData(std::int32_t dataCount) {
    if (!DataGroup)
        DataGroup = std::make_shared<nrbf::List<std::shared_ptr<AlbumModeData>>>();
    // Count takes the number asked for, not the list's length; the two agree only if the list was
    // empty before, hence ResetMode ahead of a refill.
    Count = dataCount;
    for (std::int32_t slot = 0; slot < dataCount; ++slot)
        DataGroup->Add(NewSlot());
    BgData = NewSlot();
}

std::shared_ptr<AlbumModeData> AlbumModeGroup::GetAlbumData(std::int32_t index) const {
    if (index == -1)
        return BgData;
    // With three slots, 2 is the last valid index, while 3 and -2 give null. The null test on
    // DataGroup must stay ahead of Count().
    if (index < 0 || !DataGroup || index >= DataGroup->Count())
        return nullptr;
    return (*DataGroup)[static_cast<std::size_t>(index)];
}

void AlbumModeGroup::ResetMode() {
    if (DataGroup)
        DataGroup->Clear();
    BgData = nullptr;
    TextTag = nullptr;
    Count = 0;
}

void AlbumModeGroup::CollectTagTextContent(std::span<const std::string> texts) {
    if (texts.empty())
        return;
    // Built apart and assigned once complete. An empty span has returned by now, which leaves the
    // earlier texts in place.
    auto collected = std::make_shared<std::vector<nrbf::String>>();
    collected->reserve(texts.size());
    for (const std::string& text : texts)
        collected->emplace_back(text);
    TextTag = std::move(collected);
}

void AlbumModeGroup::InitTimeWidget(nrbf::String fileName) {
    if (!TimeWidget)
        TimeWidget = std::make_shared<TimeWidgetData>();
    TimeWidget->Init(std::move(fileName));
}

void AlbumModeGroup::InitCharaWidget(nrbf::String fileName) {
    if (!CharaWidget)
        CharaWidget = std::make_shared<CharaWidgetData>();
    CharaWidget->Init(std::move(fileName));
}

void AlbumModeGroup::UpdateTimeWidget(const engine::Vector3& pos, float scale) {
    Chosen(TimeWidget).UpdateWidget(pos, scale);
}

void AlbumModeGroup::UpdateCharaWidget(const engine::Vector3& pos, float scale) {
    Chosen(CharaWidget).UpdateWidget(pos, scale);
}

void AlbumModeGroup::ResetTimeWidget() {
    if (TimeWidget)
        TimeWidget->Reset();
}

void AlbumModeGroup::ResetCharaWidget() {
    if (CharaWidget)
        CharaWidget->Reset();
}

const nrbf::ClassBinding<AlbumModeGroup>& AlbumModeGroup::Binding() {
    static const nrbf::ClassBinding<AlbumModeGroup> binding(
        "AlbumModeGroup",
        {
            nrbf::Field("ModeFileName", &AlbumModeGroup::ModeFileName),
            nrbf::Field("DataGroup", &AlbumModeGroup::DataGroup),
            nrbf::Field("BgData", &AlbumModeGroup::BgData),
            nrbf::Field("TextTag", &AlbumModeGroup::TextTag),
            nrbf::Field("TimeWidget", &AlbumModeGroup::TimeWidget),
            nrbf::Field("CharaWidget", &AlbumModeGroup::CharaWidget),
            nrbf::Field("Count", &AlbumModeGroup::Count),
        });
    return binding;
}

}  // namespace app
