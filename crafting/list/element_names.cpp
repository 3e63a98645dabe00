/*
 * Holds the one current translator and passes names through it, or returns them unchanged without
 * one.
 */
#include "crafting/list/element_names.h"

#include "platform/core/component.h"

namespace el {

void ElementNames::SetTranslator(const Component& owner, IElementTranslator& translator) {
    owner_ = owner.weak_from_this();
    translator_ = &translator;
    ++generation_;
}

void ElementNames::ClearTranslator(const IElementTranslator& translator) {
    // A translator that has already been replaced can't clear its successor, and the generation
    // then stays as it is.
    if (translator_ != &translator)
        return;
    owner_.reset();
    translator_ = nullptr;
    ++generation_;
}

IElementTranslator* ElementNames::Translator() {
    if (!translator_ || owner_.expired())
        return nullptr;
    return translator_;
}

std::string ElementNames::Translate(std::string_view englishName) {
    if (IElementTranslator* translator = Translator())
        return translator->Translate(englishName);
    return std::string(englishName);
}

}  // namespace el
