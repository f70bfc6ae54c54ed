#include "picture/template_names.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace qc {

struct NameOrder::Icu {
    std::unique_ptr<icu::Collator> collator;
};

NameOrder::NameOrder() = default;
NameOrder::NameOrder(NameOrder&&) noexcept = default;
NameOrder& NameOrder::operator=(NameOrder&&) noexcept = default;
NameOrder::~NameOrder() = default;

Result<NameOrder> NameOrder::Create() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::getChinese(), status));
    if (U_FAILURE(status) || !collator)
        return Fail(std::string("ICU has no Chinese collation: ") + u_errorName(status));
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) return Fail("ICU cannot order numbers by value");
    NameOrder order;
    order.m_icu = std::make_unique<Icu>();
    order.m_icu->collator = std::move(collator);
    return order;
}

bool NameOrder::less(std::string_view utf8A, std::string_view utf8B) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = m_icu->collator->compareUTF8(
        icu::StringPiece(utf8A.data(), std::int32_t(utf8A.size())),
        icu::StringPiece(utf8B.data(), std::int32_t(utf8B.size())), status);
    // Names the collation holds equal (or cannot compare) still need one fixed order.
    if (U_FAILURE(status) || result == UCOL_EQUAL) return utf8A < utf8B;
    return result == UCOL_LESS;
}

Result<std::string> CleanTemplateName(std::string_view utf8Typed) {
    std::string cleaned;
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8Typed.data());
    const auto length = std::int32_t(std::min<std::size_t>(utf8Typed.size(), 1 << 20));
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c < 0 || u_iscntrl(c) || c == 0x2028 || c == 0x2029) continue;
        // Names are kept fit for every system the folder may be copied to, not only ours.
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|') {
            cleaned += '_';
            continue;
        }
        cleaned.append(utf8Typed.substr(std::size_t(start), std::size_t(i - start)));
    }
    auto isTrimmed = [](char c) { return c == ' ' || c == '\t' || c == '.'; };
    std::size_t begin = 0;
    while (begin < cleaned.size() && isTrimmed(cleaned[begin])) ++begin;
    std::size_t end = cleaned.size();
    while (end > begin && (cleaned[end - 1] == ' ' || cleaned[end - 1] == '\t')) --end;
    cleaned = cleaned.substr(begin, end - begin);
    if (cleaned.size() > kMaxTemplateNameBytes) {
        std::size_t cut = kMaxTemplateNameBytes;
        // Back to the first byte of a character, never into its middle.
        while (cut > 0 && (std::uint8_t(cleaned[cut]) & 0xC0) == 0x80) --cut;
        cleaned.resize(cut);
        while (!cleaned.empty() && cleaned.back() == ' ') cleaned.pop_back();
    }
    if (cleaned.empty()) return Fail("the name is empty");
    return cleaned;
}

}  // namespace qc
