// Through OpenSSL's own SHA-256 routine rather than its EVP interface: the first EVP digest
// starts OpenSSL's provider machinery, which keeps about 2 MiB of the library resident for the
// whole session, for one digest at login.
#include "platform/core/sha256.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "platform/core/log.h"

std::string Sha256::hex_digest(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    if (SHA256_Init(&context) != 1 || SHA256_Update(&context, text.data(), text.size()) != 1 ||
        SHA256_Final(digest, &context) != 1) {
        log_error("Sha256", "Digest failed.");
        return "";
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (unsigned char byte : digest) {
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}
