/*
 * Checks the skin files the build places under SetUp in TINTONIA_BIN_DIR, and the two tools that
 * make and show them. Every CONTROL rectangle in the layout must lie on the ConsonaIcon sheet in
 * Image1.cif, and each background in Image2.cif must be at least as large as the window using it.
 * tna-skingen must add extra PPM sheets to Image1.cif, and tna-skin-gallery must render a PNG
 * picture.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "ControlImages.h"
#include "LayoutIni.h"
#include "SkinArchive.h"

namespace {

// Every path below starts from this folder, which ends in a slash.
const std::string kSetup = std::string(TINTONIA_BIN_DIR) + "/SetUp/";

TEST(SkinOutput, EveryControlPictureLiesOnTheSheet)
{
    LayoutIni layout;
    const FileResult opened = layout.Open((kSetup + "UI_ControlIcon.ini").c_str());
    ASSERT_TRUE(opened) << opened.error;
    SkinArchive archive;
    // The note must be empty as well as the result ok, since a bad record only adds a note to a
    // successful load.
    const FileResult read = archive.Load(kSetup + "Image/Image1.cif", "");
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(read.note.empty()) << read.note;
    const ui::Image* sheet = archive.Get("ConsonaIcon");
    ASSERT_NE(sheet, nullptr);
    // Sizes the windows rely on; the rest only need to exist.
    const std::map<std::string, std::pair<int, int>> sizes = {{"SLIDE_CONT", {202, 6}}, {"SLIDE_CONT_DIS", {202, 6}},
        {"WHITE_KEYBORAD1_ON", {22, 119}}, {"WHITE_KEYBORAD2_OFF", {22, 119}}, {"WHITE_KEYBORAD3_ON", {22, 119}},
        {"BLACK_KEYBORAD1_OFF", {15, 70}}, {"CHORD_PLAY_ON", {28, 27}}, {"OK_OFF", {51, 27}},
        {"TOFAVORITE_ON", {28, 26}}, {"AUTOCONT_PLUS_DIS", {25, 17}}, {"CHORD_ON", {110, 49}},
        {"PREVIEW_COLOR", {27, 26}}, {"COLORBAND", {185, 9}}, {"CONSONACHORD", {342, 14}}, {"HAND_ON", {27, 27}},
        {"ROTATE_OFF", {70, 27}}, {"PLAY_ON", {28, 24}}, {"PAUSE_ON", {28, 24}}, {"PAUSE_OFF", {28, 24}}};
    // The two key lists together must name 82 pictures; each must be a non-empty rectangle in the
    // layout lying inside the sheet.
    std::vector<std::string> keys(kControlImageKeys.begin(), kControlImageKeys.end());
    keys.insert(keys.end(), kPianoKeyImageKeys.begin(), kPianoKeyImageKeys.end());
    ASSERT_EQ(keys.size(), 82u);
    for (const std::string& key : keys) {
        const LayoutValue v = layout.Lookup("CONTROL", key);
        ASSERT_EQ(v.kind, LayoutValue::Kind::Rectangle) << key;
        EXPECT_GE(v.rect.left, 0) << key;
        EXPECT_GE(v.rect.top, 0) << key;
        EXPECT_LE(v.rect.right, sheet->Width()) << key;
        EXPECT_LE(v.rect.bottom, sheet->Height()) << key;
        EXPECT_FALSE(v.rect.IsEmpty()) << key;
        // Only keys listed in sizes are held to an exact width and height.
        if (auto it = sizes.find(key); it != sizes.end()) {
            EXPECT_EQ(std::make_pair(v.rect.Width(), v.rect.Height()), it->second) << key;
        }
    }
    // Loading the table must then succeed, and every entry of controlImages is checked valid.
    ASSERT_TRUE(LoadControlImages((kSetup + "UI_ControlIcon.ini").c_str(), (kSetup + "Image/Image1.cif").c_str()));
    for (const SkinImage& image : controlImages) EXPECT_TRUE(image.IsValid());
    // Where a piano key is not key-shaped it is see-through.
    EXPECT_EQ(ControlImage("MAIN_PT").Picture().GetPixel(0, 0), 0xFF0000u);
}

TEST(SkinOutput, EveryBackgroundFitsItsWindow)
{
    // Each entry gives the smallest width and height the background may have.
    const std::map<std::string, std::pair<int, int>> minimum = {{"Back_Main", {346, 426}},
        {"Back_Mode_Consona", {346, 266}}, {"Back_Mode_Music", {346, 266}}, {"Back_Mode_Edit", {346, 266}},
        {"Back_Chord", {333, 118}}, {"Back_KeyBoard", {317, 218}}, {"Back_ColorPicker", {207, 228}},
        {"Back_ColorScheme_Up", {420, 93}}, {"Back_ColorScheme_Down", {420, 40}}, {"Back_Fav", {352, 110}},
        {"Circle_HLS", {184, 184}}, {"Circle_HSV", {184, 184}}, {"Edit_Hls", {147, 114}}, {"Edit_Hsv", {146, 114}},
        {"Edit_Bar", {193, 115}}};
    SkinArchive archive;
    for (const auto& [name, size] : minimum) {
        // Each background is loaded alone by name, so Get("") returns it.
        ASSERT_TRUE(archive.Load(kSetup + "Image/Image2.cif", name));
        const ui::Image* image = archive.Get("");
        ASSERT_NE(image, nullptr) << name;
        EXPECT_GE(image->Width(), size.first) << name;
        EXPECT_GE(image->Height(), size.second) << name;
        // The bottom-left pixel must not be 0xFF0000, the colour the tests treat as see-through.
        EXPECT_EQ(image->GetPixel(0, image->Height() - 1) == 0xFF0000u, false) << name << " shows the key colour";
    }
    archive.Load(kSetup + "Image/Image2.cif", "Circle_HLS");
    EXPECT_EQ(archive.Get("")->Width(), 184);
    EXPECT_EQ(archive.Get("")->Height(), 184);
    EXPECT_EQ(archive.Get("")->GetPixel(91, 92), ui::Rgb(223, 223, 223));  // the inner area
}

TEST(SkinOutput, ExtraSheetsJoinTheControlArchive)
{
    QTemporaryDir dir;
    const QString ppm = dir.filePath("chords.ppm");
    {
        QFile file(ppm);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 3 x 1: red, pure blue (see-through), a grey.
        file.write(QByteArray("P6\n# chord icons\n3 1\n255\n") + QByteArray("\xFF\x00\x00\x00\x00\xFF\x40\x41\x42", 9));
    }
    // Starts tna-skingen writing into the temporary folder with one NAME=path extra sheet, waits
    // up to 60 seconds and returns its exit code.
    auto run = [&](const QString& extra) {
        QProcess generator;
        generator.start(QString(TINTONIA_BIN_DIR) + "/tna-skingen", {"--out", dir.path(), "--extra", extra});
        generator.waitForFinished(60000);
        return generator.exitCode();
    };
    // With the PPM given as ConsonaChord, Image1.cif holds the usual sheet and the new one, whose
    // pure blue pixel reads back as 0xFF0000.
    ASSERT_EQ(run("ConsonaChord=" + ppm), 0);
    SkinArchive archive;
    ASSERT_TRUE(archive.Load(dir.filePath("Image/Image1.cif").toStdString(), ""));
    EXPECT_NE(archive.Get("ConsonaIcon"), nullptr);
    const ui::Image* chords = archive.Get("ConsonaChord");
    ASSERT_NE(chords, nullptr);
    EXPECT_EQ(chords->GetPixel(0, 0), ui::Rgb(255, 0, 0));
    EXPECT_EQ(chords->GetPixel(1, 0), 0xFF0000u);
    EXPECT_EQ(chords->GetPixel(2, 0), ui::Rgb(0x40, 0x41, 0x42));
    // A missing PPM file and an empty sheet name must both give a non-zero exit code.
    EXPECT_NE(run("ConsonaChord=" + dir.filePath("missing.ppm")), 0);
    EXPECT_NE(run("=nothing"), 0);
}

TEST(SkinOutput, GalleryRendersToAPicture)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("gallery.png");
    QProcess gallery;
    // The gallery tool reads the SetUp folder and writes the PNG, which must be at least 700
    // pixels each way.
    gallery.start(
        QString(TINTONIA_BIN_DIR) + "/tna-skin-gallery", {"--setup", QString::fromStdString(kSetup), "--png", png});
    ASSERT_TRUE(gallery.waitForFinished(60000));
    EXPECT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();
    const QImage image(png);
    EXPECT_GE(image.width(), 700);
    EXPECT_GE(image.height(), 700);
}

}  // namespace
