/*
 * Keeps the monitor model that turns 8-bit RGB colours into luminance and CIELAB and back. The
 * model has per-channel gammas or the sRGB curve, luminance weights, an RGB-to-XYZ matrix with its
 * inverse, and a white point. ComputeMatrices derives the matrices and the per-primary white scale
 * from three primaries and a white chromaticity. The constructor supplies the sRGB primaries with
 * D65, and LoadProfile supplies the rXYZ, gXYZ and bXYZ tags of an ICC profile with the selected
 * temperature. Gamma presets and slider positions set the gammas. Settings, gammas and weights
 * pass through the fixed-size Monitor.csd record via EncodeMonitorFile and DecodeMonitorFile; the
 * decoder replaces each out-of-range field by its default and notes the change.
 */
#include "MonitorState.h"

#include "ByteReader.h"
#include "ColorScience.h"
#include "SafeFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Grey level that a monitor of gamma 1.00 + 0.05 p shows at half the
// luminance of white, rounded for the swatches of the gamma test.
constexpr int kTestLevels[kGammaSliderMax + 1] = {127, 131, 135, 139, 143, 146, 149, 152, 155, 158, 160, 163, 165, 167,
    169, 171, 173, 175, 177, 178, 180, 182, 183, 184, 186, 187, 188, 190, 191, 192, 193, 194, 195, 196, 197};

// Same order as the names and items below; index 2, 6500 K, is the fallback of SelectWhitePoint.
constexpr int kTemperatures[kWhitePointCount] = {5000, 5500, 6500, 7500, 9300};
const char* const kWhitePointNames[kWhitePointCount] = {"5000K", "5500K", "6500K", "7500K", "9300K"};
// Kelvin take no degree sign.
const char* const kWhitePointItems[kWhitePointCount] = {
    "5000 K (warm white)", "5500 K", "6500 K (daylight)", "7500 K", "9300 K (cool white)"};

const GammaPreset kPresets[3] = {
    {{2.5, 2.65, 1.55}, {30, 33, 11}},
    {{1.8, 1.8, 1.8}, {16, 16, 16}},
    {{2.2, 2.2, 2.2}, {24, 24, 24}},
};
// Looked up through kSrgbPreset, which GammaPresetOf and ApplyGammaPreset handle separately from
// kPresets.
const GammaPreset kSrgbGammas = {{2.2, 2.2, 2.2}, {24, 24, 24}};
// By combo item: the sRGB preset first, then the stored indices 0..3.
const char* const kPresetItems[kGammaPresetCount] = {
    "sRGB (IEC 61966-2-1)", "Default Gamma", "Macintosh Default - 1.8", "Windows Default - 2.2", "UserGamma"};

// Default primaries (sRGB / ITU-R BT.709) and white (D65) as xyz chromaticities.
constexpr double kDefaultPrimaries[3][3] = {{0.64, 0.33, 0.03}, {0.30, 0.60, 0.10}, {0.15, 0.06, 0.79}};
constexpr Chromaticity kDefaultWhite = {0.3127, 0.3290, 0.3583};

// ICC profiles larger than this are not monitor profiles.
constexpr size_t kMaxProfileSize = 64u << 20;

// Monitor.csd is read whole; anything past its fixed fields is not looked at.
constexpr size_t kMostSettingsBytes = 1u << 20;

void PutDouble(uint8_t*& p, double v)
{
    bytes::StoreLe<8>(p, std::bit_cast<uint64_t>(v));
    p += 8;
}

std::string FileNameOf(const std::string& path)
{
    // Both slash kinds count as separators, so "Icm\x.icm" and "Icm/x.icm" both give "x.icm"; a
    // path without a slash is returned whole.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Joins notes with "; " so DecodeMonitorFile can report every bad field in one message.
void AddNote(std::string& notes, const std::string& note) { notes += notes.empty() ? note : "; " + note; }

}  // namespace

