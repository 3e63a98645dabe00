/*
 * Ties each remote variable's enum member to its name and expected kind, and moves a record's
 * value between the save store, the service and a RemoteBox. The kMembers table answers the
 * lookups; its rows are indexed by the enum's own numbers, which a compile-time check keeps in
 * step. In a record, TypeVariable selects the one typed field that is loaded, saved, returned or
 * replaced, and the fields of other kinds are left alone.
 */
#include "shell/remote/remote_variable.h"

#include "platform/core/log.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/store/save_store.h"

namespace el {
namespace {

using Kind = RemoteVariableInfo::EnumVariable;

struct MemberInfo {
    EnumRemoteVarible member;
    // Must match the configured record's name letter for letter, since RemoteConfigControl finds
    // the record by this text.
    std::string_view name;
    // Empty when no kind is expected of the variable's record.
    std::optional<Kind> kind;
};

// ExpectedRemoteKind passes this on as nullopt, the same answer it gives for a member outside the
// table.
constexpr std::optional<Kind> kUnread = std::nullopt;

// In enum order; the kind is the one every reader converts the value to.
constexpr std::array<MemberInfo, kRemoteVariableCount> kMembers{{
    {EnumRemoteVarible::open_ad_on_off, "open_ad_on_off", Kind::BooleanValue},
    {EnumRemoteVarible::inter_ad_on_off, "inter_ad_on_off", Kind::BooleanValue},
    {EnumRemoteVarible::mrec_ad_on_off, "mrec_ad_on_off", Kind::BooleanValue},
    {EnumRemoteVarible::banner_ad_on_off, "banner_ad_on_off", Kind::BooleanValue},
    {EnumRemoteVarible::offline_play_on_off, "offline_play_on_off", kUnread},
    {EnumRemoteVarible::inter_ad_capping_time, "inter_ad_capping_time", Kind::LongValue},
    {EnumRemoteVarible::open_ad_capping_time, "open_ad_capping_time", Kind::LongValue},
    {EnumRemoteVarible::time_pause_to_show_AOA, "time_pause_to_show_AOA", kUnread},
    {EnumRemoteVarible::level_show_rate, "level_show_rate", Kind::LongValue},
    {EnumRemoteVarible::collapsible_banner_id, "collapsible_banner_id", kUnread},
    {EnumRemoteVarible::collapsible_banner_capping, "collapsible_banner_capping", Kind::DoubleValue},
    {EnumRemoteVarible::collapsible_banner_on, "collapsible_banner_on", Kind::BooleanValue},
    {EnumRemoteVarible::open_ad_id, "open_ad_id", Kind::StringValue},
    {EnumRemoteVarible::native_ad_id, "native_ad_id", kUnread},
    {EnumRemoteVarible::mrec_ad_id, "mrec_ad_id", kUnread},
    {EnumRemoteVarible::native_ad_on_off, "native_ad_on_off", Kind::BooleanValue},
    {EnumRemoteVarible::icon_storage_link, "icon_storage_link", Kind::StringValue},
    {EnumRemoteVarible::language_storage_link, "language_storage_link", Kind::StringValue},
    {EnumRemoteVarible::first_language_open, "first_language_open", Kind::BooleanValue},
    {EnumRemoteVarible::rating_soon, "rating_soon", Kind::BooleanValue},
    {EnumRemoteVarible::shop_explore_on, "shop_explore_on", Kind::BooleanValue},
    {EnumRemoteVarible::call_collab_on_close_popup, "call_collab_on_close_popup", Kind::BooleanValue},
    {EnumRemoteVarible::shop_IAP_on, "shop_IAP_on", Kind::BooleanValue},
    {EnumRemoteVarible::ads_break_on, "ads_break_on", Kind::BooleanValue},
    {EnumRemoteVarible::capping_ad_break_home, "capping_ad_break_home", Kind::LongValue},
    {EnumRemoteVarible::capping_ad_break_explore, "capping_ad_break_explore", Kind::LongValue},
    {EnumRemoteVarible::audio_ads_after_inter, "audio_ads_after_inter", Kind::LongValue},
    {EnumRemoteVarible::ad_native_bigsize_on, "ad_native_bigsize_on", Kind::BooleanValue},
    {EnumRemoteVarible::explore_mode_v3, "explore_mode_v3", Kind::BooleanValue},
    {EnumRemoteVarible::ads_break_ver2_on, "ads_break_ver2_on", Kind::BooleanValue},
}};

// Requires row i to hold the member numbered i. A missing row at the end is caught too: the array
// fills it with zeros, so its member is 0 and not i.
constexpr bool MembersInOrder() {
    for (std::size_t i = 0; i < kMembers.size(); ++i)
        if (static_cast<std::size_t>(kMembers[i].member) != i)
            return false;
    // Ties the count to the last member: with 30 rows, ads_break_ver2_on must be number 29. A
    // member appended to the enum has to replace it in this line.
    return static_cast<std::size_t>(EnumRemoteVarible::ads_break_ver2_on) + 1 == kRemoteVariableCount;
}
static_assert(MembersInOrder(), "the member table follows the enum");

// A number past the table, such as 30 with 30 rows, gives nullptr. A negative one becomes a huge
// size_t and fails the same test.
const MemberInfo* InfoOf(EnumRemoteVarible member) {
    auto index = static_cast<std::size_t>(member);
    return index < kMembers.size() ? &kMembers[index] : nullptr;
}

// A cached value of the record's kind, or nothing (absent, another kind or unreadable).
template <class T>
std::optional<T> Cached(SaveStore& store, const std::string& key) {
    auto result = store.TryLoad<T>(key);
    // Only a damaged entry is logged. Other misses, such as a variable that was never cached, are
    // normal and quietly give nullopt.
    if (result.status == LoadStatus::Damaged)
        Log::Error("Cached remote value could not be read, using the default: " + key);
    if (!result.Loaded())
        return std::nullopt;
    return std::move(result.value);
}

}  // namespace

// LoadData and SaveData share this key. Changing the prefix or a variable's name leaves the old
// cached value unread, so the default applies until a fetch succeeds.
std::string RemoteVariableInfo::SaveKey() const {
    return kRemoteVariablePrefix + Name;
}

void RemoteVariableInfo::LoadData(SaveStore& store) {
    std::string key = SaveKey();
    // The switches over the kind have no default label, so a compiler that warns about unhandled
    // enumerators points at each of them when a kind is added.
    switch (TypeVariable) {
        case Kind::BooleanValue:
            // The default applies only when nothing was loaded: a cached false stays false even if
            // the default is true, and in the same way a cached 0 or empty string is kept.
            ValueBoolean = Cached<bool>(store, key).value_or(DefaultValueBoolean);
            break;
        case Kind::DoubleValue:
            ValueDouble = Cached<double>(store, key).value_or(DefaultValueDouble);
            break;
        case Kind::LongValue:
            ValueLong = Cached<std::int64_t>(store, key).value_or(DefaultValueLong);
            break;
        case Kind::StringValue:
            ValueString = Cached<std::string>(store, key).value_or(DefaultValueString);
            break;
    }
}

bool RemoteVariableInfo::SaveData(SaveStore& store) const {
    std::string key = SaveKey();
    switch (TypeVariable) {
        case Kind::BooleanValue:
            return store.Save(key, ValueBoolean);
        case Kind::DoubleValue:
            return store.Save(key, ValueDouble);
        case Kind::LongValue:
            return store.Save(key, ValueLong);
        case Kind::StringValue:
            return store.Save(key, ValueString);
    }
    // Reached only if TypeVariable holds a number outside the listed kinds; nothing is written and
    // the caller sees a failed save.
    return false;
}

// The type of the returned field picks the box's alternative, and RemoteConfigControl::Typed
// relies on that: a LongValue record has to yield a std::int64_t for std::get to succeed.
RemoteBox RemoteVariableInfo::GetValue() const {
    switch (TypeVariable) {
        case Kind::BooleanValue:
            return ValueBoolean;
        case Kind::DoubleValue:
            return ValueDouble;
        case Kind::LongValue:
            return ValueLong;
        case Kind::StringValue:
            return ValueString;
    }
    return std::monostate{};
}

RemoteBox RemoteVariableInfo::GetDefault() const {
    switch (TypeVariable) {
        case Kind::BooleanValue:
            return DefaultValueBoolean;
        case Kind::DoubleValue:
            return DefaultValueDouble;
        case Kind::LongValue:
            return DefaultValueLong;
        case Kind::StringValue:
            return DefaultValueString;
    }
    // RemoteConfigControl::Init skips such an empty box when it collects the defaults.
    return std::monostate{};
}

// The record's configured kind, not the form of the incoming value, decides which conversion is
// asked for. Only memory changes here; the cache follows when SaveData is called, and the default
// fields stay as configured.
void RemoteVariableInfo::SetValue(const RemoteConfigValue& value) {
    switch (TypeVariable) {
        case Kind::BooleanValue:
            ValueBoolean = value.AsBool();
            break;
        case Kind::DoubleValue:
            ValueDouble = value.AsDouble();
            break;
        case Kind::LongValue:
            ValueLong = value.AsLong();
            break;
        case Kind::StringValue:
            ValueString = value.AsString();
            break;
    }
}

// The view points at a string literal and so stays valid for the whole run; a member outside the
// table gives an empty view.
std::string_view RemoteVariableName(EnumRemoteVarible member) {
    const MemberInfo* info = InfoOf(member);
    return info ? info->name : std::string_view{};
}

std::optional<EnumRemoteVarible> RemoteVariableFromName(std::string_view name) {
    // The comparison is exact and case-sensitive: "shop_IAP_on" is found, "shop_iap_on" gives
    // nullopt.
    for (const auto& info : kMembers)
        if (info.name == name)
            return info.member;
    return std::nullopt;
}

const std::array<EnumRemoteVarible, kRemoteVariableCount>& AllRemoteVariables() {
    // Built on the first call and shared by later ones, so the returned reference stays valid.
    static const auto all = [] {
        std::array<EnumRemoteVarible, kRemoteVariableCount> out{};
        for (std::size_t i = 0; i < kMembers.size(); ++i)
            out[i] = kMembers[i].member;
        return out;
    }();
    return all;
}

std::optional<RemoteVariableInfo::EnumVariable> ExpectedRemoteKind(EnumRemoteVarible member) {
    const MemberInfo* info = InfoOf(member);
    return info ? info->kind : std::nullopt;
}

// RemoteKindFromName compares against these texts, so changing one also changes which configured
// names are accepted. "None" is for display only and does not convert back to a kind.
std::string_view RemoteKindName(Kind kind) {
    switch (kind) {
        case Kind::BooleanValue:
            return "BooleanValue";
        case Kind::DoubleValue:
            return "DoubleValue";
        case Kind::LongValue:
            return "LongValue";
        case Kind::StringValue:
            return "StringValue";
    }
    return "None";
}

std::optional<Kind> RemoteKindFromName(std::string_view name) {
    // A new kind must be added to this list as well as to RemoteKindName, or its name will not be
    // recognised.
    for (Kind kind : {Kind::BooleanValue, Kind::DoubleValue, Kind::LongValue, Kind::StringValue})
        if (RemoteKindName(kind) == name)
            return kind;
    return std::nullopt;
}

std::optional<Kind> RemoteKindOf(const RemoteBox& box) {
    // The index is the position of the held type among RemoteBox's alternatives, so a box holding
    // the double 2.5 has index 2 and gives DoubleValue. Reordering those alternatives would still
    // compile but return wrong kinds. Index 0, the empty box, takes the default branch.
    switch (box.index()) {
        case 1:
            return Kind::BooleanValue;
        case 2:
            return Kind::DoubleValue;
        case 3:
            return Kind::LongValue;
        case 4:
            return Kind::StringValue;
        default:
            return std::nullopt;
    }
}

}  // namespace el
