/*
 * Records drawing and fakes text so tests can compare exact numbers without a renderer or fonts.
 * Each painter call appends one entry to a single list in call order, which shows both what was
 * drawn and how clips and mask layers wrapped around it. On the text side, Measure and Render both
 * size the block through Layout, which in turn sizes what WrapLines returns, so measured and drawn
 * sizes agree. Neither the call list nor the measure counter resets itself, so a test that wants
 * one frame alone clears the list before stepping.
 */
#pragma once
// Test doubles for drawing: a painter that records what it is asked to draw, and a text service with
// fixed-width characters (half the pixel size wide, one pixel size high per line).
#include <string>
#include <vector>

#include "platform/backend/text_clusters.h"
#include "platform/ui/painter.h"
#include "platform/ui/text_service.h"

namespace el::ui::test {

class RecordingPainter : public Painter {
public:
    struct Call {
        std::string kind;  // "quad", "triangles", "clip", "unclip", "layer", "mask", "cutout"
        // Box around the vertices for quads and triangles, the clip rectangle for "clip", and zero
        // for the other kinds.
        el::backend::RectF bounds;
        // Taken from the first vertex only, so a gradient across a shape does not show up here.
        el::backend::Rgba8 color;
        const el::backend::Texture* texture = nullptr;
    };
    RecordingPainter(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void DrawTriangles(const el::backend::Texture* texture, std::span<const PaintVertex> v,
                       std::span<const int>) override {
        calls.push_back({"triangles", Bounds(v), v.empty() ? el::backend::Rgba8{} : v[0].color, texture});
    }
    void DrawQuad(const el::backend::Texture* texture, const PaintVertex (&q)[4]) override {
        calls.push_back({"quad", Bounds(std::span<const PaintVertex>(q, 4)), q[0].color, texture});
    }
    void PushClip(el::backend::RectI r) override {
        calls.push_back({"clip", {float(r.x), float(r.y), float(r.w), float(r.h)}, {}, nullptr});
    }
    void PopClip() override { calls.push_back({"unclip", {}, {}, nullptr}); }
    void PushLayer() override { calls.push_back({"layer", {}, {}, nullptr}); }
    void PopLayer(const std::function<void()>& drawShape, bool keepOutside) override {
        // The shape's own calls land in the list before the composite entry, so a masked layer
        // reads as layer, contents, shape, then "mask" or "cutout".
        drawShape();
        calls.push_back({keepOutside ? "cutout" : "mask", {}, {}, nullptr});
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (auto& c : calls)
            out.push_back(c.kind);
        return out;
    }
    std::vector<Call> calls;

private:
    static el::backend::RectF Bounds(std::span<const PaintVertex> v) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& p : v) {
            x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
            y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    int w_, h_;
};

class FixedWidthText : public TextService {
public:
    int measures = 0;  // calls of Measure alone (Render is expected every frame)
    TextLayout Measure(const TextRequest& r) override {
        ++measures;
        return Layout(r);
    }
    TextLayout Layout(const TextRequest& r) {
        auto lines = WrapLines(r);
        TextLayout out;
        for (auto& l : lines)
            out.width = std::max(out.width, Width(l, r.pixelSize));
        out.lineCount = static_cast<int>(lines.size());
        // Two lines at 20 px with a spacing of 1 give 2 * 20 * 1 = 40.
        out.height = out.lineCount * LineHeight(r.pixelSize, r.style) * r.lineSpacing;
        return out;
    }
    TextLayout Render(const TextRequest& r) override {
        // Goes to Layout rather than Measure so that drawing does not raise the measures counter.
        TextLayout out = Layout(r);
        // One run per line, each as wide as its text, aligned in the block.
        auto lines = WrapLines(r);
        float y = 0;
        for (auto& l : lines) {
            float w = Width(l, r.pixelSize);
            float x = r.horizontalAlign == 1   ? (out.width - w) / 2
                      : r.horizontalAlign == 2 ? out.width - w
                                               : 0;
            out.runs.push_back({el::backend::Texture{}, {x, y, w, static_cast<float>(r.pixelSize)}});
            y += r.pixelSize * r.lineSpacing;
        }
        return out;
    }
    // Greedy word wrap. At 20 px and a wrap width of 100, "one two" (70) cannot take "three"
    // (130), while "three four" is exactly 100 and stays on one line.
    std::vector<std::string> WrapLines(const TextRequest& r) override {
        std::vector<std::string> lines;
        std::string line, word;
        auto flushWord = [&] {
            if (word.empty())
                return;
            std::string joined = line.empty() ? word : line + " " + word;
            // A wrap width of zero or less turns wrapping off, and a single word wider than the
            // limit is kept whole on its own line.
            if (r.wrapWidth > 0 && !line.empty() && Width(joined, r.pixelSize) > r.wrapWidth) {
                lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            word.clear();
        };
        for (char c : r.text) {
            if (c == ' ') {
                flushWord();
            } else if (c == '\n') {
                flushWord();
                lines.push_back(line);
                line.clear();
            } else {
                word += c;
            }
        }
        flushWord();
        // Empty text still yields one empty line, so the line count is never zero; a trailing
        // newline adds no extra line.
        if (!line.empty() || lines.empty())
            lines.push_back(line);
        return lines;
    }
    float LineHeight(int pixelSize, FontStyle) override { return static_cast<float>(pixelSize); }

private:
    static float Width(const std::string& s, int px) {
        // Counts clusters, not bytes, so a multi-byte character is not as wide as its byte count.
        return el::backend::SplitClusters(s).size() * px * 0.5f;
    }
};

}  // namespace el::ui::test
