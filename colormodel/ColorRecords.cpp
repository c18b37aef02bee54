/*
 * Constructors, copy assignment and inequality for the HLS, HSV and CMYK records of three or four
 * float fields. Default construction zeroes every field, and assignment copies field by field and
 * returns the target as const.
 */
#include "ColorRecords.h"

namespace {

// Ordered comparisons are false for NaN, so a pair involving a NaN is equal.
bool Differs(float a, float b) { return a < b || a > b; }

}  // namespace

HLSINFO::HLSINFO() : hue(0), lightness(0), saturation(0) { }

HLSINFO::HLSINFO(float h, float l, float s) : hue(h), lightness(l), saturation(s) { }

const HLSINFO& HLSINFO::operator=(const HLSINFO& other)
{
    hue = other.hue;
    lightness = other.lightness;
    saturation = other.saturation;
    return *this;
}

// Two records differ when any field compares less or greater. A NaN field never counts as a
// difference, so a record with NaN in every field equals any other record.
bool HLSINFO::operator!=(const HLSINFO& other) const
{
    return Differs(hue, other.hue) || Differs(lightness, other.lightness) || Differs(saturation, other.saturation);
}

HSVINFO::HSVINFO() : hue(0), saturation(0), value(0) { }

HSVINFO::HSVINFO(float h, float s, float v) : hue(h), saturation(s), value(v) { }

const HSVINFO& HSVINFO::operator=(const HSVINFO& other)
{
    hue = other.hue;
    saturation = other.saturation;
    value = other.value;
    return *this;
}

bool HSVINFO::operator!=(const HSVINFO& other) const
{
    return Differs(hue, other.hue) || Differs(saturation, other.saturation) || Differs(value, other.value);
}

CMYKINFO::CMYKINFO() : cyan(0), magenta(0), yellow(0), black(0) { }

CMYKINFO::CMYKINFO(float c, float m, float y, float k) : cyan(c), magenta(m), yellow(y), black(k) { }

const CMYKINFO& CMYKINFO::operator=(const CMYKINFO& other)
{
    cyan = other.cyan;
    magenta = other.magenta;
    yellow = other.yellow;
    black = other.black;
    return *this;
}
