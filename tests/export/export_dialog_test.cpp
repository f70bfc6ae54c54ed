#include <gtest/gtest.h>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

#include "caption/edit_box.h"
#include "export/export_choices_kept.h"
#include "export/export_dialog.h"
#include "export/save_as.h"
#include "export/test_window.h"
#include "formats/gif_builder.h"
#include "picture/formats/animation.h"
#include "picture/formats/animation_length.h"
#include "picture/formats/picture_decoder.h"
#include "shell/export_wiring.h"

namespace qc {
namespace {

using test::TestWindow;

// Generous: a fitted save makes several full encodes, slow under the sanitizers.
constexpr int kWaitMs = 300000;

// A busy animation (noise in many colours on every frame) that no limit below its own size
// fits without the search turning something down.
QByteArray NoisyGif(int frames, int width = 96, int height = 72) {
    test::GifRecipe recipe;
    recipe.width = width, recipe.height = height;
    for (int i = 0; i < 64; ++i)
        recipe.globalPalette.push_back(std::uint32_t(i * 0x040404 + (i % 7) * 0x200000));
    for (int i = 0; i < frames; ++i) {
        test::GifFrameRecipe f;
        f.width = width, f.height = height;
        f.indices = test::PatternIndices(width, height, 64, unsigned(i + 1));
        f.delay = 25;
        recipe.frames.push_back(std::move(f));
    }
    const auto bytes = test::BuildGif(recipe);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<std::uint8_t> Bytes(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

class ExportDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CACHE_HOME", (m_home.path() + "/cache").toUtf8());
        SaveExportChoices(ExportChoices{});
        m_window = std::make_unique<TestWindow>();
        ui().exports.chooseSavePath = [this](QWidget*, const QString&, const QString&,
                                             const QString&, QString*) { return m_answer; };
    }
    void TearDown() override { SaveExportChoices(ExportChoices{}); }
    WindowParts& ui() { return m_window->ui(); }

    void showGif(const QByteArray& gif) {
        ui().picture.box->assignPicture(gif);
        ASSERT_TRUE(ui().picture.box->decodedPicture().animation);
        ui().caption.editor->writeText(QStringLiteral("测试"));
    }

    // Ctrl+E as the user presses it, and the dialog it opens once its first estimate shows.
    ExportDialog* openWithKey() {
        QTest::keyClick(&m_window->window, Qt::Key_E, Qt::ControlModifier);
        ExportDialog* dialog = nullptr;
        const auto found = [&] {
            dialog = m_window->window.findChild<ExportDialog*>();
            return dialog != nullptr;
        };
        EXPECT_TRUE(QTest::qWaitFor(found, kWaitMs));
        if (!dialog) return nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return dialog->estimateLabel()->text().startsWith("预计"); }, kWaitMs))
            << dialog->estimateLabel()->text().toStdString();
        return dialog;
    }

    // Saves through the dialog to `name` in the home folder; the outcome line after it.
    QString saveAs(ExportDialog* dialog, const QString& name) {
        m_answer = m_home.filePath(name);
        QSignalSpy ended(dialog, &ExportDialog::exportEnded);
        dialog->save();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWaitMs));
        return dialog->outcomeLabel()->text();
    }

    QTemporaryDir m_home;
    QString m_answer;
    std::unique_ptr<TestWindow> m_window;
};

// Ctrl+E opens the dialog; the estimate follows the settings (lower quality, smaller file), and
// the choices stay for the next time it opens.
TEST_F(ExportDialogTest, CtrlEOpensItAndTheEstimateFollowsTheSettings) {
    showGif(NoisyGif(4));
    ExportDialog* dialog = openWithKey();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->formatBox()->currentText(), QStringLiteral("GIF"));
    const QString first = dialog->estimateLabel()->text();

    QSignalSpy shown(dialog, &ExportDialog::estimateShown);
    dialog->qualitySlider()->setValue(5);
    dialog->scaleBox()->setValue(50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() >= 1; }, kWaitMs));
    // Only the estimate of the last change is shown: the two changes came within the settle.
    EXPECT_EQ(shown.count(), 1);
    EXPECT_NE(dialog->estimateLabel()->text(), first);
    dialog->close();
    QTest::qWait(0);

    EXPECT_EQ(LoadExportChoices().quality, 5);
    EXPECT_EQ(LoadExportChoices().scalePercent, 50);
}

