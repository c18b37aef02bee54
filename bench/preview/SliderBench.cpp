// A dragged slider of the scheme panel, step by step, to the repainted
// preview: each step is a mouse move on the luminance slider while it is held,
// through the panel's rules and its hand-over of the shown colours to the
// preview, which is then painted at once. Under the offscreen platform, with
// the preview at its size in the program (460 x 610). One run on a 12-megapixel
// photo-like picture with seven places, one on a drawing of 400 objects with
// seven places of 20 objects; both are made here. And a zoom step on the
// picture, for the cost of a view made again.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "ColorSystem.h"
#include "ConsonaPreview.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "MetaWriter.h"
#include "PictureFiles.h"
#include "Placement.h"
#include "ProgramPlaces.h"
#include "RegionOps.h"
#include "SchemePanel.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "ui/Dialogs.h"
#include "ui/UiHarness.h"

namespace harness = ui::harness;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// Seven flat bands of ragged outline over a grain of every colour, as in the
// preview benchmark's photo.
ui::Image Photo()
{
    ui::Image p(kWidth, kHeight);
    uint32_t seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        uint32_t* row = p.Row(y);
        for (int x = 0; x < kWidth; ++x) {
            const double wave = 300 * std::sin(x * 0.004 + y * 0.001) + 120 * std::sin(y * 0.013);
            const int band = int((y + wave) / (kHeight / 7.0));
            seed = seed * 1664525u + 1013904223u;
            row[x] = band >= 0 && band < 7 ? 0x00101010u * uint32_t(band + 2) + 0x20u : (seed >> 8) & 0x00FFFFFF;
        }
    }
    return p;
}

std::string TempPath(const char* ext) { return "/tmp/tna-slider-bench-" + std::to_string(::getpid()) + ext; }

// The program's shared objects and a scheme panel on a bare parent of the
// main window's size, handing its shown colours to a preview of its own.
struct Stage {
    SchemeModel scheme;
    ui::Window main;
    SchemePanel panel;
    CConsonaPreview preview;

    bool Build()
    {
        harness::EnsureApplication();
        // A question from a window must not wait for an answer nobody gives.
        ui::SetMessageBoxHook([](const std::string&, const std::string&, unsigned) { return ui::IDNO; });
        Program().programFolder = TINTONIA_BIN_DIR;
        ShellObjects& shell = Shell();
        shell.consona = std::make_unique<ConsonaSystem>();
        shell.colors = std::make_unique<ColorSystem>();
        shell.setup = std::make_unique<CSetupData>(*shell.colors, Program().SetupFolder());
        LoadControlImages(
            (Program().SetupFolder() + "UI_ControlIcon.ini").c_str(), (Program().ImageFolder() + "Image1.cif").c_str());
        if (!main.Create({0, 0, kMainWidth, kMainClientHeight}, nullptr, ui::WS_POPUP) || !panel.Create(&main, scheme))
            return false;
        harness::ShowTop(main);
        if (!preview.Create({400, 0, 400 + kPreviewWidth, 610}, nullptr, ui::WS_POPUP))
            return false;
        harness::ShowTop(preview);
        panel.hooks.shownChanged = [this](
                                       const SchemeColors& shown, int count) { preview.SetSchemeColors(shown, count); };
        SchemeState& s = scheme.Draft();
        s.colorCount = 7;
        s.schemeColors = s.chordColors = {0x2030C0, 0x30A040, 0xB04020, 0x40C0C0, 0x807060, 0x404850, 0xA0B0C0};
        panel.OnSchemeChanged(7, ModeChord);
        harness::Pump();
        return true;
    }
};

// Holds the luminance slider and moves it between two steps, painting the
// preview after each; fails the run when a step leaves the places' colours.
void DragAndPaint(benchmark::State& state, Stage& stage)
{
    CsSlideCtrl& slider = stage.panel.luminance;
    // The first and the last step the scheme allows, where the track puts them.
    const int last = stage.panel.Logic().view().slider1Max;
    int xs[2] = {-1, -1};
    const ui::Rect area = slider.ActiveArea();
    SlideTrack track = slider.Track();
    for (int x = area.left; x < area.right; ++x) {
        const int index = track.SnapTo(float(x));
        if (index == 1 && xs[0] < 0)
            xs[0] = x;
        if (index == last && xs[1] < 0)
            xs[1] = x;
    }
    if (last < 2 || xs[0] < 0 || xs[1] < 0) {
        state.SkipWithError("the scheme leaves the luminance slider no room");
        return;
    }
    harness::MouseDown(slider, {xs[0], 7});
    harness::Pump();
    int i = 1;
    for (auto _ : state) {
        const auto before = std::as_const(stage.preview.Document()).Places().Colours();
        harness::MouseMove(slider, {xs[i], 7});
        stage.preview.UpdateWindow();
        if (std::as_const(stage.preview.Document()).Places().Colours() == before) {
            state.SkipWithError("a slider step did not reach the preview");
            break;
        }
        i ^= 1;
    }
    harness::MouseUp(slider, {xs[i], 7});
    harness::Pump();
}

