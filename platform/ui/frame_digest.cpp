/*
 * Runs the normal canvas drawing against a painter that hashes its calls instead of producing
 * pixels. Each drawing, clip or layer call mixes in its own tag number before its arguments, so
 * different kinds of call stay distinct and their order counts.
 */
#include "platform/ui/frame_digest.h"

#include <cstring>

#include "platform/ui/ui_system.h"

namespace el::ui {

DigestPainter::DigestPainter(int width, int height) : width_(width), height_(height) {
    Mix(static_cast<std::uint32_t>(width));
    Mix(static_cast<std::uint32_t>(height));
}

void DigestPainter::Mix(std::uint64_t word) {
    // FNV-1a a word at a time, with a final fold: fast enough for a frame's vertices.
    hash_ = (hash_ ^ word) * 1099511628211ull;
    // Multiplication carries changes only towards higher bits; the shift brings them back down to
    // the low ones.
    hash_ ^= hash_ >> 29;
}

void DigestPainter::MixBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        Mix(word);
    }
    // The tail holds at most seven bytes, and the low byte of the size goes into the top byte.
    // Twelve bytes mix as one full word, then four tail bytes combined with size 12.
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, size - i);
    Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
}

void DigestPainter::DrawTriangles(const el::backend::Texture* texture, std::span<const PaintVertex> vertices,
                                  std::span<const int> indices) {
    // Padding bytes have no defined value and could make equal vertices hash differently.
    static_assert(sizeof(PaintVertex) == 2 * sizeof(el::backend::Vec2) + sizeof(el::backend::Rgba8),
                  "vertices are hashed as bytes: no padding");
    Mix(1);
    if (texture != nullptr && texture->valid()) {
        Mix(reinterpret_cast<std::uintptr_t>(texture->data().get()));
        // A run of draws with the same texture keeps one copy.
        if (textures_.empty() || !textures_.back().SameAs(*texture))
            textures_.push_back(*texture);
    } else {
        Mix(0);
    }
    Mix(greyscale() ? 1 : 0);
    MixBytes(vertices.data(), vertices.size_bytes());
    MixBytes(indices.data(), indices.size_bytes());
}

void DigestPainter::PushClip(el::backend::RectI rect) {
    Mix(2);
    MixBytes(&rect, sizeof rect);
}

void DigestPainter::PopClip() {
    Mix(3);
}

void DigestPainter::PushLayer() {
    Mix(4);
}

void DigestPainter::PopLayer(const std::function<void()>& drawShape, bool keepOutside) {
    Mix(5);
    // Whatever the shape draws through this painter is mixed between tag 5 and the closing 6 or 7.
    drawShape();
    Mix(keepOutside ? 7 : 6);
}

FrameDigest DigestCanvases(UiSystem& ui, int width, int height) {
    DigestPainter painter(width, height);
    ui.DrawCanvases(painter);
    return {painter.value(), painter.TakeTextures()};
}

}  // namespace el::ui
