/*
 * Records one canvas's drawing as a flat command list and, in step with it, a key of 64-bit
 * numbers describing the same content. Adding a graphic prepares its mesh straight away, so the
 * key speaks of the mesh that Draw later replays. Pushes and pops, and mask begins and ends, must
 * come in nested pairs, since nothing here checks the balance. Commands hold plain pointers, so
 * the graphics, masks and camera must stay alive until the list is drawn or cleared.
 */
#include "engine/ui/CanvasDrawList.h"

#include <bit>

#include "engine/media/Texture2D.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

// Packs the exact bits, so any change in a float, however small, changes the key.
std::uint64_t Pack(float a, float b) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(a)) << 32) | std::bit_cast<std::uint32_t>(b);
}

// The inner casts stop sign extension: Pack(0, -1) gives 0x00000000FFFFFFFF, where a directly
// widened -1 would overwrite the upper half with ones.
std::uint64_t Pack(int a, int b) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

}  // namespace

void CanvasDrawList::Clear() {
    commands_.clear();
    key_.clear();
}

void CanvasDrawList::AddKey(Kind kind) { key_.push_back(static_cast<std::uint64_t>(kind)); }

void CanvasDrawList::AddGraphic(Graphic& graphic, const GraphicDrawState& state) {
    // Must run before AppendDrawKey, because a rebuild gives the mesh a new stamp and the key has
    // to hold that one.
    graphic.Prepare(state);
    Command command;
    command.graphic = &graphic;
    command.state = state;
    commands_.push_back(command);
    AddKey(Kind::Graphic);
    graphic.AppendDrawKey(key_);
}

void CanvasDrawList::PushClip(RectInt pixels) {
    Command command;
    command.kind = Kind::PushClip;
    command.clip = pixels;
    commands_.push_back(command);
    AddKey(Kind::PushClip);
    key_.push_back(Pack(pixels.x, pixels.y));
    key_.push_back(Pack(pixels.width, pixels.height));
}

void CanvasDrawList::PopClip() {
    Command command;
    command.kind = Kind::PopClip;
    commands_.push_back(command);
    AddKey(Kind::PopClip);
}

void CanvasDrawList::BeginMask(Mask& mask, const PixelFrame& frame) {
    Command command;
    command.kind = Kind::BeginMask;
    command.mask = &mask;
    commands_.push_back(command);
    AddKey(Kind::BeginMask);
    // The children's own keys follow; what the mask adds is its texture and where it lies.
    const Texture2D* texture = mask.maskTexture.get();
    // Without a texture zeros are written, so a mask adds the same number of entries either way.
    key_.push_back(texture ? texture->id() : 0);
    key_.push_back(texture ? texture->version() : 0);
    key_.push_back(Pack(frame.bottomLeft.x, frame.bottomLeft.y));
    key_.push_back(Pack(frame.bottomRight.x, frame.bottomRight.y));
    key_.push_back(Pack(frame.topLeft.x, frame.topLeft.y));
}

void CanvasDrawList::EndMask(Mask& mask, Camera* camera) {
    Command command;
    command.kind = Kind::EndMask;
    command.mask = &mask;
    command.camera = camera;
    commands_.push_back(command);
    AddKey(Kind::EndMask);
}

// Replays in recording order. A graphic's Draw prepares again with the stored state, which returns
// early if nothing changed since it was added.
void CanvasDrawList::Draw(RenderBackend& backend) const {
    for (const Command& command : commands_) {
        switch (command.kind) {
        case Kind::Graphic:
            command.graphic->Draw(backend, command.state);
            break;
        case Kind::PushClip:
            backend.PushClipRect(command.clip);
            break;
        case Kind::PopClip:
            backend.PopClipRect();
            break;
        case Kind::BeginMask:
            command.mask->BeginChildren(backend);
            break;
        case Kind::EndMask:
            command.mask->EndChildren(backend, command.camera);
            break;
        }
    }
}

}  // namespace engine
