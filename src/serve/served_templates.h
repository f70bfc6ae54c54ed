#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "render/request_meme.h"

namespace qc {

// A template the service offers: a built-in one by its number, or a picture of the user's
// template folder; either read and decoded once when the service starts.
struct ServedTemplate {
    QString id;      // "9" for a built-in one, "user:name" for a user's
    QString name;    // as the window's list shows it
    QString pinyin;  // the name's syllables, "xiong mao 1"
    int width = 0;
    int height = 0;
    bool animated = false;
    std::optional<int> builtInIndex;
    RenderPicture picture;
};

// Every template, loaded once and then only read, by any number of workers at once.
class ServedTemplates {
  public:
    // The built-in templates, then those of `userFolder` (none when it is empty). Files that are
    // no picture we read are left out with a line on stderr.
    static ServedTemplates Load(const QString& userFolder);

    // By id, or by the name the list shows: nothing when no template has it. The text is never
    // taken for a path.
    const ServedTemplate* find(const QString& idOrName) const;
    const std::vector<ServedTemplate>& all() const { return m_templates; }
    // GET /templates's answer, made once.
    const QByteArray& listJson() const { return m_json; }

  private:
    std::vector<ServedTemplate> m_templates;
    QByteArray m_json;
};

}  // namespace qc
