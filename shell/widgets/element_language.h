#pragma once
// How element views reach the language side of the game, which arrives after them: the translator
// (an element's English name to the name shown) and the UI-text library, whose language-changed
// event makes views re-label. Both are optional and kept per engine, on an object of the persistent
// scene: without a translator names show as given (in English); without a library nothing
// re-labels.
//
//   class Translator : public Singleton<Translator>, public ElementNameTranslator { ... };
//   // in its wake:  ElementLanguage::Of(engine()).SetTranslator(SelfRef<Translator>());
//   // the app, once: ElementLanguage::Of(engine).ConnectLibrary(localization);
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace el {

class Engine;
class Localization;

// English name to shown name; the view stays valid while the function is kept and the English
// name lives. position: the element's place in the element index, with which a translator may skip
// its look-up.
using NameSnapshot = std::function<std::string_view(std::size_t position, std::string_view english)>;

class ElementNameTranslator {
public:
    virtual ~ElementNameTranslator() = default;
    // The shown name of an element from its English name (which is also its translation key).
    virtual std::string Translate(std::string_view word) = 0;
    // The current translation as a function a worker may call while the language changes on (the
    // name tables are built off the main thread); none when this translator cannot give one.
    virtual NameSnapshot Snapshot() const { return {}; }
};

class ElementLanguage : public Component {
public:
    static constexpr const char* kHostName = "ElementLanguage";

    // The engine's link, created on first use.
    static ElementLanguage& Of(Engine& engine);
    // The engine's link, or nullptr when nothing has asked for it yet.
    static ElementLanguage* Find(Engine& engine);

    // The translator registers itself when it wakes; it reads as absent once it is destroyed. Its
    // coming tells no view (they re-label when next shown or on a language change).
    void SetTranslator(Ref<ElementNameTranslator> translator);
    ElementNameTranslator* translator() const { return translator_.get(); }
    // The translated name, or the name itself without a translator.
    std::string Translate(std::string_view name) const;
    // Translate for a worker: the translator's snapshot, the name itself without a translator, none
    // when the translator has no snapshot (then translate on the main thread).
    NameSnapshot Snapshot() const;
    // Changes whenever the names shown may have: the translator comes or goes, or the language
    // changes. Caches of translated names (the list's sort keys) compare it to tell they are stale.
    std::uint64_t generation() const;

    // Follows this library's language-changed event (replacing an earlier library). The link stops
    // following it by itself when the library goes, as its subscription outlives the event safely.
    void ConnectLibrary(Localization& library);
    void DisconnectLibrary() { library_.Disconnect(); }

    // Raised on every language change of the connected library. Views subscribe here, so a view
    // that started before the library was connected still hears later changes.
    Event<> languageChanged;

private:
    Ref<ElementNameTranslator> translator_;
    Subscription library_;
    mutable bool hadTranslator_ = false;
    mutable std::uint64_t generation_ = 0;
};

}  // namespace el
