#pragma once
// The language popup: one row per language of the list, with its flag. A language whose file is
// on the device is chosen with its toggle; one without shows a download button, and a download
// that succeeds applies it. It opens by itself once, at the first start, when remote configuration
// asks for it.
#include <functional>
#include <string>
#include <vector>

#include "home/language/language_list.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/popups/popup_base.h"

namespace el {

class PopupSelectLanguage;
class SaveStore;

class SelectLanguageItem : public Component {
public:
    enum class State { Using, Useable, Downloading, NotDownload };

    // --- scene data
    Ref<ui::Image> _flagImage;
    Ref<ui::Text> _nameText;
    Ref<ui::Toggle> _activeBtn;
    Ref<GameObject> _downloadBtn;
    Ref<GameObject> _loadingIcon;
    // The flag's picture by the row's flagIcon; none leaves the image as it is.
    std::function<ui::Sprite(const std::string&)> flagArt;

    SelectLanguageData currentData;
    Ref<PopupSelectLanguage> _popupSelect;

    void Init(const SelectLanguageData& data, PopupSelectLanguage& popupSelect);
    void OnToggleClicked(bool isOn);
    void OnDownloadFile();
    bool LanguageAvalible() const;
    void SetUsing();
    void SetUseable();
    void SetDownloading();
    void SetNotDownload();
    DeviceLanguage GetLanguage() const;
    State state() const { return state_; }

private:
    void ShowState(State state, bool loading, bool download);
    State state_ = State::NotDownload;
};

class PopupSelectLanguage : public PopupBase {
public:
    static constexpr const char* kFirstOpenKey = "FirstSelectLanguageOpen";
    // True while the first start's language choice is still to open (the remote switch is on and
    // the player has not seen it yet).
    static bool OpensAtStart(SaveStore* store);

    // --- scene data
    std::string firstName = "First_Language";
    std::string defaultName = "Setting_Language";
    ListLanguageData allData = ListLanguageData::Shipped();
    // Makes one row under the content holder (the scenes are built by code, so the row template
    // is a builder).
    std::function<SelectLanguageItem&(GameObject& holder)> _itemTemplate;
    Ref<GameObject> _contentHolder;
    SaveStore* store = nullptr;  // "FirstSelectLanguageOpen"

    const std::vector<Ref<SelectLanguageItem>>& items() const { return _listItem; }

    void OpenPopup() override;
    void ClosePopup() override;
    void SetDefault() override;
    void ChangeLanguage(const SelectLanguageData& data);
    void DownloadLanguage(const SelectLanguageData& data);
    void UpdateStatus();
    void Initizlize();

protected:
    void Start() override;

private:
    std::vector<Ref<SelectLanguageItem>> _listItem;
};

}  // namespace el
