/*
 * Answers the palette report's questions by forwarding to the program's ColorSystem, ColorTables
 * and MonitorState, which ProgramReportSource only refers to. StandaloneReportSource owns all
 * three objects, loads the monitor settings and colour tables from a setup folder, and falls back
 * to the sRGB monitor when the settings cannot be read. Problems are described in the optional
 * note instead of making construction fail. MakeProgramReportSource hands the standalone source
 * out through the ReportColorSource interface.
 */
#include "ProgramReportSource.h"

#include "ColorSystem.h"
#include "ColorTables.h"
#include "MonitorState.h"

#include <cmath>

ProgramReportSource::ProgramReportSource(
    const ColorSystem& colorSystem, ColorTables& tables, const MonitorState& monitor)
    : colorSystem_(colorSystem),
      tables_(tables),
      monitor_(monitor)
{
}

std::string ProgramReportSource::ProfileName() const { return monitor_.profilePath; }

std::string ProgramReportSource::WhitePointName() const { return monitor_.whitePointName; }

std::array<double, 3> ProgramReportSource::Gammas() const
{
    return {monitor_.gammas[0], monitor_.gammas[1], monitor_.gammas[2]};
}

std::array<double, 3> ProgramReportSource::Lab(uint32_t color) const { return monitor_.Lab(color); }

std::array<float, 4> ProgramReportSource::Cmyk(uint32_t color) const
{
    const CMYKINFO cmyk = colorSystem_.RgbToCmyk(color);
    return {cmyk.cyan, cmyk.magenta, cmyk.yellow, cmyk.black};
}

std::string ProgramReportSource::NearestName(System system, uint32_t color) const
{
    // The System value is used as the table number: Pantone is 0 and Cos is 4.
    return tables_.Nearest(static_cast<int>(system), color).name;
}

namespace {

// Owns everything the program's report source needs.
class StandaloneReportSource : public ReportColorSource {
public:
    // Members are built in the order they are declared, not the order written here, so
    // colorSystem_ and monitor_ already exist when tables_ and source_ take references to them.
    StandaloneReportSource(const std::string& setupFolder, std::string* note)
        : tables_(colorSystem_, setupFolder + "/ColorSystem.csd"),
          source_(colorSystem_, tables_, monitor_)
    {
        const FileResult read = monitor_.ReadSettings(setupFolder);
        // Without settings the report describes the monitor of a first start.
        if (!read)
            monitor_ = MonitorState::Srgb();
        // When the read fails with an empty error, the note names the missing
        // "<folder>/Monitor.csd" instead.
        if (!read && note)
            *note = "default monitor used: " + (read.error.empty() ? setupFolder + "/Monitor.csd missing" : read.error);
        // The colour-reference names come from the colour tables; say when they cannot be read.
        const FileResult tables = tables_.CheckFile();
        if (!tables && note)
            *note += (note->empty() ? "" : "; ") + std::string("colour-reference names left blank: ") + tables.error;
        // Name the white point the settings chose, as the monitor dialog does.
        monitor_.whitePointName = ::WhitePointName(monitor_.settings.whitePoint);
    }

    std::string ProfileName() const override { return source_.ProfileName(); }
    std::string WhitePointName() const override { return source_.WhitePointName(); }
    std::array<double, 3> Gammas() const override { return source_.Gammas(); }
    std::array<double, 3> Lab(uint32_t color) const override { return source_.Lab(color); }
    std::array<float, 4> Cmyk(uint32_t color) const override { return source_.Cmyk(color); }
    std::string NearestName(System system, uint32_t color) const override { return source_.NearestName(system, color); }

private:
    // This order matters: tables_ and source_ hold references to the members above them, and
    // because they are declared later they are built after those members and destroyed before
    // them.
    ColorSystem colorSystem_;
    MonitorState monitor_;
    ColorTables tables_;
    ProgramReportSource source_;
};

}  // namespace

std::unique_ptr<ReportColorSource> MakeProgramReportSource(const std::string& setupFolder, std::string* note)
{
    return std::make_unique<StandaloneReportSource>(setupFolder, note);
}
