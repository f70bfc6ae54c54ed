/*
 * Orders template names and cleans typed names into file-name stems. Only Create makes a
 * NameOrder. It holds an ICU Chinese collator with numeric ordering and, when ICU offers one, a
 * pinyin reader. less holds a mutex because spelling a name fills the reader's syllable cache.
 * CleanTemplateName walks the typed UTF-8 one character at a time, then trims the result and cuts
 * it to length.
 */
#include "picture/template_names.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "picture/template_search.h"

namespace qc {

struct NameOrder::Icu {
    std::unique_ptr<icu::Collator> collator;
    // Without the transliteration Chinese names still sort by pinyin among themselves.
    std::unique_ptr<PinyinReader> pinyin;
    // The reader learns syllables as names come, and scans and the window share one order.
    std::mutex lock;

    // The name with every Chinese character written as its syllable.
    std::string spelled(std::string_view utf8) {
        std::string out;
        const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
        // ICU takes int32 lengths, so the span is capped at INT32_MAX bytes.
        const auto length = std::int32_t(std::min<std::size_t>(utf8.size(), INT32_MAX));
        std::int32_t i = 0;
        while (i < length) {
            const std::int32_t start = i;
            UChar32 c = 0;
            // U8_NEXT moves i past one character, or past ill-formed bytes with c set negative.
            U8_NEXT(s, i, length, c);
            // Ill-formed bytes and characters with no syllable are copied as they stand. Syllables
            // join with no separator, so "蓝天2" reads "lantian2".
            const std::string& syllable = c >= 0 ? pinyin->syllableOf(char32_t(c)) : std::string();
            if (syllable.empty())
                out.append(utf8.substr(std::size_t(start), std::size_t(i - start)));
            else
                out += syllable;
        }
        return out;
    }

    UCollationResult compare(std::string_view a, std::string_view b) const {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            collator->compareUTF8(icu::StringPiece(a.data(), std::int32_t(a.size())),
                                  icu::StringPiece(b.data(), std::int32_t(b.size())), status);
        // A failed comparison counts as equal, so less falls through to its next test.
        return U_FAILURE(status) ? UCOL_EQUAL : result;
    }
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
    // Numeric ordering makes "蘑菇头2" sort before "蘑菇头10".
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) return Fail("ICU cannot order numbers by value");
    NameOrder order;
    order.m_icu = std::make_unique<Icu>();
    order.m_icu->collator = std::move(collator);
    // Having no pinyin reader is not a failure: less then skips the spelled comparison.
    if (auto pinyin = PinyinReader::Create()) order.m_icu->pinyin = std::move(pinyin.value());
    return order;
}

bool NameOrder::less(std::string_view utf8A, std::string_view utf8B) const {
    // spelled changes the reader's cache, so even this const call needs the lock.
    const std::lock_guard<std::mutex> locked(m_icu->lock);
    UCollationResult result = UCOL_EQUAL;
    // The spelled forms decide first: "aa", "蓝天2" and "mm" compare as "aa", "lantian2" and "mm".
    if (m_icu->pinyin) result = m_icu->compare(m_icu->spelled(utf8A), m_icu->spelled(utf8B));
    if (result == UCOL_EQUAL) result = m_icu->compare(utf8A, utf8B);
    // Names the collation holds equal (or cannot compare) still need one fixed order.
    if (result == UCOL_EQUAL) return utf8A < utf8B;
    return result == UCOL_LESS;
}

Result<std::string> CleanTemplateName(std::string_view utf8Typed) {
    std::string cleaned;
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8Typed.data());
    // Only the first 1 MiB of the typed bytes is read.
    const auto length = std::int32_t(std::min<std::size_t>(utf8Typed.size(), 1 << 20));
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // Ill-formed bytes, control characters and the Unicode line and paragraph separators are
        // dropped.
        if (c < 0 || u_iscntrl(c) || c == 0x2028 || c == 0x2029) continue;
        // Names are kept fit for every system the folder may be copied to, not only ours.
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|') {
            cleaned += '_';
            continue;
        }
        cleaned.append(utf8Typed.substr(std::size_t(start), std::size_t(i - start)));
    }
    // Spaces, tabs and dots are trimmed at the front but only spaces and tabs at the end: "
    // ..notes. " becomes "notes.".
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
