#pragma once
// Integrity of a release: the publisher signs the exact bytes of the server
// manifest with Ed25519, and each file section carries the SHA-256 of the
// file's content. The updater holds the release public key.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace harvanta {

inline constexpr size_t kReleasePublicKeyBytes = 32;
inline constexpr size_t kReleaseSecretKeyBytes = 64;
inline constexpr size_t kReleaseSignatureBytes = 64;

using ReleasePublicKey = std::array<std::uint8_t, kReleasePublicKeyBytes>;

// A public key written as 64 hexadecimal digits (either case, blanks around
// allowed); nothing for any other text.
std::optional<ReleasePublicKey> ParseReleasePublicKey(std::string_view hex);

// True when `signature` (64 raw bytes) is a valid Ed25519 signature of exactly
// `manifestBytes` under `key`.
bool VerifyReleaseSignature(std::string_view manifestBytes, std::string_view signature,
                            const ReleasePublicKey& key);

// Upper-case hexadecimal text of the bytes.
std::string HexText(std::string_view bytes);

// Streams bytes into a SHA-256 digest.
class Sha256 {
 public:
  Sha256();
  void Add(std::string_view bytes);
  // Upper-case hexadecimal digest; the object is spent afterwards.
  std::string FinishHex();

 private:
  crypto_hash_sha256_state state_;
};

// SHA-256 of a file's content as upper-case hexadecimal, or nothing when the
// file cannot be read.
std::optional<std::string> FileSha256Hex(const std::filesystem::path& file);

// True when two hexadecimal digests are equal, ignoring case.
bool SameDigest(std::string_view a, std::string_view b);

}  // namespace harvanta
