#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qc {

// Orders template names as a Chinese file manager does: each Chinese character counts as its
// pinyin, so Latin and Chinese names interleave ("aa", "蓝天2", "mm"), and numbers go by their
// value ("蘑菇头2" before "蘑菇头10"). Names that read the same are then ordered by ICU's Chinese
// collation. Safe to share between threads; building one takes a good part of a second.
class NameOrder {
  public:
    static Result<NameOrder> Create();
    NameOrder(NameOrder&&) noexcept;
    NameOrder& operator=(NameOrder&&) noexcept;
    ~NameOrder();

    bool less(std::string_view utf8A, std::string_view utf8B) const;

  private:
    struct Icu;
    NameOrder();
    std::unique_ptr<Icu> m_icu;
};

// The longest file-name stem a template may have, in UTF-8 bytes; room is left for " (9999)"
// and an extension within the usual 255-byte limit.
constexpr std::size_t kMaxTemplateNameBytes = 200;

// A template's file-name stem from a name the user typed: path separators and characters other
// systems refuse become "_", control characters go, surrounding spaces and leading dots go (no
// hidden files, no "..") and an over-long name is cut at a character boundary. Fails when
// nothing is left.
Result<std::string> CleanTemplateName(std::string_view utf8Typed);

}  // namespace qc
