// Find by typing in the template list with the 38 built-ins and 1,000 of the user's templates:
// the match over every name, and a whole keystroke through the list as the user types it
// (match, hiding and showing rows, the highlight rule). The goal is 2 ms per keystroke.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "picture/list_box.h"
#include "picture/template_catalog.h"
#include "picture/template_list_filter.h"
#include "picture/template_search.h"

namespace {

constexpr int kUserTemplates = 1000;

// Names like people give them: built-in words, other Chinese words, numbers and Latin letters.
std::vector<std::string> Names() {
    const char* words[] = {"表情",   "狗头",     "猫猫",   "无语", "震惊",
                           "开心",   "打工人",   "Doge",   "摸鱼", "熊猫头",
                           "蘑菇头", "reaction", "哈哈哈", "吃瓜", "点赞"};
    std::vector<std::string> names;
    for (const qc::TemplateEntry& entry : qc::TemplateCatalog()) names.push_back(entry.itemText);
    for (int i = 0; i < kUserTemplates; ++i)
        names.push_back(std::string(words[i % 15]) + words[(i / 15) % 15] + std::to_string(i));
    return names;
}

void BM_MatchEveryName(benchmark::State& state) {
    auto reader = qc::PinyinReader::Create();
    if (!reader) return state.SkipWithError(reader.error().c_str());
    std::vector<qc::SearchKey> keys;
    for (const std::string& name : Names()) keys.push_back((*reader)->keyOf(name));
    const char* typed[] = {"x", "xm", "xmt", "xiongmao", "熊猫", "mgt1", "k"};
    std::size_t i = 0;
    for (auto _ : state) {
        const qc::TemplateQuery query(typed[i++ % std::size(typed)]);
        int shown = 0;
        for (const qc::SearchKey& key : keys) shown += query.matches(key);
        benchmark::DoNotOptimize(shown);
    }
    state.SetLabel(std::to_string(keys.size()) + " names, per keystroke");
}
BENCHMARK(BM_MatchEveryName)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeInTheList(benchmark::State& state) {
    qc::ListBox list;
    for (const std::string& name : Names()) list.addItem(QString::fromStdString(name));
    list.resize(220, 168);
    list.show();
    static_cast<void>(QTest::qWaitForWindowExposed(&list));
    auto* filter = new qc::TemplateListFilter(&list);
    filter->preparePinyin();
    if (!QTest::qWaitFor([&] { return filter->pinyinReady(); }, 60000))
        return state.SkipWithError("the pinyin never arrived");
    // Typing "xmt" letter by letter and taking it back: six keystrokes a round.
    const Qt::Key keys[] = {Qt::Key_X,         Qt::Key_M,         Qt::Key_T,
                            Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    std::size_t i = 0;
    for (auto _ : state) {
        QTest::keyClick(&list, keys[i++ % std::size(keys)], Qt::NoModifier);
    }
    state.SetLabel(std::to_string(list.count()) + " rows, per keystroke");
}
BENCHMARK(BM_KeystrokeInTheList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
