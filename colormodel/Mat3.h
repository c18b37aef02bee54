#pragma once
// Mat3: a 3 x 3 matrix of doubles for colour-space conversions (primaries to
// XYZ, chromatic adaptation, cone spaces). Rows first: m[row][col]. A matrix
// that has no inverse is reported by an empty optional, never by an exception.
#include <array>
#include <optional>

namespace colormath {

using Vec3 = std::array<double, 3>;

class Mat3 {
public:
    constexpr Mat3() = default;
    constexpr Mat3(const double (&rows)[3][3])
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) m[r][c] = rows[r][c];
    }

    static constexpr Mat3 Identity()
    {
        Mat3 i;
        i.m[0][0] = i.m[1][1] = i.m[2][2] = 1.0;
        return i;
    }
    static constexpr Mat3 Diagonal(const Vec3& d)
    {
        Mat3 i;
        for (int k = 0; k < 3; ++k) i.m[k][k] = d[k];
        return i;
    }
    static constexpr Mat3 FromColumns(const Vec3& a, const Vec3& b, const Vec3& c)
    {
        Mat3 r;
        for (int k = 0; k < 3; ++k) {
            r.m[k][0] = a[k];
            r.m[k][1] = b[k];
            r.m[k][2] = c[k];
        }
        return r;
    }

    constexpr double Get(int row, int col) const { return m[row][col]; }
    constexpr void Set(int row, int col, double v) { m[row][col] = v; }

    constexpr Vec3 operator*(const Vec3& v) const
    {
        Vec3 out{};
        for (int r = 0; r < 3; ++r) out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
        return out;
    }
    constexpr Mat3 operator*(const Mat3& o) const
    {
        Mat3 out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) out.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c];
        return out;
    }
    constexpr bool operator==(const Mat3&) const = default;

    constexpr double Determinant() const
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
            m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }

    // The inverse, or nothing when the matrix is singular: its determinant is
    // zero, not finite, or so small against its entries that the inverse
    // would be noise.
    std::optional<Mat3> Inverse() const;

    double m[3][3] = {};
};

}  // namespace colormath
