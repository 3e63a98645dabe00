#include "platform/text/name_collator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <vector>

#include "platform/core/log.h"
#include "platform/sdk/device_services.h"

namespace el {

struct NameCollator::Impl {
    icu::Locale locale;
    std::unique_ptr<icu::Collator> collator;  // null when the library could not make one: byte order
};

namespace {

icu::Locale LocaleOf(const std::string& culture) {
    if (culture.empty())
        return icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(culture, status);
    if (U_FAILURE(status) || locale.isBogus()) {
        Log::Warning("Unknown culture for element names, the neutral order is used: " + culture);
        return icu::Locale::getRoot();
    }
    return locale;
}

icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

NameCollator::NameCollator(std::string culture)
    : culture_(std::move(culture)), impl_(std::make_unique<Impl>()) {
    impl_->locale = LocaleOf(culture_);
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(impl_->locale, status));
    if (U_FAILURE(status)) {
        impl_->collator.reset();
        Log::Error("Element names cannot be collated, they sort by code point: " + culture_);
    }
}

NameCollator::NameCollator(std::string culture, std::unique_ptr<Impl> impl)
    : culture_(std::move(culture)), impl_(std::move(impl)) {}

NameCollator::~NameCollator() = default;
NameCollator::NameCollator(NameCollator&&) noexcept = default;
NameCollator& NameCollator::operator=(NameCollator&&) noexcept = default;

std::string NameCollator::DefaultCulture() {
    return DeviceServices::CultureFromLocale(DeviceServices::LocaleFromEnvironment());
}

std::string NameCollator::SortKey(std::string_view name) const {
    if (!impl_->collator)
        return std::string(name);
    icu::UnicodeString text = Unicode(name);
    std::string key(64, '\0');
    for (;;) {
        auto* bytes = reinterpret_cast<uint8_t*>(key.data());
        int32_t size = impl_->collator->getSortKey(text, bytes, static_cast<int32_t>(key.size()));
        if (size <= static_cast<int32_t>(key.size())) {
            key.resize(size > 0 ? static_cast<std::size_t>(size) - 1 : 0);  // without the closing zero
            return key;
        }
        key.resize(static_cast<std::size_t>(size));
    }
}

int NameCollator::Compare(std::string_view a, std::string_view b) const {
    if (!impl_->collator)
        return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result =
        impl_->collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                     icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_FAILURE(status))
        return a.compare(b);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string NameCollator::Lower(std::string_view text) const {
    icu::UnicodeString unicode = Unicode(text);
    unicode.toLower(impl_->locale);
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::unique_ptr<NameCollator> NameCollator::Clone() const {
    auto impl = std::make_unique<Impl>();
    impl->locale = impl_->locale;
    if (impl_->collator)
        impl->collator.reset(impl_->collator->clone());
    return std::unique_ptr<NameCollator>(new NameCollator(culture_, std::move(impl)));
}

}  // namespace el
