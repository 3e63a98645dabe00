/*
 * Builds a row for each language, shows which can be chosen and carries out the player's choice. A
 * row keeps a copy of its language data and a reference to the popup; its toggle and download
 * button hand that data back to the popup. The popup then turns to GameManager, which holds the ID
 * in use, and to Translator, which holds the names and their files. UpdateStatus works out the
 * rows' states afresh from those two, so it has to run after anything that changes either. Start
 * builds the rows before it may open the popup.
 */
#include "home/language/language_popup.h"

#include "home/language/translator.h"
#include "platform/core/game_object.h"
#include "platform/store/save_store.h"
#include "shell/remote/remote_config_control.h"
#include "shell/state/game_manager.h"

namespace el {
namespace {

std::string CurrentLanguageID() {
    GameManager* game = GameManager::Instance();
    return game ? game->userData.languageID : std::string();
}

void ShowObject(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.get())
        o->SetActive(on);
}

}  // namespace

// == One row ==
void SelectLanguageItem::Init(const SelectLanguageData& data, PopupSelectLanguage& popupSelect) {
    // Stored first, because LanguageAvalible() below reads the file name from currentData.
    currentData = data;
    _popupSelect = popupSelect.SelfRef<PopupSelectLanguage>();
    if (ui::Image* flag = _flagImage.get(); flag && flagArt)
        if (ui::Sprite sprite = flagArt(data.flagIcon); sprite.valid()) {
            flag->SetSprite(sprite);
            flag->SetColor(ui::Color::White());
        }
    if (ui::Text* name = _nameText.get())
        name->SetText(data.languageName);
    // A first guess from the file alone; UpdateStatus later tells the row in use and a running
    // download apart. With no Translator the toggle and the button stay as the scene has them.
    if (Translator::Instance() != nullptr) {
        const bool available = LanguageAvalible();
        if (ui::Toggle* toggle = _activeBtn.get())
            toggle->gameObject().SetActive(available);
        ShowObject(_downloadBtn, !available);
    }
    ShowObject(_loadingIcon, false);
}

// A toggle also reports being switched off, which is no choice, so that call is dropped. Choosing
// the ID already in use is dropped too, which saves reading its file again.
void SelectLanguageItem::OnToggleClicked(bool isOn) {
    if (!isOn)
        return;
    PopupSelectLanguage* popup = _popupSelect.get();
    if (popup != nullptr && currentData.ID != CurrentLanguageID())
        popup->ChangeLanguage(currentData);
}

void SelectLanguageItem::OnDownloadFile() {
    if (PopupSelectLanguage* popup = _popupSelect.get())
        popup->DownloadLanguage(currentData);
}

bool SelectLanguageItem::LanguageAvalible() const {
    Translator* translator = Translator::Instance();
    return translator != nullptr && translator->IsFileAvalible(currentData.fileName);
}

// The four setters below all come through here, so toggle, loading icon and download button change
// together. The toggle is hidden while the file is missing or on its way.
void SelectLanguageItem::ShowState(State state, bool loading, bool download) {
    state_ = state;
    const bool toggleShown = state == State::Using || state == State::Useable;
    if (ui::Toggle* toggle = _activeBtn.get()) {
        toggle->gameObject().SetActive(toggleShown);
        if (toggleShown) {
            // Without notice: the row in use switched on is no choice of the player's.
            toggle->SetIsOnWithoutNotify(state == State::Using);
            // The row in use is shown on but locked, so a tap cannot switch it off and leave no
            // row chosen.
            toggle->SetInteractable(state == State::Useable);
        }
    }
    ShowObject(_loadingIcon, loading);
    ShowObject(_downloadBtn, download);
}

void SelectLanguageItem::SetUsing() {
    ShowState(State::Using, false, false);
}

void SelectLanguageItem::SetUseable() {
    ShowState(State::Useable, false, false);
}

void SelectLanguageItem::SetDownloading() {
    ShowState(State::Downloading, true, false);
}

void SelectLanguageItem::SetNotDownload() {
    ShowState(State::NotDownload, false, true);
}

// A row that was never filled has an empty name and counts as English.
DeviceLanguage SelectLanguageItem::GetLanguage() const {
    return currentData.languageName.empty() ? DeviceLanguage::English : currentData.language;
}

// == The popup ==
bool PopupSelectLanguage::OpensAtStart(SaveStore* store) {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    // The key reads as true until Start saves false, so a new player passes this test. Without a
    // store or remote configuration the popup stays shut.
    return remote != nullptr && store != nullptr && remote->GetBool(EnumRemoteVarible::first_language_open) &&
           store->Load(kFirstOpenKey, true);
}