// After clamping, p = 16 gives 1.80 and p = 24 gives 2.20, matching the slider values stored with
// the 1.8 and 2.2 presets.
double TableGamma(int p) { return 1.00 + 0.05 * std::clamp(p, 0, kGammaSliderMax); }

int TestLevel(int p) { return kTestLevels[std::clamp(p, 0, kGammaSliderMax)]; }

Chromaticity WhitePointOfTemperature(double t)
{
    Chromaticity c;
    // Worked for t = 6500: x = -0.016773 + 0.070244 + 0.015248 + 0.244063 = 0.31278, then y = 2.87
    // x - 3 x² - 0.275 = 0.32919, close to kDefaultWhite.
    c.x = -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063;
    c.y = 2.87 * c.x - 3 * c.x * c.x - 0.275;
    c.z = 1 - c.x - c.y;
    return c;
}

int WhitePointTemperature(int index) { return index >= 0 && index < kWhitePointCount ? kTemperatures[index] : 0; }

const char* WhitePointName(int index) { return index >= 0 && index < kWhitePointCount ? kWhitePointNames[index] : ""; }

const char* WhitePointItem(int index) { return index >= 0 && index < kWhitePointCount ? kWhitePointItems[index] : ""; }

bool GammaPresetOf(int index, GammaPreset& preset)
{
    if (index == kSrgbPreset) {
        preset = kSrgbGammas;
        return true;
    }
    // Apart from the sRGB preset, any index outside 0..2 returns false and leaves preset
    // untouched.
    if (index < 0 || index > 2)
        return false;
    preset = kPresets[index];
    return true;
}

int PresetOfItem(int item)
{
    if (item < 0 || item >= kGammaPresetCount)
        return -1;
    // Combo item 0 is the sRGB preset and item n is stored index n - 1, so item 3 gives 2;
    // ItemOfPreset reverses this.
    return item == 0 ? kSrgbPreset : item - 1;
}

int ItemOfPreset(int preset)
{
    if (preset < 0 || preset >= kGammaPresetCount)
        return -1;
    return preset == kSrgbPreset ? 0 : preset + 1;
}

const char* GammaPresetItem(int item) { return item >= 0 && item < kGammaPresetCount ? kPresetItems[item] : ""; }

FileResult ParseXyzTag(const uint8_t* data, size_t size, const char* signature, XyzValue& out)
{
    if (std::strlen(signature) != 4)
        return FileResult::Failure("tag signature must have four characters");
    // 128 header bytes plus the four-byte big-endian tag count at offset 128.
    if (size < 132)
        return FileResult::Failure(
            "profile of " + std::to_string(size) + " bytes is shorter than an ICC header and tag count");
    if (std::memcmp(data + 36, "acsp", 4) != 0)
        return FileResult::Failure("not an ICC profile (no 'acsp' signature at offset 36)");
    const uint32_t tagCount = bytes::Be32(data + 128);
    // Dividing instead of multiplying keeps a huge count from overflowing; a 144-byte profile
    // allows one 12-byte entry.
    if (tagCount > (size - 132) / 12)
        return FileResult::Failure(
            "tag table of " + std::to_string(tagCount) + " entries runs past the end of the profile");
    const uint32_t wanted = bytes::Be32(reinterpret_cast<const uint8_t*>(signature));
    for (uint32_t i = 0; i < tagCount; ++i) {
        const uint8_t* entry = data + 132 + 12 * static_cast<size_t>(i);
        if (bytes::Be32(entry) != wanted)
            continue;
        const uint32_t offset = bytes::Be32(entry + 4);
        const uint32_t length = bytes::Be32(entry + 8);
        // 20 bytes cover the type signature, four reserved bytes and three s15Fixed16 values; the
        // subtractions avoid forming offset + length.
        if (length < 20 || offset > size || size - offset < 20 || size - offset < length)
            return FileResult::Failure(
                std::string("tag '") + signature + "' lies outside the profile or is shorter than 20 bytes");
        const uint8_t* tag = data + offset;
        if (std::memcmp(tag, "XYZ ", 4) != 0)
            return FileResult::Failure(std::string("tag '") + signature + "' is not of type 'XYZ '");
        XyzValue v;
        // s15Fixed16: the signed 32-bit value divided by 65536, so 0x00010000 reads as 1.0.
        v.X = static_cast<int32_t>(bytes::Be32(tag + 8)) / 65536.0;
        v.Y = static_cast<int32_t>(bytes::Be32(tag + 12)) / 65536.0;
        v.Z = static_cast<int32_t>(bytes::Be32(tag + 16)) / 65536.0;
        // Y is a divisor in ComputeMatrices, so zero, negative or NaN is refused here.
        if (!(v.Y > 0))
            return FileResult::Failure(
                std::string("tag '") + signature + "' has Y = " + std::to_string(v.Y) + ", not above 0");
        out = v;
        return FileResult::Success();
    }
    return FileResult::Failure(std::string("profile has no tag '") + signature + "'");
}

