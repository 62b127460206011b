#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace crankels::backend {

// The backend's secrets: password hashes, session tokens and mailed codes, all from libsodium. A password is
// kept only as an Argon2id hash (19 MiB, 2 passes); a token or a code is kept only as its BLAKE2b hash, so a
// copy of the database signs nobody in.
class Secrets {
 public:
  static constexpr unsigned long long kPasswordPasses = 2;
  static constexpr std::size_t kPasswordMemory = std::size_t{19} * 1024 * 1024;

  // Throws when libsodium cannot start.
  static void Initialise();

  static std::string HashPassword(std::string_view password);
  static bool VerifyPassword(std::string_view hash, std::string_view password);

  // 32 random bytes as URL-safe text.
  static std::string NewToken();
  // Six random decimal digits.
  static std::string NewCode();
  // The stored form of a token or code.
  static std::vector<unsigned char> Digest(std::string_view secret);
};

}  // namespace crankels::backend
