// The draw walk: canvases in sorting order, each tree in sibling order, graphics in component order.
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/graphic.h"
#include "platform/ui/masks.h"
#include "platform/ui/ui_system.h"

namespace el::ui {
namespace {

// What is needed to draw a mask's shape after its children have been walked. The geometry is a
// copy, and mode says which side of the shape the open layer holds.
struct MaskFrame {
    Graphic* shape;
    RectGeometry geometry;
    MaskInteraction mode;
};

// Draws one canvas tree by recursion. masks_ mirrors the mask layers open on the painter,
// innermost last.
class DrawWalk {
public:
    DrawWalk(Painter& painter, TextService* text, float scale)
        : painter_(painter), text_(text), scale_(scale), screenH_(static_cast<float>(painter.height())) {}

    // Takes the state by value, so changes made for this node reach its children but not its
    // siblings.
    void Visit(GameObject& node, WalkState state) {
        ApplyNode(state, node);
        if (state.alpha <= 0)
            return;  // a faded-out group shows nothing below it
        if (state.clipped && state.clip.Empty())
            return;  // scrolled out of its mask
        Mask* mask = nullptr;
        bool clips = false;
        for (auto& c : node.components()) {
            if (!c->isActiveAndEnabled())
                continue;
            if (auto* m = dynamic_cast<Mask*>(c.get()))
                mask = m;
            else if (dynamic_cast<RectMask2D*>(c.get()))
                clips = true;
        }
        Graphic* maskShape = nullptr;
        // The first active graphic gives the mask its shape. Without one no layer is opened and
        // the children draw unmasked.
        if (mask)
            for (auto* g : node.GetComponents<Graphic>())
                if (g->isActiveAndEnabled()) {
                    maskShape = g;
                    break;
                }

        // The node's own graphics draw before its clip and layer are opened, so they are not cut
        // by them.
        for (auto& c : node.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled())
                continue;
            if (g == maskShape && !mask->showMaskGraphic)
                continue;
            DrawGraphic(*g, state);
        }

        if (clips)
            painter_.PushClip(ToPixels(state.clip));
        if (maskShape) {
            // A nested mask belongs to the inside of the outer one, so the outer layer is switched
            // before the new one opens on top of it.
            SwitchMode(MaskInteraction::VisibleInsideMask);
            painter_.PushLayer();
            masks_.push_back({maskShape, state.geometry, MaskInteraction::VisibleInsideMask});
        }
        ForEachWalkedChild(node, state, [&](GameObject& child, WalkState& next) { Visit(child, next); });
        if (maskShape) {
            // Read back from the stack, because SwitchMode may have changed the mode since the
            // push. It is removed before the layer is closed.
            MaskFrame frame = masks_.back();
            masks_.pop_back();
            PopLayer(frame);
        }
        if (clips)
            painter_.PopClip();
    }

private:
    el::backend::RectI ToPixels(const Rect& r) const {
        // Flips to y down and snaps to whole pixels: with height 1920, a clip at y = 100 and 200
        // high has its top at 1620.
        return el::backend::RectF{r.x, screenH_ - r.yMax(), r.width, r.height}.Snapped();
    }

    DrawContext Context(const WalkState& state) const {
        DrawContext ctx{painter_, state.geometry};
        ctx.alpha = state.alpha;
        ctx.screenHeight = screenH_;
        ctx.scaleFactor = scale_;
        ctx.text = text_;
        return ctx;
    }

    void DrawGraphic(Graphic& g, const WalkState& state) {
        DrawContext ctx = Context(state);
        el::backend::RectF bounds = ctx.PixelBounds(state.geometry.rect);
        el::backend::RectF target{0, 0, static_cast<float>(painter_.width()), screenH_};
        if (state.clipped) {
            const Rect& c = state.clip;
            target = target.Intersect({c.x, screenH_ - c.yMax(), c.width, c.height});
        }
        // Zero-sized text blocks still draw (their text overflows), so only cull real rectangles.
        if (bounds.w > 0 && bounds.h > 0 && !bounds.Overlaps(target))
            return;
        // Comes after the culling, so a graphic that can't be seen doesn't cost a layer change.
        if (!masks_.empty())
            SwitchMode(g.maskInteraction);
        ctx.material = g.material.get();
        painter_.SetGreyscale(ctx.material != nullptr && ctx.material->greyscale);
        g.Draw(ctx);
        // The flag belongs to the painter, so it is reset to keep the grey from spreading to later
        // drawing.
        painter_.SetGreyscale(false);
    }

    // Graphics of the other kind (inside or outside the shape) go into a fresh layer, so draw order
    // is kept when both kinds are mixed under one mask.
    void SwitchMode(MaskInteraction wanted) {
        if (masks_.empty() || masks_.back().mode == wanted)
            return;
        // The open layer is finished with its old mode before the new one is stored. Graphics
        // inside, outside and inside again use three layers in turn.
        PopLayer(masks_.back());
        painter_.PushLayer();
        masks_.back().mode = wanted;
    }

    void PopLayer(const MaskFrame& frame) {
        painter_.PopLayer(
            [&] {
                // Only the geometry is taken from the masking node; the fade and clip of the walk
                // are not passed on to the shape.
                WalkState shapeState;
                shapeState.geometry = frame.geometry;
                DrawContext ctx = Context(shapeState);
                ctx.maskShape = true;
                frame.shape->Draw(ctx);
            },
            frame.mode == MaskInteraction::VisibleOutsideMask);
    }

    Painter& painter_;
    TextService* text_;
    float scale_;
    float screenH_;
    std::vector<MaskFrame> masks_;
};

}  // namespace

// Each canvas gets its own walk with an empty mask stack. The scale is taken from the root canvas,
// so a nested canvas listed on its own matches the rest of its tree.
void UiSystem::DrawCanvases(Painter& painter) {
    for (Canvas* canvas : SortedCanvases()) {
        DrawWalk walk(painter, text_.get(), canvas->rootCanvas()->scaleFactor());
        walk.Visit(canvas->gameObject(), StartStateFor(*canvas));
    }
}

}  // namespace el::ui