FileResult ReadXyzTag(const std::string& path, const char* signature, XyzValue& out)
{
    std::string bytes;
    if (FileResult r = LoadWholeFile(path, bytes, kMaxProfileSize); !r) {
        if (r.error.starts_with("cannot open"))
            r.error = "The monitor profile " + path + " does not exist or cannot be read.";
        return r;
    }
    const FileResult parsed = ParseXyzTag(bytes::AsBytes(bytes.data()), bytes.size(), signature, out);
    return parsed ? parsed : FileResult::Failure(path + ": " + parsed.error);
}

MonitorState::MonitorState()
    : gammas{kDefaultGammas[0], kDefaultGammas[1], kDefaultGammas[2]},
      weights{kDefaultWeights[0], kDefaultWeights[1], kDefaultWeights[2]},
      white{0, 100, 0}
{
    // The chromaticities are used as XYZ values; ComputeMatrices uses only X/Y and Z/Y, so their
    // overall scale does not matter.
    XyzValue primaries[3];
    for (int i = 0; i < 3; ++i)
        primaries[i] = {kDefaultPrimaries[i][0], kDefaultPrimaries[i][1], kDefaultPrimaries[i][2]};
    ComputeMatrices(primaries, kDefaultWhite);
}

std::string MonitorState::ComputeMatrices(const XyzValue primaries[3], const Chromaticity& w)
{
    colormath::Mat3 m;
    for (int i = 0; i < 3; ++i) {
        const XyzValue& p = primaries[i];
        if (!(p.Y > 0) || !std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z))
            return "primary " + std::to_string(i) + " has no usable luminance";
        // Each column is primary i scaled to luminance 1, so row 1 is all ones and the Y of any
        // mix is the sum of its amounts.
        m.Set(0, i, p.X / p.Y);
        m.Set(1, i, 1.0);
        m.Set(2, i, p.Z / p.Y);
    }
    if (!(w.y > 0) || !std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z))
        return "white point has no usable luminance";
    const std::optional<colormath::Mat3> inverse = m.Inverse();
    if (!inverse)
        return "the primaries are linearly dependent: no inverse matrix";
    const colormath::Vec3 whiteXyz = {100 * w.x / w.y, 100.0, 100 * w.z / w.y};
    // Solves m * scale = white, giving the amount of each unit-luminance primary in the white;
    // because row 1 holds ones, these amounts sum to the white's Y of 100.
    const colormath::Vec3 scale = *inverse * whiteXyz;
    // Members change only after every check passes, so an error return leaves the previous
    // matrices and white in place.
    toXyz = m;
    fromXyz = *inverse;
    std::copy(whiteXyz.begin(), whiteXyz.end(), white);
    whiteScale = scale;
    return {};
}

MonitorState MonitorState::Srgb()
{
    // The luminance weights stay the program's own until the dialog's OK
    // takes them from the primaries: the contrast steps of a scheme keep
    // their levels.
    MonitorState state;
    state.ApplyGammaPreset(kSrgbPreset);
    return state;
}

