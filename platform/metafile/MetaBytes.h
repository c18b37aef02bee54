#pragma once
// The integers metafiles are made of, least significant byte first, under the
// names the metafile code uses. The readers check every offset before calling
// these; the Get functions do not.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteOrder.h"

namespace meta {

using Bytes = std::vector<uint8_t>;

inline uint16_t Get16(const uint8_t* p) { return bytes::Le16(p); }
inline int16_t GetS16(const uint8_t* p) { return int16_t(bytes::Le16(p)); }
inline uint32_t Get32(const uint8_t* p) { return bytes::Le32(p); }
inline int32_t GetS32(const uint8_t* p) { return int32_t(bytes::Le32(p)); }
inline float GetFloat(const uint8_t* p) { return std::bit_cast<float>(bytes::Le32(p)); }

inline void Put16(uint8_t* p, uint32_t v) { bytes::PutLe16(p, v); }
inline void Put32(uint8_t* p, uint32_t v) { bytes::PutLe32(p, v); }

inline void Append16(Bytes& b, uint32_t v) { bytes::AppendLe16(b, v); }
inline void Append32(Bytes& b, uint32_t v) { bytes::AppendLe32(b, v); }
inline void AppendFloat(Bytes& b, float f) { bytes::AppendFloatLe(b, f); }

}  // namespace meta