// With a size limit the saved file is within it, still plays as long, and the dialog says
// what the search chose.
TEST_F(ExportDialogTest, ALimitIsMetAndTheChoiceIsTold) {
    showGif(NoisyGif(3, 64, 48));
    ExportDialog* dialog = openWithKey();
    ASSERT_TRUE(dialog);
    const QString free = saveAs(dialog, QStringLiteral("free"));
    const QByteArray whole = Read(m_home.filePath(QStringLiteral("free.gif")));
    ASSERT_FALSE(whole.isEmpty()) << free.toStdString();

    const int limitKb = int(whole.size() / 1024 / 3);
    dialog->presetBox()->setCurrentIndex(dialog->presetBox()->findData(int(SizePreset::Custom)));
    dialog->customBox()->setValue(limitKb);
    const QString told = saveAs(dialog, QStringLiteral("fitted.gif"));
    const QByteArray fitted = Read(m_home.filePath(QStringLiteral("fitted.gif")));
    ASSERT_FALSE(fitted.isEmpty()) << told.toStdString();
    EXPECT_LE(fitted.size(), limitKb * 1024);
    EXPECT_TRUE(told.contains(QStringLiteral("质量"))) << told.toStdString();
    EXPECT_TRUE(told.startsWith(QStringLiteral("已保存 fitted.gif"))) << told.toStdString();
    const auto before = MeasureAnimation(Bytes(whole));
    const auto after = MeasureAnimation(Bytes(fitted));
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(double(after->durationMs), double(before->durationMs), 250.0);

    // WhatsApp takes 512 × 512 animated WebP stickers of at most 500 KB.
    dialog->presetBox()->setCurrentIndex(dialog->presetBox()->findData(int(SizePreset::WhatsApp)));
    EXPECT_EQ(dialog->formatBox()->currentText(), QStringLiteral("动态 WebP"));
    saveAs(dialog, QStringLiteral("sticker"));
    const QByteArray sticker = Read(m_home.filePath(QStringLiteral("sticker.webp")));
    ASSERT_FALSE(sticker.isEmpty());
    EXPECT_LE(sticker.size(), 500 * 1024);
    auto decoded = DecodePicture(Bytes(sticker));
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->width(), 512);
    EXPECT_EQ(decoded->height(), 512);
    EXPECT_TRUE(decoded->animation);
}

// A folder that is not there fails in Chinese and writes nothing; a limit nothing can meet
// fails rather than writing a larger file.
TEST_F(ExportDialogTest, FailuresAreToldAndLeaveNoFile) {
    showGif(NoisyGif(2, 48, 36));
    ExportDialog* dialog = openWithKey();
    ASSERT_TRUE(dialog);
    const QString told = saveAs(dialog, QStringLiteral("missing/x.gif"));
    EXPECT_TRUE(told.startsWith(QStringLiteral("保存失败："))) << told.toStdString();
    EXPECT_EQ(ui().exports.saveButton->text(), QStringLiteral("保存失败!!"));
    const QStringList left = QDir(m_home.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();

    auto source = CaptureExportSource(MemeOfWindow(ui()));
    ASSERT_TRUE(source);
    ExportPlan plan;
    plan.kind = ExportKind::Png;
    plan.maxBytes = 1;
    EXPECT_FALSE(EncodeExport(*source, plan));
}

// Ctrl+Shift+C copies with the dialog's choices: the animated WebP on the clipboard and as a
// file in the cache folder. 另存为… with the WebP type keeps an animation animated too.
TEST_F(ExportDialogTest, CopyWithChoicesAndSaveAsKeepTheAnimationAsWebp) {
    showGif(NoisyGif(3, 48, 36));
    ExportChoices choices;
    choices.kind = ExportKind::AnimatedWebp;
    SaveExportChoices(choices);
    QTest::keyClick(&m_window->window, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ui().exports.copyButton->text() == QStringLiteral("复制成功!!"); }, kWaitMs))
        << ui().exports.copyButton->text().toStdString();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    auto copied = DecodePicture(Bytes(data->data(QStringLiteral("image/webp"))));
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_TRUE(copied->animation);
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_TRUE(data->urls().front().toLocalFile().endsWith(QStringLiteral(".webp")));

    m_answer = m_home.filePath(QStringLiteral("saved.webp"));
    bool worked = false;
    OnSaveAsRequested(ui().exports, [&](bool ok) { worked = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return worked; }, kWaitMs));
    auto saved = DecodePicture(Bytes(Read(m_answer)));
    ASSERT_TRUE(saved) << saved.error();
    ASSERT_TRUE(saved->animation);
    EXPECT_EQ(saved->animation->frames().size(), 3u);
}

// The choices kept between runs come back as they were; whatever a damaged or hand-edited file
// holds instead reads as the default, field by field.
TEST(ExportChoicesKept, RoundTripAndDamagedValues) {
    ExportChoices picked;
    picked.kind = ExportKind::AnimatedWebp;
    picked.preset = SizePreset::Custom;
    picked.customKb = 300;
    picked.quality = 42;
    picked.scalePercent = 50;
    picked.fpsCap = 12;
    EXPECT_EQ(ExportChoicesFromMap(ExportChoicesToMap(picked)), picked);
    // A settings file gives its values back as text.
    QVariantMap asText;
    for (auto [key, value] : ExportChoicesToMap(picked).asKeyValueRange())
        asText.insert(key, value.toString());
    EXPECT_EQ(ExportChoicesFromMap(asText), picked);

    const QVariantMap damaged{{"format", "tiff"},    {"preset", 3},
                              {"customKb", "-5"},    {"quality", "101"},
                              {"scalePercent", "x"}, {"fpsCap", QByteArray("\xff")}};
    EXPECT_EQ(ExportChoicesFromMap(damaged), ExportChoices());
    EXPECT_EQ(ExportChoicesFromMap({}), ExportChoices());
}

}  // namespace
}  // namespace qc
