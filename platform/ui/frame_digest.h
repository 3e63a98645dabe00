#pragma once
// What the canvases would put on the screen, reduced to one number: every triangle, its texture,
// colours and texture coordinates, the clips and the mask layers, in order. Two walks with the same
// value draw the same picture, so a window can keep the one it shows instead of drawing it again.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/painter.h"

namespace el::ui {

class UiSystem;

class DigestPainter : public Painter {
public:
    DigestPainter(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void DrawTriangles(const el::backend::Texture* texture, std::span<const PaintVertex> vertices,
                       std::span<const int> indices) override;
    void PushClip(el::backend::RectI rect) override;
    void PopClip() override;
    void PushLayer() override;
    void PopLayer(const std::function<void()>& drawShape, bool keepOutside) override;

    std::uint64_t value() const { return hash_; }
    // The pictures the walk drew with. A holder keeps them alive, so no other picture can take a
    // texture's place (and its address) while this value stands for the screen.
    std::vector<el::backend::Texture> TakeTextures() { return std::move(textures_); }

private:
    void Mix(std::uint64_t word);
    void MixBytes(const void* data, std::size_t size);

    int width_;
    int height_;
    std::uint64_t hash_ = 14695981039346656037ull;
    std::vector<el::backend::Texture> textures_;
};

// The digest of everything `ui` draws now, on a screen of `width` x `height` pixels.
struct FrameDigest {
    std::uint64_t value = 0;
    std::vector<el::backend::Texture> textures;
};
FrameDigest DigestCanvases(UiSystem& ui, int width, int height);

}  // namespace el::ui
