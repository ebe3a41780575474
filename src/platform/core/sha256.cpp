// Through OpenSSL's EVP interface.
#include "platform/core/sha256.h"

#include <openssl/evp.h>

#include "platform/core/log.h"

std::string Sha256::hex_digest(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length != 32) {
        log_error("Sha256", "Digest failed.");
        return "";
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}
