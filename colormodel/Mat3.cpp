#include "Mat3.h"

#include <algorithm>
#include <cmath>

namespace colormath {

std::optional<Mat3> Mat3::Inverse() const
{
    double largest = 0;
    for (const auto& row : m)
        for (double v : row) {
            if (!std::isfinite(v))
                return std::nullopt;
            largest = std::max(largest, std::fabs(v));
        }
    const double det = Determinant();
    // The determinant scales with the cube of the entries; compare like with like.
    if (largest == 0 || !std::isfinite(det) || std::fabs(det) <= 1e-12 * largest * largest * largest)
        return std::nullopt;
    Mat3 out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cofactor of (j, i); cyclic indices carry the signs.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            out.m[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    return out;
}

}  // namespace colormath
