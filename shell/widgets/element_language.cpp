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

void ElementLanguage::ConnectLibrary(Localization& library) {
    library_ = library.OnLanguageChanged.Subscribe([this] { languageChanged.Invoke(); });
}

}  // namespace el
