// tna-skingen: draws the skin and writes SetUp/Image/Image1.cif (the control
// sheet "ConsonaIcon" plus extra sheets handed in with --extra NAME=file.ppm),
// SetUp/Image/Image2.cif (window backgrounds, colour circles, frames) and
// SetUp/UI_ControlIcon.ini (where each control picture lies on the sheet).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "CifWriter.h"
#include "SkinParts.h"

namespace {

// Prints the reason to stderr and returns 1, which main passes on as its exit code.
int Fail(const std::string& why)
{
    std::fprintf(stderr, "tna-skingen: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text is drawn with QFont, which needs a QGuiApplication to exist.
    QGuiApplication app(argc, argv);
    QString out;
    std::vector<std::pair<std::string, QString>> extras;
    // Each option needs a value after it; any other argument prints the usage and stops.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--extra" && i + 1 < argc) {
            const std::string entry = argv[++i];
            const size_t eq = entry.find('=');
            // Splits at the first '='; an empty name is refused.
            if (eq == std::string::npos || eq == 0)
                return Fail("--extra needs NAME=path, got " + entry);
            extras.emplace_back(entry.substr(0, eq), QString::fromStdString(entry.substr(eq + 1)));
        } else {
            return Fail("usage: tna-skingen --out SETUP_DIR [--extra NAME=sheet.ppm]...");
        }
    }
    if (out.isEmpty())
        return Fail("--out is required");
    if (!QDir().mkpath(out + "/Image"))
        return Fail("cannot create " + out.toStdString() + "/Image");

    // Packed once: the same rectangles go into the sheet and into the ini file, so the two match.
    const PackedSheet packed = PackSheet(ControlPieces(), 512);
    // The control sheet is the first record; extra sheets follow in command-line order.
    std::vector<NamedImage> image1{{"ConsonaIcon", packed.sheet}};
    for (const auto& [name, path] : extras) {
        QImage sheet;
        std::string error;
        if (!ReadPpm(path, sheet, error))
            return Fail(error);
        image1.push_back({name, sheet});
    }
    std::string error;
    if (!WriteArchive(out + "/Image/Image1.cif", image1, error))
        return Fail(error);
    if (!WriteArchive(out + "/Image/Image2.cif", Backgrounds(), error))
        return Fail(error);

    // Right and bottom are left + width and top + height, one past the last pixel, so a 342 x 14
    // piece at the origin is written as (0, 0, 342, 14). Lines end with CR LF.
    QByteArray ini = "// Control pictures on the sheet \"ConsonaIcon\" of Image1.cif: (left, top, right, bottom)\r\n"
                     "[CONTROL]\r\n";
    for (const auto& [key, r] : packed.rects)
        ini += QString("%1 = (%2, %3, %4, %5)\r\n")
                   .arg(QString::fromStdString(key))
                   .arg(r.left())
                   .arg(r.top())
                   .arg(r.left() + r.width())
                   .arg(r.top() + r.height())
                   .toLatin1();
    QFile file(out + "/UI_ControlIcon.ini");
    if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size())
        return Fail("cannot write " + file.fileName().toStdString());
    return 0;
}
