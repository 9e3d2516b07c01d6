/*
 * Hashes the bytes with OpenSSL in one call and writes the digest out as hex text.
 */
#include "engine/prefs/Md5.h"

#include <openssl/err.h>
#include <openssl/evp.h>

namespace engine {

Result<std::string> Md5Hex(std::string_view utf8Bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(utf8Bytes.data(), utf8Bytes.size(), digest, &size, EVP_md5(), nullptr) != 1 ||
        size != 16) {
        char reason[256] = "unknown reason";
        if (unsigned long code = ERR_get_error()) ERR_error_string_n(code, reason, sizeof reason);
        // Empties the thread's error queue, so that later OpenSSL calls do not find stale entries.
        ERR_clear_error();
        return Error{std::string("MD5 digest failed in the crypto library: ") + reason};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0xaf becomes 'a', then 'f'.
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0xf];
    }
    return hex;
}

}  // namespace engine
