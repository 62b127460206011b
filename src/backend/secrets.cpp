/*
 * Wraps libsodium for password hashing, random tokens and codes, and their digests. The functions
 * share no state of their own, but Initialise has to succeed before the others are used.
 */
#include "backend/secrets.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace crankels::backend {

void Secrets::Initialise() {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

std::string Secrets::HashPassword(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), kPasswordPasses, kPasswordMemory,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("out of memory while hashing a password");
  }
  // The hash is text ended by a zero byte in a larger buffer, so the string is built up to that
  // byte.
  return {out.data()};
}

bool Secrets::VerifyPassword(std::string_view hash, std::string_view password) {
  // libsodium wants a terminated string, which a string_view does not promise.
  const std::string terminated(hash);
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

std::string Secrets::NewToken() {
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> text{};
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes.data(), bytes.size());
  return {text.data()};
}

std::string Secrets::NewCode() {
  std::string code = std::to_string(randombytes_uniform(1000000));
  // Restores leading zeros: 42 becomes "0000" + "42", so a code has six digits.
  return std::string(6 - code.size(), '0') + code;
}

std::vector<unsigned char> Secrets::Digest(std::string_view secret) {
  std::vector<unsigned char> out(crypto_generichash_BYTES);
  // No key is used, so equal secrets give equal digests and a stored one can be compared.
  crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                     nullptr, 0);
  return out;
}

}  // namespace crankels::backend