void MonitorState::UseSrgbPrimaries()
{
    XyzValue primaries[3];
    for (int i = 0; i < 3; ++i)
        primaries[i] = {kDefaultPrimaries[i][0], kDefaultPrimaries[i][1], kDefaultPrimaries[i][2]};
    ComputeMatrices(primaries, kDefaultWhite);
    settings.whitePoint = 2;
    whitePointName = kWhitePointNames[2];
    profilePath.clear();
}

double MonitorState::Linear(int channel, int byte) const
{
    const double v = std::clamp(byte, 0, 255) / 255.0;
    // Byte is clamped to 0..255 and channel to 0..2; with a power curve, byte 128 at gamma 2.2
    // gives (128/255)^2.2 ≈ 0.22.
    return SrgbCurve() ? colormath::SrgbToLinear(v) : std::pow(v, gammas[std::clamp(channel, 0, 2)]);
}

double MonitorState::Luminance(uint32_t color) const
{
    double y = 0;
    // The low byte feeds channel 0, whose gamma comes from the red slider; with weights from
    // TakeWeightsFromWhiteScale, white 0xFFFFFF yields 100.
    for (int i = 0; i < 3; ++i) y += weights[i] * Linear(i, int((color >> (8 * i)) & 0xFF));
    return y;
}

namespace {

// Bradford adaptation between the monitor's white (Y = 100) and D50 (Y = 1).
colormath::Mat3 ToD50(const double white[3])
{
    return colormath::BradfordAdaptation({white[0] / 100, 1.0, white[2] / 100}, colormath::kD50);
}

}  // namespace

std::array<double, 3> MonitorState::Lab(uint32_t color) const
{
    colormath::Vec3 linear;
    for (int i = 0; i < 3; ++i)
        linear[std::size_t(i)] = Linear(i, int((color >> (8 * i)) & 0xFF)) * whiteScale[std::size_t(i)] / 100;
    const colormath::Vec3 lab = colormath::XyzToLab(ToD50(white) * (toXyz * linear), colormath::kD50);
    return {lab[0], lab[1], lab[2]};
}

uint32_t MonitorState::ColourOfLab(double l, double a, double b) const
{
    const std::optional<colormath::Mat3> fromD50 = ToD50(white).Inverse();
    // If the adaptation matrix has no inverse, the XYZ stays zero and the result is black.
    const colormath::Vec3 xyz =
        fromD50 ? *fromD50 * colormath::LabToXyz({l, a, b}, colormath::kD50) : colormath::Vec3{};
    const colormath::Vec3 rgb = fromXyz * xyz;
    uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
        const double w = whiteScale[std::size_t(c)] / 100;
        // Outside the monitor's gamut a channel comes out negative or above
        // its white: clamp before inverting the transfer so it stays defined.
        const double linear = w > 0 ? std::clamp(rgb[std::size_t(c)] / w, 0.0, 1.0) : 0.0;
        const double encoded = SrgbCurve() ? colormath::LinearToSrgb(linear) : std::pow(linear, 1.0 / gammas[c]);
        // Each channel goes back to byte 8 * c, the same place Luminance and Lab read it from.
        colour |= uint32_t(std::lround(std::clamp(encoded, 0.0, 1.0) * 255)) << (8 * c);
    }
    return colour;
}

Chromaticity MonitorState::SelectWhitePoint(int index)
{
    if (index < 0 || index >= kWhitePointCount)
        index = 2;
    settings.whitePoint = static_cast<uint8_t>(index);
    whitePointName = kWhitePointNames[index];
    return WhitePointOfTemperature(kTemperatures[index]);
}

