#pragma once
// The shell's view of the native ads placed in list rows: the screens that carry native-ad rows ask
// the installed implementation (the ads, a floor above) to fill a row. With none installed a row
// stays an empty slot.
#include "platform/core/ref.h"

namespace el {

namespace ui {
class RectTransform;
}

class NativeAdSlots {
public:
    virtual ~NativeAdSlots() = default;

    static NativeAdSlots* Installed() { return installed_.get(); }
    static void Install(Ref<NativeAdSlots> slots) { installed_ = std::move(slots); }

    // The height of a list row that carries a native ad, in canvas units.
    virtual float ListCellHeight() const = 0;
    // Puts a native ad into the row `cell` of a list whose visible part is `viewport`.
    virtual void FillListCell(ui::RectTransform& cell, ui::RectTransform& viewport) = 0;

private:
    static inline Ref<NativeAdSlots> installed_;
};

}  // namespace el