// One stage for the whole run: Google Benchmark calls each function more
// than once, and the picture takes seconds to make and read.
Stage* TheStage()
{
    static Stage* stage = [] {
        auto* s = new Stage;
        return s->Build() ? s : nullptr;
    }();
    return stage;
}

bool OpenPicture(Stage& stage)
{
    const ui::Image photo = Photo();
    const std::string path = TempPath(".bmp");
    const bool opened = SaveRasterPicture(path, photo) && stage.preview.OpenSample(path);
    std::remove(path.c_str());
    if (!opened)
        return false;
    std::vector<ui::Region> areas;
    for (int band = 0; band < 7; ++band)
        areas.push_back(RegionOps::Flood(photo, kWidth / 2, int((band + 0.5) * kHeight / 7.0)));
    return bool(stage.preview.Document().ApplyAreas(areas));
}

bool OpenDrawing(Stage& stage)
{
    // 20 x 20 squares in a 1000 x 800 drawing, each row of 20 sharing one brush.
    meta::EmfWriter w(1000, 800);
    for (int row = 0; row < 20; ++row) {
        w.Select(w.CreateBrush(meta::Rgb(40 + row * 10, 120, 200 - row * 5)));
        for (int col = 0; col < 20; ++col) w.Rectangle(col * 50, row * 40, col * 50 + 45, row * 40 + 35);
    }
    const std::string path = TempPath(".emf");
    const meta::Bytes bytes = w.Finish();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    stage.preview.Document().Close();
    const bool opened = stage.preview.OpenSample(path);
    std::remove(path.c_str());
    if (!opened)
        return false;
    // Seven places of 20 objects, from every other column, sharing their
    // brushes with objects outside them.
    std::vector<std::vector<int>> places(7);
    for (int i = 0; i < 140; ++i) places[size_t(i % 7)].push_back((i / 20) * 20 + (i % 20) / 2 * 2);
    return bool(stage.preview.Document().ApplyObjectPlaces(places));
}

// Opens what `open` makes when it is not the picture shown yet, then measures.
void Run(benchmark::State& state, bool (*open)(Stage&), const char* what,
    void (*measure)(benchmark::State&, Stage&) = DragAndPaint)
{
    static bool (*shown)(Stage&) = nullptr;
    Stage* stage = TheStage();
    if (!stage) {
        state.SkipWithError("the windows were not made");
        return;
    }
    if (shown != open) {
        shown = nullptr;
        if (!open(*stage)) {
            state.SkipWithError(what);
            return;
        }
        shown = open;
        stage->preview.UpdateWindow();
    }
    measure(state, *stage);
}

void BM_SliderStepOnPicture(benchmark::State& state) { Run(state, OpenPicture, "the picture did not open"); }
BENCHMARK(BM_SliderStepOnPicture)->Unit(benchmark::kMillisecond);

// A zoom step on the picture (10 % and 20 % in turn), painted: what the view
// costs when it has to be made again from the whole picture's pixels.
void BM_ZoomStepOnPicture(benchmark::State& state)
{
    Run(state, OpenPicture, "the picture did not open", [](benchmark::State& s, Stage& stage) {
        int zoom = 2;
        for (auto _ : s) {
            stage.preview.Document().SetZoom(zoom);
            stage.preview.Invalidate();
            stage.preview.UpdateWindow();
            zoom = 3 - zoom;
        }
        stage.preview.Document().SetZoom(1);
    });
}
BENCHMARK(BM_ZoomStepOnPicture)->Unit(benchmark::kMillisecond);

void BM_SliderStepOnDrawing(benchmark::State& state) { Run(state, OpenDrawing, "the drawing did not open"); }
BENCHMARK(BM_SliderStepOnDrawing)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
