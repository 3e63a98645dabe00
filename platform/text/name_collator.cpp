/*
 * Turns element names into sort keys and lower-case text with ICU, following one culture. The
 * constructor resolves the culture to a locale and makes the collator once; the methods that take
 * names read both through impl_. When no collator could be made, SortKey(), Compare() and
 * AppendKeyAndLower() all fall back to the bytes of the name, so keys and comparisons still agree,
 * while lower-casing needs just the locale. AppendKeyAndLower() is the batch path, with a shortcut
 * for ASCII and stack buffers for short names.
 */
#include "platform/text/name_collator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <array>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdk/device_services.h"

namespace el {

struct NameCollator::Impl {
    icu::Locale locale;
    std::unique_ptr<icu::Collator> collator;  // null when the library could not make one: byte order
    // Plain A-Z to a-z is this culture's lower case of ASCII text (not so for a Turkish "I").
    bool asciiLowerIsPlain = true;

    void SetLocale(icu::Locale to) {
        locale = std::move(to);
        // Read from the member, since `to` has been moved from; the view points into the locale's
        // own storage.
        const std::string_view language = locale.getLanguage();
        asciiLowerIsPlain = language != "tr" && language != "az" && language != "lt";
    }
};

namespace {

icu::Locale LocaleOf(const std::string& culture) {
    // The neutral culture is a valid choice, so it skips the parser and its warning.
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

// A buffer on the stack for the usual short name, on the heap past that.
template <class T>
class Scratch {
public:
    // The pointer holds until the next Get(). Contents are not carried over when a larger size
    // moves from the array to the vector, so callers must fill the buffer again.
    T* Get(std::size_t size) {
        if (size <= fixed_.size())
            return fixed_.data();
        more_.resize(size);
        return more_.data();
    }

private:
    std::array<T, 256> fixed_;
    std::vector<T> more_;
};

icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

NameCollator::NameCollator(std::string culture)
    : culture_(std::move(culture)), impl_(std::make_unique<Impl>()) {
    impl_->SetLocale(LocaleOf(culture_));
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(impl_->locale, status));
    // ICU's fallback warnings do not count as failures, so a culture without rules of its own
    // keeps the collator it was given.
    if (U_FAILURE(status)) {
        impl_->collator.reset();
        Log::Error("Element names cannot be collated, they sort by code point: " + culture_);
    }
}

NameCollator::NameCollator(std::string culture, std::unique_ptr<Impl> impl)
    : culture_(std::move(culture)), impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr must be able to delete it.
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
    // getSortKey returns the size it needs, closing zero included, even when the buffer is too
    // small. A need of 80 bytes grows the 64 to 80, and the second pass leaves a key of 79.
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

// Pieces are appended without separators: the caller has to note the size of both strings around
// the call to find this name's parts again.
void NameCollator::AppendKeyAndLower(std::string_view name, std::string& keys, std::string& lower) const {
    Impl& impl = *impl_;
    const auto length = static_cast<int32_t>(name.size());
    bool ascii = true;
    for (char c : name)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    const bool plainLower = ascii && impl.asciiLowerIsPlain;
    if (plainLower) {
        // Lowering starts at the old end, so what earlier names left in `lower` stays as it is.
        const std::size_t at = lower.size();
        lower += name;
        for (std::size_t i = at; i < lower.size(); ++i)
            if (lower[i] >= 'A' && lower[i] <= 'Z')
                lower[i] = static_cast<char>(lower[i] - 'A' + 'a');
        if (!impl.collator) {
            keys += name;
            return;
        }
    }
    // The same UTF-16 text as Unicode() gives (a broken sequence becomes U+FFFD).
    Scratch<UChar> textScratch;
    // UTF-16 never takes more units than UTF-8 takes bytes (an "é" is 2 bytes and 1 unit, an emoji
    // 4 and 2), so one unit per byte is enough, plus the terminator.
    UChar* text = textScratch.Get(name.size() + 1);
    int32_t units = length;
    if (ascii) {
        for (std::size_t i = 0; i < name.size(); ++i)
            text[i] = static_cast<UChar>(name[i]);
    } else {
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(text, length + 1, &units, name.data(), length, 0xFFFD, nullptr, &status);
        if (U_FAILURE(status))
            units = 0;
    }
    if (impl.collator) {
        Scratch<uint8_t> keyScratch;
        // Equal to the fixed part of Scratch, so the first try stays on the stack; a longer key
        // reports its size and is made again on the heap.
        auto room = static_cast<int32_t>(256);
        uint8_t* key = keyScratch.Get(static_cast<std::size_t>(room));
        int32_t size = impl.collator->getSortKey(text, units, key, room);
        if (size > room) {
            key = keyScratch.Get(static_cast<std::size_t>(size));
            size = impl.collator->getSortKey(text, units, key, size);
        }
        if (size > 0)
            keys.append(reinterpret_cast<const char*>(key), static_cast<std::size_t>(size) - 1);
    } else {
        keys += name;
    }
    if (plainLower)
        return;
    Scratch<UChar> lowerScratch;
    // Lower case can be longer than the source: in the neutral locale "İ" becomes an "i" and a
    // combining dot. Eight spare units cover a few of these, and the overflow branch allocates the
    // exact length.
    int32_t room = units + 8;
    UChar* lowered = lowerScratch.Get(static_cast<std::size_t>(room));
    UErrorCode status = U_ZERO_ERROR;
    int32_t lowerUnits = u_strToLower(lowered, room, text, units, impl.locale.getName(), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        lowered = lowerScratch.Get(static_cast<std::size_t>(lowerUnits));
        // ICU functions return at once when handed a failed status, so it is cleared before the
        // second try.
        status = U_ZERO_ERROR;
        lowerUnits = u_strToLower(lowered, lowerUnits, text, units, impl.locale.getName(), &status);
    }
    if (U_FAILURE(status))
        return;
    const std::size_t at = lower.size();
    // Three bytes per unit is the worst case, as a surrogate pair needs 4 bytes for its 2 units.
    // Ten units reserve 30 bytes, and the last resize cuts the string to what was written, or back
    // to its old end on failure.
    lower.resize(at + static_cast<std::size_t>(lowerUnits) * 3);
    int32_t bytes = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(lower.data() + at, lowerUnits * 3, &bytes, lowered, lowerUnits, 0xFFFD, nullptr,
                       &status);
    lower.resize(U_FAILURE(status) ? at : at + static_cast<std::size_t>(bytes));
}

std::unique_ptr<NameCollator> NameCollator::Clone() const {
    auto impl = std::make_unique<Impl>();
    // Going through SetLocale() also works out asciiLowerIsPlain for the copy. A missing collator
    // stays missing, so the clone orders names as its source does.
    impl->SetLocale(impl_->locale);
    if (impl_->collator)
        impl->collator.reset(impl_->collator->clone());
    return std::unique_ptr<NameCollator>(new NameCollator(culture_, std::move(impl)));
}

}  // namespace el
