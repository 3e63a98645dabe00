#pragma once
// The one path from an element's English name to the name shown, sorted and searched. The home
// screen's translator plugs in when it wakes; while none is there names pass through unchanged.
// Views follow language changes through the UI-text library's language-changed event.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace el {

class Component;

class IElementTranslator {
public:
    virtual ~IElementTranslator() = default;
    virtual std::string Translate(std::string_view word) = 0;
};

class ElementNames {
public:
    // The translator names its component, so a destroyed translator reads as absent.
    static void SetTranslator(const Component& owner, IElementTranslator& translator);
    static void ClearTranslator(const IElementTranslator& translator);
    static IElementTranslator* Translator();
    // Translator.Translate when a translator exists, else the name itself.
    static std::string Translate(std::string_view englishName);
    // Changes whenever the translator comes or goes, so cached translations can tell they are stale.
    static std::uint64_t Generation() { return generation_; }

private:
    static inline std::weak_ptr<const void> owner_;
    static inline IElementTranslator* translator_ = nullptr;
    static inline std::uint64_t generation_ = 0;
};

}  // namespace el
