/*
 * Builds search keys for names and matches typed text against them. A key holds one unit per
 * non-space character: the lower-cased code point and, for pinyin keys, that character's syllable.
 * PlainSearchKey leaves the syllables empty. PinyinReader::keyOf fills them from a cache,
 * transliterating each Han character the first time it is seen. TemplateQuery lowers and strips
 * the typed text once, and matches it against a key in one pass.
 */
#include "picture/template_search.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace qc {
namespace {

// Calls `visit` with each code point of the UTF-8 text in lower case; bytes that are not UTF-8
// count as U+FFFD, so a broken name still gets a key.
template <typename Visit>
void ForEachLowerCodePoint(std::string_view utf8, Visit visit) {
    const auto* s = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = std::int32_t(std::min<std::size_t>(utf8.size(), INT32_MAX));
    std::int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // Ill-formed bytes count as U+FFFD.
        if (c < 0) c = 0xFFFD;
        visit(char32_t(u_tolower(c)));
    }
}

bool IsSpace(char32_t c) {
    return u_isUWhiteSpace(UChar32(c));
}

}  // namespace

SearchKey PlainSearchKey(std::string_view utf8Name) {
    SearchKey key;
    ForEachLowerCodePoint(utf8Name, [&](char32_t c) {
        if (!IsSpace(c)) key.push_back({c, {}});
    });
    return key;
}

struct PinyinReader::Icu {
    std::unique_ptr<icu::Transliterator> transliterator;
};

PinyinReader::PinyinReader(std::unique_ptr<Icu> icu) : m_icu(std::move(icu)) {}
PinyinReader::~PinyinReader() = default;

Result<std::unique_ptr<PinyinReader>> PinyinReader::Create() {
    UErrorCode status = U_ZERO_ERROR;
    // Latin-ASCII takes the tone marks off, so that typing plain letters finds the syllable.
    std::unique_ptr<icu::Transliterator> transliterator(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transliterator)
        return Fail(std::string("ICU has no Han-Latin transliteration: ") + u_errorName(status));
    auto icu = std::make_unique<Icu>();
    icu->transliterator = std::move(transliterator);
    return std::unique_ptr<PinyinReader>(new PinyinReader(std::move(icu)));
}

const std::string& PinyinReader::syllableOf(char32_t character) {
    auto found = m_syllables.find(character);
    if (found != m_syllables.end()) return found->second;
    std::string syllable;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(UChar32(character), &status);
    // Only Han characters are transliterated. Others are cached with an empty syllable, so their
    // script is looked up once.
    if (U_SUCCESS(status) && script == USCRIPT_HAN) {
        icu::UnicodeString text{UChar32(character)};
        m_icu->transliterator->transliterate(text);
        std::string latin;
        text.toUTF8String(latin);
        // Only ASCII letters are kept, lower-cased; any spaces, apostrophes or other characters in
        // ICU's output are dropped.
        for (char c : latin)
            if (c >= 'a' && c <= 'z')
                syllable += c;
            else if (c >= 'A' && c <= 'Z')
                syllable += char(c - 'A' + 'a');
    }
    return m_syllables.emplace(character, std::move(syllable)).first->second;
}

SearchKey PinyinReader::keyOf(std::string_view utf8Name) {
    SearchKey key = PlainSearchKey(utf8Name);
    for (NameUnit& unit : key) unit.syllable = syllableOf(unit.character);
    return key;
}

TemplateQuery::TemplateQuery(std::string_view utf8Typed) {
    ForEachLowerCodePoint(utf8Typed, [&](char32_t c) {
        if (!IsSpace(c)) m_query.push_back(c);
    });
    // reach[p] marks that the first p typed characters match a run of units ending just before the
    // current unit.
    m_reach.resize(m_query.size() + 1);
    m_next.resize(m_query.size() + 1);
}

bool TemplateQuery::matches(const SearchKey& key) const {
    const std::size_t n = m_query.size();
    if (n == 0) return true;
    std::fill(m_reach.begin(), m_reach.end(), 0);
    // A match is a run of consecutive units, each giving either its character or a non-empty start
    // of its syllable. Example: "lt" against 蓝天: "l" starts "lan", which sets reach[1]; then "t"
    // starts "tian", giving p+k+1 == 2 == n, a match.
    for (const NameUnit& unit : key) {
        m_reach[0] = 1;  // a match may begin at any character
        std::fill(m_next.begin(), m_next.end(), 0);
        for (std::size_t p = 0; p < n; ++p) {
            if (!m_reach[p]) continue;
            if (m_query[p] == unit.character) {
                if (p + 1 == n) return true;
                m_next[p + 1] = 1;
            }
            // Any non-empty start of the syllable: initials, whole syllables and the last one
            // half typed.
            for (std::size_t k = 0; k < unit.syllable.size() && p + k < n; ++k) {
                if (m_query[p + k] != char32_t(unit.syllable[k])) break;
                if (p + k + 1 == n) return true;
                m_next[p + k + 1] = 1;
            }
        }
        // The positions reached through this unit become the start points for the next unit;
        // anything not carried forward ends there.
        std::swap(m_reach, m_next);
    }
    return false;
}

}  // namespace qc
