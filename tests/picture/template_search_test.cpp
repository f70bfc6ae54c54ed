/*
 * Checks the tools behind finding and naming templates. These are the pinyin keys a PinyinReader
 * builds for names, and how a TemplateQuery matches typed text against those keys by characters,
 * whole syllables, initials or a mix of them. They also cover the plain keys that work before
 * pinyin is ready, the order used to sort names, and how typed names are cleaned into file names.
 * The pinyin tests share one reader, made once for the suite. Each query runs against the built-in
 * row texts plus three names of the kind a user saves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "picture/template_catalog.h"
#include "picture/template_names.h"
#include "picture/template_search.h"

namespace qc {
namespace {

// Joins the key's units with spaces, writing each unit as its syllable or, when it has none, as
// its own character; "熊猫头1" thus reads "xiong mao tou 1", because the digit carries no syllable.
std::string Syllables(const SearchKey& key) {
    std::string text;
    for (const NameUnit& unit : key) {
        if (!text.empty()) text += ' ';
        text += unit.syllable.empty() ? std::string(1, char(unit.character)) : unit.syllable;
    }
    return text;
}

class PinyinSearch : public testing::Test {
  protected:
    // The reader is made once for every test in the suite. release() hands it to the raw static
    // pointer, which TearDownTestSuite deletes. If Create fails, the ASSERT leaves the pointer
    // null.
    static void SetUpTestSuite() {
        auto made = PinyinReader::Create();
        ASSERT_TRUE(made) << made.error();
        s_reader = std::move(made.value()).release();
    }
    static void TearDownTestSuite() { delete s_reader; }

    // The names, as the list holds them: the built-ins and a few of the user's.
    std::vector<std::string> found(const std::string& typed) {
        // Names are tried in list order, so each expected hit list follows the catalogue's row
        // order, with the three extra names last.
        std::vector<std::string> names;
        for (const TemplateEntry& entry : TemplateCatalog()) names.push_back(entry.itemText);
        for (const char* extra : {"Doge 2", "猫猫 XM", "模板 2026-01-05 101010"})
            names.push_back(extra);
        const TemplateQuery query(typed);
        std::vector<std::string> hits;
        for (const std::string& name : names)
            if (query.matches(s_reader->keyOf(name))) hits.push_back(name);
        return hits;
    }

    static inline PinyinReader* s_reader = nullptr;
};

TEST_F(PinyinSearch, IcuGivesThePinyinPeopleType) {
    EXPECT_EQ(Syllables(s_reader->keyOf("熊猫头1")), "xiong mao tou 1");
    EXPECT_EQ(Syllables(s_reader->keyOf("蘑菇头")), "mo gu tou");
    EXPECT_EQ(Syllables(s_reader->keyOf("女生 2")), "nu sheng 2");  // tone marks and ü go
}

TEST_F(PinyinSearch, FindsByCharactersSyllablesInitialsAndMixes) {
    using Names = std::vector<std::string>;
    const Names pandaHeads{"熊猫头1", "熊猫头2", "熊猫头3"};
    const Names pandas{"熊猫1", "熊猫2", "熊猫3", "熊猫4", "熊猫5", "熊猫6"};
    // The six pandas followed by the three panda heads, the order in which a query that hits all
    // of them returns them.
    auto both = [&] {
        Names all{"熊猫1", "熊猫2", "熊猫3", "熊猫4", "熊猫5", "熊猫6"};
        all.insert(all.end(), pandaHeads.begin(), pandaHeads.end());
        return all;
    }();
    struct Case {
        const char* typed;
        Names expected;
    };
    // "xm" also finds "猫猫 XM" by its own Latin letters, with case ignored. "xmtou3" mixes
    // initials, a whole syllable and a digit. "xmtx" finds nothing because no unit follows 头.
    const Case cases[] = {
        {"熊猫", both},
        {"xm",
         [&] {
             auto n = both;
             n.push_back("猫猫 XM");
             return n;
         }()},
        {"xiongmao", both},
        {"XiongMao", both},
        {"xmt", pandaHeads},
        {"xiongmt", pandaHeads},
        {"xmtou3", {"熊猫头3"}},
        {"熊mt", pandaHeads},
        {"mgt1", {"蘑菇头1", "蘑菇头10", "蘑菇头11"}},
        {"doge2", {"Doge 2"}},
        {"2026-01", {"模板 2026-01-05 101010"}},
        {"k", {}},
        {"xmtx", {}},
        // Syllables must follow each other: 熊 then 头 is no match.
        {"xt", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(found(c.typed), c.expected);
    }
    // "mgt" alone must give all eleven mushroom heads. rfind with position 0 only tests whether
    // the name starts with 蘑菇头.
    const Names mushrooms = found("mgt");
    EXPECT_EQ(mushrooms.size(), 11u);
    for (const std::string& name : mushrooms) EXPECT_EQ(name.rfind("蘑菇头", 0), 0u) << name;
    // Nothing typed (or only spaces): every name.
    EXPECT_EQ(found(" ").size(), TemplateCatalog().size() + 3);
}

TEST(TemplateSearch, CharactersMatchBeforeThePinyinIsReady) {
    // PlainSearchKey has characters but no syllables, so a query in Chinese characters still
    // matches it, while pinyin such as "xmt" cannot.
    const TemplateQuery query("猫头");
    EXPECT_TRUE(query.matches(PlainSearchKey("熊猫头1")));
    EXPECT_FALSE(query.matches(PlainSearchKey("熊猫1")));
    EXPECT_FALSE(TemplateQuery("xmt").matches(PlainSearchKey("熊猫头1")));
    // Bytes that are not UTF-8 still give a key, and no match is made up from them.
    EXPECT_FALSE(TemplateQuery("a").matches(PlainSearchKey("\xff\xfe")));
}

TEST(TemplateNames, SortAsPeopleExpect) {
    auto order = NameOrder::Create();
    ASSERT_TRUE(order) << order.error();
    // The expected order ignores case among Latin names and compares numbers by value: A2 comes
    // before a10 because 2 < 10. Chinese names fall in by pinyin: 阿姨 (a) after aa, 蓝天 (lan)
    // between b1 and mm, 蘑菇 (mo) after mm, and 熊猫 (xiong) last.
    std::vector<std::string> names{"蘑菇头10", "熊猫", "蘑菇头2", "a10",   "A2",
                                   "阿姨",     "b1",   "mm",      "蓝天2", "aa"};
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) { return order->less(a, b); });
    // Chinese by its pinyin among the Latin names, numbers by value in both.
    EXPECT_EQ(names, (std::vector<std::string>{"A2", "a10", "aa", "阿姨", "b1", "蓝天2", "mm",
                                               "蘑菇头2", "蘑菇头10", "熊猫"}));
}

TEST(TemplateNames, TypedNamesBecomeSafeFileNames) {
    struct Case {
        const char* typed;
        const char* expected;  // nullptr: refused
    };
    // Path separators and characters that are not allowed in file names become "_". Leading dots
    // and control characters go, and so do bytes that are not UTF-8. "../../etc/passwd" first
    // becomes ".._.._etc_passwd", and dropping the leading dots then leaves "_.._etc_passwd". A
    // name of only dots or only white space is refused.
    const Case cases[] = {
        {"熊猫头", "熊猫头"},
        {"  我的 模板  ", "我的 模板"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {".hidden", "hidden"},
        {"..", nullptr},
        {"", nullptr},
        {"  \t ", nullptr},
        {"tab\there\nnew", "tabherenew"},
        {"bad\xff utf8", "bad utf8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto cleaned = CleanTemplateName(c.typed);
        if (!c.expected) {
            EXPECT_FALSE(cleaned);
        } else {
            ASSERT_TRUE(cleaned) << cleaned.error();
            EXPECT_EQ(*cleaned, c.expected);
        }
    }
    // A name too long for a file is cut, never inside a character.
    std::string longName;
    // One hundred copies of a three-byte UTF-8 character make 300 bytes. A result whose size is
    // still a multiple of three shows that no character was split.
    for (int i = 0; i < 100; ++i) longName += "猫";
    auto cut = CleanTemplateName(longName);
    ASSERT_TRUE(cut);
    EXPECT_LE(cut->size(), kMaxTemplateNameBytes);
    EXPECT_EQ(cut->size() % 3, 0u);
}

}  // namespace
}  // namespace qc
