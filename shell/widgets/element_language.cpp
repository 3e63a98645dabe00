/*
 * Holds one language link per engine, through which views translate names and hear of language
 * changes. Of creates the link when Find has none. A new translator, a lost one and a language
 * change all raise the same counter, which callers compare to spot stale names.
 */
#include "shell/widgets/element_language.h"

#include "platform/core/engine.h"
#include "platform/sdk/localization.h"

namespace el {

ElementLanguage* ElementLanguage::Find(Engine& engine) {
    GameObject* host = engine.persistentScene().Find(kHostName);
    return host ? host->GetComponent<ElementLanguage>() : nullptr;
}

ElementLanguage& ElementLanguage::Of(Engine& engine) {
    if (ElementLanguage* found = Find(engine))
        return *found;
    return engine.persistentScene().CreateObject(kHostName).AddComponent<ElementLanguage>();
}

std::string ElementLanguage::Translate(std::string_view name) const {
    if (ElementNameTranslator* t = translator_.get())
        return t->Translate(name);
    return std::string(name);
}

NameSnapshot ElementLanguage::Snapshot() const {
    if (ElementNameTranslator* t = translator_.get())
        return t->Snapshot();
    // The fallback captures nothing, so a worker can still call it after this link is gone.
    return [](std::size_t, std::string_view name) { return name; };
}

void ElementLanguage::SetTranslator(Ref<ElementNameTranslator> translator) {
    translator_ = std::move(translator);
    hadTranslator_ = translator_.get() != nullptr;
    ++generation_;
}

std::uint64_t ElementLanguage::generation() const {
    // A destroyed translator says nothing as it goes: notice it here.
    if (hadTranslator_ && translator_.get() == nullptr) {
        // Lowered so that one lost translator is counted once, however often this is read.
        hadTranslator_ = false;
        ++generation_;
    }
    return generation_;
}

void ElementLanguage::ConnectLibrary(Localization& library) {
    library_ = library.OnLanguageChanged.Subscribe([this] {
        // The counter rises before the event, so a view that re-labels in its handler already
        // finds its cached names stale.
        ++generation_;
        languageChanged.Invoke();
    });
}

}  // namespace el
