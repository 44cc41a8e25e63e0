#pragma once
// The zip format's fixed numbers, shared by the reader (zip_index), the writer (zip_encoder) and
// the one-entry zips the archive library decodes an entry through (archive.cpp), so the three
// never disagree on a signature or a flag.
#include <cstddef>
#include <cstdint>

namespace quor::util::zip {

// Record signatures.
inline constexpr uint32_t kLocalSig = 0x04034b50;
inline constexpr uint32_t kDirSig = 0x02014b50;
inline constexpr uint32_t kEndSig = 0x06054b50;
inline constexpr uint32_t kEnd64Sig = 0x06064b50;
inline constexpr uint32_t kLocator64Sig = 0x07064b50;
inline constexpr uint32_t kDescriptorSig = 0x08074b50;

// Fixed sizes of the records (without their variable parts).
inline constexpr size_t kLocalFixed = 30;
inline constexpr size_t kDirFixed = 46;
inline constexpr size_t kEndSize = 22;
inline constexpr size_t kLocatorSize = 20;
inline constexpr size_t kEnd64Fixed = 56;

// General-purpose flags.
inline constexpr uint16_t kFlagEncrypted = 0x0001;
// Sizes and checksum in a record after the data.
inline constexpr uint16_t kFlagDescriptor = 0x0008;
inline constexpr uint16_t kFlagUtf8 = 0x0800;

// A 32-bit field at this value means "see the Zip64 record".
inline constexpr uint32_t kMax32 = 0xFFFFFFFFu;

}  // namespace quor::util::zip