FileResult MonitorState::LoadProfile(const std::string& path)
{
    static const char* const tags[3] = {"rXYZ", "gXYZ", "bXYZ"};
    XyzValue primaries[3];
    for (int i = 0; i < 3; ++i) {
        // Each tag is read with its own load of the file; on the first failure nothing in the
        // state has changed yet.
        if (FileResult read = ReadXyzTag(path, tags[i], primaries[i]); !read)
            return read;
    }
    // The white comes from the stored temperature setting, not from the profile.
    const Chromaticity w = SelectWhitePoint(settings.whitePoint);
    std::string error = ComputeMatrices(primaries, w);
    if (!error.empty())
        return FileResult::Failure(path + ": " + error);
    // Keeps at most kProfileNameSize - 1 characters, which leaves room for the terminating zero.
    profilePath = path.substr(0, kProfileNameSize - 1);
    return FileResult::Success();
}

bool MonitorState::ApplyGammaPreset(int index)
{
    if (index < 0 || index >= kGammaPresetCount)
        return false;
    settings.gammaPreset = static_cast<uint8_t>(index);
    // Choosing any preset switches single-gamma mode off.
    settings.singleGamma = 0;
    if (index == kUserPreset) {
        // The user preset takes its gammas from the stored sliders; every other preset does the
        // reverse and sets the sliders from its gammas.
        gammas[0] = TableGamma(settings.redSlider);
        gammas[1] = TableGamma(settings.greenSlider);
        gammas[2] = TableGamma(settings.blueSlider);
        return true;
    }
    const GammaPreset& preset = index == kSrgbPreset ? kSrgbGammas : kPresets[index];
    if (index == kSrgbPreset)
        UseSrgbPrimaries();
    std::copy(preset.gammas, preset.gammas + 3, gammas);
    settings.redSlider = preset.sliders[0];
    settings.greenSlider = preset.sliders[1];
    settings.blueSlider = preset.sliders[2];
    return true;
}

void MonitorState::TakeWeightsFromWhiteScale()
{
    // whiteScale sums to 100 as computed, so these weights give white a luminance of 100.
    for (int i = 0; i < 3; ++i) weights[i] = whiteScale[std::size_t(i)];
}

std::string EncodeMonitorFile(const MonitorState& state, uint8_t* out)
{
    uint8_t* p = out;
    // Record layout: three gammas and three weights as 8-byte values, the white-point and preset
    // bytes, five 32-bit integers, then kProfileNameSize bytes of name.
    for (double g : state.gammas) PutDouble(p, g);
    for (double w : state.weights) PutDouble(p, w);
    const MonitorSettings& s = state.settings;
    *p++ = s.whitePoint;
    *p++ = s.gammaPreset;
    for (int32_t v : {s.singleGamma, s.redSlider, s.greenSlider, s.blueSlider, s.singleSlider}) {
        bytes::PutLe32(p, static_cast<uint32_t>(v));
        p += 4;
    }
    // Only the file name is stored, cut so the zero from memset still terminates it.
    std::string name = FileNameOf(state.profilePath);
    name.resize(std::min<size_t>(name.size(), kProfileNameSize - 1));
    std::memset(p, 0, kProfileNameSize);
    std::memcpy(p, name.data(), name.size());
    return name;
}

