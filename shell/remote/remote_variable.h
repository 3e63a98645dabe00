#pragma once
// The remote variables: a fixed set of typed values with defaults from a table in the app package,
// overridden by the remote-configuration service once per start and cached in the save store under
// "RemoteVariable_" + name. Names are the service's keys and are never renumbered in storage.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace el {

class SaveStore;
struct RemoteConfigValue;

enum class EnumRemoteVarible {
    open_ad_on_off,
    inter_ad_on_off,
    mrec_ad_on_off,
    banner_ad_on_off,
    offline_play_on_off,
    inter_ad_capping_time,
    open_ad_capping_time,
    time_pause_to_show_AOA,
    level_show_rate,
    collapsible_banner_id,
    collapsible_banner_capping,
    collapsible_banner_on,
    open_ad_id,
    native_ad_id,
    mrec_ad_id,
    native_ad_on_off,
    icon_storage_link,
    language_storage_link,
    first_language_open,
    rating_soon,
    shop_explore_on,
    call_collab_on_close_popup,
    shop_IAP_on,
    ads_break_on,
    capping_ad_break_home,
    capping_ad_break_explore,
    audio_ads_after_inter,
    ad_native_bigsize_on,
    explore_mode_v3,
    ads_break_ver2_on,
};

inline constexpr std::size_t kRemoteVariableCount = 30;

// A variable's current value as readers get it: one of the four kinds, or nothing for a record
// whose kind is none of them.
using RemoteBox = std::variant<std::monostate, bool, double, std::int64_t, std::string>;

struct RemoteVariableInfo {
    enum class EnumVariable { BooleanValue = 0, DoubleValue = 1, LongValue = 2, StringValue = 3 };

    std::string Name;  // the member's name, filled in from Type when the table is read
    EnumRemoteVarible Type = EnumRemoteVarible::open_ad_on_off;
    EnumVariable TypeVariable = EnumVariable::BooleanValue;
    bool DefaultValueBoolean = false;
    double DefaultValueDouble = 0;
    std::int64_t DefaultValueLong = 0;
    std::string DefaultValueString;
    bool ValueBoolean = false;
    double ValueDouble = 0;
    std::int64_t ValueLong = 0;
    std::string ValueString;

    // "RemoteVariable_" + Name.
    std::string SaveKey() const;
    // Current value = the cached value, or the default when none (or an unreadable one) is cached.
    void LoadData(SaveStore& store);
    // Caches the current value; false when the store refused.
    bool SaveData(SaveStore& store) const;
    RemoteBox GetValue() const;
    RemoteBox GetDefault() const;
    // Takes the service's value, converted to this record's kind.
    void SetValue(const RemoteConfigValue& value);
};

inline constexpr const char* kRemoteVariablePrefix = "RemoteVariable_";

std::string_view RemoteVariableName(EnumRemoteVarible member);
std::optional<EnumRemoteVarible> RemoteVariableFromName(std::string_view name);
const std::array<EnumRemoteVarible, kRemoteVariableCount>& AllRemoteVariables();
// The kind every reader of the member converts to; nothing for the variables no reader uses,
// whose kind the table alone sets.
std::optional<RemoteVariableInfo::EnumVariable> ExpectedRemoteKind(EnumRemoteVarible member);

std::string_view RemoteKindName(RemoteVariableInfo::EnumVariable kind);
std::optional<RemoteVariableInfo::EnumVariable> RemoteKindFromName(std::string_view name);
// The kind a box holds, or nothing for an empty box.
std::optional<RemoteVariableInfo::EnumVariable> RemoteKindOf(const RemoteBox& box);

}  // namespace el
