#include "updater/release_signature.h"

#include <fstream>
#include <vector>

namespace harvanta {

namespace {

// libsodium's own set-up; safe to call any number of times.
bool SodiumReady() {
  return sodium_init() >= 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<ReleasePublicKey> ParseReleasePublicKey(std::string_view hex) {
  while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t')) hex.remove_prefix(1);
  while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t')) hex.remove_suffix(1);
  if (hex.size() != 2 * kReleasePublicKeyBytes) return std::nullopt;
  ReleasePublicKey key{};
  for (size_t i = 0; i < key.size(); ++i) {
    int high = HexDigit(hex[2 * i]);
    int low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return key;
}

bool VerifyReleaseSignature(std::string_view manifestBytes, std::string_view signature,
                            const ReleasePublicKey& key) {
  if (!SodiumReady() || signature.size() != kReleaseSignatureBytes) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(manifestBytes.data()),
                                     manifestBytes.size(), key.data()) == 0;
}

std::string HexText(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

Sha256::Sha256() {
  SodiumReady();
  crypto_hash_sha256_init(&state_);
}

void Sha256::Add(std::string_view bytes) {
  crypto_hash_sha256_update(&state_, reinterpret_cast<const unsigned char*>(bytes.data()),
                            bytes.size());
}

std::string Sha256::FinishHex() {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&state_, digest);
  return HexText(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::optional<std::string> FileSha256Hex(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 hash;
  std::vector<char> buffer(1 << 16);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    hash.Add(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())));
  }
  if (in.bad()) return std::nullopt;
  return hash.FinishHex();
}

bool SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    int x = HexDigit(a[i]);
    if (x < 0 || x != HexDigit(b[i])) return false;
  }
  return true;
}

}  // namespace harvanta