FileResult DecodeMonitorFile(const uint8_t* data, size_t size, MonitorState& state, std::string& profileName)
{
    const MonitorState defaults;
    profileName.clear();
    // A short record keeps none of its fields: gammas, weights and settings return to the
    // defaults, while the matrices and profile path stay as they were.
    if (size < static_cast<size_t>(kMonitorFileSize)) {
        std::copy(defaults.gammas, defaults.gammas + 3, state.gammas);
        std::copy(defaults.weights, defaults.weights + 3, state.weights);
        state.settings = defaults.settings;
        return FileResult::Partial("file of " + std::to_string(size) + " bytes is shorter than " +
            std::to_string(kMonitorFileSize) + ": defaults used");
    }
    std::string notes;
    ByteReader in(std::span(data, size));
    double gammas[3], weights[3];
    for (double& g : gammas) g = in.F64();
    for (double& w : weights) w = in.F64();
    for (int i = 0; i < 3; ++i) {
        // Each gamma is accepted on its own in (0, 10]; a bad one alone is replaced by its
        // default.
        if (std::isfinite(gammas[i]) && gammas[i] > 0 && gammas[i] <= 10) {
            state.gammas[i] = gammas[i];
        } else {
            state.gammas[i] = defaults.gammas[i];
            AddNote(notes, "gamma " + std::to_string(i) + " out of range");
        }
    }
    // All three weights must lie in 0..100, otherwise all three defaults are used.
    const bool weightsUsable =
        std::all_of(weights, weights + 3, [](double w) { return std::isfinite(w) && w >= 0 && w <= 100; });
    std::copy(
        weightsUsable ? weights : defaults.weights, (weightsUsable ? weights : defaults.weights) + 3, state.weights);
    if (!weightsUsable)
        AddNote(notes, "luminance weights out of range");

    MonitorSettings s;
    s.whitePoint = in.U8();
    s.gammaPreset = in.U8();
    int32_t* ints[5] = {&s.singleGamma, &s.redSlider, &s.greenSlider, &s.blueSlider, &s.singleSlider};
    for (int32_t* v : ints) *v = in.I32();
    const MonitorSettings& d = defaults.settings;
    if (s.whitePoint >= kWhitePointCount) {
        AddNote(notes, "white point index " + std::to_string(s.whitePoint) + " out of range");
        s.whitePoint = d.whitePoint;
    }
    if (s.gammaPreset >= kGammaPresetCount) {
        AddNote(notes, "gamma preset " + std::to_string(s.gammaPreset) + " out of range");
        s.gammaPreset = d.gammaPreset;
    }
    if (s.singleGamma != 0 && s.singleGamma != 1) {
        AddNote(notes, "single gamma flag out of range");
        s.singleGamma = d.singleGamma;
    }
    // The i + 1 skips singleGamma, so the fallbacks line up with the red, green, blue and single
    // sliders.
    const int32_t* fallback[4] = {&d.redSlider, &d.greenSlider, &d.blueSlider, &d.singleSlider};
    for (int i = 0; i < 4; ++i) {
        if (*ints[i + 1] < 0 || *ints[i + 1] > kGammaSliderMax) {
            AddNote(notes, "slider position " + std::to_string(*ints[i + 1]) + " out of range");
            *ints[i + 1] = *fallback[i];
        }
    }
    // Settings are written once, after every field has been checked or replaced.
    state.settings = s;

    const uint8_t* name = data + in.Offset();
    // The name ends at the first zero or after kProfileNameSize - 1 bytes, whichever comes first,
    // so an unterminated field cannot run on; any folder part is then stripped.
    const size_t length = std::find(name, name + kProfileNameSize - 1, 0) - name;
    profileName = FileNameOf(std::string(reinterpret_cast<const char*>(name), length));
    return notes.empty() ? FileResult::Success() : FileResult::Partial(notes);
}

FileResult MonitorState::ReadSettings(const std::string& setupFolder)
{
    const std::string path = setupFolder + "/Monitor.csd";
    std::string bytes;
    if (FileResult r = LoadWholeFile(path, bytes, kMostSettingsBytes); !r)
        return r;
    std::string name;
    const FileResult decoded =
        DecodeMonitorFile(bytes::AsBytes(bytes.data()), std::min<size_t>(bytes.size(), kMonitorFileSize), *this, name);
    // The stored name is looked up in the setup folder's Icm subfolder; the profile itself is not
    // loaded here.
    profilePath = name.empty() ? std::string() : (setupFolder + "/Icm/" + name).substr(0, kProfileNameSize - 1);
    // A Success has no note and passes through unchanged; a Partial gets the path in front of its
    // note.
    return decoded.note.empty() ? decoded : FileResult::Partial(path + ": " + decoded.note);
}

FileResult MonitorState::WriteSettings(const std::string& setupFolder) const
{
    uint8_t bytes[kMonitorFileSize];
    EncodeMonitorFile(*this, bytes);
    return SaveFileSafely(
        setupFolder + "/Monitor.csd", std::string_view(reinterpret_cast<const char*>(bytes), kMonitorFileSize));
}
