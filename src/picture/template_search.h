#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"

namespace qc {

// One character of a template's name as the search sees it: the character in lower case and,
// for a Chinese character, its pinyin syllable in ASCII without tones.
struct NameUnit {
    char32_t character = 0;
    std::string syllable;
};

// A name made ready for searching once, so that each keystroke is only a scan. Spaces are left
// out, as the query leaves them out.
using SearchKey = std::vector<NameUnit>;

// The name's characters without pinyin, for a search before the pinyin is ready.
SearchKey PlainSearchKey(std::string_view utf8Name);

// Pinyin by ICU's Han-Latin transliteration, each character's syllable worked out once. ICU takes
// a good part of a second to build the transliterator, so make one off the window's thread.
class PinyinReader {
  public:
    static Result<std::unique_ptr<PinyinReader>> Create();
    ~PinyinReader();

    SearchKey keyOf(std::string_view utf8Name);
    // The syllable of one character, empty when it has none.
    const std::string& syllableOf(char32_t character);

  private:
    struct Icu;
    explicit PinyinReader(std::unique_ptr<Icu> icu);

    std::unique_ptr<Icu> m_icu;
    std::unordered_map<char32_t, std::string> m_syllables;
};

// What was typed, ready to be matched against many names: lower case, without spaces.
class TemplateQuery {
  public:
    explicit TemplateQuery(std::string_view utf8Typed);

    bool empty() const { return m_query.empty(); }
    // Whether the name holds the query as a run of its characters where each character is
    // typed as itself or as its syllable, whole or cut short: "熊猫", "xiongmao", "xmt" and
    // "xiongmt" all find 熊猫头1.
    bool matches(const SearchKey& key) const;

  private:
    std::u32string m_query;
    // Which query positions a match reaching the current character may stand at; kept between
    // calls so that a keystroke over a thousand names allocates nothing.
    mutable std::vector<unsigned char> m_reach;
    mutable std::vector<unsigned char> m_next;
};

}  // namespace qc