void PopupSelectLanguage::Start() {
    Initizlize();
    if (OpensAtStart(store)) {
        // Saved before the popup opens, so leaving the game while it is open still counts as
        // having seen it.
        store->Save(kFirstOpenKey, false);
        // The first-start name lasts until ClosePopup or SetDefault puts the default one back.
        popupName = firstName;
        OpenPopup();
    }
}

void PopupSelectLanguage::Initizlize() {
    _listItem.clear();
    GameObject* holder = _contentHolder.get();
    if (holder == nullptr || !_itemTemplate)
        return;
    for (const SelectLanguageData& data : allData.allLanguageData) {
        SelectLanguageItem& item = _itemTemplate(*holder);
        item.Init(data, *this);
        item.gameObject().SetActive(true);
        _listItem.push_back(item.SelfRef<SelectLanguageItem>());
    }
    UpdateStatus();
}

void PopupSelectLanguage::OpenPopup() {
    PopupBase::OpenPopup();
    // Files and the ID in use may have changed while the popup was closed.
    UpdateStatus();
}

void PopupSelectLanguage::ClosePopup() {
    PopupBase::ClosePopup();
    popupName = defaultName;
}

void PopupSelectLanguage::SetDefault() {
    PopupBase::SetDefault();
    popupName = defaultName;
}

// Tests the file first: a row with an empty file name counts as available and so never offers a
// download. Of the rows without a file, the one whose name equals downloadingFile shows the
// loading icon and the others their button.
void PopupSelectLanguage::UpdateStatus() {
    Translator* translator = Translator::Instance();
    const std::string inUse = CurrentLanguageID();
    for (const Ref<SelectLanguageItem>& ref : _listItem) {
        SelectLanguageItem* item = ref.get();
        if (item == nullptr)
            continue;
        if (item->LanguageAvalible()) {
            if (item->currentData.ID == inUse)
                item->SetUsing();
            else
                item->SetUseable();
        } else if (translator != nullptr && translator->isDownloading &&
                   translator->downloadingFile == item->currentData.fileName) {
            item->SetDownloading();
        } else {
            item->SetNotDownload();
        }
    }
}

void PopupSelectLanguage::ChangeLanguage(const SelectLanguageData& data) {
    GameManager* game = GameManager::Instance();
    // Read before the ID changes, as it is what a refused file puts back.
    const std::string before = game ? game->userData.languageID : std::string();
    if (game != nullptr)
        game->ChangeLanguage(data.ID);
    // The callback can run inside this call, when the row needs no file or is refused at once, or
    // some frames later when the file has been read. It holds the popup by reference and looks it
    // up again, since the popup may be gone by then.
    if (Translator* translator = Translator::Instance())
        // A refused file gives the row in use back, so the popup never marks a language not shown.
        translator->ChangeLanguage(data.languageName,
                                   [self = SelfRef<PopupSelectLanguage>(), before](bool applied) {
                                       if (!applied)
                                           if (GameManager* g = GameManager::Instance())
                                               g->ChangeLanguage(before);
                                       if (PopupSelectLanguage* popup = self.get())
                                           popup->UpdateStatus();
                                   });
    // Marks the new row at once, without waiting for its file to be read.
    UpdateStatus();
    if (isOpening)
        ClosePopup();
}

void PopupSelectLanguage::DownloadLanguage(const SelectLanguageData& data) {
    Translator* translator = Translator::Instance();
    // One download at a time; a tap during another is ignored.
    if (translator == nullptr || translator->isDownloading)
        return;
    // The download outlives the popup: its callbacks hold the popup weakly, and a language fetched
    // after the popup went is still applied.
    Ref<PopupSelectLanguage> self = SelfRef<PopupSelectLanguage>();
    // The row's data is captured by value, so the callback does not depend on the row still being
    // there.
    translator->DownloadFile(
        data.fileName,
        [self, data] {
            // The return keeps the steps below for the case where the popup is gone; otherwise the
            // language would be applied twice.
            if (PopupSelectLanguage* popup = self.get())
                return popup->ChangeLanguage(data);
            if (GameManager* game = GameManager::Instance())
                game->ChangeLanguage(data.ID);
            if (Translator* t = Translator::Instance())
                t->ChangeLanguage(data.languageName);
        },
        [self] {
            if (PopupSelectLanguage* popup = self.get())
                popup->UpdateStatus();
        });
}

}  // namespace el
